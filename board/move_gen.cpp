// Legal move generation: pins and checks are analysed first, so nothing is
// made and unmade to test a move.
#include "board/move_gen.h"

#include <cassert>

#include "board/attacks.h"
#include "board/castling.h"
#include "board/evasions.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/put_move.h"

float bestScore = 0.0f;

namespace {

inline bool IsEnemy(PieceCode p, int c) { return p != EmptySquare && (p & ColourBit) != c; }


// Each target gets a candidate move: quiet on an empty square, a capture on
// an enemy piece, kept only in those two cases.
template <int C, bool Write>
inline Move* PutKnightMoves(Square from, Move* out) {
  if (pinDirection[from] != 0) return out;
  const Square* targets = knightSteps.targets[from];
  const MoveWord base = FromWord(from);
  for (int k = 0; k < 8; ++k) {
    const Square t = targets[k];
    const PieceCode p = board[t];
    StoreMoveIf<Write>(out, base | ToWord(t) | CaptureBits(p));
    out += IsEmptyOrEnemyOnBoard<C>(p);
  }
  return out;
}

// Along each line of the family (the lists of sliderLines) from from: the empty
// squares, then a capture of the enemy piece met, stepping until a piece or
// the frame; the order of the lines and their squares is the order of the
// ray tables.  Lines that leave the board at once are not looked at.
template <int C, LineFamily Family, bool Write>
inline Move* PutSliderMoves(Square from, Move* out) {
  const int16_t pin = pinDirection[from];
  const MoveWord base = FromWord(from);
  const int8_t* const steps = sliderLines.steps[from][Family];
  const int lines = sliderLines.count[from][Family];
  for (int j = 0; j < lines; ++j) {
    const int d = steps[j];
    if (pin != 0 && pin != d && pin != -d) continue;  // a pinned piece moves along its pin line only
    // The word of the next square follows by adding the step to its target
    // field (squares stay positive, so nothing borrows from the from field).
    int s = from + d;
    MoveWord word = base | ToWord(Square(s));
    const MoveWord step = MoveWord(int64_t(d) * 65536);
    PieceCode p;
    for (; (p = board[s]) == EmptySquare; s += d, word += step) {
      StoreMoveIf<Write>(out, word);
      ++out;
    }
    StoreMoveIf<Write>(out, word | CaptureBits(p));
    out += IsEnemyOf<C>(p);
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

// Pushes (one step, promotions, two steps from the start rank), then captures.
template <int C, bool Write = true>
inline Move* PutPawnMoves(Square square, Square ep, Move* out) {
  constexpr int Forward = C == White ? 16 : -16;
  const int16_t pin = pinDirection[square];
  const int rank = RankOf(square);
  if (pin == 0 && rank != (C == White ? 7 : 2)) {
    // The usual pawn: each push is stored and kept when its squares are
    // empty, the double push only from the start rank.  Two steps ahead of
    // any pawn not about to promote is still inside the board array.
    const Square single = Square(square + Forward);
    const Square twoSteps = Square(single + Forward);
    const bool free = board[single] == EmptySquare;
    const MoveWord base = FromWord(square);
    StoreMoveIf<Write>(out, base | ToWord(single));
    out += free;
    StoreMoveIf<Write>(out, base | ToWord(twoSteps) | FlagsWord(DoublePush));
    out += free & (board[twoSteps] == EmptySquare) & (rank == (C == White ? 2 : 7));
    constexpr int East = C == White ? 17 : -15, West = C == White ? 15 : -17;
    if (ep == NoEpSquare || (ep != square + East && ep != square + West)) {
      // Neither target is the en-passant square: plain captures only.
      const PieceCode p0 = board[square + East];
      StoreMoveIf<Write>(out, base | ToWord(Square(square + East)) | CaptureBits(p0));
      out += IsEnemyOf<C>(p0);
      const PieceCode p1 = board[square + West];
      StoreMoveIf<Write>(out, base | ToWord(Square(square + West)) | CaptureBits(p1));
      out += IsEnemyOf<C>(p1);
      return out;
    }
    return PutPawnCaptures<C>(square, ep, out);
  }
  if (pin == 0 || pin == 16 || pin == -16) {
    const Square single = Square(square + Forward);
    if (board[single] == EmptySquare) {
      if (rank == (C == White ? 7 : 2)) {
        out = PutPromotions(out, square, single, EmptySquare, C);
      } else {
        const MoveWord base = FromWord(square);
        out = PutMoveWord(out, base | ToWord(single));
        const Square twoSteps = Square(single + Forward);
        if (rank == (C == White ? 2 : 7) && board[twoSteps] == EmptySquare)
          out = PutMoveWord(out, base | ToWord(twoSteps) | FlagsWord(DoublePush));
      }
    }
  }
  return PutPawnCaptures<C>(square, ep, out);
}

// All squares from a to b, both included, are empty.
inline bool SpanIsEmpty(Square a, Square b) {
  const Square low = a < b ? a : b, high = a < b ? b : a;
  for (Square s = low; s <= high; ++s)
    if (board[s] != EmptySquare) return false;
  return true;
}

}  // namespace

template <int C>
Move* PutCastlingAnywhere(Square kingAt, Move* out) {
  constexpr int O = 1 - C;
  const CastlingRights rights = plies[ply].castling;
  if (RankOf(kingAt) != (C == White ? 1 : 8)) return out;
  for (int side = 0; side < 2; ++side) {
    if (!(rights & CastlingRightBit(C, side))) continue;
    const Square rookAt = castlingGeometry.rookHome[CastlingRightIndex(C, side)];
    if (board[rookAt] != (RookBit | C)) continue;
    const Square kingTo = CastledKingSquare(C, side);
    board[rookAt] = EmptySquare;
    bool allowed = SpanIsEmpty(kingAt, kingTo) && SpanIsEmpty(rookAt, CastledRookSquare(C, side));
    // The king's own square counts only where it stays (its rook may have
    // shielded it); elsewhere the side is not in check.
    const int step = kingTo > kingAt ? 1 : -1;
    for (Square s = kingTo == kingAt ? kingAt : Square(kingAt + step); allowed; s = Square(s + step)) {
      if (IsAttacked(s, O)) allowed = false;
      if (s == kingTo) break;
    }
    board[rookAt] = PieceCode(RookBit | C);
    if (allowed) out = PutMove(out, kingAt, kingTo, EmptySquare, EmptySquare, side == 0 ? CastleKingSide : CastleQueenSide);
  }
  return out;
}
template Move* PutCastlingAnywhere<White>(Square, Move*);
template Move* PutCastlingAnywhere<Black>(Square, Move*);

namespace {

// The king's steps, orthogonal lines first, then castling.  A step along a
// sliding checker's line stays attacked (the king is lifted for the tests),
// and a capture of the checker itself is tested like any other step.
//
// NotInCheck: called right after an analysis that found no check, so the
// checker records hold direction 0 and nothing is excluded by them.
template <int C, bool NotInCheck = false, bool Write = true>
Move* PutKingMoves(Square kingAt, Move* out, bool analysed) {
  constexpr int O = 1 - C;
  const int16_t d0 = NotInCheck ? 0 : checkers[0].direction;
  const int16_t d1 = NotInCheck ? 0 : checkers[1].direction;
  if (board[kingAt] != (KingBit | C)) return out;  // an edited position without its king
  board[kingAt] = EmptySquare;  // squares behind the king on a checking line count as attacked
  // The analysis has just collected the enemy pieces near this king when it
  // is the king of the side to move; else they are collected on first use.
  NearAttackers local;
  NearAttackers& near = analysed && analysedNearAttackers.king == kingAt ? analysedNearAttackers : local;
  const MoveWord base = FromWord(kingAt);
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    const int16_t offset = queenLineOffsets[(i + 4) & 7];  // orthogonal first
    const Square t = Square(kingAt + offset);
    const PieceCode p = board[t];
    if (p == EmptySquare) {
      if (offset != d0 && offset != d1 && offset != -d0 && offset != -d1 && !near.AttacksCollecting(t, kingAt, O)) {
        StoreMoveIf<Write>(out, base | ToWord(t));
        ++out;
      }
    } else if (IsEnemyOf<C>(p)) {
      if (-offset != d0 && -offset != d1 && !near.AttacksCollecting(t, kingAt, O)) {
        StoreMoveIf<Write>(out, base | ToWord(t) | CaptureBits(p));
        ++out;
      }
    }
  }
  if (__builtin_expect(castlingGeometry.anywhere, 0)) {
    if (NotInCheck || checkCount == 0) out = PutCastlingAnywhere<C>(kingAt, out);
  } else if (NotInCheck || checkCount == 0) {
    const CastlingRights rights = plies[ply].castling;
    constexpr Square Base = C == White ? MakeSquare(5, 1) : MakeSquare(5, 8);  // e1 or e8
    // The squares the king crosses lie next to it, or two files away, only
    // when it stands on its home square; else they are tested in full.
    auto attacked = [&](Square s) { return kingAt == Base ? near.AttacksCollecting(s, kingAt, O) : IsAttacked(s, O); };
    if (rights & (C == White ? WhiteKingSide : BlackKingSide)) {
      if (board[Base + 1] == EmptySquare && board[Base + 2] == EmptySquare && !attacked(Square(Base + 1)) &&
          !attacked(Square(Base + 2)))
        out = PutMove(out, Base, Square(Base + 2), EmptySquare, EmptySquare, CastleKingSide);
    }
    if (rights & (C == White ? WhiteQueenSide : BlackQueenSide)) {
      if (board[Base - 1] == EmptySquare && board[Base - 2] == EmptySquare && board[Base - 3] == EmptySquare &&
          !attacked(Square(Base - 1)) && !attacked(Square(Base - 2)))
        out = PutMove(out, Base, Square(Base - 2), EmptySquare, EmptySquare, CastleQueenSide);
    }
  }
  board[kingAt] = PieceCode(KingBit | C);
  return out;
}

inline Move* PutKingMoves(Square kingAt, int c, Move* out, bool analysed) {
  return c == White ? PutKingMoves<White>(kingAt, out, analysed) : PutKingMoves<Black>(kingAt, out, analysed);
}

// Every piece of the side to move C, not in check, in the order of its list.
template <int C, bool Write>
Move* PutAllMoves(Square ep, Move* out) {
  const PieceEntry* entry = pieceList[C];
  const PieceEntry* const end = entry + pieceCount[C];
  for (; entry != end; ++entry) {
    const Square s = entry->square;
    const PieceCode p = entry->piece;
    if (p & PawnBit)
      out = PutPawnMoves<C, Write>(s, ep, out);
    else if (p & KnightBit)
      out = PutKnightMoves<C, Write>(s, out);
    else if (p & KingBit)
      out = PutKingMoves<C, true, Write>(s, out, true);
    else if (p & BishopBit)
      out = PutSliderMoves<C, DiagonalFamily, Write>(s, out);
    else if (p & RookBit)
      out = PutSliderMoves<C, OrthogonalFamily, Write>(s, out);
    else if (p & QueenBit)
      out = PutSliderMoves<C, QueenFamily, Write>(s, out);
  }
  return out;
}

}  // namespace

bool CastlingMoveFits(const Move& move) {
  const int c = sideToMove;
  const PieceCode king = PieceCode(KingBit | c);
  if (!IsPlayingSquare(move.from) || board[move.from] != king || IsAttacked(move.from, 1 - c)) return false;
  Move castlings[2];
  board[move.from] = EmptySquare;
  const Move* end = c == White ? PutCastlingAnywhere<White>(move.from, castlings)
                               : PutCastlingAnywhere<Black>(move.from, castlings);
  board[move.from] = king;
  for (const Move* m = castlings; m != end; ++m)
    if (SameMove(*m, move)) return true;
  return false;
}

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
  Move* const out = buffer + count;
  const Square ep = plies[ply].epSquare;
  count = int((sideToMove == White ? PutPawnMoves<White>(square, ep, out) : PutPawnMoves<Black>(square, ep, out)) -
              buffer);
}

