// The UCI side's options.
#include "frontend/uci/uci_options.h"

#include <cstring>

#include "frontend/uci/uci_io.h"

namespace {

void SendOption(int index) {
  const OptionView view = DescribeOption(index);
  switch (view.kind) {
    case SpinOption:
      SendFormatted("option name %s type spin default %d min %d max %d\n", view.name, view.value, view.low, view.high);
      break;
    case CheckOption:
      SendFormatted("option name %s type check default %s\n", view.name, view.value != 0 ? "true" : "false");
      break;
    case ButtonOption:
      SendFormatted("option name %s type button\n", view.name);
      break;
    case ComboOption:
      SendFormatted("option name %s type combo default %s", view.name, view.text);
      // Each choice is sent as a piece of the same line; only the newline after the loop ends it,
      // so nothing else may be sent in between.
      for (int i = 0; i < view.choiceCount; ++i) SendFormatted(" var %s", view.choices[i]);
      Send("\n");
      break;
    case StringOption:
      // An empty text goes out as the word <empty>, UCI's way of writing an empty string default.
      SendFormatted("option name %s type string default %s\n", view.name, view.text[0] != '\0' ? view.text : "<empty>");
      break;
  }
}

}  // namespace

void SendOptions() {
  for (int i = 0; i < EngineOptionCount(); ++i) SendOption(i);
}

// Names are compared without case.  Some names hold the word "value"
// themselves ("Pawn Value"), so the name is the longest run of words before
// a "value" that names an option.
OptionChange CommandSetOption(const char* p) {
  constexpr int MaxWords = 16;
  // Entries from count on may still hold words of an earlier call, so reads stay below count.
  static char words[MaxWords][OptionWordSize];
  int count = 0;
  char word[OptionWordSize];
  while (count < MaxWords && NextWord(p, word, sizeof word)) memcpy(words[count++], word, sizeof word);
  if (count == 0 || !SameText(words[0], "name")) {
    Send("info string setoption needs a name\n");
    return OptionUnchanged;
  }
  char name[128] = "";
  char value[1024] = "";
  bool hasValue = false;
  int firstValueWord = -1;
  int index = -1;
  // Each "value" is tried as the end of the name, and the first name found wins. With "name Pawn
  // Value value 90", i = 2 tries "Pawn"; if that is no option, i = 3 finds "Pawn Value" and leaves
  // "90" as the value. The pass at i == count takes all the words as a name without a value, as
  // for a button.
  for (int i = 1; i <= count; ++i) {
    if (i < count && !SameText(words[i], "value")) continue;
    if (i < count && firstValueWord < 0) firstValueWord = i;
    JoinWords(words, 1, i, name, sizeof name);
    index = FindEngineOption(name);
    if (index < 0) continue;
    // Tells a "value" with nothing after it from no "value" at all; the joined text is empty in
    // both cases.
    hasValue = i < count;
    JoinWords(words, i + 1, count, value, sizeof value);
    break;
  }
  if (index < 0) {
    // The last name tried may have swallowed the value, so the message names only the words before
    // the first "value".
    JoinWords(words, 1, firstValueWord > 0 ? firstValueWord : count, name, sizeof name);
    SendFormatted("info string unknown option: %s\n", name);
    return OptionUnchanged;
  }
  const OptionOutcome outcome = SetEngineOption(index, value, hasValue);
  if (outcome.status == OptionBadValue) {
    char range[128];
    WriteOptionRange(index, range, sizeof range);
    SendFormatted("info string bad value for %s: %s (%s)\n", DescribeOption(index).name, value, range);
  } else if (outcome.status == OptionOneThreadOnly) {
    Send("info string this build searches with one thread\n");
  } else if (outcome.status == OptionLogNotOpened) {
    SendFormatted("info string cannot open the debug log file %s\n", value);
  }
  // The caller hands this to FollowOptionChange, which brings the table or position into line.
  return outcome.change;
}
