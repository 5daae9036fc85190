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

// Shared by the generators of this folder: moves are written through a
// cursor that each step returns advanced.
inline Move* PutMove(Move* out, Square from, Square to, PieceCode captured, PieceCode promotion, MoveFlags flags) {
  *out = Move{from, to, captured, promotion, flags};
  return out + 1;
}
// The four promotions of a pawn of colour c, queen, knight, rook, bishop.
inline Move* PutPromotions(Move* out, Square from, Square to, PieceCode captured, int c) {
  const MoveFlags flags = captured != EmptySquare ? MoveFlags(Capture | Promotion) : MoveFlags(Promotion);
  out = PutMove(out, from, to, captured, PieceCode(QueenBit | c), flags);
  out = PutMove(out, from, to, captured, PieceCode(KnightBit | c), flags);
  out = PutMove(out, from, to, captured, PieceCode(RookBit | c), flags);
  return PutMove(out, from, to, captured, PieceCode(BishopBit | c), flags);
}
// True when a pawn of colour c on square stands on the rank it promotes from.
inline bool OnPromotionRank(Square square, int c) { return RankOf(square) == (c == White ? 7 : 2); }
// The captures of a pawn of colour c (the side to move) on from, with ep the
// en-passant square: pin filter, en passant with the test along the king's
// rank, promotions, plain captures.
Move* PutPawnCaptures(Square from, int c, Square ep, Move* out);
