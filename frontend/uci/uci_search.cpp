// The UCI side's searches.
#include "frontend/uci/uci_search.h"

#include <climits>
#include <cstring>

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
#include "frontend/notation.h"
#include "frontend/play_choice.h"
#include "frontend/startup.h"
#include "frontend/uci/uci_game.h"
#include "frontend/uci/uci_info.h"
#include "frontend/uci/uci_io.h"
#include "frontend/uci/uci_options.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time_control.h"

namespace {

constexpr int32_t NoTimeLimit = INT32_MAX;

bool infiniteSearch = false;
bool stopRequested = false;
bool quitRequested = false;
bool hasDeferredLine = false;  // a command that came during a search, done after bestmove
char deferredLine[MaxLineLength];
uint32_t nodeLimit = 0;  // 0: none

// The clock of a "go": -1 where the GUI gave no value.
struct GoClock {
  int64_t time[2];       // by Colour
  int64_t increment[2];  // by Colour
  int64_t movesToGo;
  int64_t moveTime;
  int movesPlayed;       // the game's moves and material before the search,
  int material;          // for the moves still expected
};

// The time limits of a search for side, or none (NoTimeLimit) without a clock.
void SetSearchTime(const GoClock& clock, bool infinite, int side) {
  timeBudget = NoTimeLimit;
  hardTimeLimit = HardLimitIsBudget;
  fixedTimeLimits = false;
  if (infinite) return;
  TimeLimits limits;
  if (clock.moveTime >= 0) {
    // The time asked for, never beyond a clock given beside it.
    limits = FixedTimeLimits(clock.moveTime, settings.moveOverhead);
    if (clock.time[side] >= 0) {
      const int64_t left = clock.time[side] - ClockSafetyMargin(clock.time[side], settings.moveOverhead);
      if (left < limits.hardLimit) limits.budget = limits.hardLimit = int32_t(left > 0 ? left : 0);
    }
  } else if (clock.time[side] >= 0) {
    ClockState state;
    state.remainingMs = clock.time[side];
    state.incrementMs = clock.increment[side] > 0 ? clock.increment[side] : 0;
    state.movesToGo = clock.movesToGo > 0 ? int(clock.movesToGo < 1000 ? clock.movesToGo : 1000) : 0;
    state.movesPlayed = clock.movesPlayed;
    state.material = clock.material;
    state.timeAdjust = TimeAdjustInForce();
    state.overheadMs = settings.moveOverhead;
    limits = ClockTimeLimits(state);
  } else {
    return;
  }
  timeBudget = limits.budget;
  hardTimeLimit = limits.hardLimit;
  fixedTimeLimits = limits.fixedTime;
}

bool pondering = false;  // a "go ponder" searching until "ponderhit" or "stop"
GoClock ponderClock;     // the clock of that go, in force from "ponderhit" on
int rootSide = White;    // the side to move at the root of the search

void StopSearchNow() {
  stopSearch = 1;
  searchAborted = 1;
}

// The expected move was played: the ponder search goes on as the search of
// the engine's move, on the go's clock counted from now; the time spent so
// far was the opponent's.  Without a clock it goes on until "stop".
void PonderHit() {
  pondering = false;
  if (ponderClock.moveTime < 0 && ponderClock.time[rootSide] < 0) return;
  SetSearchTime(ponderClock, false, rootSide);
  RestartSearchClock(timeBudget, hardTimeLimit);
  infiniteSearch = false;
}

// A command read while a search runs (or an infinite one waits for "stop").
void HandleLineWhileSearching() {
  // A line too long to read whole is no command: the search goes on.
  const char* p = nullptr;
  char word[32];
  if (!CommandWord(p, word, sizeof word)) return;
  if (strcmp(word, "isready") == 0) {
    Send("readyok\n");
  } else if (strcmp(word, "stop") == 0) {
    stopRequested = true;
    StopSearchNow();
  } else if (strcmp(word, "quit") == 0) {
    quitRequested = true;
    StopSearchNow();
  } else if (strcmp(word, "ponderhit") == 0) {
    if (pondering) PonderHit();
  } else if (strcmp(word, "debug") == 0) {
    // nothing to do
  } else {
    // Any other command is carried out after the bestmove; it waits for a
    // search with a limit, and ends one without (its "stop" is implied).
    memcpy(deferredLine, line, sizeof deferredLine);
    hasDeferredLine = true;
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
  // The input may have ended with the go line itself (a last line without
  // its end of line): nobody will send "stop" either.
  if (inputEnded && infiniteSearch) StopSearchNow();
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
  bool ponder;
};

// The reply a search expects after best, if it is a legal move there.
bool ReplyIsLegal(const Move& best, const Move& reply) {
  if (reply.from == 0) return false;
  MakeMove(best);
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  bool legal = false;
  for (int i = 0; i < count && !legal; ++i) legal = SameMove(list[i], reply);
  if (count > 0) FreeMoveList(list);
  UnmakeMove();
  return legal;
}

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
  pondering = limits.ponder;
  rootSide = sideToMove;
  rootLineCount = multiPvOption;
  stopRequested = quitRequested = false;
  infoLinesSent = 0;
  searchStartMs = ClockMilliseconds();
  searchRootPly = ply;
  deepestPly = ply;
  searchPollHook = PollDuringSearch;
  Move best = NoMove;
  // An analysis (infinite, ponder) searches, as does a go for some moves
  // only; a game's move may come from the book.
  const bool fromBook = !limits.infinite && rootMoveFilterCount == 0 && BookMove(best);
  char notice[1200];
  if (TakeBookNotice(notice, sizeof notice)) SendFormatted("info string %s\n", notice);
  if (fromBook) {
    char text[8];
    WriteCoordinateMove(best, text);
    SendFormatted("info string book move %s\n", text);
    expectedReply = NoMove;
  } else if (limits.infinite && !limits.ponder) {
    Think(int8_t(limits.depth), best, searchScore);  // the user's analysis: full strength
  } else {
    SearchForMove(int8_t(limits.depth), best, searchScore);
  }
  searchPollHook = nullptr;
  rootLineCount = 1;
  rootMoveFilterCount = 0;
  ForwardEngineOutput(ForwardSearch);
  // An infinite search that ended by itself waits for "stop".
  while (infiniteSearch && !stopRequested && !quitRequested && !hasDeferredLine && ReadLine())
    HandleLineWhileSearching();
  infiniteSearch = false;
  pondering = false;
  if (quitRequested) EndSession(false);
  char move[8] = "0000";
  if (best.from != 0) WriteCoordinateMove(best, move);
  if (ponderOption && best.from != 0 && ReplyIsLegal(best, expectedReply)) {
    char reply[8];
    WriteCoordinateMove(expectedReply, reply);
    SendFormatted("bestmove %s ponder %s\n", move, reply);
  } else {
    SendFormatted("bestmove %s\n", move);
  }
  forceMode = 1;
}

int ClampDepth(int64_t depth) { return depth < 1 ? 1 : depth > DeepestSearch ? DeepestSearch : int(depth); }

}  // namespace

