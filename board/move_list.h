// Move lists handed out by the generators.  The caller owns a list and frees
// it with FreeMoveList; allocatedMoveLists follows the lists not yet freed.
// Freed blocks are recycled, so the search does not go to the heap per node.
#pragma once

#include <cstddef>

#include "board/types.h"

extern THREAD_OWNED uint16_t allocatedMoveLists;
extern THREAD_OWNED uint32_t generatorCalls;
extern THREAD_OWNED uint32_t movesGenerated;

// A list able to hold count moves; prints the allocation error and ends the
// process (non-zero status) when the heap is exhausted.  AllocateMoveList adds
// one to allocatedMoveLists and FreeMoveList takes one off; callers do not
// touch the counter themselves.  Lists of up to MoveBufferSize moves are
// recycled blocks of that capacity.
Move* AllocateMoveList(int count);
void FreeMoveList(Move* list);
// The heap allocator behind the lists (malloc; tests replace it to fail).
extern void* (*moveListAllocator)(size_t bytes);
// Releases the recycled blocks (for leak checkers at exit).
void ReleaseMoveListPool();
