// Time limits of one move.
#include "search/time_control.h"

#include <climits>

#include "board/position.h"

int32_t hardTimeLimit = HardLimitIsBudget;
bool fixedTimeLimits = false;
int64_t moveClockStart = 0;

namespace {

// Reserve the hard stop leaves for printing the move: a fixed part and a
// share of what is left, never more than a second (the overhead comes on top).
constexpr int64_t FixedReserveMs = 25;
constexpr int64_t ReserveShare = 20;  // one twentieth of the remaining time
constexpr int64_t MaxReserveMs = 1000;
// A fixed time per move keeps back a twentieth of it and the overhead, the
// overhead only up to another twentieth, so that the move comes within a
// tenth of the time asked for.
constexpr int64_t FixedMoveReserveShare = 20;
constexpr int64_t FixedMoveOverheadShare = 20;
// The hard stop allows the root move under way to finish: up to this many
// budgets, never more than the time left.
constexpr int64_t HardLimitBudgets = 3;
// With an increment and no control the clock keeps a reserve of this many
// increments beyond the overhead of the moves expected: a move spends its
// increment and a share of what is above the reserve, and below it (or
// before a control) three quarters of the increment, so that the reserve
// builds up again.
constexpr int64_t ReserveIncrements = 10;
constexpr int64_t IncrementSpentBelowReserveQuarters = 3;
// However long a game has gone on, the share is at most this fraction of
// the clock (in MovesExpectedAtStart-ths of a divisor): games in GUIs go on
// past move 60, and a share that grows as the moves expected fall would
// spend the clock down to the increment.
constexpr int64_t FewestShares = 12;
// Clocks beyond this (about 30 years) count as this, so that no product
// below can overflow.
constexpr int64_t LongestClockMs = int64_t(1) << 40;
constexpr int64_t LargestOverheadMs = int64_t(1) << 20;
constexpr int64_t LargestMovesToGo = 1000;

// Material in pawns by piece kind (pawn .. king).
constexpr int kindInPawns[6] = {1, 3, 3, 5, 9, 0};

int32_t ToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < 0) return 0;
  return int32_t(value);
}

int64_t Clamp(int64_t value, int64_t low, int64_t high) { return value < low ? low : value > high ? high : value; }

// The growth from an iteration of fromMs to the next one of toMs, in
// quarters (a factor of 2.5 counts as such), within the bounds; an iteration
// that took no measurable time shows none.
int64_t GrowthQuarters(int64_t fromMs, int64_t toMs) {
  constexpr int64_t least = LeastIterationGrowth * 4, most = MostIterationGrowth * 4;
  if (toMs <= 0) return least;
  if (fromMs <= 0) return most;
  return Clamp(Clamp(toMs, 0, LongestClockMs) * 4 / fromMs, least, most);
}

}  // namespace

int MaterialInPawns() {
  int total = 0;
  for (int colour = 0; colour < 2; ++colour) {
    for (int i = 0; i < pieceCount[colour]; ++i) {
      const int kind = PieceKind(pieceList[colour][i].piece);
      if (kind >= 0) total += kindInPawns[kind];
    }
  }
  return total;
}

int MovesExpected(int movesPlayed, int material) {
  if (movesPlayed < 0) movesPlayed = 0;
  if (material < 0) material = 0;
  if (material > StartMaterialInPawns) material = StartMaterialInPawns;
  // Every two moves played take one off the moves expected; the material that
  // has left the board takes off up to 30 (all of it); the fewer counts.
  const int byLength = MovesExpectedAtStart - movesPlayed / 2;
  const int byMaterial =
      FewestMovesExpected + (MovesExpectedAtStart - FewestMovesExpected) * material / StartMaterialInPawns;
  const int expected = byLength < byMaterial ? byLength : byMaterial;
  return expected > FewestMovesExpected ? expected : FewestMovesExpected;
}

int64_t ClockSafetyMargin(int64_t remainingMs, int64_t overheadMs) {
  if (remainingMs <= 0) return 0;
  int64_t margin = FixedReserveMs + Clamp(remainingMs, 0, LongestClockMs) / ReserveShare;
  if (margin > MaxReserveMs) margin = MaxReserveMs;
  return margin + Clamp(overheadMs, 0, LargestOverheadMs);
}

