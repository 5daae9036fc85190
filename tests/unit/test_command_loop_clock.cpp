// The command loop's clock and depth commands: level, time, st, sd, and the
// clock the engine counts itself when no time comes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "search/search_controls.h"
#include "search/time_control.h"
#include "unit/command_loop_fixture.h"
#include "unit/test_frontend_setup.h"

namespace {

TEST_F(CommandLoopTest, TimeLevelAndSt) {
  ArrangeStartPosition();
  EXPECT_EQ(timeAdjust, 76);
  Run("time 30000\n");
  EXPECT_EQ(clockTime, 30000);
  EXPECT_EQ(timeMode, TimeFromClock);
  EXPECT_EQ(timeBudget, 12450);  // (300 s - 40 moves' overhead of 30 ms) / 24
  EXPECT_EQ(hardTimeLimit, 37375);

  Run("level 0 5 3\ntime 30000\n");
  EXPECT_EQ(movesPerControl, 0);
  EXPECT_EQ(incrementMs, 3000);
  // 50 moves expected keep their overhead back and ten increments stay as a
  // reserve: the whole increment and a twenty-fourth of the rest
  EXPECT_EQ(timeBudget, 3000 + 11187);

  // The base as minutes:seconds, the increment with a fraction; the clock
  // starts at the base time.
  const struct {
    const char* line;
    int32_t moves, clock, increment;
  } levels[] = {
      {"level 60 5:30 7\n", 60, 33000, 7000},
      {"level 0 0:30 5\n", 0, 3000, 5000},
      {"level 0 0:10 0.1\n", 0, 1000, 100},
      {"level 40 2 .25\n", 40, 12000, 250},
      {"level 1 1 2147483647\n", 1, 6000, INT32_MAX},
      {"level 40 5:x 3\n", 40, 30000, INT32_MAX},  // stops at the field that is no number
  };
  for (const auto& c : levels) {
    Run(c.line);
    EXPECT_EQ(movesPerControl, c.moves) << c.line;
    EXPECT_EQ(clockTime, c.clock) << c.line;
    EXPECT_EQ(incrementMs, c.increment) << c.line;
  }

  Run("level 1 1 2147483647\ntime 99999999999\n");  // clamped, never wrapped
  EXPECT_EQ(clockTime, INT32_MAX);
  EXPECT_LE(timeBudget, hardTimeLimit);
  Run("level 1 1 -2147483647\ntime -99999999999\n");
  EXPECT_EQ(timeBudget, 0);
  EXPECT_EQ(hardTimeLimit, 0);
  Run("level garbage\nlevel\n");
  EXPECT_EQ(movesPerControl, 1);
}

TEST_F(CommandLoopTest, StIsAFixedTimePerMove) {
  ArrangeStartPosition();
  Run("st 10\n");
  EXPECT_EQ(timeMode, FixedTimePerMove);
  EXPECT_EQ(timeBudget, 9470);  // 10 s less half a second and the overhead
  EXPECT_EQ(hardTimeLimit, 9470);
  // "time" and "otim" before every move leave it in force
  Run("time 100\notim 100\ntime 500000\n");
  EXPECT_EQ(timeBudget, 9470);
  EXPECT_EQ(clockTime, 500000);
  Run("st\nst x\n");  // no number: nothing changes
  EXPECT_EQ(timeBudget, 9470);
  Run("st 99999999\n");
  EXPECT_EQ(timeBudget, INT32_MAX - 530);
  Run("st -99999999999\n");
  EXPECT_EQ(timeBudget, 0);
  // "level" and "sd" end it
  Run("st 1\nlevel 0 1 0\ntime 6000\n");
  EXPECT_EQ(timeMode, TimeFromClock);
  EXPECT_EQ(timeBudget, 2437);  // (60 s - 50 moves' overhead) / 24
  Run("st 1\nsd 5\n");
  EXPECT_EQ(timeMode, BudgetAsSet);
  EXPECT_EQ(timeBudget, 33554432);
}

TEST_F(CommandLoopTest, TimeWithoutRoomForTheDivisor) {
  ArrangeStartPosition();
  Run("level 40 0 0\n");
  for (int adjust : {99, 100, 150, INT_MAX}) {
    timeAdjust = adjust;
    Run("time 30000\n");
    EXPECT_EQ(timeBudget, 149485) << adjust;  // divisor 1, capped at half the time left
  }
  timeAdjust = -50;
  Run("time 30000\n");
  EXPECT_EQ(timeBudget, 7287);  // forty moves to go: (300 s - 40 overheads) / 41
}

// Without a settings file the xboard side spends the share of the shipped
// file, as the UCI side does; move_overhead is what each move keeps back.
TEST_F(CommandLoopTest, TimeWithTheBuiltInShareAndTheOverhead) {
  ArrangeStartPosition();
  timeAdjust = 0;
  Run("level 0 5 0\ntime 30000\n");
  EXPECT_EQ(timeBudget, 9950);  // (300 s - 50 overheads) / 30
  settings.moveOverhead = 1000;
  Run("time 30000\n");
  EXPECT_EQ(timeBudget, 8333);  // (300 s - 50 s) / 30
  Run("st 5\n");
  EXPECT_EQ(timeBudget, 4500);  // 5 s less a twentieth and the overhead, at most another twentieth
}

// A GUI that sets a level and never sends "time" (Knights): the engine
// counts its clock itself, its moves taking their time and the overhead off,
// the base coming back after the last move of a control; a base of 0 leaves
// the clock at 0 and every move thinks on the increment.
TEST_F(CommandLoopTest, WithoutTimeTheEngineCountsItsOwnClock) {
  const struct {
    const char* lines;
    int32_t clockBefore;  // centiseconds
    int32_t refill;       // added after the move
  } cases[] = {
      {"new\nlevel 40 0:05 0\ngo\n", 500, 0},
      {"new\nlevel 0 0:05 0.5\ngo\n", 500, 50},
      {"new\nlevel 1 0:01 0\ngo\n", 100, 100},  // the control's only move: the base comes back
  };
  for (const auto& c : cases) {
    const int64_t started = ClockMilliseconds();
    Run(c.lines);
    const int64_t tookCentiseconds = (ClockMilliseconds() - started + 9) / 10;
    const int32_t spent = c.clockBefore + c.refill - clockTime;
    EXPECT_GE(spent, 4) << c.lines;  // the overhead of 30 ms and the search, rounded up
    EXPECT_LE(spent, tookCentiseconds + 3) << c.lines;
  }
  Run("new\nlevel 40 0 0.2\ngo\n");
  EXPECT_EQ(clockTime, 0);
  EXPECT_EQ(timeBudget, 180);  // the increment less a twentieth and the overhead, at most another twentieth
  Run("time 4000\n");         // a "time" that comes sets the clock
  EXPECT_EQ(clockTime, 4000);
}

TEST_F(CommandLoopTest, SdKeepsTheDepthWithinOneToNinetySix) {
  EXPECT_EQ(Run("sd 4\n"), "\ndepth set to 4\n");
  EXPECT_EQ(searchDepth, 4);
  EXPECT_EQ(timeBudget, 33554432);
  const struct {
    const char* line;
    int depth;
  } cases[] = {{"sd 1\n", 1},   {"sd 96\n", 96},  {"sd 97\n", 96},         {"sd 200\n", 96},
               {"sd 0\n", 1},   {"sd -129\n", 1}, {"sd 99999999999\n", 96}, {"sd -99999999999\n", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.line), "\ndepth set to " + std::to_string(c.depth) + "\n") << c.line;
    EXPECT_EQ(searchDepth, c.depth) << c.line;
  }
  timeBudget = 5;
  EXPECT_EQ(Run("sd\nsd x\n"), "");  // no number: nothing changes
  EXPECT_EQ(timeBudget, 5);
}

}  // namespace
