// Time limits of a move: the clock's share, the increment, the moves to the
// control, the move overhead, a fixed time per move, and the reserve that
// keeps the clock safe.
#include <gtest/gtest.h>

#include <climits>

#include "search/time_control.h"

namespace {

constexpr int Start = StartMaterialInPawns;

TEST(TimeLimits, MovesExpectedFallWithTheGameAndItsMaterial) {
  const struct {
    int movesPlayed, material, expected;
  } cases[] = {
      {0, Start, 50},  {20, Start, 40}, {60, Start, 20}, {400, Start, 20},  // length
      {0, 39, 35},     {0, 0, 20},      {30, 52, 35},    {30, 26, 30},      // material
      {-5, 1000, 50},  {INT_MAX, -3, 20},                                   // nonsense
  };
  for (const auto& c : cases)
    EXPECT_EQ(MovesExpected(c.movesPlayed, c.material), c.expected) << c.movesPlayed << " " << c.material;
}

TEST(TimeLimits, FromTheClock) {
  const struct {
    ClockState clock;
    int32_t budget, hard;
  } cases[] = {
      // 300 s at the start, a twenty-fourth after the overhead of 50 moves
      {{300000, 0, 0, 0, Start, 76, 30}, 12437, 37336},
      {{300000, 0, 0, 0, Start, 76, 0}, 12500, 37525},
      {{300000, 0, 0, 0, Start, -50, 30}, 1990, 5995},  // divisor 150
      // move 60: the divisor has fallen to 12 (30 * 20 / 50); without an
      // increment 40 moves' overhead are kept back, with one 20
      {{10000, 0, 0, 60, Start, 70, 30}, 733, 2224},
      {{10000, 30, 0, 60, Start, 70, 30}, 805, 2440},
      // 2 s sudden death: 50 moves' overhead leaves 500 ms, a thirtieth of it
      {{2000, 0, 0, 0, Start, 70, 30}, 16, 73},
      // the clock below the overhead still expected: nothing but the first iteration
      {{500, 0, 0, 60, Start, 70, 30}, 0, 25},
      // the increment: three quarters of it, never more than half the clock
      {{700, 100, 0, 60, Start, 70, 30}, 83, 274},
      {{3000, 5000, 0, 0, Start, 70, 30}, 1397, 2795},
      // 40 moves in 30 s: 40 overheads kept back; the moves to the control
      // share the clock when that gives more than the share
      {{30000, 0, 40, 0, Start, 76, 30}, 1200, 3625},
      {{30000, 0, 40, 0, Start, 0, 30}, 702, 2131},
      {{30000, 0, 5, 0, Start, 76, 30}, 4975, 14950},  // five moves to go: a sixth
      {{5000, 0, 1, 0, Start, 0, 30}, 2485, 4695},     // the last move before the control
      {{60000, 0, 0, 0, Start, 100, 30}, 29485, 58970},  // divisor 1: half of what is left
      {{0, 0, 0, 0, Start, 76, 30}, 0, 0},               // nothing left: the first iteration only
      {{-500, -100, -3, -9, -9, 76, -30}, 0, 0},         // nonsense is nothing
  };
  for (const auto& c : cases) {
    const ClockState& k = c.clock;
    TimeLimits limits = ClockTimeLimits(k);
    EXPECT_EQ(limits.budget, c.budget) << k.remainingMs << " " << k.incrementMs << " " << k.movesToGo << " "
                                       << k.movesPlayed << " " << k.timeAdjust << " " << k.overheadMs;
    EXPECT_EQ(limits.hardLimit, c.hard) << k.remainingMs << " " << k.incrementMs << " " << k.movesToGo << " "
                                        << k.movesPlayed << " " << k.timeAdjust << " " << k.overheadMs;
  }
}

TEST(TimeLimits, NeverBeyondTheClock) {
  for (int64_t remaining : {int64_t(0), int64_t(1), int64_t(30), int64_t(100), int64_t(999), int64_t(2000),
                            int64_t(30000), int64_t(100000000), INT64_MAX}) {
    for (int64_t increment : {0, 100, 5000, 60000}) {
      for (int movesToGo : {0, 1, 2, 40, INT32_MAX}) {
        for (int timeAdjust : {INT_MIN, 0, 76, 99, 1000}) {
          for (int64_t overhead : {0, 30, 5000}) {
            for (int movesPlayed : {0, 80}) {
              const ClockState clock = {remaining, increment, movesToGo, movesPlayed, Start, timeAdjust, overhead};
              TimeLimits limits = ClockTimeLimits(clock);
              const int64_t margin = ClockSafetyMargin(remaining, overhead);
              EXPECT_GE(limits.budget, 0);
              EXPECT_LE(limits.budget, limits.hardLimit);
              EXPECT_LE(limits.hardLimit, remaining - margin > 0 ? remaining - margin : 0)
                  << remaining << " " << increment << " " << movesToGo << " " << timeAdjust << " " << overhead;
            }
          }
        }
      }
    }
  }
}

// A fixed delay per move, charged beside the planned time, does not empty a
// clock while the delay is within the overhead: until the delay alone would
// have used the clock up (2 s at 25 ms a move: 80 moves) the moves expected
// keep it back.  Without an overhead the same delay runs the clock out early
// (as it did before the overhead was counted).
TEST(TimeLimits, AFixedDelayPerMoveDoesNotEmptyTheClock) {
  const struct {
    int64_t clock, increment;
    int movesPerControl;
    int64_t delay, overhead;
    int moves;
    bool survives;
  } cases[] = {
      {2000, 0, 0, 25, 30, 65, true},  {2000, 0, 0, 15, 30, 105, true},    {1000, 0, 0, 15, 30, 55, true},
      {2000, 0, 40, 25, 30, 200, true}, {10000, 100, 0, 30, 30, 400, true}, {2000, 0, 0, 25, 0, 65, false},
      {2000, 0, 40, 25, 0, 200, false},
  };
  for (const auto& c : cases) {
    int64_t left = c.clock;
    bool flagged = false;
    for (int move = 0; move < c.moves && !flagged; ++move) {
      const int movesToGo = c.movesPerControl > 0 ? c.movesPerControl - move % c.movesPerControl : 0;
      const ClockState clock = {left, c.increment, movesToGo, move, Start - move / 2, 70, c.overhead};
      // the search ends at its budget; the first iteration takes a millisecond
      const TimeLimits limits = ClockTimeLimits(clock);
      left -= (limits.budget > 1 ? limits.budget : 1) + c.delay;
      flagged = left <= 0;
      left += c.increment;
      if (movesToGo == 1) left += c.clock;
    }
    EXPECT_EQ(!flagged, c.survives) << c.clock << " " << c.movesPerControl << " " << c.delay << " " << c.overhead;
  }
}

TEST(TimeLimits, FixedTimePerMove) {
  const struct {
    int64_t move, overhead;
    int32_t limit;
  } cases[] = {{1000, 30, 850},  {10000, 30, 9000}, {60000, 30, 59000},           {0, 30, 0},
               {-5, 30, 0},      {1000, 0, 880},    {1000, 500, 380},             {1000, 5000, 0},
               {int64_t(1) << 40, 30, INT32_MAX}};
  for (const auto& c : cases) {
    TimeLimits limits = FixedTimeLimits(c.move, c.overhead);
    EXPECT_EQ(limits.budget, c.limit) << c.move << " " << c.overhead;
    EXPECT_EQ(limits.hardLimit, c.limit) << c.move << " " << c.overhead;
  }
}

}  // namespace
