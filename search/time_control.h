// Time limits of one move: a soft budget and a hard stop, from the clock or a
// fixed time per move.
#pragma once

#include <cstdint>

// Limits in milliseconds from the start of a search.  The budget ends the
// search at its next check between root moves or iterations; the hard limit
// stops it inside a root move.
struct TimeLimits {
  int32_t budget;
  int32_t hardLimit;
};

// No hard limit of its own: the budget is also the hard limit.
constexpr int32_t HardLimitIsBudget = -1;

// The hard stop of the next search, beside timeBudget (set by the front end).
extern int32_t hardTimeLimit;
// When the GUI's clock for the next search started, in clock milliseconds,
// if that was before the search starts (0: at its start).  The next search
// counts its limits from there and clears it.
extern int64_t moveClockStart;

// A search always completes its first iteration unless it runs longer than
// this (a composed position whose captures explode).
constexpr int32_t FirstIterationMinimumMs = 50;

// The engine's clock: remainingMs left, incrementMs added after each move,
// movesToGo moves to the next time control (0: none, sudden death).
// timeAdjust is the share setting: the base share of the clock per move is
// 1 / (100 - timeAdjust).
TimeLimits ClockTimeLimits(int64_t remainingMs, int64_t incrementMs, int movesToGo, int timeAdjust);
// A fixed time per move.
TimeLimits FixedTimeLimits(int64_t moveMs);
// The reserve kept back from the remaining time for output, the pipe and the GUI.
int64_t ClockSafetyMargin(int64_t remainingMs);
