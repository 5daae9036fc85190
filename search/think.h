// Iterative deepening driver, time control and thinking output.
#pragma once

#include "board/types.h"

extern int depthCap;
extern int printedDepth;
extern int shortestMateFound;

// The search's controls, set by the command loop: the depth limit of the
// next search, its time budget in milliseconds, and a move-now request
// (one complete iteration, then the move).
extern int32_t searchDepth;
extern int32_t timeBudget;
extern int moveNow;
// The front end's modes that the search and its thinking output follow:
// analysing (no result lines, input ends the search), thinking lines on,
// copies for a chess server, and a position set up in edit mode.
extern int analyzeMode;
extern int postThinking;
extern int icsMode;
extern int positionEdited;
// The material census of the front end before each engine search: a side
// with a bare king, or with pawns only, is searched to a shallower depth.
extern int sideHasBareKing[2];
extern int sideHasOnlyPawns[2];

// While set, the thinking lines give way to one report per completed
// iteration (the UCI side's "info"): its depth, score and best line.
extern void (*thinkingLineHook)(int depth, Score value, const PathMove* variation);

void Think(int8_t requestedDepth, Move& resultMove, Score& resultScore);
void PrintVariation(const PathMove* chain);
