// Piece values, the scaled square tables and the positional sums.
#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "config/hash_keys.h"
#include "config/settings.h"
#include "eval/eval_tables.h"
#include "eval/piece_values.h"
#include "frontend/xboard/command_loop.h"
#include "support/test_support.h"

namespace {

// Checks how the settings, the game phase and the engine colour become piece values, scaled square
// tables and positional sums. SetPieceValues fills pieceValue, ScaleTables derives scaleDivisor
// and the working copies of the built-in tables, and BuildEvalTables turns those into evalTable,
// which GetEvalTable hands out by piece. All of this is global state, so the fixture resets it
// around each test, and a test that changes an input has to run the chain again before it looks at
// a result.
constexpr Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

// Changes only the setting; callers follow it with SetPieceValues or Rebuild before they read
// derived values.
void ApplySettingQuietly(const char* key, const char* value) {
  OutputCapture quiet;
  ApplySetting(key, value);
}

class PieceValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    endgamePhase = 0;
    engineColour = Black;
    Rebuild();
  }
  // Restores the shared globals for whatever runs later in the same process. evalTable is not
  // refilled here, so it keeps the last test's contents until BuildEvalTables runs again.
  void TearDown() override {
    ResetSettings();
    endgamePhase = 0;
    engineColour = Black;
    SetPieceValues();
    ScaleTables();
  }
  // Values and tables from the current settings, phase and engine colour.
  void Rebuild() {
    // The order matters: BuildEvalTables reads the working tables, so ScaleTables has to fill them
    // first.
    SetPieceValues();
    ScaleTables();
    // BuildEvalTables prints a line break, which the capture keeps out of the test log.
    OutputCapture quiet;
    BuildEvalTables();
  }
  int Value(PieceCode piece, const char* square) { return GetEvalTable(piece)[Sq(square)]; }
};

TEST_F(PieceValues, BothColoursOfEachKindAndNothingElse) {
  // A stray entry under a code that is no piece has to be gone after SetPieceValues, so the table
  // must be cleared and not just overwritten at the twelve real codes (six kinds in two colours).
  pieceValue[100] = 7;
  SetPieceValues();
  const struct {
    PieceCode kind;
    int value;
  } kinds[] = {{PawnBit, 80}, {KnightBit, 300}, {BishopBit, 320}, {RookBit, 500}, {QueenBit, 900}, {KingBit, 3200}};
  int nonZero = 0;
  for (int code = 0; code < 128; ++code)
    if (pieceValue[code] != 0) ++nonZero;
  EXPECT_EQ(nonZero, 12);
  for (const auto& k : kinds) {
    EXPECT_EQ(pieceValue[k.kind], k.value) << int(k.kind);
    EXPECT_EQ(pieceValue[k.kind | ColourBit], k.value) << int(k.kind);
  }
}

TEST_F(PieceValues, PhaseChoosesTheKeysAndTheBishopCountsTenMore) {
  // The bishop shows the fixed ten on top of its setting: 0 + 10 = 10 here and 333 + 10 = 343 in
  // the endgame. The pawn stays at 80 until endgamePhase is set and then takes 95; the knight's
  // endgame key is left alone, so 300 remains.
  ApplySettingQuietly("bishop_value", "0");
  ApplySettingQuietly("pawn_value_endgame", "95");
  ApplySettingQuietly("bishop_value_endgame", "333");
  ApplySettingQuietly("king_value_endgame", "4000");
  SetPieceValues();
  EXPECT_EQ(pieceValue[WhiteBishop], 10);
  EXPECT_EQ(pieceValue[BlackPawn], 80);
  endgamePhase = 1;
  SetPieceValues();
  EXPECT_EQ(pieceValue[BlackBishop], 343);
  EXPECT_EQ(pieceValue[WhitePawn], 95);
  EXPECT_EQ(pieceValue[WhiteKing], 4000);
  EXPECT_EQ(pieceValue[BlackKnight], 300);
}

