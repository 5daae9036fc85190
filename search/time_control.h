// Time limits of one move: a soft budget and a hard stop, from the clock or a
// fixed time per move.
#pragma once

#include <cstdint>

// Limits in milliseconds from the start of a search.  The budget ends the
// search at its next check between root moves or iterations; the hard limit
// stops it inside a root move.  A fixed time per move is used up to its hard
// stop; on a clock no iteration starts that cannot be expected to end by
// then (IterationFits).
struct TimeLimits {
  int32_t budget;
  int32_t hardLimit;
  bool fixedTime;
};

// No hard limit of its own: the budget is also the hard limit.
constexpr int32_t HardLimitIsBudget = -1;

// The hard stop of the next search, beside timeBudget, and whether its
// limits are a fixed time per move (set by the front end).
extern int32_t hardTimeLimit;
extern bool fixedTimeLimits;
// When the GUI's clock for the next search started, in clock milliseconds,
// if that was before the search starts (0: at its start).  The next search
// counts its limits from there and clears it.
extern int64_t moveClockStart;

// A search always completes its first iteration unless it runs longer than
// this (a composed position whose captures explode).
constexpr int32_t FirstIterationMinimumMs = 50;

// The moves a game is assumed to have still to come at its start, and at
// the least however long it has gone on.
constexpr int MovesExpectedAtStart = 50;
constexpr int FewestMovesExpected = 20;
// Where the increment does not pay a move's overhead, nothing refills the
// clock for it: the overhead is kept back for at least this many moves.
constexpr int FewestMovesPaidFor = 40;
// Both sides' material at the start, counted in pawns (minor piece 3, rook
// 5, queen 9).
constexpr int StartMaterialInPawns = 78;

// The engine's clock at the start of a move.
struct ClockState {
  int64_t remainingMs;  // left on the clock
  int64_t incrementMs;  // added after each move
  int movesToGo;        // moves to the next time control, this one included (0: none, sudden death)
  int movesPlayed;      // full moves of the game before this one
  int material;         // both sides' material in pawns (MaterialInPawns)
  int timeAdjust;       // the share setting: 1 / (100 - timeAdjust) of the clock at the start of a game
  int64_t overheadMs;   // what a move costs beyond the engine's thinking: the GUI, the pipe, the system
};

// Limits of one move from the clock.  Each move still expected keeps back
// the overhead, so that a fixed delay per move never empties the clock, and
// an increment without a control keeps a reserve of increments; the rest is
// shared so that the share grows as the moves expected fall, up to a
// bound, and the increment comes on top.  A
// clock of 0 with an increment is a control of the increment alone (a base
// of 0): the move thinks on the increment, as on a fixed time per move.
TimeLimits ClockTimeLimits(const ClockState& clock);
// A fixed time per move, less a twentieth of it (at most MaxFixedMoveShareMs)
// and the move overhead, of which no more than another twentieth of the time
// is kept back.  Budget and hard limit are the same: the search uses the whole time.
TimeLimits FixedTimeLimits(int64_t moveMs, int64_t overheadMs);
constexpr int64_t MaxFixedMoveShareMs = 500;

// Whether an iteration that would start elapsedMs into the search can be
// expected to end by the hard limit: the last iteration took lastMs and the
// one before it beforeMs, and the next one is taken to grow by the larger of
// the last two growth factors (from beforeMs to lastMs and from earlierMs to
// beforeMs; odd and even depths grow differently), within
// [LeastIterationGrowth, MostIterationGrowth].
bool IterationFits(int64_t elapsedMs, int64_t hardLimitMs, int64_t lastMs, int64_t beforeMs, int64_t earlierMs);
constexpr int64_t LeastIterationGrowth = 2;
constexpr int64_t MostIterationGrowth = 8;
// The moves still to come in a game of movesPlayed moves with this material,
// estimated: fewer in a long game and with little material, never fewer than
// FewestMovesExpected.
int MovesExpected(int movesPlayed, int material);
// Both sides' material in the current position, in pawns.
int MaterialInPawns();
// What the hard stop leaves on the clock: the move's overhead and a reserve
// for printing the move.
int64_t ClockSafetyMargin(int64_t remainingMs, int64_t overheadMs);
