// What every node of the alpha-beta and the quiescence search does on
// entry and for each move: the clock check and the move made for the search.
#pragma once

#include "board/make_move.h"
#include "board/position.h"
#include "board/types.h"
#include "platform/platform.h"
#include "search/transposition.h"

extern uint8_t stopSearch;

// Hard stop of the time control: once the clock passes abortDeadline the
// searches give up inside a root move, so that the move comes in time even
// when one root move takes long (a board full of queens).
extern int64_t abortDeadline;
extern uint8_t searchAborted;
extern uint32_t clockPolls;
// Set while analysing: a command waiting on standard input ends the search,
// so that "exit", moves and "quit" are answered at once.
extern uint8_t stopOnInput;

// Called at every clock check while set: the UCI side reads its commands
// there ("isready", "stop", "quit") and keeps its node limit.
extern void (*searchPollHook)();
// The deepest ply a node of the search has reached.
extern uint16_t deepestPly;

inline void PollClock() {
  if (ply > deepestPly) deepestPly = ply;
  if ((++clockPolls & 4095) == 0) {
    if (ClockMilliseconds() >= abortDeadline || (stopOnInput && InputPending())) {
      searchAborted = 1;
      stopSearch = 1;
    } else if (searchPollHook != nullptr) {
      searchPollHook();
    }
  }
}

// MakeMove for the searches: also starts fetching the new position's table entry.
inline void PlayMove(const Move& move) {
  MakeMove(move);
  PrefetchEntry(plies[ply].key);
}
