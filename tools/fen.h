// Positions from FEN text, for the bench tool and the tests (the engine itself
// speaks no FEN).  The set-up goes through the engine's own steps: keys from a
// fixed seed, reset, geometry, piece letters, piece values, PlacePiece, and the
// evaluation tables and positional sums.
#pragma once

#include <string>

#include "board/types.h"

extern const char* const StartFen;

// Sets the position up; castling rights, en-passant square and side to move go
// to plies[0] and sideToMove (a position with Black to move starts at ply 0
// without movedHash in its key).  Returns false, with the reason in error,
// when the text is not a position the generators can work on: bad syntax, not
// one king per side, more than 16 pieces of a colour, pawns on the first or
// last rank, the side not to move in check, a castling right without its king
// and rook at home, or an en-passant square without the pawn that passed it.
// Also clears bestScore, so that the king's moves are listed once.
bool SetupFen(const char* fen, std::string* error = nullptr);

// The start position as a new game sets it up (SetupInitialPosition, whose
// slot order fixes the move order), with the same steps around it.
void SetupStartPosition();

// The move in coordinate form: e2e4, e1g1, e7e8q.
std::string CoordinateText(const Move& move);
