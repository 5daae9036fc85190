// Positions from FEN text (read by board/fen.h), for the bench tool and the
// tests.  The set-up goes through the engine's own steps: keys from a
// fixed seed, reset, geometry, piece letters, piece values, PlacePiece, and the
// evaluation tables and positional sums.
#pragma once

#include <string>

#include "board/fen.h"
#include "board/types.h"

// Sets the position up; castling rights, en-passant square and side to move go
// to plies[0] and sideToMove (a position with Black to move starts at ply 0
// with movedHash in its key, as every position with Black to move has it; the
// half-move clock is not used).  Returns
// false, with the reason of ReadFen in error, for a text ReadFen refuses.
// Also clears bestScore, so that the king's moves are listed once.
bool SetupFen(const char* fen, std::string* error = nullptr);

// The start position as a new game sets it up (SetupInitialPosition, whose
// slot order fixes the move order), with the same steps around it.
void SetupStartPosition();

// The move in coordinate form: e2e4, e1g1, e7e8q.
std::string CoordinateText(const Move& move);
