// One iteration of the search on one thread: every root move searched at
// depth d, the first with a window around the last score and the others
// with null windows, or, for several best lines, each of them with the full
// window.
#pragma once

#include "board/types.h"
#include "search/root_moves.h"

// One iteration of depth d for the best line.  A root move that beats the
// best goes first in the list (bestFoundAt notes the iteration); resultScore
// is the iteration's score, unchanged by a search cut short.  Stops at the
// shortest mate (outside an analysis) with its message.
void SearchIteration(int d, RootMoves& root, Score& resultScore);
// One iteration of depth d that keeps the lineCount best lines with exact
// values (see root_search.cpp); stops at the shortest mate as above.
void SearchRootLines(int d, RootMoves& root, int lineCount, Score& resultScore);
