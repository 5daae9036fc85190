// The UCI side's options.
#include "frontend/uci/uci_options.h"

#include <cstring>

#include "board/castling.h"
#include "board/move_text.h"
#include "config/settings.h"
#include "frontend/frontend_state.h"
#include "frontend/uci/uci_io.h"
#include "search/threads.h"
#include "search/transposition.h"

int guiHashBits = 0;
bool ponderOption = false;
int multiPvOption = 1;

namespace {

constexpr int MinHashMegabytes = 1;
constexpr int MaxHashMegabytes = 4096;
constexpr int MaxLines = 256;  // more than any position has legal moves

struct ValueOption {
  const char* name;
  int SettingValues::*field;
  int min, max;
  int guiValue;
  bool setByGui;
  OptionChange change;  // what the game follows when the GUI sets it
};

// The settings a user tunes.  The ranges keep the evaluation far from the
// mate scores; the settings file itself is not bounded.
ValueOption valueOptions[] = {
    {"Castling Incentive", &SettingValues::castlingIncentive, 0, 320, 0, false, OptionPieceValues},
    {"Pawn Value", &SettingValues::pawnValue, 1, 320, 0, false, OptionPieceValues},
    {"Knight Value", &SettingValues::knightValue, 0, 1200, 0, false, OptionPieceValues},
    {"Bishop Value", &SettingValues::bishopValue, 0, 1240, 0, false, OptionPieceValues},
    {"Rook Value", &SettingValues::rookValue, 0, 2000, 0, false, OptionPieceValues},
    {"Queen Value", &SettingValues::queenValue, 0, 3600, 0, false, OptionPieceValues},
    {"Pawn Value Endgame", &SettingValues::pawnValueEndgame, 1, 320, 0, false, OptionPieceValues},
    {"Knight Value Endgame", &SettingValues::knightValueEndgame, 0, 1200, 0, false, OptionPieceValues},
    {"Bishop Value Endgame", &SettingValues::bishopValueEndgame, 0, 1240, 0, false, OptionPieceValues},
    {"Rook Value Endgame", &SettingValues::rookValueEndgame, 0, 2000, 0, false, OptionPieceValues},
    {"Queen Value Endgame", &SettingValues::queenValueEndgame, 0, 3600, 0, false, OptionPieceValues},
    // the clock's plan reads it at every "go"
    {"Move Overhead", &SettingValues::moveOverhead, 0, MaxMoveOverheadMs, 0, false, OptionUnchanged},
};

struct KeepChoice {
  const char* name;
  int method;
  int SettingValues::*field;
};
const KeepChoice keepChoices[] = {
    {"New", KeepNew, &SettingValues::useNew},    {"Big1", KeepBig1, &SettingValues::useBig1},
    {"BigAll", KeepBigAll, &SettingValues::useBigAll}, {"Deep", KeepDeep, &SettingValues::useDeep},
    {"Old", KeepOld, &SettingValues::useOld},
};
int guiKeepChoice = -1;  // index into keepChoices, -1 while the GUI has not chosen

const char* KeepMethodName() {
  for (const KeepChoice& choice : keepChoices)
    if (choice.method == keepMethod) return choice.name;
  return "Big1";
}

int OptionDefault(const ValueOption& option) { return settings.*option.field; }

// The range of an option, widened to hold the value a settings file gave it.
void OptionRange(const ValueOption& option, int& low, int& high) {
  const int value = OptionDefault(option);
  low = value < option.min ? value : option.min;
  high = value > option.max ? value : option.max;
}

bool IsOptionName(const char* name) {
  if (SameText(name, "Hash") || SameText(name, "Clear Hash") || SameText(name, "Keep Method") ||
      SameText(name, "Ponder") || SameText(name, "MultiPV") || SameText(name, "Threads") ||
      SameText(name, "UCI_Chess960"))
    return true;
  for (const ValueOption& option : valueOptions)
    if (SameText(name, option.name)) return true;
  return false;
}

}  // namespace

void ApplyGuiOptions() {
  for (const ValueOption& option : valueOptions)
    if (option.setByGui) settings.*option.field = option.guiValue;
  if (guiKeepChoice >= 0)
    for (int i = 0; i < 5; ++i) settings.*keepChoices[i].field = i == guiKeepChoice ? 1 : 0;
  if (guiHashBits != 0) nrTtBits = guiHashBits;
}

int TableBits() { return transpositionTable != nullptr ? indexBits + 1 : nrTtBits != 0 ? nrTtBits : 19; }

void SendOptions() {
  SendFormatted("option name Hash type spin default %d min %d max %d\n", HashBitsToMegabytes(TableBits()),
                MinHashMegabytes, MaxHashMegabytes);
  Send("option name Clear Hash type button\n");
  Send("option name Ponder type check default false\n");
  Send("option name UCI_Chess960 type check default false\n");
  SendFormatted("option name MultiPV type spin default 1 min 1 max %d\n", MaxLines);
  SendFormatted("option name Threads type spin default 1 min 1 max %d\n", MaxSearchThreads);
  SendFormatted("option name Keep Method type combo default %s", KeepMethodName());
  for (const KeepChoice& choice : keepChoices) SendFormatted(" var %s", choice.name);
  Send("\n");
  for (const ValueOption& option : valueOptions) {
    int low, high;
    OptionRange(option, low, high);
    SendFormatted("option name %s type spin default %d min %d max %d\n", option.name, OptionDefault(option), low,
                  high);
  }
}

