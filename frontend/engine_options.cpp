// The engine's options, shared by both protocols.
#include "frontend/engine_options.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/castling.h"
#include "board/move_text.h"
#include "config/settings.h"
#include "frontend/frontend_state.h"
#include "platform/debug_log.h"
#include "platform/platform.h"
#include "search/threads.h"
#include "search/transposition.h"

int guiHashBits = 0;
bool ponderOption = false;
int multiPvOption = 1;
bool threadsOptionSet = false;

namespace {

constexpr int MinHashMegabytes = 1;
constexpr int MaxHashMegabytes = 4096;
constexpr int MaxLines = 256;  // more than any position has legal moves

// What an option stands for; the settings a user tunes are SettingOption
// rows that name their settings field.
enum OptionRole { HashRole, ClearHashRole, PonderRole, Chess960Role, MultiPvRole, ThreadsRole, KeepMethodRole,
                  SettingRole, DebugLogRole, BookFileRole };

struct EngineOption {
  const char* name;
  OptionKind kind;
  OptionRole role;
  int SettingValues::*field;  // SettingRole: the setting it sets
  int min, max;               // spin: the range (SettingRole: widened to hold the file's value)
  OptionChange change;        // SettingRole: what the game follows when the GUI sets it
  int guiValue;               // SettingRole: the GUI's value, while setByGui
  bool setByGui;
};

// In the order the UCI side lists them.  The ranges of the settings keep
// the evaluation far from the mate scores; the settings file itself is not
// bounded.
EngineOption options[] = {
    {"Hash", SpinOption, HashRole, nullptr, MinHashMegabytes, MaxHashMegabytes, OptionHash, 0, false},
    {"Clear Hash", ButtonOption, ClearHashRole, nullptr, 0, 0, OptionClearHash, 0, false},
    {"Ponder", CheckOption, PonderRole, nullptr, 0, 1, OptionUnchanged, 0, false},
    // The UCI side's switch to Chess960; the xboard side has its variant.
    {"UCI_Chess960", CheckOption, Chess960Role, nullptr, 0, 1, OptionUnchanged, 0, false},
    {"MultiPV", SpinOption, MultiPvRole, nullptr, 1, MaxLines, OptionUnchanged, 0, false},
    {"Threads", SpinOption, ThreadsRole, nullptr, 1, MaxSearchThreads, OptionUnchanged, 0, false},
    {"Keep Method", ComboOption, KeepMethodRole, nullptr, 0, 0, OptionUnchanged, 0, false},
    {"Castling Incentive", SpinOption, SettingRole, &SettingValues::castlingIncentive, 0, 320, OptionPieceValues, 0,
     false},
    {"Pawn Value", SpinOption, SettingRole, &SettingValues::pawnValue, 1, 320, OptionPieceValues, 0, false},
    {"Knight Value", SpinOption, SettingRole, &SettingValues::knightValue, 0, 1200, OptionPieceValues, 0, false},
    {"Bishop Value", SpinOption, SettingRole, &SettingValues::bishopValue, 0, 1240, OptionPieceValues, 0, false},
    {"Rook Value", SpinOption, SettingRole, &SettingValues::rookValue, 0, 2000, OptionPieceValues, 0, false},
    {"Queen Value", SpinOption, SettingRole, &SettingValues::queenValue, 0, 3600, OptionPieceValues, 0, false},
    {"Pawn Value Endgame", SpinOption, SettingRole, &SettingValues::pawnValueEndgame, 1, 320, OptionPieceValues, 0,
     false},
    {"Knight Value Endgame", SpinOption, SettingRole, &SettingValues::knightValueEndgame, 0, 1200, OptionPieceValues,
     0, false},
    {"Bishop Value Endgame", SpinOption, SettingRole, &SettingValues::bishopValueEndgame, 0, 1240, OptionPieceValues,
     0, false},
    {"Rook Value Endgame", SpinOption, SettingRole, &SettingValues::rookValueEndgame, 0, 2000, OptionPieceValues, 0,
     false},
    {"Queen Value Endgame", SpinOption, SettingRole, &SettingValues::queenValueEndgame, 0, 3600, OptionPieceValues,
     0, false},
    // the clock's plan reads it at every move
    {"Move Overhead", SpinOption, SettingRole, &SettingValues::moveOverhead, 0, MaxMoveOverheadMs, OptionUnchanged,
     0, false},
    // the playing level and the book (a check of SettingRole is a switch of 0 or 1)
    {"UCI_Elo", SpinOption, SettingRole, &SettingValues::elo, MinPlayingElo, MaxPlayingElo, OptionUnchanged, 0, false},
    {"UCI_LimitStrength", CheckOption, SettingRole, &SettingValues::limitStrength, 0, 1, OptionUnchanged, 0, false},
    {"OwnBook", CheckOption, SettingRole, &SettingValues::ownBook, 0, 1, OptionUnchanged, 0, false},
    {"Book File", StringOption, BookFileRole, nullptr, 0, 0, OptionUnchanged, 0, false},
    // last: UseChosenDebugLog finds it there
    {"Debug Log File", StringOption, DebugLogRole, nullptr, 0, 0, OptionUnchanged, 0, false},
};
constexpr int OptionCount = int(sizeof options / sizeof options[0]);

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
const char* const keepChoiceNames[] = {"New", "Big1", "BigAll", "Deep", "Old"};
constexpr int KeepChoiceCount = 5;
int guiKeepChoice = -1;  // index into keepChoices, -1 while the GUI has not chosen

// The debug log the GUI chose (setByGui of its row), empty for none.
std::string guiDebugLog;
// The book file the GUI chose, while setByGui of its row.
std::string guiBookFile;

// The method of the table in use; before there is one, the method the
// settings give it (the first of the keys set, as the table is built).
const char* KeepMethodName() {
  for (const KeepChoice& choice : keepChoices) {
    if (transpositionTable == nullptr && settings.*choice.field != 0) return choice.name;
    if (transpositionTable != nullptr && choice.method == keepMethod) return choice.name;
  }
  return "Big1";
}

// The range of a setting, widened to hold the value a settings file gave it.
void SettingRange(const EngineOption& option, int& low, int& high) {
  const int value = settings.*option.field;
  low = value < option.min ? value : option.min;
  high = value > option.max ? value : option.max;
}

// The log the GUI chose, else the settings file's.
bool UseChosenDebugLog() {
  const bool fromGui = options[OptionCount - 1].setByGui;
  return UseDebugLog(fromGui ? guiDebugLog : debugLogSetting);
}

// A spin option's number, or false where the value is none or out of range.
bool SpinNumber(const char* value, bool hasValue, int low, int high, int64_t& number) {
  return hasValue && ParseNumber(value, number) && number >= low && number <= high;
}

OptionOutcome SetSetting(EngineOption& option, const char* value, bool hasValue) {
  if (option.kind == CheckOption) {
    if (!hasValue || !(SameText(value, "true") || SameText(value, "false"))) return {OptionBadValue, OptionUnchanged};
    option.guiValue = SameText(value, "true") ? 1 : 0;
    option.setByGui = true;
    settings.*option.field = option.guiValue;
    return {OptionSet, option.change};
  }
  int low, high;
  SettingRange(option, low, high);
  int64_t number = 0;
  if (!SpinNumber(value, hasValue, low, high, number)) return {OptionBadValue, OptionUnchanged};
  option.guiValue = int(number);
  option.setByGui = true;
  settings.*option.field = option.guiValue;
  return {OptionSet, option.change};
}

}  // namespace

