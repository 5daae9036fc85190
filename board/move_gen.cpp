// Legal move generation: pins and checks are analysed first, so nothing is
// made and unmade to test a move.
#include "board/move_gen.h"

#include <cassert>

#include "board/attacks.h"
#include "board/evasions.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/put_move.h"

float bestScore = 0.0f;

namespace {

inline bool IsEnemy(PieceCode p, int c) { return p != EmptySquare && (p & ColourBit) != c; }

inline Move* PutKnightMoves(Square from, int c, Move* out) {
  if (pinDirection[from] != 0) return out;
  const Square* targets = knightTargets[from];
  for (int k = 0; k < 8; ++k) {
    const Square t = targets[k];
    if (t == NoSquare) break;
    const PieceCode p = board[t];
    if (p == EmptySquare)
      out = PutMove(out, from, t, EmptySquare, EmptySquare, QuietMove);
    else if ((p & ColourBit) != c)
      out = PutMove(out, from, t, p, EmptySquare, Capture);
  }
  return out;
}

// Along each line from from: the empty squares, then a capture of the enemy
// piece met, stepping until a piece or the frame; the order of the lines and
// their squares is the order of the ray tables.
inline Move* PutSliderMoves(Square from, const int16_t* offsets, int c, Move* out) {
  const int16_t pin = pinDirection[from];
  for (int i = 0; i < 4; ++i) {
    const int d = offsets[i];
    if (pin != 0 && pin != d && pin != -d) continue;  // a pinned piece moves along its pin line only
    int s = from + d;
    PieceCode p;
    for (; (p = board[s]) == EmptySquare; s += d) out = PutMove(out, from, Square(s), EmptySquare, EmptySquare, QuietMove);
    if (p != OffBoard && (p & ColourBit) != c) out = PutMove(out, from, Square(s), p, EmptySquare, Capture);
  }
  return out;
}

}  // namespace

bool EnPassantExposesKing(Square from, Square victim, int c) {
  const Square k = kingSquare[c];
  if (RankOf(k) != (c == White ? 5 : 4)) return false;
  const PieceCode mover = board[from];
  const PieceCode taken = board[victim];
  board[from] = EmptySquare;
  board[victim] = EmptySquare;
  bool exposed = false;
  for (int i = 2; i < 4 && !exposed; ++i) {
    Square s;
    PieceCode p;
    if (FirstOnRay(orthogonalRays[k][i], 14, s, p) && IsEnemy(p, c) && (p & RookOrQueen)) exposed = true;
  }
  board[from] = mover;
  board[victim] = taken;
  return exposed;
}

namespace {

inline Move* PutPawnMoves(Square square, int c, Square ep, Move* out) {
  const int16_t pin = pinDirection[square];
  if (pin == 0 || pin == 16 || pin == -16) {
    const PushTargets push = pawnPushTargets[c][square];
    if (board[push.single] == EmptySquare) {
      if (OnPromotionRank(square, c))
        out = PutPromotions(out, square, push.single, EmptySquare, c);
      else
        out = PutMove(out, square, push.single, EmptySquare, EmptySquare, QuietMove);
      if (board[push.twoSteps] == EmptySquare)
        out = PutMove(out, square, push.twoSteps, EmptySquare, EmptySquare, DoublePush);
    }
  }
  return PutPawnCaptures(square, c, ep, out);
}

Move* PutKingMoves(Square kingAt, int c, Move* out) {
  const int o = 1 - c;
  const int16_t d0 = checkers[0].direction;
  const int16_t d1 = checkers[1].direction;
  if (board[kingAt] != (KingBit | c)) return out;  // an edited position without its king
  board[kingAt] = EmptySquare;  // squares behind the king on a checking line count as attacked
  for (int family = 0; family < 2; ++family) {
    for (int i = 0; i < 4; ++i) {
      const int16_t offset = family == 0 ? orthogonalOffsets[i] : diagonalOffsets[i];
      const Square t = family == 0 ? orthogonalRays[kingAt][i][0] : diagonalRays[kingAt][i][0];
      if (t == NoSquare) continue;
      const PieceCode p = board[t];
      if (p == EmptySquare) {
        if (offset != d0 && offset != d1 && offset != -d0 && offset != -d1 && !IsAttacked(t, o))
          out = PutMove(out, kingAt, t, EmptySquare, EmptySquare, QuietMove);
      } else if ((p & ColourBit) != c) {
        if (-offset != d0 && -offset != d1 && !IsAttacked(t, o)) out = PutMove(out, kingAt, t, p, EmptySquare, Capture);
      }
    }
  }
  if (checkCount == 0) {
    const CastlingRights rights = plies[ply].castling;
    const Square base = c == White ? MakeSquare(5, 1) : MakeSquare(5, 8);  // e1 or e8
    if (rights & (c == White ? WhiteKingSide : BlackKingSide)) {
      if (board[base + 1] == EmptySquare && board[base + 2] == EmptySquare && !IsAttacked(Square(base + 1), o) &&
          !IsAttacked(Square(base + 2), o))
        out = PutMove(out, base, Square(base + 2), EmptySquare, EmptySquare, CastleKingSide);
    }
    if (rights & (c == White ? WhiteQueenSide : BlackQueenSide)) {
      if (board[base - 1] == EmptySquare && board[base - 2] == EmptySquare && board[base - 3] == EmptySquare &&
          !IsAttacked(Square(base - 1), o) && !IsAttacked(Square(base - 2), o))
        out = PutMove(out, base, Square(base - 2), EmptySquare, EmptySquare, CastleQueenSide);
    }
  }
  board[kingAt] = PieceCode(KingBit | c);
  return out;
}

}  // namespace

