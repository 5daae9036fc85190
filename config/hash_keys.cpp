// Random position keys, their generator and the uniqueness check.
#include "config/hash_keys.h"

#include <cstring>

#include "platform/platform.h"

HashKey pawnHashTable[2][TableSquares];
HashKey knightHashTable[2][TableSquares];
HashKey bishopHashTable[2][TableSquares];
HashKey rookHashTable[2][TableSquares];
HashKey queenHashTable[2][TableSquares];
HashKey kingHashTable[2][TableSquares];
HashKey enPassantHashTable[9];
HashKey castlingHashTable[2][2];
HashKey movedHash;

// Read only when InitHashKeys seeds, so both must be set before that call.
bool useFixedKeySeed = false;
uint32_t fixedKeySeed = 0;

// 48-bit linear congruential generator: X <- (a * X + c) mod 2^48.
static uint64_t generatorState = 0x330E;
static constexpr uint64_t GeneratorMultiplier = 0x5DEECE66DULL;
static constexpr uint64_t GeneratorIncrement = 0xB;
static constexpr uint64_t GeneratorMask = (uint64_t(1) << 48) - 1;

// The seed fills bits 16 to 47 and the constant the low 16, so the state starts within its 48
// bits.
void SeedKeyGenerator(uint32_t seed) { generatorState = (uint64_t(seed) << 16) | 0x330E; }

double NextKeyDraw() {
  // The product may wrap at 2^64 without harm: 2^48 divides 2^64, so the masked low 48 bits are
  // still right.
  generatorState = (GeneratorMultiplier * generatorState + GeneratorIncrement) & GeneratorMask;
  const double part0 = double(generatorState & 0xFFFF);
  const double part1 = double((generatorState >> 16) & 0xFFFF);
  const double part2 = double((generatorState >> 32) & 0xFFFF);
  // 2^-48, 2^-32, 2^-16: exact in a double, so the draw is exactly X / 2^48.
  return part0 * (1.0 / 281474976710656.0) + part1 * (1.0 / 4294967296.0) + part2 * (1.0 / 65536.0);
}

uint32_t DrawKeyWord() {
  uint32_t word;
  do {
    // A draw below 1 keeps the product under 4294967295, so the cast cannot overflow and the word
    // is at most 4294967294. A draw of 0.5 gives 2147483647. Draws that truncate to 0 are
    // repeated.
    word = uint32_t(NextKeyDraw() * 4294967295.0);
  } while (word == 0);
  return word;
}

// Low word first: swapping the two calls would change every key of a fixed seed.
static void DrawKey(HashKey& key) {
  key.low = DrawKeyWord();
  key.high = DrawKeyWord();
}

// Names of the piece tables of keyTablesByKind; the tables are drawn and
// checked in that order, White before Black.
static const char* const keyTableNames[6] = {"pawnHashTable", "knightHashTable", "bishopHashTable",
                                             "rookHashTable", "queenHashTable", "kingHashTable"};

void InitHashKeys() {
  SeedKeyGenerator(useFixedKeySeed ? fixedKeySeed : CalendarSeconds());
  // The nesting order is part of the result: adding, dropping or moving a draw shifts all keys
  // drawn after it for the same seed. Frame squares use up no draws.
  for (int s = 0; s < TableSquares; ++s) {
    if (!IsPlayingSquare(s)) continue;
    for (int kind = 0; kind < 6; ++kind) {
      DrawKey(keyTablesByKind[kind][White][s]);
      DrawKey(keyTablesByKind[kind][Black][s]);
    }
  }
  for (int file = 1; file <= 8; ++file) DrawKey(enPassantHashTable[file]);
  DrawKey(movedHash);
  DrawKey(castlingHashTable[White][0]);
  DrawKey(castlingHashTable[White][1]);
  DrawKey(castlingHashTable[Black][0]);
  DrawKey(castlingHashTable[Black][1]);
}

// The whole key set: 768 piece-square keys, 8 en-passant keys, movedHash and
// the 4 castling keys.
static constexpr int KeySetSize = 781;

