// Legal move generation in the engine's fixed order.
#pragma once

#include "board/position.h"

// The last score of the search driver, kept by the command loop; a negative
// value makes GenerateMoves list the king's moves a second time.
extern float bestScore;

// Sets count to the number of legal moves; when it is at least one, list gets a
// new list (owned by the caller).  With count 0 nothing is allocated and list
// is left untouched.
void GenerateMoves(Move*& list, int& count);
void GeneratePawnMoves(Square square, Move* buffer, int& count);
void GenerateKingMoves(Square kingAt, Move* buffer, int& count);
// First square along ray (at most maxEntries entries) whose board byte is not 0.
// False when the ray ends first or the byte found is OffBoard.
bool FirstOnRay(const Square* ray, int maxEntries, Square& square, PieceCode& piece);

// The captures of a pawn of colour c (the side to move) on from, with ep the
// en-passant square: pin filter, en passant with the test along the king's
// rank, promotions, plain captures.
Move* PutPawnCaptures(Square from, int c, Square ep, Move* out);
