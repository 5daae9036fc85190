// Piece values, the built-in square tables, their scaling and the EvalTable.
#include "eval/piece_values.h"

#include "config/settings.h"
#include "platform/platform.h"

// Turns the configured piece values into the numbers evaluation works with, and shrinks some of
// the built-in square tables to match the size of a pawn. SetPieceValues fills pieceValue from the
// middlegame or endgame settings, as endgamePhase selects, and derives scaleDivisor from the pawn
// setting of the same phase. ScaleTables then divides the pawn and king tables by that divisor
// into the working copies, so it has to run after SetPieceValues to see a new pawn value.
// GetEvalTable maps a piece code to its row of evalTable. All of this state is global and shared,
// and the built-in tables stay constant.
uint16_t pieceValue[128];
Colour engineColour = Black;
// A change takes effect only when SetPieceValues runs again, followed by ScaleTables for the
// working tables.
int endgamePhase = 0;
// The starting 12 is what ComputeScaleDivisor gives for pawn values from 77 to 83.
int scaleDivisor = 12;

// The tables are written as on a diagram, rank 8 first, and stored by Square:
// 33 off-board entries before a1, then per rank the eight files and the eight
// frame squares before the next rank's a-file (none after h8, the last entry).
#define SQUARE_ROW(a, b, c, d, e, f, g, h) a, b, c, d, e, f, g, h, 0, 0, 0, 0, 0, 0, 0, 0
#define LAST_ROW(a, b, c, d, e, f, g, h) a, b, c, d, e, f, g, h
// Each rN is a whole parenthesised row; once substituted, its parentheses become the argument list
// of SQUARE_ROW or LAST_ROW. The ranks are emitted from 1 up to 8, which turns the diagram order
// into Square order. With a1 at entry 33 and 16 entries per rank, e4 lands at 33 + 3 * 16 + 4 = 85
// and h8 at 152.
#define SQUARE_TABLE(r8, r7, r6, r5, r4, r3, r2, r1)                                              \
  {                                                                                                \
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \
        0, SQUARE_ROW r1, SQUARE_ROW r2, SQUARE_ROW r3, SQUARE_ROW r4, SQUARE_ROW r5, SQUARE_ROW r6,  \
        SQUARE_ROW r7, LAST_ROW r8                                                                 \
  }
#define RANK_TABLE(v8, v7, v6, v5, v4, v3, v2, v1)                                                 \
  SQUARE_TABLE((v8, v8, v8, v8, v8, v8, v8, v8), (v7, v7, v7, v7, v7, v7, v7, v7),                 \
               (v6, v6, v6, v6, v6, v6, v6, v6), (v5, v5, v5, v5, v5, v5, v5, v5),                 \
               (v4, v4, v4, v4, v4, v4, v4, v4), (v3, v3, v3, v3, v3, v3, v3, v3),                 \
               (v2, v2, v2, v2, v2, v2, v2, v2), (v1, v1, v1, v1, v1, v1, v1, v1))

// clang-format off
const int16_t pawnBaseTable[TableSquares] = SQUARE_TABLE(
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (  0,   0,   0,   0,   0,   0,   0,   0),
    ( 16,  16,  16,  16,  12,  16,  16,  16),
    (-10,  16, -10,  16,  12, -10,  16, -10),
    (-10, -10, -10,  16,  12, -10, -10, -10),
    (-10, -10, -10,  16,  12, -10, -10, -10),
    (-10,  16, -10,  16,  12, -10,  16, -10),
    ( 16,  16,  16,  16,  12,  16,  16,  16));

// The knight, bishop, rook and queen tables have no working copy: ScaleTables leaves them out, so
// their numbers do not follow the pawn value.
const int16_t knightTable[TableSquares] = SQUARE_TABLE(
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (-16, -10,  -8,  -8,  -8,  -8, -10, -16),
    (-10,   0,   3,   4,   4,   3,   0, -10),
    ( -8,   4,  16,  16,  16,   7,   4,  -8),
    ( -8,   4,  16,  16,  16,   6,   4,  -8),
    ( -8,   2,  16,  16,  16,   5,   2,  -8),
    ( -8,   4,  16,  16,  16,   7,   4,  -8),
    (-10,   0,   3,   4,   4,   3,   0, -10));

