// Time limits of one move.
#include "search/time_control.h"

#include <climits>

int32_t hardTimeLimit = HardLimitIsBudget;
int64_t moveClockStart = 0;

namespace {

// Reserve for printing the move and the GUI's and the pipe's delay: a fixed
// part and a share of what is left, never more than a second.
constexpr int64_t FixedReserveMs = 25;
constexpr int64_t ReserveShare = 20;  // one twentieth of the remaining time
constexpr int64_t MaxReserveMs = 1000;
constexpr int64_t FixedMoveReserveMs = 50;
constexpr int64_t FixedMoveReserveShare = 10;  // one tenth of the time per move
// The hard stop allows the root move under way to finish: up to this many
// budgets, never more than the time left.
constexpr int64_t HardLimitBudgets = 3;

int32_t ToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < 0) return 0;
  return int32_t(value);
}

}  // namespace

int64_t ClockSafetyMargin(int64_t remainingMs) {
  if (remainingMs <= 0) return 0;
  int64_t margin = FixedReserveMs + remainingMs / ReserveShare;
  return margin < MaxReserveMs ? margin : MaxReserveMs;
}

TimeLimits ClockTimeLimits(int64_t remainingMs, int64_t incrementMs, int movesToGo, int timeAdjust) {
  if (remainingMs < 0) remainingMs = 0;
  if (incrementMs < 0) incrementMs = 0;
  const int64_t available = remainingMs - ClockSafetyMargin(remainingMs);

  // The base share: the increment plus 1 / (100 - timeAdjust) of the clock,
  // counted in centiseconds as the clock is given.
  const int64_t divisor = timeAdjust < 99 ? 100 - int64_t(timeAdjust) : 1;
  int64_t budget = incrementMs + (remainingMs / 10 / divisor) * 10;
  // Before a time control the time left is shared by the moves still to play.
  if (movesToGo > 0) {
    int64_t share = remainingMs / (int64_t(movesToGo) + 1) + incrementMs;
    if (share > budget) budget = share;
  }
  // Never plan more than half of what is left (three quarters for the last
  // move before the control), and the move must come within what is left.
  int64_t cap = movesToGo == 1 ? available * 3 / 4 : available / 2;
  if (budget > cap) budget = cap;
  int64_t hard = budget * HardLimitBudgets + FixedReserveMs;
  if (hard > available) hard = available;
  if (hard < budget) hard = budget;
  return {ToInt32(budget), ToInt32(hard)};
}

TimeLimits FixedTimeLimits(int64_t moveMs) {
  if (moveMs < 0) moveMs = 0;
  // Every move is as short as the last one of a clock: a larger reserve.
  int64_t margin = FixedMoveReserveMs + moveMs / FixedMoveReserveShare;
  if (margin > MaxReserveMs) margin = MaxReserveMs;
  int32_t limit = ToInt32(moveMs - margin);
  // The whole time is the budget: the search ends at the hard stop.
  return {limit, limit};
}
