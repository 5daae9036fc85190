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
// The count GenerateMoves would give, with the same statistics, without a list.
int CountLegalMoves();
void GeneratePawnMoves(Square square, Move* buffer, int& count);
// The king's moves of the side to move after the analysis of the current
// position (its records of checks and of the enemy pieces near the king).
void GenerateKingMoves(Square kingAt, Move* buffer, int& count);
// The castling moves of the king of colour C on kingAt by the general rule
// of Chess960 (the king lifted off the board by the caller): the right's rook
// on its square, every square between the king and its castled square and
// between the rook and its castled square empty but for those two pieces,
// and none of the squares the king crosses or ends on attacked with both
// lifted.  Used wherever a right's rook or king is off its standard square.
template <int C>
Move* PutCastlingAnywhere(Square kingAt, Move* out);
// Whether move is one of the castling moves of the side to move by that rule
// (for a move from the transposition table).
bool CastlingMoveFits(const Move& move);
// First square along ray (at most maxEntries entries) whose board byte is not 0.
// False when the ray ends first or the byte found is OffBoard.
bool FirstOnRay(const Square* ray, int maxEntries, Square& square, PieceCode& piece);

// The en-passant capture from from, taking the pawn on victim, would leave the
// king of colour c open to a rook or queen along its rank.
bool EnPassantExposesKing(Square from, Square victim, int c);

// Pieces seen from the side to move C: an enemy piece has the other colour's
// bit and no frame bit (the frame byte reads as neither colour's piece).
constexpr bool EnemyOf(int c, int p) {
  return c == White ? p != EmptySquare && (p & (ColourBit | OffBoard)) == 0 : (p & (ColourBit | OffBoard)) == ColourBit;
}
// Both tests by table, one load each: enemy[c][p], and empty or enemy
// (not the frame) in emptyOrEnemy[c][p].
struct PieceTests {
  uint8_t enemy[2][256];
  uint8_t emptyOrEnemy[2][256];
};
constexpr PieceTests BuildPieceTests() {
  PieceTests t{};
  for (int c = 0; c < 2; ++c) {
    for (int p = 0; p < 256; ++p) {
      t.enemy[c][p] = EnemyOf(c, p);
      t.emptyOrEnemy[c][p] = p == EmptySquare || EnemyOf(c, p);
    }
  }
  return t;
}
inline constexpr PieceTests pieceTests = BuildPieceTests();
template <int C>
inline unsigned IsEnemyOf(PieceCode p) {
  return pieceTests.enemy[C][p];
}
// An empty square or an enemy piece, not the frame.
template <int C>
inline unsigned IsEmptyOrEnemyOnBoard(PieceCode p) {
  return pieceTests.emptyOrEnemy[C][p];
}

// The captures of a pawn of colour C (the side to move) on from, with ep the
// en-passant square: pin filter, en passant with the test along the king's
// rank, promotions, plain captures, towards the east before the west for
// White (+17, +15) and the other way round for Black (-15, -17).  Both
// targets are computed from the square: beyond the edge they fall on the
// frame, which holds no enemy and is never the en-passant square.  Inline:
// it runs once per pawn in both generators, and most pawns have nothing to
// take.
template <int C>
inline Move* PutPawnCaptures(Square from, Square ep, Move* out) {
  constexpr int Offsets[2] = {C == White ? 17 : -15, C == White ? 15 : -17};
  const int16_t pin = pinDirection[from];
  const MoveWord base = FromWord(from);
  if (pin == 0 && ep != from + Offsets[0] && ep != from + Offsets[1] && !OnPromotionRank(from, C)) {
    // The usual case: each target a plain capture when it holds an enemy.
    for (int k = 0; k < 2; ++k) {
      const Square t = Square(from + Offsets[k]);
      const PieceCode p = board[t];
      StoreMove(out, base | ToWord(t) | CaptureBits(p));
      out += IsEnemyOf<C>(p);
    }
    return out;
  }
  for (int k = 0; k < 2; ++k) {
    const int offset = Offsets[k];
    const Square t = Square(from + offset);
    const PieceCode p = board[t];
    if (!IsEnemyOf<C>(p) && t != ep) continue;
    if (pin != 0 && pin != offset && pin != -offset) continue;
    if (t == ep) {
      const Square victim = Square(C == White ? t - 16 : t + 16);
      if (!EnPassantExposesKing(from, victim, C))
        out = PutMove(out, from, t, board[victim], EmptySquare, MoveFlags(EnPassant | Capture));
      continue;
    }
    if (OnPromotionRank(from, C))
      out = PutPromotions(out, from, t, p, C);
    else
      out = PutMoveWord(out, base | ToWord(t) | CaptureBits(p));
  }
  return out;
}