const int16_t bishopTable[TableSquares] = SQUARE_TABLE(
    (  0,   0,   0,   0,   0,   0,   0,   0),
    ( 13,  10,  10,  10,  10,  10,  10,  13),
    ( 11,  14,  12,  12,  12,  12,  14,  11),
    ( 13,  14,  16,  16,  16,  16,  14,  13),
    ( 12,  13,  15,  17,  17,  15,  14,  12),
    ( 13,  14,  16,  16,  16,  16,  14,  13),
    ( 12,  13,  15,  17,  17,  15,  14,  12),
    ( 11,  14,  12,  12,  12,  12,  14,  11));

const int16_t rookTable[TableSquares] = SQUARE_TABLE(
    (  0,   0,   0,   0,   0,   0,   0,   0),
    ( 10,  11,  12,  13,  13,  12,  11,  10),
    ( 10,  11,  12,  13,  13,  12,  11,  10),
    (  7,   8,   9,  10,  10,   9,   8,   7),
    (  0,   1,   2,   3,   3,   2,   1,   0),
    (  0,   1,   2,   3,   3,   2,   1,   0),
    ( 10,  11,  12,  13,  13,  12,  11,  10),
    ( 10,  11,  12,  13,  13,  12,  11,  10));

const int16_t queenTable[TableSquares] = SQUARE_TABLE(
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (  5,   6,   7, -16,   8,   7,   6,   5),
    (  5,   6,   7,   8,   8,   7,   6,   5),
    (  5,   6,  16,  16,  16,   7,   6,   5),
    (  6,   7,  16,  16,  16,   8,   7,   6),
    (  5,   6,  16,  16,  16,   7,   6,   5),
    (  6,   7,  16,  16,  16,   8,   7,   6),
    (  8,   8,   8,   8,   8,   8,   8,   8));

const int16_t kingTable[TableSquares] = SQUARE_TABLE(
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (  0,   0,  80,   0,   0,   0,  80,   0),
    (-10, -10, -10, -10, -10, -10, -10, -10),
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (-10, -10, -10, -10, -10, -10, -10, -10));

const int16_t whitePawnEndgameTable[TableSquares] = RANK_TABLE(0, 0, 5, 10, 15, 20, 65, 80);
const int16_t blackPawnEndgameTable[TableSquares] = RANK_TABLE(0, 0, 80, 65, 20, 15, 10, 5);

const int16_t kingEndgameTable[TableSquares] = SQUARE_TABLE(
    (  0,   0,   0,   0,   0,   0,   0,   0),
    (  1,   3,   5,   7,   7,   5,   3,   1),
    (  2,   5,   8,  11,  11,   8,   5,   2),
    (  4,   7,  11,  16,  16,  11,   7,   4),
    (  4,   7,  11,  16,  16,  11,   7,   4),
    (  4,   7,  11,  16,  16,  11,   7,   4),
    (  4,   7,  11,  16,  16,  11,   7,   4),
    (  2,   5,   8,  11,  11,   8,   5,   2));
// clang-format on

#undef RANK_TABLE
#undef SQUARE_TABLE
#undef LAST_ROW
#undef SQUARE_ROW

// The working tables hold zeros until ScaleTables first runs.
int16_t workingPawnBaseTable[TableSquares];
int16_t workingKingTable[TableSquares];
int16_t workingKingEndgameTable[TableSquares];
int16_t workingWhitePawnEndgameTable[TableSquares];
int16_t workingBlackPawnEndgameTable[TableSquares];

// ScaleTables writes the working tables and not this one, so a rescale alone leaves these rows as
// they were.
int16_t evalTable[6][2][TableSquares];

// Divisor of the scaled tables: 1000 / pawn value, with the pawn value taken
// at the nearest end of 1..1000 when it lies outside, so that a zero, negative
// or oversized setting never divides by zero or by a negative number.
static int ComputeScaleDivisor(int64_t pawn) {
  if (pawn < 1) pawn = 1;
  if (pawn > 1000) pawn = 1000;
  // Integer division truncates: a pawn of 80 gives 12, one of 100 gives 10, and anything above 500
  // gives 1. After the clamps the result lies within 1..1000.
  return int(1000 / pawn);
}

// Takes the black code, whose colour bit is clear, and stores the same value under both colours.
// The 64-bit parameter lets callers add to a setting without overflow before the value is
// narrowed: 70000 would be stored as 4464.
static void SetKindValue(PieceCode blackCode, int64_t value) {
  // pieceValue holds 16 bits; an out-of-range setting wraps, it never overflows.
  pieceValue[blackCode] = uint16_t(value);
  pieceValue[blackCode | ColourBit] = uint16_t(value);
}

