// The UCI session: handshake, options, positions, searches and their output.
//
// Only UCI lines reach the GUI.  Everything else the engine prints (settings
// echo, table set-up, the blank line of every search start, statistics) goes
// into engineOutput and is sorted out after each step: messages worth seeing
// become "info string" lines, the rest is dropped.
#include "frontend/uci.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/perft.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/piece_values.h"
#include "frontend/frontend_state.h"
#include "frontend/game_end.h"
#include "frontend/startup.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/transposition.h"

int uciMode = 0;

namespace {

constexpr int MaxLineLength = 16384;  // a "position" line of a whole game fits
constexpr int MinHashBits = 16;
constexpr int MaxHashBits = 23;
constexpr int MinHashMegabytes = 1;
constexpr int MaxHashMegabytes = 160;
constexpr int DeepestSearch = 96;
constexpr int32_t NoTimeLimit = INT32_MAX;
constexpr int HashfullSample = 1000;
// The clock share where no settings file sets time_adjust: the value of the
// shipped settings file (examples/tarquen.ini).
constexpr int ShippedTimeAdjust = 70;

// ---------------------------------------------------------------------------
// Input and output

char line[MaxLineLength];
bool lineTooLong = false;
bool inputEnded = false;

std::string* uciOutput = nullptr;  // where UCI lines go (stdout, or a test's capture)
std::string engineOutput;          // everything else, until it is sorted out

void Send(const char* text) {
  std::string* inner = outputCapture;
  outputCapture = uciOutput;
  PrintText(text);
  outputCapture = inner;
}

void SendFormatted(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void SendFormatted(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Send(buffer);
}

enum ForwardKind { ForwardAll, ForwardErrors, ForwardSearch };

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

bool IsErrorLine(const std::string& text) {
  return StartsWith(text, "ERROR") || StartsWith(text, "Error") || StartsWith(text, "Warning") ||
         StartsWith(text, "Illegal move");
}

// The xboard side's result lines: in UCI the game's end is the GUI's business.
bool IsResultLine(const std::string& text) {
  return StartsWith(text, "1-0 {") || StartsWith(text, "0-1 {") || StartsWith(text, "1/2-1/2 {");
}

// The kept engine output as "info string" lines (blank lines never), and
// the kept output forgotten.  ForwardErrors keeps only error lines,
// ForwardSearch drops the result lines.
std::string InfoStrings(ForwardKind kind) {
  std::string lines;
  size_t start = 0;
  while (start < engineOutput.size()) {
    size_t end = engineOutput.find('\n', start);
    if (end == std::string::npos) end = engineOutput.size();
    std::string text = engineOutput.substr(start, end - start);
    start = end + 1;
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    size_t last = text.find_last_not_of(" \t\r");
    text = text.substr(first, last - first + 1);
    if (kind == ForwardErrors && !IsErrorLine(text)) continue;
    if (kind == ForwardSearch && IsResultLine(text)) continue;
    lines += "info string " + text + "\n";
  }
  engineOutput.clear();
  return lines;
}

void ForwardEngineOutput(ForwardKind kind) { Send(InfoStrings(kind).c_str()); }

// One line of input without its line end; false at the end of input.  A line
// longer than the buffer is read to its end and marked too long.
bool ReadLine() {
  int length = 0;
  int c;
  lineTooLong = false;
  while ((c = getc(commandInput)) != EOF && c != '\n') {
    if (length + 1 < MaxLineLength)
      line[length++] = char(c);
    else
      lineTooLong = true;
  }
  line[length] = '\0';
  if (c == EOF) inputEnded = true;
  if (c == EOF && length == 0 && !lineTooLong) return false;
  while (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next word into out (cut to size - 1 characters); false when none is left.
bool NextWord(const char*& p, char* out, size_t size) {
  while (IsBlank(*p)) ++p;
  size_t n = 0;
  while (*p != '\0' && !IsBlank(*p)) {
    if (n + 1 < size) out[n++] = *p;
    ++p;
  }
  out[n] = '\0';
  return n > 0;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameText(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (Lower(*a) != Lower(*b)) return false;
  return *a == *b;
}

// A whole decimal number with an optional sign, saturated to 64 bits.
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

// ---------------------------------------------------------------------------
// Options

struct ValueOption {
  const char* name;
  int SettingValues::*field;
  int min, max;
  int guiValue;
  bool setByGui;
};

// The settings a user tunes.  The ranges keep the evaluation far from the
// mate scores; the settings file itself is not bounded.
ValueOption valueOptions[] = {
    {"Castling Incentive", &SettingValues::castlingIncentive, 0, 320, 0, false},
    {"Pawn Value", &SettingValues::pawnValue, 1, 320, 0, false},
    {"Knight Value", &SettingValues::knightValue, 0, 1200, 0, false},
    {"Bishop Value", &SettingValues::bishopValue, 0, 1240, 0, false},
    {"Rook Value", &SettingValues::rookValue, 0, 2000, 0, false},
    {"Queen Value", &SettingValues::queenValue, 0, 3600, 0, false},
    {"Pawn Value Endgame", &SettingValues::pawnValueEndgame, 1, 320, 0, false},
    {"Knight Value Endgame", &SettingValues::knightValueEndgame, 0, 1200, 0, false},
    {"Bishop Value Endgame", &SettingValues::bishopValueEndgame, 0, 1240, 0, false},
    {"Rook Value Endgame", &SettingValues::rookValueEndgame, 0, 2000, 0, false},
    {"Queen Value Endgame", &SettingValues::queenValueEndgame, 0, 3600, 0, false},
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
int guiHashBits = 0;     // 0 while the GUI has not set Hash
bool tableStale = false; // Hash changed: the table is rebuilt before it is used again

// The GUI's choices win over the settings file just read.
void ApplyGuiOptions() {
  for (const ValueOption& option : valueOptions)
    if (option.setByGui) settings.*option.field = option.guiValue;
  if (guiKeepChoice >= 0)
    for (int i = 0; i < 5; ++i) settings.*keepChoices[i].field = i == guiKeepChoice ? 1 : 0;
  if (guiHashBits != 0) nrTtBits = guiHashBits;
}

// The bits of the table in use, or of the one the next new game builds
// (19 when nothing chose a size).
int TableBits() { return transpositionTable != nullptr ? indexBits + 1 : nrTtBits != 0 ? nrTtBits : 19; }

const char* KeepMethodName() {
  for (const KeepChoice& choice : keepChoices)
    if (choice.method == keepMethod) return choice.name;
  return "Big1";
}

// ---------------------------------------------------------------------------
// Game and position

bool gameReady = false;
FenPosition basePosition;
Move playedMoves[MaxGamePlies];
int playedCount = 0;
Move newMoves[MaxGamePlies];

// The current position again from its start and moves, with the piece
// values in force (material is summed when the pieces are placed).
void SetUpCurrentPosition() {
  ResetGameEndState();
  depthCap = DeepestSearch;
  SetPieceValues();
  SetUpFenPosition(basePosition);
  for (int i = 0; i < playedCount; ++i) MakeMove(playedMoves[i]);
}

// The settings echo and the errors of the last new game, not sent yet.
std::string preparationReport;

// The start-up sequence of a new game, with the GUI's options applied
// between the settings file and the tables.
void PrepareGame() {
  ReadSettings(SettingsFileName);
  preparationReport = InfoStrings(ForwardAll);
  ApplyGuiOptions();
  PrepareEmptyGame();
  SetupInitialPosition();
  BuildPackingTables();
  ScaleTables();
  preparationReport += InfoStrings(ForwardErrors);
  gameInitialised = 1;
  forceMode = 1;  // the engine moves only when told to
  ReadFen(StartFen, basePosition, nullptr);
  playedCount = 0;
  SetUpCurrentPosition();
  engineOutput.clear();
  tableStale = false;
  gameReady = true;
}

void SendPreparationReport() {
  Send(preparationReport.c_str());
  preparationReport.clear();
}

void EnsureGame() {
  if (!gameReady) {
    PrepareGame();
    SendPreparationReport();
    return;
  }
  if (tableStale) {
    tableStale = false;
    nrTtBits = guiHashBits;
    InitTranspositionTable();
    ForwardEngineOutput(ForwardErrors);
  }
}

// The legal move of the side to move written as word (e2e4, e7e8q, e1g1).
bool FindLegalMove(const char* word, Move& found) {
  char wanted[8];
  size_t length = strlen(word);
  if (length < 4 || length > 5) return false;
  for (size_t i = 0; i <= length; ++i) wanted[i] = Lower(word[i]);
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  bool matched = false;
  for (int i = 0; i < count && !matched; ++i) {
    char text[8];
    WriteCoordinateMove(list[i], text);
    if (strcmp(text, wanted) == 0) {
      found = list[i];
      matched = true;
    }
  }
  if (count > 0) FreeMoveList(list);
  return matched;
}

// position startpos|fen FEN [moves M...]: nothing changes unless all of it is good.
void CommandPosition(const char* p) {
  char word[128];
  FenPosition fen;
  if (!NextWord(p, word, sizeof word)) {
    Send("info string position needs startpos or fen\n");
    return;
  }
  if (SameText(word, "startpos")) {
    ReadFen(StartFen, fen, nullptr);
  } else if (SameText(word, "fen")) {
    // The FEN is every word up to "moves".
    char text[256];
    size_t n = 0;
    const char* rest = p;
    while (NextWord(rest, word, sizeof word) && !SameText(word, "moves")) {
      size_t wordLength = strlen(word);
      if (n + wordLength + 2 > sizeof text) break;
      if (n > 0) text[n++] = ' ';
      memcpy(text + n, word, wordLength);
      n += wordLength;
      p = rest;
    }
    text[n] = '\0';
    const char* reason = "";
    if (!ReadFen(text, fen, &reason)) {
      SendFormatted("info string bad FEN (%s): %s\n", reason, text);
      return;
    }
  } else {
    SendFormatted("info string position needs startpos or fen, not %s\n", word);
    return;
  }
  if (NextWord(p, word, sizeof word) && !SameText(word, "moves")) {
    SendFormatted("info string position: expected moves, not %s\n", word);
    return;
  }

  EnsureGame();
  ResetGameEndState();
  depthCap = DeepestSearch;
  SetPieceValues();
  SetUpFenPosition(fen);
  int count = 0;
  while (NextWord(p, word, sizeof word)) {
    Move move;
    if (ply + 1 >= MaxGamePlies) {
      SendFormatted("info string position: more than %d plies\n", MaxGamePlies - 1);
      SetUpCurrentPosition();
      return;
    }
    if (!FindLegalMove(word, move)) {
      SendFormatted("info string illegal move %s in position\n", word);
      SetUpCurrentPosition();
      return;
    }
    MakeMove(move);
    newMoves[count++] = move;
  }
  basePosition = fen;
  memcpy(playedMoves, newMoves, sizeof(Move) * size_t(count));
  playedCount = count;
  engineOutput.clear();
}

// ---------------------------------------------------------------------------
// Options, continued

int OptionDefault(const ValueOption& option) { return settings.*option.field; }

// The range of an option, widened to hold the value a settings file gave it.
void OptionRange(const ValueOption& option, int& low, int& high) {
  const int value = OptionDefault(option);
  low = value < option.min ? value : option.min;
  high = value > option.max ? value : option.max;
}

void SendOptions() {
  SendFormatted("option name Hash type spin default %d min %d max %d\n", HashBitsToMegabytes(TableBits()),
                MinHashMegabytes, MaxHashMegabytes);
  Send("option name Clear Hash type button\n");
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

void CommandUci() {
  SendFormatted("id name Tarquen %s\n", EngineVersion);
  Send("id author Ostrel\n");
  if (!gameReady) PrepareGame();
  SendOptions();
  Send("uciok\n");
  SendPreparationReport();
}

// Words joined by single blanks into out (at most size - 1 characters).
void JoinWords(char words[][64], int from, int to, char* out, size_t size) {
  size_t n = 0;
  for (int i = from; i < to; ++i) {
    const size_t length = strlen(words[i]);
    if (n + length + 2 > size) break;
    if (n > 0) out[n++] = ' ';
    memcpy(out + n, words[i], length);
    n += length;
  }
  out[n] = '\0';
}

bool IsOptionName(const char* name) {
  if (SameText(name, "Hash") || SameText(name, "Clear Hash") || SameText(name, "Keep Method")) return true;
  for (const ValueOption& option : valueOptions)
    if (SameText(name, option.name)) return true;
  return false;
}

// setoption name NAME [value VALUE]; names are compared without case.  Some
// names hold the word "value" themselves ("Pawn Value"), so the name is the
// longest run of words before a "value" that names an option.
void CommandSetOption(const char* p) {
  constexpr int MaxWords = 16;
  char words[MaxWords][64];
  int count = 0;
  char word[64];
  while (count < MaxWords && NextWord(p, word, sizeof word)) memcpy(words[count++], word, sizeof word);
  if (count == 0 || !SameText(words[0], "name")) {
    Send("info string setoption needs a name\n");
    return;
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
    return;
  }

  if (SameText(name, "Clear Hash")) {
    if (gameReady && !tableStale) {
      InitTranspositionTable();
      ForwardEngineOutput(ForwardErrors);
    }
    return;
  }
  if (SameText(name, "Keep Method")) {
    for (int i = 0; i < 5; ++i) {
      if (hasValue && SameText(value, keepChoices[i].name)) {
        guiKeepChoice = i;
        ApplyGuiOptions();
        keepMethod = keepChoices[i].method;
        return;
      }
    }
    SendFormatted("info string bad value for Keep Method: %s (New, Big1, BigAll, Deep or Old)\n", value);
    return;
  }
  int64_t number = 0;
  const bool numeric = hasValue && ParseNumber(value, number);
  if (SameText(name, "Hash")) {
    if (!numeric || number < MinHashMegabytes || number > MaxHashMegabytes) {
      SendFormatted("info string bad value for Hash: %s (%d to %d)\n", value, MinHashMegabytes, MaxHashMegabytes);
      return;
    }
    guiHashBits = HashMegabytesToBits(number);
    if (gameReady && guiHashBits != TableBits()) tableStale = true;
    return;
  }
  for (ValueOption& option : valueOptions) {
    if (!SameText(name, option.name)) continue;
    int low, high;
    OptionRange(option, low, high);
    if (!numeric || number < low || number > high) {
      SendFormatted("info string bad value for %s: %s (%d to %d)\n", option.name, value, low, high);
      return;
    }
    option.guiValue = int(number);
    option.setByGui = true;
    settings.*option.field = option.guiValue;
    if (gameReady) SetUpCurrentPosition();
    engineOutput.clear();
    return;
  }
}

// ---------------------------------------------------------------------------
// Searching

bool infiniteSearch = false;
bool stopRequested = false;
bool quitRequested = false;
bool hasDeferredLine = false;  // a command that came during a search, done after bestmove
bool deferredTooLong = false;
char deferredLine[MaxLineLength];
uint32_t nodeLimit = 0;  // 0: none
int64_t searchStartMs = 0;
uint16_t searchRootPly = 0;
int infoLinesSent = 0;

void StopSearchNow() {
  stopSearch = 1;
  searchAborted = 1;
}

// A command read while a search runs (or an infinite one waits for "stop").
void HandleLineWhileSearching() {
  const char* p = line;
  char word[32];
  if (!NextWord(p, word, sizeof word)) return;
  if (strcmp(word, "isready") == 0) {
    Send("readyok\n");
  } else if (strcmp(word, "stop") == 0) {
    stopRequested = true;
    StopSearchNow();
  } else if (strcmp(word, "quit") == 0) {
    quitRequested = true;
    StopSearchNow();
  } else if (strcmp(word, "ponderhit") == 0 || strcmp(word, "debug") == 0) {
    // nothing to do
  } else {
    // Any other command is carried out after the bestmove; it waits for a
    // search with a limit, and ends one without (its "stop" is implied).
    memcpy(deferredLine, line, sizeof deferredLine);
    hasDeferredLine = true;
    deferredTooLong = lineTooLong;
    if (infiniteSearch) StopSearchNow();
  }
}

uint32_t SearchedNodes() { return searchStats.nodes - searchStats.nodeCredit; }

// Called by the search at its clock checks.
void PollDuringSearch() {
  // The node limit counts from the first line of output on, so that even a
  // tiny limit leaves a searched move.
  if (nodeLimit != 0 && infoLinesSent > 0 && SearchedNodes() >= nodeLimit) {
    StopSearchNow();
    return;
  }
  if (inputEnded || hasDeferredLine || !InputPending()) return;
  if (ReadLine()) {
    HandleLineWhileSearching();
  } else if (infiniteSearch) {
    StopSearchNow();  // the GUI is gone: nobody will send "stop"
  }
}

int HashfullPerMille() {
  if (transpositionTable == nullptr) return 0;
  int filled = 0;
  for (int i = 0; i < HashfullSample; ++i)
    if (transpositionTable[i].word0 & 3) ++filled;
  return filled * 1000 / HashfullSample;
}

// The report of a completed iteration.
void SendInfoLine(int depth, Score value, const PathMove* variation) {
  ++infoLinesSent;
  int64_t elapsed = ClockMilliseconds() - searchStartMs;
  if (elapsed < 0) elapsed = 0;
  const uint32_t nodes = SearchedNodes();
  const uint64_t nps = uint64_t(nodes) * 1000 / uint64_t(elapsed > 0 ? elapsed : 1);
  const int selectiveDepth = deepestPly > searchRootPly ? deepestPly - searchRootPly : depth;
  std::string text = "info depth " + std::to_string(depth) + " seldepth " + std::to_string(selectiveDepth);
  if (value >= MateBound && value <= MateValue) {
    text += " score mate " + std::to_string((MateValue - value + 1) / 2);
  } else if (value <= -MateBound && value >= -MateValue) {
    text += " score mate -" + std::to_string((MateValue + value + 1) / 2);
  } else {
    // Centipawns: the engine counts in its own pawn value (80 by default).
    const int pawn = pieceValue[WhitePawn] > 0 ? pieceValue[WhitePawn] : 100;
    text += " score cp " + std::to_string(int(value) * 100 / pawn);
  }
  text += " nodes " + std::to_string(nodes) + " nps " + std::to_string(nps) + " time " + std::to_string(elapsed) +
          " hashfull " + std::to_string(HashfullPerMille()) + " pv";
  for (const PathMove* node = variation; node != nullptr; node = node->next) {
    char move[8];
    WriteCoordinateMove(node->move, move);
    text += ' ';
    text += move;
  }
  text += '\n';
  Send(text.c_str());
}

// go perft D: the leaves below each move and their total, for checking set-ups.
void RunPerft(int64_t depth) {
  if (depth < 1 || depth > 10) {
    Send("info string go perft needs a depth of 1 to 10\n");
    return;
  }
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  uint64_t total = 0;
  for (int i = 0; i < count; ++i) {
    uint64_t leaves = 1;
    if (depth > 1) {
      MakeMove(list[i]);
      leaves = CountLeaves(int(depth) - 1);
      UnmakeMove();
    }
    total += leaves;
    char move[8];
    WriteCoordinateMove(list[i], move);
    SendFormatted("%s: %llu\n", move, (unsigned long long)leaves);
  }
  if (count > 0) FreeMoveList(list);
  SendFormatted("\nNodes searched: %llu\n\n", (unsigned long long)total);
  engineOutput.clear();
}

[[noreturn]] void EndSession(bool withCounters) {
  if (withCounters) {
    ShowAllocationCounts();
    ForwardEngineOutput(ForwardAll);
  }
  outputCapture = uciOutput;
  thinkingLineHook = nullptr;
  searchPollHook = nullptr;
  EndProcess(0);
}

struct GoLimits {
  int depth;
  int64_t nodes;
  bool infinite;
};

void RunSearch(const GoLimits& limits) {
  engineColour = sideToMove;
  analyzeMode = 0;
  moveNow = 0;
  EndgameTest();
  MaterialCensus();
  ForwardEngineOutput(ForwardSearch);
  searchDepth = limits.depth;
  nodeLimit = limits.nodes > 0 ? uint32_t(limits.nodes < UINT32_MAX ? limits.nodes : UINT32_MAX) : 0;
  infiniteSearch = limits.infinite;
  stopRequested = quitRequested = false;
  infoLinesSent = 0;
  searchStartMs = ClockMilliseconds();
  searchRootPly = ply;
  deepestPly = ply;
  searchPollHook = PollDuringSearch;
  Move best = NoMove;
  Think(int8_t(limits.depth), best, searchScore);
  searchPollHook = nullptr;
  ForwardEngineOutput(ForwardSearch);
  // An infinite search that ended by itself waits for "stop".
  while (infiniteSearch && !stopRequested && !quitRequested && !hasDeferredLine && ReadLine())
    HandleLineWhileSearching();
  infiniteSearch = false;
  if (quitRequested) EndSession(false);
  char move[8] = "0000";
  if (best.from != 0) WriteCoordinateMove(best, move);
  SendFormatted("bestmove %s\n", move);
  forceMode = 1;
}

int ClampDepth(int64_t depth) { return depth < 1 ? 1 : depth > DeepestSearch ? DeepestSearch : int(depth); }

// The clock of a "go": -1 where the GUI gave no value.
struct GoClock {
  int64_t time[2];       // by Colour
  int64_t increment[2];  // by Colour
  int64_t movesToGo;
  int64_t moveTime;
};

// The time limits of the search, or none (NoTimeLimit) without a clock.
void SetSearchTime(const GoClock& clock, bool infinite) {
  timeBudget = NoTimeLimit;
  hardTimeLimit = HardLimitIsBudget;
  if (infinite) return;
  TimeLimits limits;
  if (clock.moveTime >= 0) {
    limits = FixedTimeLimits(clock.moveTime);
  } else if (clock.time[sideToMove] >= 0) {
    const int share = timeAdjust != 0 ? timeAdjust : ShippedTimeAdjust;
    const int64_t increment = clock.increment[sideToMove] > 0 ? clock.increment[sideToMove] : 0;
    const int movesToGo = clock.movesToGo > 0 ? int(clock.movesToGo < 1000 ? clock.movesToGo : 1000) : 0;
    limits = ClockTimeLimits(clock.time[sideToMove], increment, movesToGo, share);
  } else {
    return;
  }
  timeBudget = limits.budget;
  hardTimeLimit = limits.hardLimit;
}

void CommandGo(const char* p) {
  GoLimits limits = {DeepestSearch, 0, false};
  GoClock clock = {{-1, -1}, {-1, -1}, -1, -1};
  bool limited = false;     // any limit or clock given
  bool searchLimit = false; // depth, nodes or mate given
  char word[64];
  while (NextWord(p, word, sizeof word)) {
    if (SameText(word, "infinite")) {
      limits.infinite = true;
      continue;
    }
    if (SameText(word, "ponder")) continue;  // not announced; searched as a normal go
    if (SameText(word, "searchmoves")) {
      Send("info string searchmoves is not supported; all moves are searched\n");
      const char* look = p;
      while (NextWord(look, word, sizeof word) && strlen(word) >= 4 && word[0] >= 'a' && word[0] <= 'h' &&
             word[1] >= '1' && word[1] <= '8')
        p = look;
      continue;
    }
    static const char* const numberWords[] = {"depth", "nodes", "mate",      "perft",   "wtime",
                                              "btime", "winc",  "binc", "movestogo", "movetime"};
    bool known = false;
    for (const char* numberWord : numberWords) known = known || SameText(word, numberWord);
    if (!known) {
      SendFormatted("info string go: unknown word %s\n", word);
      continue;
    }
    char number[64];
    int64_t value = 0;
    const char* look = p;
    if (!NextWord(look, number, sizeof number) || !ParseNumber(number, value)) {
      SendFormatted("info string go: %s needs a number\n", word);
      continue;
    }
    p = look;
    if (SameText(word, "perft")) {
      EnsureGame();
      RunPerft(value);
      return;
    }
    if (value < 0) value = 0;  // a clock already run out counts as empty
    if (SameText(word, "depth")) {
      limits.depth = ClampDepth(value);
      searchLimit = true;
    } else if (SameText(word, "nodes")) {
      limits.nodes = value > 0 ? value : 1;
      searchLimit = true;
    } else if (SameText(word, "mate")) {
      // A mate in N moves lies at most 2N - 1 plies deep.
      limits.depth = ClampDepth(2 * (value > 0 ? value : 1) - 1);
      searchLimit = true;
    } else if (SameText(word, "wtime")) {
      clock.time[White] = value;
    } else if (SameText(word, "btime")) {
      clock.time[Black] = value;
    } else if (SameText(word, "winc")) {
      clock.increment[White] = value;
    } else if (SameText(word, "binc")) {
      clock.increment[Black] = value;
    } else if (SameText(word, "movestogo")) {
      clock.movesToGo = value;
    } else if (SameText(word, "movetime")) {
      clock.moveTime = value;
    }
    limited = true;
  }
  EnsureGame();
  // Without a limit the search runs until "stop"; a clock of the side not to
  // move alone is no limit either.
  const bool timed = clock.moveTime >= 0 || clock.time[sideToMove] >= 0;
  if (!limited || (!timed && !searchLimit)) limits.infinite = true;
  SetSearchTime(clock, limits.infinite);
  RunSearch(limits);
}

void HandleLine() {
  if (lineTooLong) {
    SendFormatted("info string line longer than %d characters ignored\n", MaxLineLength - 1);
    return;
  }
  const char* p = line;
  char word[64];
  if (!NextWord(p, word, sizeof word)) return;
  if (strcmp(word, "uci") == 0) {
    CommandUci();
  } else if (strcmp(word, "isready") == 0) {
    EnsureGame();
    Send("readyok\n");
  } else if (strcmp(word, "ucinewgame") == 0) {
    PrepareGame();
    SendPreparationReport();
  } else if (strcmp(word, "setoption") == 0) {
    CommandSetOption(p);
  } else if (strcmp(word, "position") == 0) {
    CommandPosition(p);
  } else if (strcmp(word, "go") == 0) {
    CommandGo(p);
  } else if (strcmp(word, "stop") == 0 || strcmp(word, "ponderhit") == 0 || strcmp(word, "debug") == 0 ||
             strcmp(word, "register") == 0) {
    // no search is running; nothing to register
  } else if (strcmp(word, "quit") == 0) {
    EndSession(false);
  } else {
    SendFormatted("info string unknown command: %s\n", word);
  }
}

}  // namespace

int HashMegabytesToBits(int64_t megabytes) {
  int bits = MinHashBits;
  while (bits < MaxHashBits && (int64_t(sizeof(TranspositionEntry)) << (bits + 1)) <= megabytes * 1048576) ++bits;
  return bits;
}

int HashBitsToMegabytes(int bits) {
  const int64_t bytes = int64_t(sizeof(TranspositionEntry)) << bits;
  return int((bytes + 1048575) / 1048576);
}

void UciLoop() {
  uciMode = 1;
  uciOutput = outputCapture;
  outputCapture = &engineOutput;
  thinkingLineHook = SendInfoLine;
  // The xboard side's last score stays 0, so the king's moves are listed once.
  bestScore = 0.0f;
  forceMode = 1;
  Send("\n");  // ends the banner's prompt line
  CommandUci();
  for (;;) {
    if (hasDeferredLine) {
      memcpy(line, deferredLine, sizeof line);
      hasDeferredLine = false;
      lineTooLong = deferredTooLong;
    } else if (!ReadLine()) {
      EndSession(true);
    }
    HandleLine();
  }
}

void ResetUciState() {
  uciMode = 0;
  lineTooLong = false;
  inputEnded = false;
  uciOutput = nullptr;
  engineOutput.clear();
  preparationReport.clear();
  for (ValueOption& option : valueOptions) option.setByGui = false;
  guiKeepChoice = -1;
  guiHashBits = 0;
  tableStale = false;
  gameReady = false;
  playedCount = 0;
  infiniteSearch = stopRequested = quitRequested = hasDeferredLine = false;
  nodeLimit = 0;
  infoLinesSent = 0;
  thinkingLineHook = nullptr;
  searchPollHook = nullptr;
}
