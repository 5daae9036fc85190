// The engine's options on the xboard side.
#include "frontend/xboard/xboard_options.h"

#include <cstring>
#include <string>

#include "config/settings.h"
#include "frontend/engine_options.h"
#include "frontend/frontend_state.h"
#include "frontend/xboard/command_words.h"
#include "frontend/xboard/ponder.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/transposition.h"

namespace {

void PrintOptionFeature(int index) {
  const OptionView view = DescribeOption(index);
  switch (view.kind) {
    case SpinOption:
      Print("feature option=\"%s -spin %d %d %d\"\n", view.name, view.value, view.low, view.high);
      break;
    case CheckOption:
      Print("feature option=\"%s -check %d\"\n", view.name, view.value);
      break;
    case ButtonOption:
      Print("feature option=\"%s -button\"\n", view.name);
      break;
    case ComboOption: {
      std::string choices;
      for (int i = 0; i < view.choiceCount; ++i) {
        if (i > 0) choices += " /// ";
        // The choice in force is marked with an asterisk.
        if (strcmp(view.choices[i], view.text) == 0) choices += '*';
        choices += view.choices[i];
      }
      Print("feature option=\"%s -combo %s\"\n", view.name, choices.c_str());
      break;
    }
    case StringOption:
      // A file name: the GUI offers a file chooser for it.
      Print("feature option=\"%s -file %s\"\n", view.name, view.text);
      break;
  }
}

// The command as the GUI sent it, without its line end, for the error lines.
void PrintOptionError(const char* reason, const char* command) { Print("Error (%s): %s\n", reason, command); }

// What the xboard side follows when an option changed: a cleared table at
// once; a new table size and new piece values from the next new game on
// (the settings file's values come then too); Ponder as "hard" and "easy".
void FollowOptionChange(OptionChange change, int index) {
  if (change == OptionClearHash && transpositionTable != nullptr) ClearTranspositionTable();
  if (strcmp(DescribeOption(index).name, "Ponder") == 0) ponderEnabled = ponderOption ? 1 : 0;
}

// xboard sends every option again to each engine process it starts (one a
// game), before "protover", with the value the last process announced.  A
// Hash or Threads at the value announced is no choice of the user's: the
// table stays with "memory" and the threads with "cores", as without it.
bool LeftToXboard(int index, const char* value) {
  const OptionView view = DescribeOption(index);
  if (strcmp(view.name, "Hash") != 0 && strcmp(view.name, "Threads") != 0) return false;
  int64_t number = 0;
  if (!ParseNumber(value, number) || number != view.value) return false;
  if (view.name[0] == 'H')
    guiHashBits = 0;
  else
    threadsOptionSet = false;
  return true;
}

}  // namespace

void PrintOptionFeatures() {
  const SettingsState saved = SaveSettingsState();
  std::string* inner = outputCapture;
  std::string echo;  // the reading's echo comes at the first new game
  outputCapture = &echo;
  ReadSettings(SettingsFileName);
  ApplyGuiSettings();
  outputCapture = inner;
  for (int i = 0; i < EngineOptionCount(); ++i)
    if (!IsUciOnlyOption(i)) PrintOptionFeature(i);
  RestoreSettingsState(saved);
}

const char* ReadOptionName(const char* command, char* name, size_t size) {
  const char* p = AfterFirstWord(command);
  while (*p == ' ' || *p == '\t') ++p;
  const char* equals = strchr(p, '=');
  size_t nameLength = equals != nullptr ? size_t(equals - p) : strlen(p);
  while (nameLength > 0 && (p[nameLength - 1] == ' ' || p[nameLength - 1] == '\t')) --nameLength;
  if (nameLength > size - 1) nameLength = size - 1;
  memcpy(name, p, nameLength);
  name[nameLength] = '\0';
  return equals != nullptr ? equals + 1 : nullptr;
}

void CommandOption() {
  char command[sizeof inputLine];
  CopyCommandLine(command, sizeof command);
  char name[sizeof inputLine];
  const char* afterEquals = ReadOptionName(command, name, sizeof name);
  if (name[0] == '\0') {
    PrintOptionError("option needs a name", command);
    return;
  }
  const int index = FindEngineOption(name);
  if (index < 0 || IsUciOnlyOption(index)) {
    PrintOptionError("unknown option", command);
    return;
  }
  const bool hasValue = afterEquals != nullptr;
  const char* value = hasValue ? afterEquals : "";
  if (LeftToXboard(index, value)) return;
  const bool isCheck = DescribeOption(index).kind == CheckOption;
  // A check option's value is 1 or 0 here, true or false on the UCI side.
  if (isCheck && hasValue && (strcmp(value, "1") == 0 || strcmp(value, "0") == 0))
    value = value[0] == '1' ? "true" : "false";
  else if (isCheck)
    value = "?";
  const OptionOutcome outcome = SetEngineOption(index, value, hasValue);
  if (outcome.status == OptionBadValue) {
    char reason[160] = "bad value, 0 or 1";
    if (!isCheck) {
      char range[128];
      WriteOptionRange(index, range, sizeof range);
      snprintf(reason, sizeof reason, "bad value, %s", range);
    }
    PrintOptionError(reason, command);
  } else if (outcome.status == OptionOneThreadOnly) {
    PrintOptionError("this build searches with one thread", command);
  } else if (outcome.status == OptionLogNotOpened) {
    PrintOptionError("cannot open the debug log", command);
  }
  FollowOptionChange(outcome.change, index);
}
