// Iterative deepening driver, time control and thinking output.
#pragma once

#include "board/types.h"

extern uint16_t startPly;
extern int depthCap;
extern int printedDepth;
extern int shortestMateFound;

// While set, the thinking lines give way to one report per completed
// iteration (the UCI side's "info"): its depth, score and best line.
extern void (*thinkingLineHook)(int depth, Score value, const PathMove* variation);

void Think(int8_t requestedDepth, Move& resultMove, Score& resultScore);
void PrintVariation(const PathMove* chain);
