// Attack detection and the check and pin analysis of the side to move.
#include "board/attacks.h"

#include "board/geometry.h"
#include "board/position.h"

namespace {

// First occupied square of a 0-terminated ray, or 0.
inline Square FirstOccupied(const Square* ray) {
  for (; *ray != NoSquare; ++ray)
    if (board[*ray] != EmptySquare) return *ray;
  return NoSquare;
}

inline bool IsPieceOf(PieceCode p, PieceCode kinds, int colour) { return (p & kinds) && (p & ColourBit) == colour; }

}  // namespace

bool IsAttacked(Square square, int attacker) {
  const int a = attacker == 1 ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    Square s = FirstOccupied(diagonalRays[square][i]);
    if (s != NoSquare && IsPieceOf(board[s], BishopOrQueen, a)) return true;
    s = FirstOccupied(orthogonalRays[square][i]);
    if (s != NoSquare && IsPieceOf(board[s], RookOrQueen, a)) return true;
  }
  const PieceCode knight = PieceCode(KnightBit | a);
  for (int k = 0; k < 8; ++k) {
    const Square t = knightTargets[square][k];
    if (t == NoSquare) break;
    if (board[t] == knight) return true;
  }
  const PieceCode king = PieceCode(KingBit | a);
  for (int i = 0; i < 4; ++i) {
    const Square d = diagonalRays[square][i][0];
    if (d != NoSquare && board[d] == king) return true;
    const Square o = orthogonalRays[square][i][0];
    if (o != NoSquare && board[o] == king) return true;
  }
  const PieceCode pawn = PieceCode(PawnBit | a);
  const Square* from = pawnCaptureTargets[1 - a][square];
  if (from[0] != NoSquare && board[from[0]] == pawn) return true;
  if (from[1] != NoSquare && board[from[1]] == pawn) return true;
  return false;
}

namespace {

inline void AddChecker(Square s, int16_t direction) {
  // Only two records exist; a third checker (edited positions) is counted only.
  if (checkCount < 2) {
    checkers[checkCount].square = s;
    checkers[checkCount].direction = direction;
  }
  ++checkCount;
}

// One ray of the king: a pin of the first own piece, or a check.
template <int Length>
inline void ScanKingRay(const Square (*rays)[4][Length], Square k, int i, int16_t offset, PieceCode sliders,
                        int c) {
  const Square s = FirstOccupied(rays[k][i]);
  if (s == NoSquare) return;
  const PieceCode p = board[s];
  if ((p & ColourBit) == c) {
    const Square t = FirstOccupied(rays[s][i]);
    if (t != NoSquare && IsPieceOf(board[t], sliders, 1 - c)) pinDirection[s] = offset;
  } else if (p & sliders) {
    AddChecker(s, offset);
  }
}

}  // namespace

void AnalyseChecksAndPins() {
  const int c = sideToMove;
  const Square k = kingSquare[c];
  for (int i = 0; i < pieceCount[c]; ++i) pinDirection[pieceList[c][i].square] = 0;
  checkers[0].direction = 0;
  checkers[1].direction = 0;
  checkCount = 0;
  for (int i = 0; i < 4; ++i) {
    ScanKingRay(diagonalRays, k, i, diagonalOffsets[i], BishopOrQueen, c);
    ScanKingRay(orthogonalRays, k, i, orthogonalOffsets[i], RookOrQueen, c);
  }
  const PieceCode knight = PieceCode(KnightBit | (1 - c));
  for (int n = 0; n < 8; ++n) {
    const Square t = knightTargets[k][n];
    if (t == NoSquare) break;
    if (board[t] == knight) AddChecker(t, 0);
  }
  const PieceCode pawn = PieceCode(PawnBit | (1 - c));
  for (int n = 0; n < 2; ++n) {
    const Square t = pawnCaptureTargets[c][k][n];
    if (t != NoSquare && board[t] == pawn) AddChecker(t, 0);
  }
}
