// Random position keys, their generator and the uniqueness check.
#pragma once

#include "board/types.h"

extern HashKey pawnHashTable[2][TableSquares];
extern HashKey knightHashTable[2][TableSquares];
extern HashKey bishopHashTable[2][TableSquares];
extern HashKey rookHashTable[2][TableSquares];
extern HashKey queenHashTable[2][TableSquares];
extern HashKey kingHashTable[2][TableSquares];
extern HashKey enPassantHashTable[9];  // by file 1..8
extern HashKey castlingHashTable[2][2];  // [colour][0 king side, 1 queen side]
extern HashKey movedHash;
// The six piece tables by kind row (pawn 0 .. king 5, the order of PieceKind).
inline constexpr HashKey (*keyTablesByKind[6])[TableSquares] = {pawnHashTable, knightHashTable, bishopHashTable,
                                                                 rookHashTable, queenHashTable,  kingHashTable};

// When set, InitHashKeys seeds from fixedKeySeed instead of the calendar clock
// (repeatable runs of the bench tool and the tests).
extern bool useFixedKeySeed;
extern uint32_t fixedKeySeed;

// The 48-bit linear congruential generator of the keys.
void SeedKeyGenerator(uint32_t seed);
double NextKeyDraw();      // in [0, 1)
uint32_t DrawKeyWord();    // never zero

void InitHashKeys();
void CheckHashKeys();
// Key row of the piece's kind and colour, indexed by Square; prints an error
// and returns nullptr for a code without a kind bit.
const HashKey* GetHashTable(PieceCode piece);