void ApplyGuiSettings() {
  for (const EngineOption& option : options)
    if (option.role == SettingRole && option.setByGui) settings.*option.field = option.guiValue;
  if (guiKeepChoice >= 0)
    for (int i = 0; i < KeepChoiceCount; ++i) settings.*keepChoices[i].field = i == guiKeepChoice ? 1 : 0;
  if (guiHashBits != 0) nrTtBits = guiHashBits;
  for (const EngineOption& option : options)
    if (option.role == BookFileRole && option.setByGui) SetBookFile(guiBookFile.c_str());
}

namespace {

OptionOutcome SetKeepMethod(const char* value, bool hasValue) {
  for (int i = 0; i < KeepChoiceCount; ++i) {
    if (hasValue && SameText(value, keepChoices[i].name)) {
      guiKeepChoice = i;
      ApplyGuiSettings();
      keepMethod = keepChoices[i].method;
      return {OptionSet, OptionUnchanged};
    }
  }
  return {OptionBadValue, OptionUnchanged};
}

OptionOutcome SetThreads(const char* value, bool hasValue) {
  int64_t number = 0;
  if (!SpinNumber(value, hasValue, 1, MaxSearchThreads, number)) return {OptionBadValue, OptionUnchanged};
  guiThreads = int(number);
  threadsOptionSet = true;
  if (SetSearchThreads(guiThreads) != number) return {OptionOneThreadOnly, OptionUnchanged};
  return {OptionSet, OptionUnchanged};
}

// A file name starts the log there; an empty value, none at all, or UCI's
// "<empty>" leaves the log to the settings file (none where it names none).
OptionOutcome SetDebugLog(EngineOption& option, const char* value, bool hasValue) {
  guiDebugLog = hasValue && strcmp(value, "<empty>") != 0 ? value : "";
  option.setByGui = !guiDebugLog.empty();
  if (!UseChosenDebugLog()) {
    guiDebugLog.clear();
    option.setByGui = false;
    return {OptionLogNotOpened, OptionUnchanged};
  }
  return {OptionSet, OptionUnchanged};
}

}  // namespace

