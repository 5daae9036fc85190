// Placing pieces from their text, as edit mode does.
#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "frontend/xboard/edit_position.h"
#include "support/test_support.h"
#include "unit/test_frontend_setup.h"

namespace {

// The capture starts before the call and is read after it, so the result holds just what placing
// this one text printed. An empty result means the piece was accepted.
std::string Place(const char* text) {
  OutputCapture capture;
  PlacePieceFromText(text);
  return capture.Text();
}

TEST(PlacePiece, TextsAndTheirErrors) {
  const struct {
    const char* text;
    // Null marks a text that must be refused; the row's piece code is then not read.
    const char* square;
    PieceCode piece;
    const char* error;
  } cases[] = {
      {"WKe1", "e1", WhiteKing, ""},
      {"bqd8", "d8", BlackQueen, ""},
      {"Wa2", "a2", WhitePawn, ""},  // three characters: a pawn
      {"BPh7", "h7", BlackPawn, ""},
      {"wNg1", "g1", WhiteKnight, ""},
      {"BrA8", "a8", BlackRook, ""},  // the file letter in either case
      {"XKe1", nullptr, 0, "ERROR: Unknown color in piece 'XKe1'\n"},
      {"", nullptr, 0, "ERROR: Unknown color in piece ''\n"},
      {"WZe1", nullptr, 0, "ERROR: unknown piece in piece 'WZe1'\n"},
      {"W", nullptr, 0, "ERROR: unknown piece in piece 'W'\n"},
      {"WK", nullptr, 0, "ERROR: wrong square in piece 'WK'\n"},
      {"WKi1", nullptr, 0, "ERROR: wrong square in piece 'WKi1'\n"},
      {"WKe9", nullptr, 0, "ERROR: wrong square in piece 'WKe9'\n"},
      {"WKe0", nullptr, 0, "ERROR: wrong square in piece 'WKe0'\n"},
      {"WQe1", nullptr, 0, "ERROR: wrong square in piece 'WQe1'\n"},  // occupied
      {"BKe8", "e8", BlackKing, ""},
      {"BKe7", nullptr, 0, "ERROR: second king in piece 'BKe7'\n"},
  };
  ASSERT_EQ(Arrange(""), "");
  // The rows share one board and build on each other, so their order matters: WKe1 in the first
  // row makes WQe1 fail as occupied, and BKe8 must precede BKe7 for the latter to be a second
  // king.
  for (const auto& c : cases) {
    const int before = pieceCount[White] + pieceCount[Black];
    EXPECT_EQ(Place(c.text), c.error) << c.text;
    if (c.square != nullptr) {
      EXPECT_EQ(board[Sq(c.square)], c.piece) << c.text;
      EXPECT_EQ(pieceCount[White] + pieceCount[Black], before + 1) << c.text;
    } else {
      EXPECT_EQ(pieceCount[White] + pieceCount[Black], before) << c.text;
    }
  }
  // The refused BKe7 must not have moved the record of Black's king away from e8.
  EXPECT_EQ(kingSquare[White], Sq("e1"));
  EXPECT_EQ(kingSquare[Black], Sq("e8"));
  EXPECT_TRUE(PositionIsOk());
}

TEST(PlacePiece, SixteenPiecesAColour) {
  ASSERT_EQ(Arrange("WKe1 WQa1 WQb1 WQc1 WQd1 WQf1 WQg1 WQh1 WQa2 WQb2 WQc2 WQd2 WQe2 WQf2 WQg2 WQh2"), "");
  EXPECT_EQ(pieceCount[White], 16);
  const int32_t materialBefore = material[White];
  // King and fifteen queens make 16. Square a3 is empty and the text is well formed, so only the
  // count can cause the refusal, which must leave board and material as they were.
  EXPECT_EQ(Place("WPa3"), "ERROR: too many pieces in piece 'WPa3'\n");
  EXPECT_EQ(board[Sq("a3")], EmptySquare);
  EXPECT_EQ(material[White], materialBefore);
  EXPECT_EQ(Place("BKe8"), "");  // the other colour still has room
  EXPECT_TRUE(PositionIsOk());
}

// The boards no game reaches, which the engine refuses to play or analyse.
TEST(SetUp, ImpossibleBoards) {
  const struct {
    const char* pieces;
    Colour side;
    bool impossible;
  } cases[] = {
      {"WKe1 BKe8", White, false},
      {"WKe1 BKe8 WPa7 BPh2", Black, false},
      {"BKe8", White, true},                  // no white king
      {"WKe1 BKe8 BKa8", White, true},        // a second king, never placed
      {"WKe1 BKe8 WPa8", White, true},        // a pawn on the last rank
      {"WKe1 BKe8 BPh1", Black, true},        // and on the first
      {"WKe1 BKe8 WQe7", White, true},        // the side not to move in check
      {"WKe1 BKe8 WQe7", Black, false},       // the side to move may be
      {"WKe1 BKe8 BNd3", Black, true},
      {"WKe1 BKe8 WQa1 WQb1 WQc1 WQd1 WQf1 WQg1 WQh1 WQa2 WQb2 WQc2 WQd2 WQe2 WQf2 WQg2 WQh2", Black,
       false},                                // sixteen white pieces
      {"WKe1 BKe8 WQa1 WQb1 WQc1 WQd1 WQf1 WQg1 WQh1 WQa2 WQb2 WQc2 WQd2 WQe2 WQf2 WQg2 WQh2 WQa3", Black,
       true},                                 // a seventeenth, never placed
  };
  for (const auto& c : cases) {
    Arrange(c.pieces, 0, c.side);
    EXPECT_EQ(SetUpImpossible(), c.impossible) << c.pieces;
    EXPECT_TRUE(PositionIsOk()) << c.pieces;
  }
}

}  // namespace