namespace {

// What one "go" asks for.
struct GoRequest {
  GoLimits limits;
  GoClock clock;
  char listedMoves[MoveBufferSize][8];  // the words after searchmoves
  int listedCount;
  bool limited;      // any limit or clock given
  bool searchLimit;  // depth, nodes or mate given
  int64_t perftDepth;  // -1: no perft
};

// The moves after searchmoves: the words that look like one, up to the next go word.
void ReadSearchMoves(const char*& p, GoRequest& go) {
  char word[64];
  const char* look = p;
  while (NextWord(look, word, sizeof word) && strlen(word) >= 4 && word[0] >= 'a' && word[0] <= 'h' &&
         word[1] >= '1' && word[1] <= '8') {
    p = look;
    if (go.listedCount < MoveBufferSize) {
      strncpy(go.listedMoves[go.listedCount], word, 7);
      go.listedMoves[go.listedCount++][7] = '\0';
    }
  }
}

// A go word with its number.
void TakeNumberWord(const char* word, int64_t value, GoRequest& go) {
  if (value < 0) value = 0;  // a clock already run out counts as empty
  if (SameText(word, "depth")) {
    go.limits.depth = ClampDepth(value);
    go.searchLimit = true;
  } else if (SameText(word, "nodes")) {
    go.limits.nodes = value > 0 ? value : 1;
    go.searchLimit = true;
  } else if (SameText(word, "mate")) {
    // A mate in N moves lies at most 2N - 1 plies deep; N is taken no larger
    // than the deepest search first, so that 2N cannot overflow.
    const int64_t moves = value < 1 ? 1 : value > DeepestSearch ? DeepestSearch : value;
    go.limits.depth = ClampDepth(2 * moves - 1);
    go.searchLimit = true;
  } else if (SameText(word, "wtime")) {
    go.clock.time[White] = value;
  } else if (SameText(word, "btime")) {
    go.clock.time[Black] = value;
  } else if (SameText(word, "winc")) {
    go.clock.increment[White] = value;
  } else if (SameText(word, "binc")) {
    go.clock.increment[Black] = value;
  } else if (SameText(word, "movestogo")) {
    go.clock.movesToGo = value;
  } else if (SameText(word, "movetime")) {
    go.clock.moveTime = value;
  }
  go.limited = true;
}

// The words of a go; an unknown word or a word without its number is named
// in an info string and left out.  Stops at perft, which is run at once.
void ReadGoWords(const char* p, GoRequest& go) {
  char word[64];
  while (NextWord(p, word, sizeof word)) {
    if (SameText(word, "infinite")) {
      go.limits.infinite = true;
      continue;
    }
    if (SameText(word, "ponder")) {
      go.limits.ponder = true;
      continue;
    }
    if (SameText(word, "searchmoves")) {
      ReadSearchMoves(p, go);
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
      go.perftDepth = value;
      return;
    }
    TakeNumberWord(word, value, go);
  }
}

// Only the legal moves of searchmoves are searched; none at all leaves every move.
void FilterRootMoves(const GoRequest& go) {
  rootMoveFilterCount = 0;
  for (int i = 0; i < go.listedCount; ++i) {
    Move move;
    if (FindCoordinateMove(go.listedMoves[i], move))
      rootMoveFilter[rootMoveFilterCount++] = move;
    else
      SendFormatted("info string searchmoves: %s is no legal move here; ignored\n", go.listedMoves[i]);
  }
}

}  // namespace

