// Iterative deepening driver, time control and thinking output.
#pragma once

#include "board/types.h"

extern uint16_t startPly;
// The searches give up once the clock passes twice the budget plus this margin.
extern int64_t valveMarginMs;
extern int depthCap;
extern int printedDepth;
extern int shortestMateFound;

void Think(int8_t requestedDepth, Move& resultMove, Score& resultScore);
void PrintVariation(const PathMove* chain);