int EngineOptionCount() { return OptionCount; }

OptionView DescribeOption(int index) {
  const EngineOption& option = options[index];
  OptionView view = {option.name, option.kind, 0, option.min, option.max, nullptr, 0, ""};
  switch (option.role) {
    // The values in force: xboard announces them again to every engine
    // process it starts, so that the user's choices last from game to game.
    case HashRole:
      view.value = HashBitsToMegabytes(guiHashBits != 0 ? guiHashBits : TableBits());
      break;
    case PonderRole:
      view.value = ponderOption ? 1 : 0;
      break;
    case Chess960Role:
      view.value = chess960Rules ? 1 : 0;
      break;
    case MultiPvRole:
      view.value = multiPvOption;
      break;
    case ThreadsRole:
      view.value = threadsOptionSet ? guiThreads : 1;
      break;
    case KeepMethodRole:
      view.choices = keepChoiceNames;
      view.choiceCount = KeepChoiceCount;
      view.text = KeepMethodName();
      break;
    case SettingRole:
      view.value = settings.*option.field;
      SettingRange(option, view.low, view.high);
      break;
    case DebugLogRole:
      view.text = DebugLogPath().c_str();
      break;
    case BookFileRole:
      view.text = settings.bookFile;
      break;
    case ClearHashRole:
      break;
  }
  return view;
}

bool IsUciOnlyOption(int index) { return options[index].role == Chess960Role; }

int FindEngineOption(const char* name) {
  for (int i = 0; i < OptionCount; ++i)
    if (SameText(name, options[i].name)) return i;
  return -1;
}