TimeLimits ClockTimeLimits(const ClockState& clock) {
  if (clock.remainingMs == 0 && clock.incrementMs > 0) return FixedTimeLimits(clock.incrementMs, clock.overheadMs);
  const int64_t remaining = Clamp(clock.remainingMs, 0, LongestClockMs);
  const int64_t increment = Clamp(clock.incrementMs, 0, LongestClockMs);
  const int64_t overhead = Clamp(clock.overheadMs, 0, LargestOverheadMs);
  const int64_t movesToGo = Clamp(clock.movesToGo, 0, LargestMovesToGo);
  const int64_t expected = MovesExpected(clock.movesPlayed, clock.material);

  // Every move until the control, or every move still expected in the game,
  // this one included, costs the overhead: that much stays on the clock.
  // Without a control and an increment that pays the overhead, a game longer
  // than expected must not run the clock out either.
  int64_t paidFor = movesToGo > 0 ? movesToGo : expected;
  if (movesToGo == 0 && increment < overhead && paidFor < FewestMovesPaidFor) paidFor = FewestMovesPaidFor;
  // With an increment and no control, a reserve of increments stays too.
  const int64_t incrementReserve = movesToGo == 0 ? increment * ReserveIncrements : 0;
  const int64_t reserve = overhead * paidFor + incrementReserve;
  const int64_t usable = remaining > reserve ? remaining - reserve : 0;

  // The share: 1 / (100 - timeAdjust) of the usable clock at the start of a
  // game, the divisor shrinking in step with the moves expected, at least 1.
  // Without a control it shrinks no further than FewestShares, where the
  // setting leaves it above.  Before a time control the moves left to it
  // share the clock when that gives more.  The divisor is counted in
  // MovesExpectedAtStart-ths.
  const int64_t adjust = clock.timeAdjust;
  int64_t divisor = (100 - adjust) * expected;
  const int64_t fewest = (100 - adjust < FewestShares ? 100 - adjust : FewestShares) * MovesExpectedAtStart;
  if (movesToGo == 0 && divisor < fewest) divisor = fewest;
  if (divisor < MovesExpectedAtStart) divisor = MovesExpectedAtStart;
  if (movesToGo > 0 && (movesToGo + 1) * MovesExpectedAtStart < divisor)
    divisor = (movesToGo + 1) * MovesExpectedAtStart;
  const int64_t spent = movesToGo == 0 && remaining >= reserve
                            ? increment
                            : increment * IncrementSpentBelowReserveQuarters / 4;
  int64_t budget = usable * MovesExpectedAtStart / divisor + spent;

  // Never plan more than half of what is left (three quarters for the last
  // move before the control), and the move must come within what is left.
  int64_t available = remaining - ClockSafetyMargin(remaining, overhead);
  if (available < 0) available = 0;
  const int64_t cap = movesToGo == 1 ? available * 3 / 4 : available / 2;
  if (budget > cap) budget = cap;
  int64_t hard = budget * HardLimitBudgets + FixedReserveMs;
  if (hard > available) hard = available;
  if (hard < budget) hard = budget;
  return {ToInt32(budget), ToInt32(hard), false};
}

TimeLimits FixedTimeLimits(int64_t moveMs, int64_t overheadMs) {
  moveMs = Clamp(moveMs, 0, LongestClockMs);
  const int64_t share = moveMs / FixedMoveReserveShare;
  const int64_t overhead = Clamp(overheadMs, 0, moveMs / FixedMoveOverheadShare);
  const int32_t limit = ToInt32(moveMs - (share < MaxFixedMoveShareMs ? share : MaxFixedMoveShareMs) - overhead);
  // The whole time is the budget: the search ends at the hard stop.
  return {limit, limit, true};
}

bool IterationFits(int64_t elapsedMs, int64_t hardLimitMs, int64_t lastMs, int64_t beforeMs, int64_t earlierMs) {
  const int64_t a = GrowthQuarters(beforeMs, lastMs), b = GrowthQuarters(earlierMs, beforeMs);
  const int64_t expected = Clamp(lastMs, 0, LongestClockMs) * (a > b ? a : b) / 4;
  return Clamp(elapsedMs, 0, LongestClockMs) + expected <= hardLimitMs;
}
