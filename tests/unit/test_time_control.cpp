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
      // increment 40 moves' overhead are kept back, with one 20 and ten
      // increments, and the whole increment is spent
      {{10000, 0, 0, 60, Start, 70, 30}, 733, 2224},
      {{10000, 30, 0, 60, Start, 70, 30}, 788, 2389},
      // a divisor that would fall below 12 stops there (24 * 20 / 50 = 9.6);
      // one below 12 from the start keeps its value
      {{10000, 0, 0, 60, Start, 76, 30}, 733, 2224},
      {{10000, 0, 0, 60, Start, 90, 30}, 880, 2665},
      // 10 s + 0.1 s at move 60: 0.6 s of overhead and 1 s of increments
      // kept back, a twelfth of the rest and the increment
      {{3000, 100, 0, 60, Start, 76, 30}, 216, 673},
      // 2 s sudden death: 50 moves' overhead leaves 500 ms, a thirtieth of it
      {{2000, 0, 0, 0, Start, 70, 30}, 16, 73},
      // the clock below the overhead still expected: nothing but the first iteration
      {{500, 0, 0, 60, Start, 70, 30}, 0, 25},
      // below the reserve, three quarters of the increment; never more than
      // half the clock
      {{700, 100, 0, 60, Start, 70, 30}, 75, 250},
      {{3000, 5000, 0, 0, Start, 70, 30}, 1397, 2795},
      // 40 moves in 30 s: 40 overheads kept back; the moves to the control
      // share the clock when that gives more than the share
      {{30000, 0, 40, 0, Start, 76, 30}, 1200, 3625},
      {{30000, 0, 40, 0, Start, 0, 30}, 702, 2131},
      {{30000, 0, 5, 0, Start, 76, 30}, 4975, 14950},  // five moves to go: a sixth
      {{5000, 0, 1, 0, Start, 0, 30}, 2485, 4695},     // the last move before the control
      {{60000, 0, 0, 0, Start, 100, 30}, 29485, 58970},  // divisor 1: half of what is left
      {{0, 0, 0, 0, Start, 76, 30}, 0, 0},               // nothing left: the first iteration only
      // a clock of 0 with an increment (a base of 0): the increment is the
      // move's time, as a fixed time per move
      {{0, 1000, 40, 0, Start, 70, 30}, 920, 920},
      {{0, 2000, 0, 30, Start, 70, 30}, 1870, 1870},
      {{1, 2000, 0, 30, Start, 70, 30}, 0, 0},  // a real clock of 1 ms is all there is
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
              // a clock of 0 with an increment thinks on the increment
              const int64_t most = remaining == 0 && increment > 0 ? increment
                                   : remaining - margin > 0       ? remaining - margin
                                                                  : 0;
              EXPECT_GE(limits.budget, 0);
              EXPECT_LE(limits.budget, limits.hardLimit);
              EXPECT_LE(limits.hardLimit, most)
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

// The time asked for less a twentieth (at most half a second) and the
// overhead, of which at most another twentieth of the time.
TEST(TimeLimits, FixedTimePerMove) {
  const struct {
    int64_t move, overhead;
    int32_t limit;
  } cases[] = {{50, 30, 46},      {200, 30, 180},     {300, 30, 270},   {1000, 30, 920},   {5000, 30, 4720},
               {10000, 30, 9470}, {60000, 30, 59470}, {1000, 0, 950},   {1000, 500, 900},  {1000, 5000, 900},
               {0, 30, 0},        {-5, 30, 0},        {20, -30, 19},    {int64_t(1) << 40, 30, INT32_MAX}};
  for (const auto& c : cases) {
    TimeLimits limits = FixedTimeLimits(c.move, c.overhead);
    EXPECT_EQ(limits.budget, c.limit) << c.move << " " << c.overhead;
    EXPECT_EQ(limits.hardLimit, c.limit) << c.move << " " << c.overhead;
  }
}

// An iteration starts only when the last one's time, grown by the larger of
// the last two growth factors (2 to 8), still ends by the hard limit.
TEST(TimeLimits, IterationStartsOnlyWhereItCanEndByTheHardLimit) {
  const struct {
    int64_t elapsed, hard, last, before, earlier;
    bool fits;
  } cases[] = {
      // 5 minutes: 9.9 s budget, 29.9 s hard limit.  At 7.3 s after an
      // iteration of 5.7 s that grew 5.3 times the next one would run into
      // the hard stop; at 5.2 s after one of 4.1 s that grew 5 times it fits
      {7300, 29860, 5700, 1080, 476, false},
      {5220, 29860, 4100, 820, 210, true},
      // odd and even depths: the last growth was small, the one before large
      {1000, 5000, 1000, 800, 100, false},
      {1000, 9000, 1000, 800, 100, true},
      // at least twice the last iteration, at most eight times
      {0, 20, 10, 10, 10, true},
      {0, 19, 10, 10, 10, false},
      {0, 800, 100, 1, 1, true},
      {0, 799, 100, 1, 1, false},
      {0, 80, 10, 0, 0, true},  // the one before took no measurable time: eight times
      {0, 79, 10, 0, 0, false},
      // iterations too short to measure fit while time is left
      {50, 50, 0, 0, 0, true},
      {51, 50, 0, 0, 0, false},
      {-5, 0, -1, -1, -1, true},  // nonsense counts as nothing
      {0, INT64_MAX, INT64_MAX, 1, 1, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IterationFits(c.elapsed, c.hard, c.last, c.before, c.earlier), c.fits)
        << c.elapsed << " " << c.hard << " " << c.last << " " << c.before << " " << c.earlier;
}

}  // namespace
