// Captures and promotions for the quiescence search; all evasions in check.
#include "board/capture_gen.h"

#include "board/attacks.h"
#include "board/evasions.h"
#include "board/geometry.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/put_move.h"
#include "platform/platform.h"

namespace {

inline bool PinAllows(int16_t pin, int16_t offset) { return pin == 0 || pin == offset || pin == -offset; }

inline Move* PutKnightCaptures(Square from, int c, Move* out) {
  if (pinDirection[from] != 0) return out;
  for (int k = 0; k < 8; ++k) {
    const Square t = knightTargets[from][k];
    if (t == NoSquare) break;
    const PieceCode p = board[t];
    if (p != EmptySquare && (p & ColourBit) != c) out = PutMove(out, from, t, p, EmptySquare, Capture);
  }
  return out;
}

// The first piece along each line from from, stepping over empty squares
// until a piece or the frame is met; the order of the lines and their squares
// is the order of the ray tables.
inline Move* PutSliderCaptures(Square from, const int16_t* offsets, int c, Move* out) {
  const int16_t pin = pinDirection[from];
  for (int i = 0; i < 4; ++i) {
    const int d = offsets[i];
    if (pin != 0 && !PinAllows(pin, int16_t(d))) continue;
    int s = from + d;
    PieceCode p;
    while ((p = board[s]) == EmptySquare) s += d;
    if (p != OffBoard && (p & ColourBit) != c) out = PutMove(out, from, Square(s), p, EmptySquare, Capture);
  }
  return out;
}

Move* PutKingCaptures(Square kingAt, int c, Move* out) {
  const int16_t d0 = checkers[0].direction;
  const int16_t d1 = checkers[1].direction;
  board[kingAt] = EmptySquare;
  for (int family = 0; family < 2; ++family) {
    for (int i = 0; i < 4; ++i) {
      const int16_t offset = family == 0 ? orthogonalOffsets[i] : diagonalOffsets[i];
      const Square t = family == 0 ? orthogonalRays[kingAt][i][0] : diagonalRays[kingAt][i][0];
      if (t == NoSquare) continue;
      const PieceCode p = board[t];
      if (p != EmptySquare && (p & ColourBit) != c && -offset != d0 && -offset != d1 && !IsAttacked(t, 1 - c))
        out = PutMove(out, kingAt, t, p, EmptySquare, Capture);
    }
  }
  board[kingAt] = PieceCode(KingBit | c);
  return out;
}

inline Move* PutPawnPromotionsAndCaptures(Square square, int c, Square ep, Move* out) {
  const int16_t pin = pinDirection[square];
  if ((pin == 0 || pin == 16 || pin == -16) && OnPromotionRank(square, c)) {
    const Square t = pawnPushTargets[c][square].single;
    if (board[t] == EmptySquare) out = PutPromotions(out, square, t, EmptySquare, c);
  }
  return PutPawnCaptures(square, c, ep, out);
}

}  // namespace

void GeneratePawnCaptures(Square square, Move* buffer, int& count) {
  count = int(PutPawnPromotionsAndCaptures(square, sideToMove, plies[ply].epSquare, buffer + count) - buffer);
}

void GenerateCaptures(Move*& list, int& count) {
  const int c = sideToMove;
  Move* buffer = AllocateMoveList(MoveBufferSize);
  int n = 0;
  if (checkCount == 1) {
    const Checker& checker = checkers[0];
    GenerateCheckerCaptures(checker, buffer, n);
    if (checker.direction != 0 && kingSquare[c] + checker.direction != checker.square)
      GenerateInterpositions(checker, buffer, n);
    GenerateKingMoves(kingSquare[c], buffer, n);
  } else if (checkCount == 2) {
    GenerateKingMoves(kingSquare[c], buffer, n);
  } else if (checkCount > 2) {
    Print("Error (times in check): %d\n", int(checkCount));
  } else {
    const Square ep = plies[ply].epSquare;
    Move* out = buffer;
    for (int i = 0; i < pieceCount[c]; ++i) {
      const Square s = pieceList[c][i].square;
      const PieceCode p = pieceList[c][i].piece;
      if (p & PawnBit)
        out = PutPawnPromotionsAndCaptures(s, c, ep, out);
      else if (p & KnightBit)
        out = PutKnightCaptures(s, c, out);
      else if (p & KingBit)
        out = PutKingCaptures(s, c, out);
      else if (p & BishopBit)
        out = PutSliderCaptures(s, diagonalOffsets, c, out);
      else if (p & RookBit)
        out = PutSliderCaptures(s, orthogonalOffsets, c, out);
      else if (p & QueenBit) {
        out = PutSliderCaptures(s, diagonalOffsets, c, out);
        out = PutSliderCaptures(s, orthogonalOffsets, c, out);
      }
    }
    n = int(out - buffer);
  }
  if (n > 0)
    list = buffer;
  else
    FreeMoveList(buffer);
  count = n;
  ++generatorCalls;
  movesGenerated += uint32_t(n);
}
