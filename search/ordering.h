// Move ordering: the comparison, the root sort and the lazy heap of the tree.
#pragma once

#include "board/types.h"

extern uint16_t historyTable[2][TableSquares][TableSquares];

// True when a comes before b.
bool CompareMoves(const Move& a, const Move& b);
void SortMoves(Move* list, int count);
void SiftBest(Move* list, int index, int last);
void ClearHistory();
