// Board geometry: every step on the board comes from these tables.
#include "board/geometry.h"

#include <cstring>

#include "board/position.h"

// Precomputes where knights, sliders and pawns can go from each playing square, on a board 16
// squares wide where 16 is one rank and 1 one file. BuildGeometry must run while the global board
// holds only its frame, because a piece standing there would cut rays and targets short. Tables
// are zeroed first, so the unused tail of a knight list or ray reads as NoSquare and ends it.
const int16_t diagonalOffsets[4] = {17, 15, -15, -17};
const int16_t orthogonalOffsets[4] = {16, -16, 1, -1};
const int16_t knightOffsets[8] = {33, 31, -31, -33, 18, -14, 14, -18};
const int16_t pawnCaptureOffsets[2][2] = {{-15, -17}, {17, 15}};

// A central knight fills all eight entries and leaves no terminator, so readers must also stop at
// eight.
Square knightTargets[TableSquares][8];
// Index d of a ray matches index d of its offset table. A ray holds at most seven squares, so a
// terminator always fits.
Square diagonalRays[TableSquares][4][13];
Square orthogonalRays[TableSquares][4][14];
PushTargets pawnPushTargets[2][TableSquares];
// The two slots are not packed: from file 8 slot 0 is NoSquare while slot 1 may hold a target, so
// both must be tested.
Square pawnCaptureTargets[2][TableSquares][2];

namespace {

// A square counts as on the board when its board byte is 0 (the board is empty
// while the tables are built).
bool OnBoard(int s) { return s >= 0 && s < BoardSize && board[s] == EmptySquare; }

// Playing squares file by file, inside each file rank 1 to 8.
template <typename Visit>
void ForEachPlayingSquare(Visit visit) {
  for (int file = 1; file <= 8; ++file)
    for (int rank = 1; rank <= 8; ++rank) visit(MakeSquare(file, rank));
}

void BuildKnightTargets() {
  memset(knightTargets, 0, sizeof knightTargets);
  ForEachPlayingSquare([](Square s) {
    int n = 0;
    for (int k = 0; k < 8; ++k)
      if (OnBoard(s + knightOffsets[k])) knightTargets[s][n++] = Square(s + knightOffsets[k]);
  });
}

template <int Length>
void BuildRays(Square (*rays)[4][Length], const int16_t* offsets) {
  // The size is spelled out because rays is a pointer here, and sizeof rays would not cover the
  // table.
  memset(rays, 0, sizeof(Square) * TableSquares * 4 * Length);
  ForEachPlayingSquare([&](Square s) {
    for (int d = 0; d < 4; ++d) {
      int n = 0;
      for (int t = s + offsets[d]; OnBoard(t); t += offsets[d]) rays[s][d][n++] = Square(t);
    }
  });
}

void BuildPawnPushTargets() {
  memset(pawnPushTargets, 0, sizeof pawnPushTargets);
  ForEachPlayingSquare([](Square s) {
    // Single steps are not tested against the edge: from rank 8, White's names a square beyond the
    // playing area.
    pawnPushTargets[White][s].single = Square(s + 16);
    pawnPushTargets[White][s].twoSteps = RankOf(s) == 2 ? Square(s + 32) : NoSquare;
    pawnPushTargets[Black][s].single = Square(s - 16);
    pawnPushTargets[Black][s].twoSteps = RankOf(s) == 7 ? Square(s - 32) : NoSquare;
  });
}

void BuildPawnCaptureTargets() {
  memset(pawnCaptureTargets, 0, sizeof pawnCaptureTargets);
  ForEachPlayingSquare([](Square s) {
    for (int k = 0; k < 2; ++k) {
      if (RankOf(s) <= 7) {
        int t = s + pawnCaptureOffsets[White][k];
        pawnCaptureTargets[White][s][k] = OnBoard(t) ? Square(t) : NoSquare;
      }
      if (RankOf(s) >= 2) {
        int t = s + pawnCaptureOffsets[Black][k];
        pawnCaptureTargets[Black][s][k] = OnBoard(t) ? Square(t) : NoSquare;
      }
    }
  });
}

}  // namespace

void BuildGeometry() {
  BuildKnightTargets();
  BuildRays<13>(diagonalRays, diagonalOffsets);
  BuildRays<14>(orthogonalRays, orthogonalOffsets);
  BuildPawnPushTargets();
  BuildPawnCaptureTargets();
}