OptionOutcome SetEngineOption(int index, const char* value, bool hasValue) {
  EngineOption& option = options[index];
  int64_t number = 0;
  switch (option.role) {
    case ClearHashRole:
      return {OptionSet, OptionClearHash};
    case KeepMethodRole:
      return SetKeepMethod(value, hasValue);
    case PonderRole:
      if (!hasValue || !(SameText(value, "true") || SameText(value, "false"))) return {OptionBadValue, OptionUnchanged};
      ponderOption = SameText(value, "true");
      return {OptionSet, OptionUnchanged};
    case Chess960Role:
      // FENs may name rook files and castling is the king taking its rook,
      // from the next position on (startpos stays the standard one).
      if (!hasValue || !(SameText(value, "true") || SameText(value, "false"))) return {OptionBadValue, OptionUnchanged};
      chess960Rules = SameText(value, "true");
      castlingNotation = chess960Rules ? CastleAsKingTakesRook : CastleAsKingMove;
      return {OptionSet, OptionUnchanged};
    case MultiPvRole:
      if (!SpinNumber(value, hasValue, 1, MaxLines, number)) return {OptionBadValue, OptionUnchanged};
      multiPvOption = int(number);
      return {OptionSet, OptionUnchanged};
    case ThreadsRole:
      return SetThreads(value, hasValue);
    case HashRole:
      if (!SpinNumber(value, hasValue, MinHashMegabytes, MaxHashMegabytes, number))
        return {OptionBadValue, OptionUnchanged};
      guiHashBits = HashMegabytesToBits(number);
      return {OptionSet, OptionHash};
    case SettingRole:
      return SetSetting(option, value, hasValue);
    case DebugLogRole:
      return SetDebugLog(option, value, hasValue);
    case BookFileRole:
      // UCI's "<empty>" is no file: no book
      guiBookFile = hasValue && strcmp(value, "<empty>") != 0 ? value : "";
      if (guiBookFile.size() >= size_t(MaxBookPathLength)) return {OptionBadValue, OptionUnchanged};
      option.setByGui = true;
      SetBookFile(guiBookFile.c_str());
      return {OptionSet, OptionUnchanged};
  }
  return {OptionBadValue, OptionUnchanged};
}

void WriteOptionRange(int index, char* out, size_t size) {
  const OptionView view = DescribeOption(index);
  if (view.kind == CheckOption) {
    snprintf(out, size, "true or false");
  } else if (view.kind == ComboOption) {
    std::string text;
    for (int i = 0; i < view.choiceCount; ++i) {
      if (i > 0) text += i + 1 < view.choiceCount ? ", " : " or ";
      text += view.choices[i];
    }
    snprintf(out, size, "%s", text.c_str());
  } else if (view.kind == SpinOption) {
    snprintf(out, size, "%d to %d", view.low, view.high);
  } else {
    snprintf(out, size, "a file name");
  }
}

void ApplyGuiOptions() {
  ApplyGuiSettings();
  if (!UseChosenDebugLog()) Print("Error (cannot open the debug log): %s\n", debugLogSetting.c_str());
  StopKeepingEarlyLines();
}

int TableBits() { return transpositionTable != nullptr ? indexBits + 1 : nrTtBits != 0 ? nrTtBits : 19; }

int HashMegabytesToBits(int64_t megabytes) {
  // The entries alone count: the size the GUI sets is the table's.
  return LargestTableBits(megabytes * 1048576, 2 * int64_t(sizeof(TranspositionEntry)));
}

int HashBitsToMegabytes(int bits) {
  const int64_t bytes = int64_t(sizeof(TranspositionEntry)) << bits;
  return int((bytes + 1048575) / 1048576);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameText(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (Lower(*a) != Lower(*b)) return false;
  return *a == *b;
}

bool ParseNumber(const char* text, int64_t& value) {
  const char* p = text;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) magnitude = magnitude < INT64_MAX / 10 ? magnitude * 10 + (*p - '0') : INT64_MAX;
  if (*p != '\0') return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

void ResetEngineOptions() {
  for (EngineOption& option : options) option.setByGui = false;
  guiKeepChoice = -1;
  guiHashBits = 0;
  ponderOption = false;
  multiPvOption = 1;
  threadsOptionSet = false;
  guiDebugLog.clear();
  guiBookFile.clear();
  chess960Rules = false;
  castlingNotation = CastleAsKingMove;
}