// Names are compared without case.  Some names hold the word "value"
// themselves ("Pawn Value"), so the name is the longest run of words before
// a "value" that names an option.
OptionChange CommandSetOption(const char* p) {
  constexpr int MaxWords = 16;
  char words[MaxWords][64];
  int count = 0;
  char word[64];
  while (count < MaxWords && NextWord(p, word, sizeof word)) memcpy(words[count++], word, sizeof word);
  if (count == 0 || !SameText(words[0], "name")) {
    Send("info string setoption needs a name\n");
    return OptionUnchanged;
  }
  char name[128] = "";
  char value[128] = "";
  bool hasValue = false;
  int firstValueWord = -1;
  for (int i = 1; i <= count; ++i) {
    if (i < count && !SameText(words[i], "value")) continue;
    if (i < count && firstValueWord < 0) firstValueWord = i;
    JoinWords(words, 1, i, name, sizeof name);
    if (!IsOptionName(name)) continue;
    hasValue = i < count;
    JoinWords(words, i + 1, count, value, sizeof value);
    break;
  }
  if (!IsOptionName(name)) {
    JoinWords(words, 1, firstValueWord > 0 ? firstValueWord : count, name, sizeof name);
    SendFormatted("info string unknown option: %s\n", name);
    return OptionUnchanged;
  }

  if (SameText(name, "Clear Hash")) return OptionClearHash;
  if (SameText(name, "Keep Method")) {
    for (int i = 0; i < 5; ++i) {
      if (hasValue && SameText(value, keepChoices[i].name)) {
        guiKeepChoice = i;
        ApplyGuiOptions();
        keepMethod = keepChoices[i].method;
        return OptionUnchanged;
      }
    }
    SendFormatted("info string bad value for Keep Method: %s (New, Big1, BigAll, Deep or Old)\n", value);
    return OptionUnchanged;
  }
  if (SameText(name, "Ponder")) {
    if (hasValue && (SameText(value, "true") || SameText(value, "false"))) {
      ponderOption = SameText(value, "true");
    } else {
      SendFormatted("info string bad value for Ponder: %s (true or false)\n", value);
    }
    return OptionUnchanged;
  }
  if (SameText(name, "UCI_Chess960")) {
    // Chess960: FENs may name rook files and castling is the king taking
    // its rook, from the next position on (startpos stays the standard one).
    if (hasValue && (SameText(value, "true") || SameText(value, "false"))) {
      chess960Rules = SameText(value, "true");
      castlingNotation = chess960Rules ? CastleAsKingTakesRook : CastleAsKingMove;
    } else {
      SendFormatted("info string bad value for UCI_Chess960: %s (true or false)\n", value);
    }
    return OptionUnchanged;
  }
  int64_t number = 0;
  const bool numeric = hasValue && ParseNumber(value, number);
  if (SameText(name, "MultiPV")) {
    if (numeric && number >= 1 && number <= MaxLines) {
      multiPvOption = int(number);
    } else {
      SendFormatted("info string bad value for MultiPV: %s (1 to %d)\n", value, MaxLines);
    }
    return OptionUnchanged;
  }
  if (SameText(name, "Threads")) {
    if (numeric && number >= 1 && number <= MaxSearchThreads) {
      guiThreads = int(number);
      if (SetSearchThreads(guiThreads) != number) Send("info string this build searches with one thread\n");
    } else {
      SendFormatted("info string bad value for Threads: %s (1 to %d)\n", value, MaxSearchThreads);
    }
    return OptionUnchanged;
  }
  if (SameText(name, "Hash")) {
    if (!numeric || number < MinHashMegabytes || number > MaxHashMegabytes) {
      SendFormatted("info string bad value for Hash: %s (%d to %d)\n", value, MinHashMegabytes, MaxHashMegabytes);
      return OptionUnchanged;
    }
    guiHashBits = HashMegabytesToBits(number);
    return OptionHash;
  }
  for (ValueOption& option : valueOptions) {
    if (!SameText(name, option.name)) continue;
    int low, high;
    OptionRange(option, low, high);
    if (!numeric || number < low || number > high) {
      SendFormatted("info string bad value for %s: %s (%d to %d)\n", option.name, value, low, high);
      return OptionUnchanged;
    }
    option.guiValue = int(number);
    option.setByGui = true;
    settings.*option.field = option.guiValue;
    return option.change;
  }
  return OptionUnchanged;
}

int HashMegabytesToBits(int64_t megabytes) {
  // The entries alone count: the size the GUI sets is the table's.
  return LargestTableBits(megabytes * 1048576, 2 * int64_t(sizeof(TranspositionEntry)));
}

int HashBitsToMegabytes(int bits) {
  const int64_t bytes = int64_t(sizeof(TranspositionEntry)) << bits;
  return int((bytes + 1048575) / 1048576);
}

void ResetUciOptions() {
  for (ValueOption& option : valueOptions) option.setByGui = false;
  guiKeepChoice = -1;
  guiHashBits = 0;
  ponderOption = false;
  multiPvOption = 1;
  chess960Rules = false;
  castlingNotation = CastleAsKingMove;
}
