// The clock of the running search: where its limits count from, the soft
// deadline between iterations and root moves, and the hard stop inside the
// search.  Each thread keeps its own; a helper has no deadline of its own and
// is stopped by the main thread.
#pragma once

#include <cstdint>

#include "board/types.h"

extern THREAD_OWNED int64_t deadline;
extern THREAD_OWNED int64_t hardDeadline;
extern THREAD_OWNED double searchStartSeconds;
extern THREAD_OWNED int64_t clockStart;
extern THREAD_OWNED int64_t clockHardLimit;
// The iteration under way (RestartSearchClock arms the hard stop for it).
extern THREAD_OWNED int iterationDepth;

// Time counted in nodes (xboard's "nps N"): while nodeRate is above 0 a
// search's clock is the nodes it searched at nodeRate a second, at 0 the
// processor time the process used; below 0 (the start) the wall clock.
extern int32_t nodeRate;
// The clock a search keeps its limits by, in milliseconds.
int64_t SearchClockMs();
// The search's time so far as its thinking lines show it: wall-clock time,
// or the processor time while time is counted in nodes.
int SearchCentiseconds();

// The limits of a new search from timeBudget and hardTimeLimit, counted from
// the moment the move's clock started (or now); a helper gets no deadline.
void StartSearchClock();
// The budget is spent, or (in an analysis) input waits that ends the search.
bool DeadlineReached();
// Whether iteration d may start: none after the budget, and on a clock (a
// budget that ends before the hard limit) none that cannot be expected to
// end by the hard limit, by the times of the last iterations.  A fixed time
// per move goes on until the hard stop.
bool NextIterationMayStart(int d);
// A completed iteration took ms.
void NoteIterationTime(int64_t ms);
// The stop inside the search for an iteration of depth.  The first iteration
// gives every move a real search: neither the budget nor pending input cuts
// it short, only a hard limit that has long passed.
void ArmHardStop(int depth, int64_t start, int64_t hardLimit);
// Searches outside Think (tests, tools) run without the hard stop.
void DisarmHardStop();
// The time limits of the running search counted again from now: a budget
// and a hard limit as in timeBudget and hardTimeLimit.  For a search that
// ran without a limit and now has one (a ponder search whose move came).
// A budget of 0 or less stops it at once unless its first iteration is
// still running.
void RestartSearchClock(int32_t budget, int32_t hardLimit);
