// What every node of the alpha-beta and the quiescence search does on
// entry and for each move: the clock check and the move made for the search.
#pragma once

#include "board/make_move.h"
#include "board/position.h"
#include "board/types.h"
#include "config/hash_keys.h"
#include "platform/platform.h"
#include "search/transposition.h"

extern THREAD_OWNED uint8_t stopSearch;

// Hard stop of the time control: once the clock passes abortDeadline the
// searches give up inside a root move, so that the move comes in time even
// when one root move takes long (a board full of queens).
extern THREAD_OWNED int64_t abortDeadline;
extern THREAD_OWNED uint8_t searchAborted;
extern THREAD_OWNED uint32_t clockPolls;
// Set while analysing: a command waiting on standard input ends the search,
// so that "exit", moves and "quit" are answered at once.
extern THREAD_OWNED uint8_t stopOnInput;
// Asked while stopOnInput is set: whether the input waiting ends the search.
// InputPending by default; the command loop's analysis answers the commands
// that leave the analysis as it is and ends the search only for the others.
extern bool (*inputEndsSearch)();

// Called at every clock check while set: the UCI side reads its commands
// there ("isready", "stop", "quit") and keeps its node limit.
extern THREAD_OWNED void (*searchPollHook)();
// The deepest ply a node of the search has reached.
extern THREAD_OWNED uint16_t deepestPly;
// The deepest iteration a helper thread has completed in the running search
// (0: none yet), kept by the helpers.  One that has completed an iteration at
// least overtakeDepth deep ends the main thread's iteration at its clock
// check (INT32_MAX: never), and iterationOvertaken tells the driver that the
// stop was for that alone: it takes the helper's line.
extern int deepestHelperIteration;
inline int DeepestHelperIteration() { return __atomic_load_n(&deepestHelperIteration, __ATOMIC_RELAXED); }
extern THREAD_OWNED int32_t overtakeDepth;
extern THREAD_OWNED uint8_t iterationOvertaken;

// While set, the search's clock instead of the wall clock: time counted in
// nodes or in processor time (xboard's "nps"), set by each search's start.
// Such a clock is looked at every 256 polls instead of every 4096, so that
// a limit of nodes is passed by a few hundred at most.
extern int64_t (*countedClock)();
extern uint32_t clockPollMask;

#ifdef TARQUEN_NODE_CEILING
// The fuzz build's ceiling on the nodes one search visits (0: none; nodes
// credited from table entries do not count), set by the harness: a search
// that reaches it stops as at the hard stop, so that a one-ply search of a
// wild position does not spend thousands of quiescence nodes.  Other builds
// have no such limit.
extern uint32_t searchNodeCeiling;
#endif

inline void PollClock() {
  if (ply > deepestPly) deepestPly = ply;
#ifdef TARQUEN_NODE_CEILING
  if (searchNodeCeiling != 0 && searchStats.nodes - searchStats.nodeCredit >= searchNodeCeiling) {
    searchAborted = 1;
    stopSearch = 1;
  }
#endif
  if ((++clockPolls & clockPollMask) == 0) {
    const int64_t now = countedClock != nullptr ? countedClock() : ClockMilliseconds();
    if (now >= abortDeadline || (stopOnInput && inputEndsSearch())) {
      searchAborted = 1;
      stopSearch = 1;
    } else {
      if (searchPollHook != nullptr) searchPollHook();
      if (!stopSearch && DeepestHelperIteration() >= overtakeDepth) {
        stopSearch = 1;
        iterationOvertaken = 1;
      }
    }
  }
}

// The low key word of the position after move, close enough to start loading
// its table slot before the move is made: castling rights and the pieces of
// promotions and en-passant captures are left out (a wrong guess only loads
// a line that is not needed).
inline uint32_t ChildKeyLowGuess(const Move& move) {
  const int c = sideToMove;
  const PlyRecord& here = plies[ply];
  uint32_t low = here.key.low ^ movedHash.low;
  const int kind = PieceKind(board[move.from]);
  if (kind >= 0) low ^= keyTablesByKind[kind][c][move.from].low ^ keyTablesByKind[kind][c][move.to].low;
  const int victim = PieceKind(board[move.to]);
  if (victim >= 0) low ^= keyTablesByKind[victim][1 - c][move.to].low;
  if (here.epSquare != NoEpSquare) low ^= enPassantHashTable[FileOf(here.epSquare)].low;
  if (move.flags & DoublePush) low ^= enPassantHashTable[FileOf(move.from)].low;
  return low;
}

// MakeMove for the searches: also starts fetching the new position's table
// entry, first from a guess of its key made before the move, then from the key.
inline void PlayMove(const Move& move) {
  PrefetchEntry(HashKey{ChildKeyLowGuess(move), 0});
  MakeMoveDeferringText(move);
  PrefetchEntry(plies[ply].key);
}
