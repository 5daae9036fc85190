// The clock of the running search.
#include "search/search_clock.h"

#include "platform/platform.h"
#include "search/search.h"
#include "search/search_controls.h"
#include "search/search_node.h"
#include "search/threads.h"
#include "search/time_control.h"

THREAD_OWNED int64_t deadline = 0;
THREAD_OWNED int64_t hardDeadline = 0;
THREAD_OWNED double searchStartSeconds = 0.0;
THREAD_OWNED int64_t clockStart = 0;
THREAD_OWNED int64_t clockHardLimit = 0;
THREAD_OWNED int iterationDepth = 1;
int32_t nodeRate = -1;

namespace {

// Where a clock counted in nodes or processor time starts: the wall clock
// and the processor time at the start of the main thread's search.
int64_t countedOrigin = 0;
int64_t processorAtStart = 0;

int64_t CountedClock() {
  if (nodeRate > 0) return countedOrigin + int64_t(searchStats.nodes + HelperNodes()) * 1000 / nodeRate;
  return countedOrigin + ProcessorMilliseconds() - processorAtStart;
}

// How long the last three completed iterations took, the last first.
THREAD_OWNED int64_t iterationMs[3] = {0, 0, 0};

}  // namespace

int64_t SearchClockMs() { return countedClock != nullptr ? countedClock() : ClockMilliseconds(); }

int SearchCentiseconds() {
  if (countedClock != nullptr) return int((ProcessorMilliseconds() - processorAtStart) / 10);
  return int((ClockSeconds() - searchStartSeconds) * 100.0);
}

void StartSearchClock() {
  const int64_t now = ClockMilliseconds();
  clockStart = moveClockStart > 0 && moveClockStart < now ? moveClockStart : now;
  if (!helperThread) {
    moveClockStart = 0;
    // A clock of nodes starts with the search, not when the GUI's move came.
    countedClock = nodeRate >= 0 ? CountedClock : nullptr;
    clockPollMask = nodeRate >= 0 ? 255 : 4095;
    countedOrigin = now;
    processorAtStart = nodeRate >= 0 ? ProcessorMilliseconds() : 0;
    if (nodeRate >= 0) clockStart = now;
  }
  clockHardLimit = hardTimeLimit == HardLimitIsBudget ? int64_t(timeBudget) : int64_t(hardTimeLimit);
  deadline = helperThread ? INT64_MAX : clockStart + timeBudget;
  hardDeadline = clockStart + clockHardLimit;
  iterationDepth = 1;
  iterationMs[0] = iterationMs[1] = iterationMs[2] = 0;
}

bool DeadlineReached() { return SearchClockMs() >= deadline || (stopOnInput && inputEndsSearch()); }

bool NextIterationMayStart(int d) {
  if (d == 1) return true;
  if (DeadlineReached()) return false;
  if (hardDeadline <= deadline || fixedTimeLimits) return true;
  const int64_t now = SearchClockMs();
  return IterationFits(now - clockStart, clockHardLimit, iterationMs[0], iterationMs[1], iterationMs[2]);
}

void NoteIterationTime(int64_t ms) {
  iterationMs[2] = iterationMs[1];
  iterationMs[1] = iterationMs[0];
  iterationMs[0] = ms;
}

void ArmHardStop(int depth, int64_t start, int64_t hardLimit) {
  if (helperThread) {  // stopped by the main thread
    abortDeadline = INT64_MAX;
    stopOnInput = 0;
  } else if (depth == 1) {
    abortDeadline = start + (hardLimit > FirstIterationMinimumMs ? hardLimit : FirstIterationMinimumMs);
    stopOnInput = 0;
  } else {
    abortDeadline = hardDeadline;
    stopOnInput = analyzeMode ? 1 : 0;
  }
}

void DisarmHardStop() {
  abortDeadline = INT64_MAX;
  overtakeDepth = INT32_MAX;
  searchAborted = 0;
  stopOnInput = 0;
}

void RestartSearchClock(int32_t budget, int32_t hardLimit) {
  clockStart = SearchClockMs();
  clockHardLimit = hardLimit == HardLimitIsBudget ? int64_t(budget) : int64_t(hardLimit);
  deadline = clockStart + budget;
  hardDeadline = clockStart + clockHardLimit;
  ArmHardStop(iterationDepth, clockStart, clockHardLimit);
  // A budget already spent ends the search at once, once its first
  // iteration is complete: the last completed iteration is the move.
  if (budget <= 0 && iterationDepth > 1) {
    stopSearch = 1;
    searchAborted = 1;
  }
}
