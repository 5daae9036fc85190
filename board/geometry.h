// Precomputed board geometry: knight targets, rays and pawn targets.
#pragma once

#include "board/types.h"

extern const int16_t diagonalOffsets[4];     // 17, 15, -15, -17
extern const int16_t orthogonalOffsets[4];   // 16, -16, 1, -1
extern const int16_t knightOffsets[8];       // 33, 31, -31, -33, 18, -14, 14, -18
extern const int16_t pawnCaptureOffsets[2][2];  // Black: -15, -17; White: 17, 15

struct PushTargets {
  Square single;
  Square twoSteps;  // 0 unless the pawn stands on its start rank
};

extern Square knightTargets[TableSquares][8];
extern Square diagonalRays[TableSquares][4][13];
extern Square orthogonalRays[TableSquares][4][14];
extern PushTargets pawnPushTargets[2][TableSquares];
extern Square pawnCaptureTargets[2][TableSquares][2];

// Fills all five tables; the board must be in its reset state.
void BuildGeometry();

// The knight's targets of each playing square in the order of knightTargets,
// the places after the last filled with square 0, which is on the frame: a
// generator can then take all eight and drop the frame's like an own piece's.
struct KnightSteps {
  Square targets[TableSquares][8];
};
constexpr KnightSteps BuildKnightSteps() {
  KnightSteps steps{};
  const int offsets[8] = {33, 31, -31, -33, 18, -14, 14, -18};
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      const int s = MakeSquare(file, rank);
      int n = 0;
      for (int k = 0; k < 8; ++k) {
        const int t = s + offsets[k];
        if (IsPlayingSquare(t)) steps.targets[s][n++] = Square(t);
      }
    }
  }
  return steps;
}
inline constexpr KnightSteps knightSteps = BuildKnightSteps();

// The eight lines of a queen in the order of the generators, the diagonal
// ones (diagonalOffsets) before the orthogonal ones (orthogonalOffsets).
inline constexpr int16_t queenLineOffsets[8] = {17, 15, -15, -17, 16, -16, 1, -1};
constexpr unsigned DiagonalLines = 0x0f;
constexpr unsigned OrthogonalLines = 0xf0;
// Bit i set when the line along queenLineOffsets[i] has a square on the board
// next to the square: the generators skip the lines that leave it at once.
struct LineMasks {
  uint8_t lines[TableSquares];
};
constexpr LineMasks BuildLineMasks() {
  LineMasks t{};
  for (int s = 0; s < TableSquares; ++s) {
    if (!IsPlayingSquare(s)) continue;
    for (int i = 0; i < 8; ++i)
      if (IsPlayingSquare(s + queenLineOffsets[i])) t.lines[s] = uint8_t(t.lines[s] | (1u << i));
  }
  return t;
}
inline constexpr LineMasks lineMasks = BuildLineMasks();

// The lines of lineMasks as lists of steps per square and family (diagonal,
// orthogonal, both), in the order of queenLineOffsets, with their counts.
enum LineFamily { DiagonalFamily = 0, OrthogonalFamily = 1, QueenFamily = 2 };
struct SliderLines {
  int8_t steps[TableSquares][3][8];
  uint8_t count[TableSquares][3];
};
constexpr SliderLines BuildSliderLines(const LineMasks& masks) {
  SliderLines t{};
  const unsigned families[3] = {DiagonalLines, OrthogonalLines, DiagonalLines | OrthogonalLines};
  for (int s = 0; s < TableSquares; ++s) {
    for (int f = 0; f < 3; ++f) {
      int n = 0;
      for (int i = 0; i < 8; ++i)
        if (masks.lines[s] & families[f] & (1u << i)) t.steps[s][f][n++] = int8_t(queenLineOffsets[i]);
      t.count[s][f] = uint8_t(n);
    }
  }
  return t;
}
inline constexpr SliderLines sliderLines = BuildSliderLines(lineMasks);
