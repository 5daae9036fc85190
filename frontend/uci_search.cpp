// The UCI side's searches.
#include "frontend/uci_search.h"

#include <climits>
#include <cstring>

#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/perft.h"
#include "board/position.h"
#include "eval/piece_values.h"
#include "frontend/frontend_state.h"
#include "frontend/game_end.h"
#include "frontend/startup.h"
#include "frontend/uci_game.h"
#include "frontend/uci_info.h"
#include "frontend/uci_io.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time_control.h"

namespace {

constexpr int32_t NoTimeLimit = INT32_MAX;
// The clock share where no settings file sets time_adjust: the value of the
// shipped settings file (examples/tarquen.ini).
constexpr int ShippedTimeAdjust = 70;

bool infiniteSearch = false;
bool stopRequested = false;
bool quitRequested = false;
bool hasDeferredLine = false;  // a command that came during a search, done after bestmove
bool deferredTooLong = false;
char deferredLine[MaxLineLength];
uint32_t nodeLimit = 0;  // 0: none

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

}  // namespace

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

bool TakeDeferredLine() {
  if (!hasDeferredLine) return false;
  memcpy(line, deferredLine, sizeof line);
  hasDeferredLine = false;
  lineTooLong = deferredTooLong;
  return true;
}

void EndSession(bool withCounters) {
  if (withCounters) {
    ShowAllocationCounts();
    ForwardEngineOutput(ForwardAll);
  }
  outputCapture = uciOutput;
  thinkingLineHook = nullptr;
  searchPollHook = nullptr;
  EndProcess(0);
}

void ResetUciSearch() {
  infiniteSearch = stopRequested = quitRequested = hasDeferredLine = false;
  nodeLimit = 0;
  infoLinesSent = 0;
}
