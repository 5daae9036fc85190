// PathMove chains: the best lines of the search.
#pragma once

#include "board/types.h"

extern THREAD_OWNED uint16_t allocatedPathMoves;

// A new node with next = none; prints the allocation error and ends the
// process when the heap is exhausted.
PathMove* NewPathMove();
// Releases node and every node after it; nothing for none.
void FreeVariation(PathMove* node);
// Releases the calling thread's recycled nodes (a search thread that ends).
void ReleasePathMovePool();