bool FirstOnRay(const Square* ray, int maxEntries, Square& square, PieceCode& piece) {
  for (int n = 0; n < maxEntries && ray[n] != NoSquare; ++n) {
    const PieceCode p = board[ray[n]];
    if (p == EmptySquare) continue;
    if (p & OffBoard) return false;
    square = ray[n];
    piece = p;
    return true;
  }
  return false;
}

void GeneratePawnMoves(Square square, Move* buffer, int& count) {
  count = int(PutPawnMoves(square, sideToMove, plies[ply].epSquare, buffer + count) - buffer);
}

void GenerateKingMoves(Square kingAt, Move* buffer, int& count) {
  count = int(PutKingMoves(kingAt, sideToMove, buffer + count) - buffer);
}

void GenerateMoves(Move*& list, int& count) {
  const int c = sideToMove;
  const Square ep = plies[ply].epSquare;
  Move* const buffer = AllocateMoveList(MoveBufferSize);
  Move* out = buffer;
  AnalyseChecksAndPins();
  if (checkCount == 0) {
    const PieceEntry* entry = pieceList[c];
    const PieceEntry* const end = entry + pieceCount[c];
    for (; entry != end; ++entry) {
      const Square s = entry->square;
      const PieceCode p = entry->piece;
      if (p & PawnBit)
        out = PutPawnMoves(s, c, ep, out);
      else if (p & KnightBit)
        out = PutKnightMoves(s, c, out);
      else if (p & KingBit)
        out = PutKingMoves(s, c, out);
      else if (p & BishopBit)
        out = PutSliderMoves(s, diagonalOffsets, c, out);
      else if (p & RookBit)
        out = PutSliderMoves(s, orthogonalOffsets, c, out);
      else if (p & QueenBit) {
        out = PutSliderMoves(s, diagonalOffsets, c, out);
        out = PutSliderMoves(s, orthogonalOffsets, c, out);
      }
    }
  } else if (checkCount <= 2) {
    int n = 0;
    if (checkCount == 1) {
      const Checker& checker = checkers[0];
      GenerateCheckerCaptures(checker, buffer, n);
      if (checker.direction != 0 && kingSquare[c] + checker.direction != checker.square)
        GenerateInterpositions(checker, buffer, n);
    }
    out = PutKingMoves(kingSquare[c], c, buffer + n);
  }
  // After a bad score the king's moves come once more (an unordered
  // comparison, a NaN, does not count as below zero); with more than two
  // checkers, which only edited positions have, they come twice.
  if (bestScore < 0.0f) {
    out = PutKingMoves(kingSquare[c], c, out);
    if (checkCount > 2) out = PutKingMoves(kingSquare[c], c, out);
  }
  const int n = int(out - buffer);
  assert(n <= MoveBufferSize);
  if (n > 0)
    list = buffer;
  else
    FreeMoveList(buffer);
  count = n;
  ++generatorCalls;
  movesGenerated += uint32_t(n);
}
