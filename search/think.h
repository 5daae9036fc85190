// Iterative deepening driver, time control and thinking output.
#pragma once

#include "board/types.h"
#include "search/search_clock.h"
#include "search/search_controls.h"
#include "search/thinking_lines.h"

// Searches the position to requestedDepth (0: the quiescence value only)
// within the time controls, on every search thread, and leaves the move and
// its score; a position without a legal move gets its result line instead
// (resultMove.from 0).
void Think(int8_t requestedDepth, Move& resultMove, Score& resultScore);
