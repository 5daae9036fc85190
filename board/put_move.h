// Moves written into a generator's buffer, shared by the generators of this folder.
#pragma once

#include "board/types.h"

// Moves are written through a cursor that each step returns advanced.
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
