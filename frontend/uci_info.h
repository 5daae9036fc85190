// The UCI side's reports of a running search: one "info" line per
// completed iteration.
#pragma once

#include <cstdint>

#include "board/types.h"

// The start of the search being reported, its root ply, and the info lines
// it has sent so far.
extern int64_t searchStartMs;
extern uint16_t searchRootPly;
extern int infoLinesSent;

// The nodes of the search so far.
uint32_t SearchedNodes();
// The report of a completed iteration (the search's thinkingLineHook).
void SendInfoLine(int depth, Score value, const PathMove* variation);
