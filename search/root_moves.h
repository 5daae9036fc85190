// The root of a search: its moves in search order, and one line per move.
#pragma once

#include "board/types.h"

// One line per root move; the first node is the root move itself.  Sized for
// the generator's buffer so that composed positions cannot overrun it.
extern THREAD_OWNED PathMove* rootVariations[MoveBufferSize];

struct RootMoves {
  Move* moves;  // the generator's list, reordered as the search goes
  int count;
};

// The legal moves of the position sorted for the search (only those of the
// front end's filter when it has one), the table's move first when it is in
// the list (a stored move that does not fit the position is reported and
// counted instead), each with its line of one node.  False, with nothing
// allocated, when the side to move has no legal move.
bool SetUpRootMoves(RootMoves& root);
// Releases the list and every line.
void FreeRootMoves(RootMoves& root);
// Moves root entry i (and its line) to the front; the entries before it move back.
void MoveToFront(RootMoves& root, int i);
// The lines below the root moves of an iteration cut short may pair a move
// with the line of another (a stop leaves them so); a search that goes on
// from the root must not play them.
void DropRootLineTails(const RootMoves& root);
// A helper searches the root moves after the first in an order of its own:
// helper k of n starts k/n of the way down the list and wraps around, so that
// the threads spread over the root moves where they all search the same
// iteration, instead of following each other through the same subtrees.
void RotateLaterRootMoves(RootMoves& root);
