// Taking plies back and the diagram of the position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/position.h"
#include "frontend/notation.h"
#include "frontend/session.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/xboard/show_board.h"
#include "frontend/xboard/take_back.h"
#include "support/test_support.h"
#include "unit/test_frontend_setup.h"

namespace {

// Moves go in through ParseMove and come back out through TakeBack, as typed commands would. The
// tests then compare the printed text and the shared globals ply, moveCount, plies and board.
class TakeBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrontEndState();
    forceMode = 1;
    ArrangeStartPosition();
  }
  void Play(const char* words) {
    OutputCapture quiet;
    char copy[256];
    // strtok writes into the string it splits, so it gets a copy. The words must fit in 255
    // characters.
    strcpy(copy, words);
    for (char* word = strtok(copy, " "); word != nullptr; word = strtok(nullptr, " ")) {
      strcpy(wordBuffer, word);
      ParseMove(wordBuffer);
    }
    // Anything printed while the moves are entered fails here. The assertion leaves only Play, so
    // the calling test still runs on.
    ASSERT_EQ(quiet.Text(), "");
  }
  std::string Undo(const char* text) {
    OutputCapture capture;
    TakeBack(text);
    return capture.Text();
  }
};

TEST_F(TakeBackTest, CountsAndMessages) {
  // Three plies are played before each case, so pliesLeft is 3 less the plies undone. Asking for 5
  // stops at the start position without an error.
  const struct {
    const char* text;
    int pliesLeft;
    const char* output;
  } cases[] = {
      {"", 2, "Undoing move 2. g1-f3 \n"},
      {"2", 1, "Undoing move 2. g1-f3 \nUndoing move 1... e7-e5 \n"},
      {"5", 0, "Undoing move 2. g1-f3 \nUndoing move 1... e7-e5 \nUndoing move 1. e2-e4 \n"},
      {"0", 3, ""},
      {"-1", 3, ""},
      {"65537", 2, "Undoing move 2. g1-f3 \n"},  // reduced to 16 bits: 1
      {"99999999999", 3, ""},                   // clamped, then -1 in 16 bits
      {"x", 3, ""},
  };
  for (const auto& c : cases) {
    ArrangeStartPosition();
    // Taking back does not lower moveCount, so it has to start at 0 each time for the check for 3
    // to hold.
    moveCount = 0;
    Play("e2e4 e7e5 g1f3");
    EXPECT_EQ(Undo(c.text), c.output) << c.text;
    EXPECT_EQ(ply, c.pliesLeft) << c.text;
    EXPECT_EQ(moveCount, 3) << c.text;  // the move count stays
  }
  // The last case, "x", undid nothing, so there is still a ply to take back.
  EXPECT_EQ(Undo(""), "Undoing move 2. g1-f3 \n");
}

TEST_F(TakeBackTest, NothingToTakeBack) {
  EXPECT_EQ(Undo(""), "ERROR: no moves to take back\n");
  EXPECT_EQ(Undo("2"), "ERROR: no moves to take back\n");
}

TEST_F(TakeBackTest, TheBoardComesBack) {
  const HashKey start = plies[0].key;
  // Both captures land on d5, so undoing must bring back two different pawns and leave the square
  // empty.
  Play("e2e4 d7d5 e4d5 d8d5");
  Undo("4");
  EXPECT_EQ(ply, 0);
  EXPECT_TRUE(plies[0].key == start);
  EXPECT_EQ(board[Sq("e2")], WhitePawn);
  EXPECT_EQ(board[Sq("d7")], BlackPawn);
  EXPECT_EQ(board[Sq("d8")], BlackQueen);
  EXPECT_EQ(board[Sq("d5")], EmptySquare);
  EXPECT_EQ(sideToMove, White);
}

TEST_F(TakeBackTest, NumbersWhenBlackMovedFirst) {
  SetSideToMove(Black);  // the "a2a3" set-up
  // Black's first ply is 1..., and White's reply already opens move 2.
  Play("e7e5 e2e4");
  EXPECT_EQ(Undo("2"), "Undoing move 2. e2-e4 \nUndoing move 1... e7-e5 \n");
}

TEST_F(TakeBackTest, DiagramOfTheStartPosition) {
  OutputCapture capture;
  ShowBoard();
  const std::string& text = capture.Text();
  const std::string head = "WTM\tWS WL BS BL 6980";
  ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
  const size_t rows = text.find("\n+--------------------------+\n");
  ASSERT_NE(rows, std::string::npos);
  // Colons mark the light squares, such as a8. Comparing to the end of the text also proves that
  // nothing follows the file letters.
  EXPECT_EQ(text.substr(rows),
            "\n+--------------------------+\n"
            "8 |:r: n :b: q :k: b :n: r |\n"
            "7 | p :p: p :p: p :p: p :p:|\n"
            "6 |:::   :::   :::   :::   |\n"
            "5 |   :::   :::   :::   :::|\n"
            "4 |:::   :::   :::   :::   |\n"
            "3 |   :::   :::   :::   :::|\n"
            "2 |:P: P :P: P :P: P :P: P |\n"
            "1 | R :N: B :Q: K :B: N :R:|\n"
            "+--------------------------+\n"
            "    A  B  C  D  E  F  G  H\n");
  // Two 16-digit halves, five other characters and the terminator make 38 at most.
  char key[40];
  snprintf(key, sizeof key, "\t(%lx,%lx)\n", static_cast<unsigned long>(plies[0].key.low),
           static_cast<unsigned long>(plies[0].key.high));
  EXPECT_NE(text.find(key), std::string::npos) << text;
}

TEST_F(TakeBackTest, DiagramHeaderShowsEnPassantRightsAndSigns) {
  Play("e2e4 g8f6 e1e2");
  positional[White] = -12;
  positional[Black] = 7;
  OutputCapture capture;
  ShowBoard();
  // The king's move has removed WS and WL, and the minus sign is all that separates the two
  // numbers.
  EXPECT_EQ(capture.Text().substr(0, 17), "BTM\tBS BL 6980-12");
  Play("d7d5");
  capture.Clear();
  ShowBoard();
  // d6 is shown although no white pawn stands where it could capture there.
  EXPECT_EQ(capture.Text().substr(0, 13), "WTM\td6\tBS BL ");
}

}  // namespace
