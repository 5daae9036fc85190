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
// The report of a line of a completed iteration (the search's
// thinkingLineHook); the line's number is shown when several are searched.
void SendInfoLine(int depth, Score value, const PathMove* variation, int lineNumber);
// The root move about to be searched, once the search has run a second
// (the search's rootMoveHook).
void SendCurrentMove(int depth, const Move& move, int number);