void GenerateKingMoves(Square kingAt, Move* buffer, int& count) {
  count = int(PutKingMoves(kingAt, sideToMove, buffer + count, true) - buffer);
}

namespace {

// The legal moves of the side to move from buffer on; returns the end.  The
// counting form (Write false) stores the moves of the pieces not in check
// only where a rare case (promotions, en passant, evasions, castling) writes
// them anyway: its buffer is scratch.
template <bool Write>
Move* PutLegalMoves(Move* const buffer) {
  const int c = sideToMove;
  const Square ep = plies[ply].epSquare;
  Move* out = buffer;
  AnalyseChecksAndPins();
  if (checkCount == 0) {
    out = c == White ? PutAllMoves<White, Write>(ep, out) : PutAllMoves<Black, Write>(ep, out);
  } else if (checkCount <= 2) {
    int n = 0;
    if (checkCount == 1) {
      const Checker& checker = checkers[0];
      GenerateCheckerCaptures(checker, buffer, n);
      if (checker.direction != 0 && kingSquare[c] + checker.direction != checker.square)
        GenerateInterpositions(checker, buffer, n);
    }
    out = PutKingMoves(kingSquare[c], c, buffer + n, true);
  }
  // After a bad score the king's moves come once more (an unordered
  // comparison, a NaN, does not count as below zero); with more than two
  // checkers, which only edited positions have, they come twice.
  if (bestScore < 0.0f) {
    out = PutKingMoves(kingSquare[c], c, out, true);
    if (checkCount > 2) out = PutKingMoves(kingSquare[c], c, out, true);
  }
  const int n = int(out - buffer);
  assert(n <= MoveBufferSize);
  ++generatorCalls;
  movesGenerated += uint32_t(n);
  return out;
}

}  // namespace

void GenerateMoves(Move*& list, int& count) {
  Move* const buffer = AllocateMoveList(MoveBufferSize);
  const int n = int(PutLegalMoves<true>(buffer) - buffer);
  if (n > 0)
    list = buffer;
  else
    FreeMoveList(buffer);
  count = n;
}

int CountLegalMoves() {
  Move scratch[MoveBufferSize];
  return int(PutLegalMoves<false>(scratch) - scratch);
}