TEST_F(PieceValues, InitialPositionMaterialAndPositionalSums) {
  InitHashKeys();
  ResetPosition();
  SetPieceValues();
  SetupInitialPosition();
  // 8 * 80 + 2 * 300 + 2 * 320 + 2 * 500 + 900 + 3200 = 6980, the king included.
  EXPECT_EQ(material[White], 6980);
  EXPECT_EQ(material[Black], 6980);
  // Created after the set-up, so the text compared below comes from BuildEvalTables alone.
  OutputCapture capture;
  BuildEvalTables();
  EXPECT_EQ(capture.Text(), "\n");
  // White: bishops c1, f1 12 + 12, rooks 10 + 10, queen 8, knights and king 0,
  // pawns 42 on a, c, f, h and 43 on b, d, e, g.  Black: only pawns, 42 each.
  EXPECT_EQ(positional[White], 24 + 20 + 8 + 4 * 42 + 4 * 43);
  EXPECT_EQ(positional[Black], 8 * 42);
}

TEST_F(PieceValues, EmptyBoardSumsAreZeroWithTheEmptyLine) {
  ResetPosition();
  // Non-zero leftovers show that the sums start afresh and are not added to what was there.
  positional[White] = 5;
  positional[Black] = -5;
  OutputCapture capture;
  ComputePositionalSums();
  EXPECT_EQ(capture.Text(), "\n");
  EXPECT_EQ(positional[White], 0);
  EXPECT_EQ(positional[Black], 0);
}

TEST_F(PieceValues, MiddleGameTablesWithDefaultScaling) {
  // Table values are divided with truncation towards zero, and pawns get a further term that is
  // not scaled: 12 / 12 + 42 = 43 for the White pawn on e2, 80 / 12 = 6 for the Black king on g7,
  // -10 / 12 = 0 for the White king on g1.
  EXPECT_EQ(scaleDivisor, 12);
  const struct {
    PieceCode piece;
    const char* square;
    int value;
  } cases[] = {
      {WhitePawn, "e2", 43},   {BlackPawn, "e7", 42},   {WhiteKing, "g1", 0},    {BlackKing, "g7", 6},
      {WhitePawn, "a2", 42},   {WhitePawn, "d4", 31},   {BlackPawn, "d5", 31},   {BlackPawn, "a3", 18},
      {WhiteKnight, "d4", 16}, {BlackKnight, "a7", -16}, {WhiteBishop, "g4", 14}, {BlackRook, "d7", 13},
      {WhiteQueen, "d7", -16}, {BlackQueen, "h1", 8},    {WhiteKing, "c7", 6},    {BlackKing, "e6", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.piece, c.square), c.value) << int(c.piece) << " " << c.square;
}

TEST_F(PieceValues, OffBoardEntriesAreZero) {
  for (int kind = 0; kind < 6; ++kind)
    for (int colour = 0; colour < 2; ++colour)
      for (int s = 0; s < TableSquares; ++s) {
        if (IsPlayingSquare(s)) continue;
        ASSERT_EQ(evalTable[kind][colour][s], 0) << kind << " " << colour << " " << s;
      }
}

TEST_F(PieceValues, EndgameTablesScaleOnlyTheEngineColoursPawns) {
  endgamePhase = 1;
  const struct {
    Colour engine;
    PieceCode piece;
    const char* square;
    int value;
  } cases[] = {
      // Engine Black: the Black endgame pawn table is scaled, the White one is not.
      {Black, WhitePawn, "e2", 65 + 42},
      {Black, WhitePawn, "c3", 20 + 36},
      {Black, BlackPawn, "e3", 15 / 12 + 18},
      {Black, BlackPawn, "b6", 80 / 12 + 36},
      // Engine White: the other way round.
      {White, WhitePawn, "e2", 65 / 12 + 42},
      {White, BlackPawn, "e3", 15 + 18},
      {White, BlackPawn, "b6", 80 + 36},
      // The king endgame table is scaled for both.
      {Black, WhiteKing, "d4", 16 / 12},
      {White, BlackKing, "a1", 0},
  };
  for (const auto& c : cases) {
    engineColour = c.engine;
    // The engine colour is an input of the tables, so it is set before each rebuild. On e2 the
    // White pawn gets 65 + 42 = 107 unscaled, but 65 / 12 + 42 = 47 when the engine plays White.
    Rebuild();
    EXPECT_EQ(Value(c.piece, c.square), c.value) << "engine " << int(c.engine) << " " << c.square;
  }
}

