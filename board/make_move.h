// Making and unmaking moves with every incremental update.
#pragma once

#include "board/position.h"

// The move is also recorded with its text in plies[ply] (kept when the same
// move is made again at that ply).
void MakeMove(const Move& move);
// The same, with the text written only when RecordedMoveText reads it: for
// the searches and perft, whose moves are rarely read back.
void MakeMoveDeferringText(const Move& move);
void UnmakeMove();
