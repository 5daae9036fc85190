// Evasions of a single check: captures of the checker and interpositions.
// King moves come from GenerateKingMoves.
#include "board/evasions.h"

#include "board/attacks.h"

#include "board/geometry.h"
#include "board/put_move.h"

namespace {

inline bool PinAllows(int16_t pin, int offset) { return pin == 0 || pin == offset || pin == -offset; }

// The first piece along each ray of target that is an own slider of the
// family, free to move along that ray, moves to target.  Only the rays of
// lines (bit i for ray i) can hold one: the others are not walked.
template <int Length>
Move* PutSliderArrivals(Square target, const Square (*rays)[4][Length], const int16_t* offsets, PieceCode sliders,
                        PieceCode captured, MoveFlags flags, int c, unsigned lines, Move* out) {
  for (int i = 0; i < 4; ++i) {
    if (!(lines & (1u << i))) continue;
    for (const Square* ray = rays[target][i]; *ray != NoSquare; ++ray) {
      const PieceCode p = board[*ray];
      if (p == EmptySquare) continue;
      if ((p & sliders) && (p & ColourBit) == c && PinAllows(pinDirection[*ray], offsets[i]))
        out = PutMove(out, *ray, target, captured, EmptySquare, flags);
      break;
    }
  }
  return out;
}

Move* PutKnightArrivals(Square target, PieceCode captured, MoveFlags flags, int c, Move* out) {
  const PieceCode knight = PieceCode(KnightBit | c);
  for (int k = 0; k < 8; ++k) {
    const Square s = knightTargets[target][k];
    if (s == NoSquare) break;
    if (board[s] == knight && pinDirection[s] == 0) out = PutMove(out, s, target, captured, EmptySquare, flags);
  }
  return out;
}

}  // namespace

void GenerateCheckerCaptures(const Checker& checker, Move* buffer, int& count) {
  const int c = sideToMove;
  Move* out = buffer + count;
  const Square x = checker.square;
  const PieceCode victim = board[x];
  const PieceCode pawn = PieceCode(PawnBit | c);

  // Pawns that capture onto the checker.
  for (int k = 0; k < 2; ++k) {
    const Square s = pawnCaptureTargets[1 - c][x][k];
    if (s == NoSquare || board[s] != pawn) continue;
    if (!PinAllows(pinDirection[s], x - s)) continue;
    if (OnPromotionRank(s, c))
      out = PutPromotions(out, s, x, victim, c);
    else
      out = PutMove(out, s, x, victim, EmptySquare, Capture);
  }

  // En passant, when the checker is the pawn that has just advanced two squares.
  const Square ep = plies[ply].epSquare;
  if (ep == (c == White ? x + 16 : x - 16)) {
    const Square sides[2] = {Square(x + 1), Square(x - 1)};
    for (Square s : sides) {
      if (board[s] == pawn && PinAllows(pinDirection[s], ep - s))
        out = PutMove(out, s, ep, victim, EmptySquare, MoveFlags(EnPassant | Capture));
    }
  }

  const unsigned lines = ArrivalLines(x, c);
  if (lines & 0x100u) out = PutKnightArrivals(x, victim, Capture, c, out);
  out = PutSliderArrivals(x, diagonalRays, diagonalOffsets, BishopOrQueen, victim, Capture, c, lines & 15, out);
  out = PutSliderArrivals(x, orthogonalRays, orthogonalOffsets, RookOrQueen, victim, Capture, c, (lines >> 4) & 15, out);
  count = int(out - buffer);
}

void GenerateInterpositions(const Checker& checker, Move* buffer, int& count) {
  const int c = sideToMove;
  const int d = checker.direction;
  const PieceCode pawn = PieceCode(PawnBit | c);
  const int back = c == White ? -16 : 16;
  Move* out = buffer + count;
  for (int e = kingSquare[c] + d; e != checker.square; e += d) {
    const Square block = Square(e);
    // A pawn pushing onto the line, one step or two from its start rank.
    int f = e + back;
    MoveFlags flags = QuietMove;
    if (board[f] == EmptySquare && RankOf(Square(f)) == (c == White ? 3 : 6)) {
      f += back;
      flags = DoublePush;
    }
    if (board[f] == pawn) {
      const int16_t pin = pinDirection[f];
      if (pin == 0 || pin == 16 || pin == -16) {
        if (OnPromotionRank(Square(f), c))
          out = PutPromotions(out, Square(f), block, EmptySquare, c);
        else
          out = PutMove(out, Square(f), block, EmptySquare, EmptySquare, flags);
      }
    }
    const unsigned lines = ArrivalLines(block, c);
    if (lines & 0x100u) out = PutKnightArrivals(block, EmptySquare, QuietMove, c, out);
    out = PutSliderArrivals(block, diagonalRays, diagonalOffsets, BishopOrQueen, EmptySquare, QuietMove, c, lines & 15,
                            out);
    out = PutSliderArrivals(block, orthogonalRays, orthogonalOffsets, RookOrQueen, EmptySquare, QuietMove, c,
                            (lines >> 4) & 15, out);
  }
  count = int(out - buffer);
}
