// Iterative deepening driver, time control and thinking output.
#pragma once

#include "board/types.h"

extern uint16_t startPly;
extern int depthCap;
extern int printedDepth;
extern int shortestMateFound;

void Think(int8_t requestedDepth, Move& resultMove, Score& resultScore);
void PrintVariation(const PathMove* chain);