TEST_F(PieceValues, ScaleDivisorFromTheClampedPawnValue) {
  // The divisors fit 1000 divided by a pawn value held within 1 to 1000: 1000 / 80 = 12 and 1000 /
  // 501 = 1. Both limits matter, since 0 would divide by zero and 5000 would give a divisor of 0.
  const struct {
    const char* pawn;
    int divisor;
  } cases[] = {{"80", 12}, {"100", 10}, {"500", 2}, {"501", 1}, {"1000", 1}, {"1", 1000},
               {"0", 1000}, {"-80", 1000}, {"5000", 1}, {"70000", 1}, {"-2147483648", 1000}};
  for (const auto& c : cases) {
    ApplySettingQuietly("pawn_value", c.pawn);
    Rebuild();
    EXPECT_EQ(scaleDivisor, c.divisor) << c.pawn;
  }
}

TEST_F(PieceValues, DivisorOneKeepsTheBuiltInValues) {
  // 1000 / 700 = 1, so 80 and -10 come through whole where the default divisor of 12 leaves 6 and
  // 0.
  ApplySettingQuietly("pawn_value", "700");
  Rebuild();
  EXPECT_EQ(Value(BlackKing, "g7"), 80);
  EXPECT_EQ(Value(WhiteKing, "g1"), -10);
  EXPECT_EQ(Value(WhitePawn, "e2"), 12 + 42);
  EXPECT_EQ(Value(BlackPawn, "a5"), -10 + 30);
  for (int s = 0; s < TableSquares; ++s) {
    ASSERT_EQ(workingPawnBaseTable[s], pawnBaseTable[s]);
    ASSERT_EQ(workingKingTable[s], kingTable[s]);
    ASSERT_EQ(workingKingEndgameTable[s], kingEndgameTable[s]);
  }
}

TEST_F(PieceValues, RepeatedScalingGivesTheSameCopies) {
  ScaleTables();
  const int before = workingKingTable[Sq("c7")];
  // Each run has to start from the built-in table; scaling the copy in place would turn 80 into 6
  // and then into 0.
  for (int i = 0; i < 3; ++i) ScaleTables();
  EXPECT_EQ(workingKingTable[Sq("c7")], before);
  EXPECT_EQ(before, 80 / 12);
}

TEST_F(PieceValues, EvalTableRowByFirstKindBitAndColour) {
  EXPECT_EQ(GetEvalTable(WhitePawn), evalTable[0][White]);
  EXPECT_EQ(GetEvalTable(BlackKnight), evalTable[1][Black]);
  EXPECT_EQ(GetEvalTable(WhiteBishop), evalTable[2][White]);
  EXPECT_EQ(GetEvalTable(BlackRook), evalTable[3][Black]);
  EXPECT_EQ(GetEvalTable(WhiteQueen), evalTable[4][White]);
  EXPECT_EQ(GetEvalTable(BlackKing), evalTable[5][Black]);
  // With both 0x10 and 0x20 set the lower row wins, row 3 of the rook, and the set colour bit
  // selects White.
  EXPECT_EQ(GetEvalTable(PieceCode(0x30 | ColourBit)), evalTable[3][White]);
}

TEST_F(PieceValues, PieceWithoutKindIsReportedAndSkipped) {
  ResetPosition();
  PlacePiece(WhiteKing, Sq("c7"));
  PlacePiece(BlackKing, Sq("g7"));
  // Goes round PlacePiece: the entry is written straight into the list while d4 on the board stays
  // empty. 0x81 is the 129 in the message.
  pieceList[White][pieceCount[White]++] = PieceEntry{Sq("d4"), PieceCode(0x81)};
  OutputCapture capture;
  ComputePositionalSums();
  EXPECT_EQ(capture.Text(), "ERROR: wrong piece 129 in GetEvalTable\n\n");
  // Only the king on c7 counts for White, 80 / 12 = 6, so the reported entry added nothing.
  EXPECT_EQ(positional[White], 6);
  EXPECT_EQ(positional[Black], 6);
  // Takes the hand-made entry out again, so that later code does not walk over it.
  --pieceCount[White];
}

}  // namespace