void CommandGo(const char* p) {
  static GoRequest go;
  go.limits = {DeepestSearch, 0, false, false};
  go.clock = {{-1, -1}, {-1, -1}, -1, -1, 0, 0};
  go.listedCount = 0;
  go.limited = false;
  go.searchLimit = false;
  go.perftDepth = -1;
  ReadGoWords(p, go);
  EnsureGame();
  if (go.perftDepth >= 0) {
    RunPerft(go.perftDepth);
    return;
  }
  FilterRootMoves(go);
  // Without a limit the search runs until "stop"; a clock of the side not to
  // move alone is no limit either.  A ponder search has no limit until
  // "ponderhit" puts its clock in force.
  GoLimits& limits = go.limits;
  const bool timed = go.clock.moveTime >= 0 || go.clock.time[sideToMove] >= 0;
  if (!go.limited || (!timed && !go.searchLimit) || limits.ponder) limits.infinite = true;
  go.clock.movesPlayed = GameMovesPlayed();
  go.clock.material = MaterialInPawns();
  if (limits.ponder) {
    ponderClock = go.clock;
    limits.depth = DeepestSearch;
    limits.nodes = 0;
  }
  SetSearchTime(go.clock, limits.infinite, sideToMove);
  RunSearch(limits);
}

bool TakeDeferredLine() {
  if (!hasDeferredLine) return false;
  memcpy(line, deferredLine, sizeof line);
  hasDeferredLine = false;
  lineTooLong = false;  // a long line is answered when it comes
  return true;
}

void EndSession(bool withCounters) {
  if (withCounters) {
    ShowAllocationCounts();
    ForwardEngineOutput(ForwardAll);
  }
  outputCapture = uciOutput;
  thinkingLineHook = nullptr;
  rootMoveHook = nullptr;
  searchPollHook = nullptr;
  EndProcess(0);
}

void ResetUciSearch() {
  infiniteSearch = stopRequested = quitRequested = hasDeferredLine = pondering = false;
  nodeLimit = 0;
  infoLinesSent = 0;
}
