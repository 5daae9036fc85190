// Legal move generation in the engine's fixed order.
#pragma once

#include "board/geometry.h"
#include "board/position.h"
#include "board/put_move.h"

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

// The en-passant capture from from, taking the pawn on victim, would leave the
// king of colour c open to a rook or queen along its rank.
bool EnPassantExposesKing(Square from, Square victim, int c);

// The captures of a pawn of colour c (the side to move) on from, with ep the
// en-passant square: pin filter, en passant with the test along the king's
// rank, promotions, plain captures.  Inline: it runs once per pawn in both
// generators, and most pawns have nothing to take.
inline Move* PutPawnCaptures(Square from, int c, Square ep, Move* out) {
  const Square* targets = pawnCaptureTargets[c][from];
  for (int k = 0; k < 2; ++k) {
    const Square t = targets[k];
    if (t == NoSquare) continue;
    const PieceCode p = board[t];
    const bool enemy = p != EmptySquare && (p & ColourBit) != c;
    if (!enemy && t != ep) continue;
    const int16_t pin = pinDirection[from];
    const int16_t offset = pawnCaptureOffsets[c][k];
    if (pin != 0 && pin != offset && pin != -offset) continue;
    if (t == ep) {
      const Square victim = pawnPushTargets[1 - c][t].single;
      if (!EnPassantExposesKing(from, victim, c))
        out = PutMove(out, from, t, board[victim], EmptySquare, MoveFlags(EnPassant | Capture));
      continue;
    }
    if (OnPromotionRank(from, c))
      out = PutPromotions(out, from, t, p, c);
    else
      out = PutMove(out, from, t, p, EmptySquare, Capture);
  }
  return out;
}
