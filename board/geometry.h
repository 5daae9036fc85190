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
