// Time limits of a move: the clock's share, the increment, the moves to the
// control, a fixed time per move, and the reserve that keeps the clock safe.
#include <gtest/gtest.h>

#include <climits>

#include "search/time_control.h"

namespace {

TEST(TimeLimits, FromTheClock) {
  const struct {
    int64_t remaining, increment;
    int movesToGo, timeAdjust;
    int32_t budget, hard;
  } cases[] = {
      {300000, 0, 0, 76, 12500, 37525},   // one twenty-fourth of 300 s
      {300000, 0, 0, -50, 2000, 6025},    // divisor 150
      {2000, 0, 0, 0, 20, 85},            // 2 s sudden death, 1 %
      {3000, 5000, 0, 0, 1412, 2825},     // the increment never overruns 3 s
      {30000, 0, 40, 76, 1250, 3775},     // 40 moves in 30 s: the share is larger
      {30000, 0, 5, 76, 5000, 15025},     // five moves to go: a sixth
      {5000, 0, 1, 0, 2500, 4725},        // the last move before the control
      {60000, 0, 0, 100, 29500, 59000},   // divisor 1: half of what is left
      {10000, 100, 0, 90, 1100, 3325},    // 10 s + 0.1 s, a tenth
      {0, 0, 0, 76, 0, 0},                // nothing left: the first iteration only
      {-500, -100, 0, 76, 0, 0},          // nonsense is nothing
  };
  for (const auto& c : cases) {
    TimeLimits limits = ClockTimeLimits(c.remaining, c.increment, c.movesToGo, c.timeAdjust);
    EXPECT_EQ(limits.budget, c.budget) << c.remaining << " " << c.increment << " " << c.movesToGo;
    EXPECT_EQ(limits.hardLimit, c.hard) << c.remaining << " " << c.increment << " " << c.movesToGo;
  }
}

TEST(TimeLimits, NeverBeyondTheClock) {
  for (int64_t remaining : {0, 1, 30, 100, 999, 2000, 5000, 30000, 600000, 100000000}) {
    for (int64_t increment : {0, 100, 1000, 5000, 60000}) {
      for (int movesToGo : {0, 1, 2, 40, INT32_MAX}) {
        for (int timeAdjust : {0, 76, 90, 99, 1000}) {
          TimeLimits limits = ClockTimeLimits(remaining, increment, movesToGo, timeAdjust);
          EXPECT_GE(limits.budget, 0);
          EXPECT_LE(limits.budget, limits.hardLimit);
          EXPECT_LE(limits.hardLimit, remaining - ClockSafetyMargin(remaining) > 0
                                          ? remaining - ClockSafetyMargin(remaining) : 0)
              << remaining << " " << increment << " " << movesToGo << " " << timeAdjust;
        }
      }
    }
  }
}

TEST(TimeLimits, FixedTimePerMove) {
  const struct {
    int64_t move;
    int32_t limit;
  } cases[] = {{1000, 850}, {10000, 9000}, {60000, 59000}, {0, 0}, {-5, 0}, {int64_t(1) << 40, INT32_MAX}};
  for (const auto& c : cases) {
    TimeLimits limits = FixedTimeLimits(c.move);
    EXPECT_EQ(limits.budget, c.limit) << c.move;
    EXPECT_EQ(limits.hardLimit, c.limit) << c.move;
  }
}

}  // namespace