// Rebuilds the whole array, so codes that name no plain piece read as 0. It leaves the square
// tables alone; they follow the new divisor at the next ScaleTables.
void SetPieceValues() {
  for (int i = 0; i < 128; ++i) pieceValue[i] = 0;
  if (endgamePhase) {
    SetKindValue(BlackPawn, settings.pawnValueEndgame);
    SetKindValue(BlackKnight, settings.knightValueEndgame);
    // A bishop counts 10 more than its setting, in both phases: 325 is stored as 335. The cast
    // comes before the addition so that a setting near the top of the int range cannot overflow.
    SetKindValue(BlackBishop, int64_t(settings.bishopValueEndgame) + 10);
    SetKindValue(BlackRook, settings.rookValueEndgame);
    SetKindValue(BlackQueen, settings.queenValueEndgame);
    SetKindValue(BlackKing, settings.kingValueEndgame);
  } else {
    SetKindValue(BlackPawn, settings.pawnValue);
    SetKindValue(BlackKnight, settings.knightValue);
    SetKindValue(BlackBishop, int64_t(settings.bishopValue) + 10);
    SetKindValue(BlackRook, settings.rookValue);
    SetKindValue(BlackQueen, settings.queenValue);
    SetKindValue(BlackKing, settings.kingValue);
  }
  // Uses the setting itself rather than pieceValue[BlackPawn], which may have wrapped to 16 bits;
  // the clamp needs the true number.
  scaleDivisor = ComputeScaleDivisor(endgamePhase ? settings.pawnValueEndgame : settings.pawnValue);
}

void ScaleTables() {
  // The divisor is a global that other code can write, so it is checked again before the divisions
  // below. The correction is stored back, not just used here.
  if (scaleDivisor < 1) scaleDivisor = 1;
  // The working tables depend on the divisor and the engine's colour only
  // (nothing else writes them); every piece placed on the board asks again.
  static int scaledBy = 0;
  // The initial colour does not matter: scaledBy starts at 0, which no divisor of at least 1 can
  // equal, so the first call always fills the tables.
  static Colour scaledFor = White;
  if (scaledBy == scaleDivisor && scaledFor == engineColour) return;
  scaledBy = scaleDivisor;
  scaledFor = engineColour;
  // The two sides' endgame pawns are treated differently: the engine's table is divided and the
  // opponent's is copied as it stands. With a divisor of 12, an entry of 80 becomes 6 for the
  // engine and stays 80 for the other side. A change of engineColour swaps these roles, which is
  // why the early return compares the colour as well as the divisor.
  const int16_t* engineEndgamePawns = engineColour == White ? whitePawnEndgameTable : blackPawnEndgameTable;
  int16_t* workingEngineEndgamePawns =
      engineColour == White ? workingWhitePawnEndgameTable : workingBlackPawnEndgameTable;
  int16_t* workingOtherEndgamePawns =
      engineColour == White ? workingBlackPawnEndgameTable : workingWhitePawnEndgameTable;
  const int16_t* otherEndgamePawns = engineColour == White ? blackPawnEndgameTable : whitePawnEndgameTable;
  for (int s = 0; s < TableSquares; ++s) {
    // Division truncates toward zero, so small entries vanish whatever their sign: with a divisor
    // of 12, 16 becomes 1 while 12 becomes 1 and -10 becomes 0.
    workingPawnBaseTable[s] = int16_t(pawnBaseTable[s] / scaleDivisor);
    workingKingTable[s] = int16_t(kingTable[s] / scaleDivisor);
    workingKingEndgameTable[s] = int16_t(kingEndgameTable[s] / scaleDivisor);
    workingEngineEndgamePawns[s] = int16_t(engineEndgamePawns[s] / scaleDivisor);
    // Still assigned on every rescale, because after a colour change this array holds the divided
    // values of the former engine side.
    workingOtherEndgamePawns[s] = otherEndgamePawns[s];
  }
}

// Returns a pointer into the live table, not a copy, so later writes to evalTable show through it.
// Index it by Square.
const int16_t* GetEvalTable(PieceCode piece) {
  // The masked bit serves directly as the colour index, which relies on ColourBit being 1.
  const int colour = piece & ColourBit;
  if (piece & PawnBit) return evalTable[PawnRow][colour];
  if (piece & KnightBit) return evalTable[KnightRow][colour];
  if (piece & BishopBit) return evalTable[BishopRow][colour];
  if (piece & RookBit) return evalTable[RookRow][colour];
  if (piece & QueenBit) return evalTable[QueenRow][colour];
  if (piece & KingBit) return evalTable[KingRow][colour];
  Print("ERROR: wrong piece %d in GetEvalTable\n", int(piece));
  return nullptr;
}
