// Move lists handed out by the generators.  The caller owns a list and frees
// it with FreeMoveList; allocatedMoveLists follows the lists not yet freed.
// Freed blocks are recycled, so the search does not go to the heap per node.
#pragma once

#include "board/types.h"

extern uint16_t allocatedMoveLists;
extern uint32_t generatorCalls;
extern uint32_t movesGenerated;

// A list able to hold count moves; prints the allocation error and ends the
// process when the heap is exhausted.
Move* AllocateMoveList(int count);
void FreeMoveList(Move* list);
// Releases the recycled blocks (for leak checkers at exit).
void ReleaseMoveListPool();