// The caller's array must hold KeySetSize entries: 64 squares * 6 kinds * 2 colours = 768, then 8
// + 1 + 4 make 781.
static int CollectKeys(HashKey* keys) {
  int n = 0;
  for (int s = 0; s < TableSquares; ++s) {
    if (!IsPlayingSquare(s)) continue;
    for (int kind = 0; kind < 6; ++kind) {
      keys[n++] = keyTablesByKind[kind][White][s];
      keys[n++] = keyTablesByKind[kind][Black][s];
    }
  }
  for (int file = 1; file <= 8; ++file) keys[n++] = enPassantHashTable[file];
  keys[n++] = movedHash;
  keys[n++] = castlingHashTable[White][0];
  keys[n++] = castlingHashTable[White][1];
  keys[n++] = castlingHashTable[Black][0];
  keys[n++] = castlingHashTable[Black][1];
  return n;
}

// Unique: exactly one entry of the set equals it; an all-zero key never is.
static bool KeyIsUnique(const HashKey& key, const HashKey* keys, int n) {
  if (key.low == 0 && key.high == 0) return false;
  int matches = 0;
  for (int i = 0; i < n; ++i)
    if (keys[i] == key) ++matches;
  // The key itself is in the set and accounts for one match; a second match is a duplicate.
  return matches == 1;
}

// The last key set found unique.  A new game in the same second draws the
// same keys again (so does every new game with a fixed seed: the tests and
// the fuzz targets), and a set already found unique is not searched again.
static HashKey lastUniqueSet[KeySetSize];
static bool lastUniqueSetKnown = false;

void CheckHashKeys() {
  HashKey keys[KeySetSize];
  const int n = CollectKeys(keys);
  if (lastUniqueSetKnown && memcmp(keys, lastUniqueSet, sizeof keys) == 0) return;
  bool allUnique = true;
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      const Square s = MakeSquare(file, rank);
      for (int kind = 0; kind < 6; ++kind) {
        for (int colour = White; colour >= Black; --colour) {
          if (KeyIsUnique(keyTablesByKind[kind][colour][s], keys, n)) continue;
          allUnique = false;
          Print("ERROR: %s[ %s ][ %c%d ] not unique\n", keyTableNames[kind], colour == White ? "White" : "Black",
                'a' + file - 1, rank);
        }
      }
    }
    if (KeyIsUnique(enPassantHashTable[file], keys, n)) continue;
    allUnique = false;
    Print("ERROR: enPassantHashTable[ %c ] not unique\n", 'A' + file - 1);
  }
  if (!KeyIsUnique(movedHash, keys, n)) {
    allUnique = false;
    PrintText("ERROR: movedHash not unique\n");
  }
  for (int side = 0; side < 2; ++side) {
    for (int colour = White; colour >= Black; --colour) {
      if (KeyIsUnique(castlingHashTable[colour][side], keys, n)) continue;
      allUnique = false;
      Print("ERROR: castlingHashTable[ %s ][ %d ] not unique\n", colour == White ? "White" : "Black", side);
    }
  }
  if (!allUnique) return;
  memcpy(lastUniqueSet, keys, sizeof keys);
  lastUniqueSetKnown = true;
}

// The colour bit is the row index and the first kind bit found picks the table: WhiteRook 0x11
// gives rookHashTable[1]. EmptySquare and OffBoard have no kind bit and end in the error.
const HashKey* GetHashTable(PieceCode piece) {
  const int colour = piece & ColourBit;
  if (piece & PawnBit) return pawnHashTable[colour];
  if (piece & KnightBit) return knightHashTable[colour];
  if (piece & BishopBit) return bishopHashTable[colour];
  if (piece & RookBit) return rookHashTable[colour];
  if (piece & QueenBit) return queenHashTable[colour];
  if (piece & KingBit) return kingHashTable[colour];
  Print("ERROR: wrong piece %d in GetHashTable\n", int(piece));
  return nullptr;
}
