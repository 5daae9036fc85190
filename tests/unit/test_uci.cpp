// The UCI side's pieces that the transcripts cannot see: the Hash sizes and
// the set-up of a FEN's half-move clock.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/geometry.h"
#include "board/make_move.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "eval/piece_values.h"
#include "frontend/engine_options.h"
#include "frontend/uci/uci.h"
#include "frontend/uci/uci_info.h"
#include "frontend/uci/uci_io.h"
#include "frontend/uci/uci_options.h"
#include "search/transposition.h"
#include "support/test_support.h"

namespace {

// Megabytes pick the largest table that fits; the size shown for a table
// picks that table again.
TEST(UciHash, MegabytesToTableBits) {
  ASSERT_EQ(sizeof(TranspositionEntry), 20u);
  const struct {
    int megabytes;
    int bits;
  } cases[] = {{-5, 16}, {0, 16},  {1, 16},  {2, 16},  {3, 17},   {4, 17},   {5, 18},   {9, 18},    {10, 19},
               {19, 19}, {20, 20}, {39, 20}, {40, 21}, {79, 21},  {80, 22},  {159, 22}, {160, 23},
               {1024, 25}, {2559, 26}, {2560, 27}, {4096, 27}, {100000, 27}};
  for (const auto& c : cases) EXPECT_EQ(HashMegabytesToBits(c.megabytes), c.bits) << c.megabytes;
  for (int bits = 16; bits <= 27; ++bits) EXPECT_EQ(HashMegabytesToBits(HashBitsToMegabytes(bits)), bits) << bits;
  EXPECT_EQ(HashBitsToMegabytes(19), 10);
  EXPECT_EQ(HashBitsToMegabytes(16), 2);  // 1.25 MB, rounded up
}

// The hashfull of an info line is the share of the first 1000 indices whose
// slot one is filled: slot two, and slot one beyond those indices, do not
// count.  A table of fewer indices is sampled whole.
TEST(UciInfo, HashfullSamplesSlotOneOfTheFirstIndices) {
  const struct {
    int bits;
    uint32_t slotOneFilled;  // indices 0 up to this, slot one
    int hashfull;
  } cases[] = {{16, 250, 250}, {16, 1000, 1000}, {16, 0, 0}, {8, 64, 500}};
  multiPvOption = 1;
  for (const auto& c : cases) {
    nrTtBits = c.bits;
    {
      OutputCapture quiet;
      InitTranspositionTable();
    }
    const uint32_t indices = indexMask + 1;
    for (uint32_t i = 0; i < indices && i < 2000; ++i) {
      TableSlot(i, 1).word0 = Exact;
      if (i < c.slotOneFilled || i >= 1000) TableSlot(i, 0).word0 = Exact;
    }
    std::string text;
    uciOutput = &text;
    SendInfoLine(1, Score(0), nullptr, 1);
    uciOutput = nullptr;
    EXPECT_NE(text.find(" hashfull " + std::to_string(c.hashfull) + " pv"), std::string::npos)
        << c.bits << " bits, " << c.slotOneFilled << ": " << text;
  }
  nrTtBits = 0;
  ReleaseTranspositionTable();
}

class FenSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    OutputCapture quiet;
    useFixedKeySeed = true;
    InitHashKeys();
    ResetPosition();  // the geometry is built on the framed board
    BuildGeometry();
    SetPieceValues();
  }
};

// The half-move clock becomes the root ply over empty records: the fifty
// moves count from the clock, nothing before the root repeats, and the key
// holds movedHash when Black is to move.  A clock beyond 100 counts as 100.
TEST_F(FenSetUp, HalfMoveClockIsTheRootPly) {
  const struct {
    const char* fen;
    int rootPly;
  } cases[] = {{"7k/8/8/8/8/8/8/R6K w - - 0 1", 0},
               {"7k/8/8/8/8/8/8/R6K w - - 37 60", 37},
               {"7k/8/8/8/8/8/8/R6K b - - 98 60", 98},
               {"7k/8/8/8/8/8/8/R6K w - - 250 200", 100}};
  for (const auto& c : cases) {
    FenPosition fen;
    const char* error = "";
    ASSERT_TRUE(ReadFen(c.fen, fen, &error)) << c.fen << ": " << error;
    OutputCapture quiet;
    SetUpFenPosition(fen);
    EXPECT_EQ(ply, c.rootPly) << c.fen;
    EXPECT_EQ(plies[ply].lastIrreversible, 0) << c.fen;
    EXPECT_TRUE(PositionIsOk(true)) << c.fen << quiet.Text();
    for (int p = 0; p < ply; ++p) EXPECT_FALSE(plies[p].key == plies[ply].key) << c.fen;
    // One reversible move adds one ply to the count of the fifty moves.
    const Move out = sideToMove == White ? Move{MakeSquare(1, 1), MakeSquare(1, 2), EmptySquare, 0, QuietMove}
                                         : Move{MakeSquare(8, 8), MakeSquare(7, 8), EmptySquare, 0, QuietMove};
    MakeMove(out);
    EXPECT_EQ(int(ply - plies[ply].lastIrreversible), c.rootPly + 1) << c.fen;
    EXPECT_TRUE(PositionIsOk(true)) << c.fen;
    UnmakeMove();
  }
}

// The six fields with the defaults of the last two, and the reason for
// each text the reader refuses.
TEST(ReadFen, FieldsAndDefaults) {
  FenPosition fen;
  const char* error = "";
  ASSERT_TRUE(ReadFen("4k3/8/8/8/8/8/8/4K3 b - -", fen, &error)) << error;
  EXPECT_EQ(fen.halfMoveClock, 0);
  EXPECT_EQ(fen.fullMoveNumber, 1);
  EXPECT_EQ(fen.sideToMove, Black);
  ASSERT_TRUE(ReadFen("r3k2r/8/8/8/8/8/8/R3K2R w Qk - 12 34", fen, &error)) << error;
  EXPECT_EQ(fen.halfMoveClock, 12);
  EXPECT_EQ(fen.fullMoveNumber, 34);
  EXPECT_EQ(fen.castling, WhiteQueenSide | BlackKingSide);
  const struct {
    const char* fen;
    const char* reason;
  } refused[] = {
      {"", "no piece placement"},
      {"4k3/8/8/8/8/8/8/4K3", "side to move must be w or b"},
      {"4k3/8/8/8/8/8/8/4K3 w", "bad castling field"},
      {"4k3/8/8/8/8/8/8/4K3 w -", "bad en-passant square"},
      {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "bad half-move clock"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "bad move number"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves", "text after the move number"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 1234567 1", "bad half-move clock"},
      // Checks by each kind of piece on the side not to move.
      {"4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
      {"4k3/8/5N2/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
      {"4k3/8/8/1B6/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
      {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side not to move is in check"},
      {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", "the side not to move is in check"},
      {"4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", "the side not to move is in check"},
  };
  for (const auto& c : refused) {
    error = "";
    EXPECT_FALSE(ReadFen(c.fen, fen, &error)) << c.fen;
    EXPECT_STREQ(error, c.reason) << c.fen;
  }
  // A piece between king and slider blocks the check.
  EXPECT_TRUE(ReadFen("4k3/3p4/8/1B6/8/8/8/4K3 w - - 0 1", fen, &error)) << error;
}

}  // namespace
