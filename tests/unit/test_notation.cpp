// Move texts and the reader of the opponent's moves.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "board/make_move.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "frontend/command_loop.h"
#include "frontend/edit_position.h"
#include "frontend/notation.h"
#include "frontend/startup.h"
#include "support/test_support.h"
#include "unit/test_frontend_setup.h"

namespace {

class NotationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrontEndState();
    engineColour = Black;
    forceMode = 0;
  }
  // Plays word through the move reader; returns what it printed.
  std::string Parse(const char* word) {
    OutputCapture capture;
    strcpy(wordBuffer, word);
    ParseMove(wordBuffer);
    return capture.Text();
  }
};

TEST_F(NotationTest, PieceLettersAreUpperForWhiteLowerForBlackAndHashElsewhere) {
  BuildPieceLetters();
  EXPECT_EQ(pieceLetters[WhiteKnight], 'N');
  EXPECT_EQ(pieceLetters[BlackQueen], 'q');
  EXPECT_EQ(pieceLetters[WhiteKing], 'K');
  EXPECT_EQ(pieceLetters[BlackPawn], 'p');
  EXPECT_EQ(pieceLetters[0], '#');
  EXPECT_EQ(pieceLetters[OffBoard], '#');
}

TEST_F(NotationTest, OrdinaryMoveTexts) {
  ASSERT_EQ(Arrange("WKe1 WPe4 WNg1 WPe7 BKa8 BPd5 BNb8", 0, White), "");
  BuildPieceLetters();
  struct Case {
    const char* from;
    const char* to;
    PieceCode captured, promotion;
    MoveFlags flags;
    Colour engine;
    const char* text;
  } cases[] = {
      {"e4", "e5", 0, 0, QuietMove, Black, " e4-e5 "},
      {"g1", "f3", 0, 0, QuietMove, Black, "Ng1-f3 "},
      {"e4", "d5", BlackPawn, 0, Capture, White, " e4xd5 "},  // the engine captures
      {"e4", "d5", BlackPawn, 0, Capture, Black, " e4-d5 "},  // the opponent captures
      {"e7", "e8", 0, WhiteQueen, Promotion, Black, " e7-e8Q"},
      {"e7", "e8", 0, WhiteKnight, Promotion, White, " e7-e8N"},
      {"e1", "d1", 0, 0, QuietMove, Black, "Ke1-d1 "},
  };
  for (const Case& c : cases) {
    engineColour = c.engine;
    SetCaptureSeparator();
    MoveText text;
    WriteMoveText(Move{Sq(c.from), Sq(c.to), c.captured, c.promotion, c.flags}, text);
    EXPECT_STREQ(text, c.text) << c.from << c.to;
  }
  // Black pieces are written with the letter of the colour bit set.
  sideToMove = Black;
  MoveText text;
  WriteMoveText(Move{Sq("b8"), Sq("c6"), 0, 0, QuietMove}, text);
  EXPECT_STREQ(text, "Nb8-c6 ");
}

TEST_F(NotationTest, CastlingTextsDependOnMoverAndGo) {
  ASSERT_EQ(Arrange("WKe1 WRh1 WRa1 BKe8 BRh8 BRa8", AllCastlingRights, White), "");
  struct Case {
    Colour side, engine;
    int go;
    const char* kingSide;
    const char* queenSide;
  } cases[] = {
      {White, White, 1, "  O-O  ", " O-O-O "},  // the engine castles
      {White, White, 0, "  0-0  ", " 0-0-0 "},
      {White, Black, 1, "  0-0  ", " 0-0-0 "},  // the opponent castles
      {White, Black, 0, " e1-g1 ", " e1-c1 "},
      {Black, White, 0, " e8-g8 ", " e8-c8 "},
  };
  for (const Case& c : cases) {
    sideToMove = c.side;
    engineColour = c.engine;
    goReceived = c.go;
    const Square king = c.side == White ? Sq("e1") : Sq("e8");
    MoveText text;
    WriteMoveText(Move{king, Square(king + 2), 0, 0, CastleKingSide}, text);
    EXPECT_STREQ(text, c.kingSide);
    WriteMoveText(Move{king, Square(king - 2), 0, 0, CastleQueenSide}, text);
    EXPECT_STREQ(text, c.queenSide);
  }
}

TEST_F(NotationTest, CoordinateMovesAreMatchedAndStoredWithoutLetters) {
  ArrangeStartPosition();
  EXPECT_EQ(Parse("e2e4"), "");
  EXPECT_EQ(ply, 1);
  EXPECT_EQ(moveCount, 1);
  EXPECT_STREQ(plies[0].moveText, " e2-e4 ");
  EXPECT_EQ(Parse("g8f6"), "");
  EXPECT_STREQ(plies[1].moveText, " g8-f6 ");  // no N: the letters are blank while reading
  EXPECT_EQ(pieceLetters[WhiteKnight], 'N');   // and restored afterwards
  EXPECT_EQ(sideToMove, White);
  forceMode = 1;  // dash form is read in force mode too
  EXPECT_EQ(Parse("d2-d4"), "");
  EXPECT_EQ(plies[2].move.to, Sq("d4"));
}

TEST_F(NotationTest, ShortWordsPlayTheFirstMoveWithThatPrefix) {
  ArrangeStartPosition();
  EXPECT_EQ(Parse("e2"), "");
  ASSERT_EQ(ply, 1);
  EXPECT_EQ(plies[0].move.from, Sq("e2"));
  EXPECT_EQ(plies[0].move.to, Sq("e3"));  // the single push is generated first
}

TEST_F(NotationTest, UnmatchedWordsReportTheRewrittenWord) {
  ArrangeStartPosition();
  const struct {
    const char* word;
    const char* error;
  } cases[] = {
      {"a1a1", "Error (ambiguous move): a1-a1\n"},
      {"O-O", "Error (ambiguous move): O-O\n"},
      {"e2e5", "Error (ambiguous move): e2-e5\n"},
      {"z9", "Error (ambiguous move): z9-\n"},
      {"Nf3", "Error (ambiguous move): Nf-3\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.word), c.error) << c.word;
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(moveCount, 0);
  }
  EXPECT_EQ(pieceLetters[WhiteKnight], 'N');
}

TEST_F(NotationTest, OverlongWordIsRefusedSafely) {
  ArrangeStartPosition();
  std::string word(255, 'e');
  EXPECT_EQ(Parse(word.c_str()), "Error (ambiguous move): ee-ee\n");
  word = std::string(255, '-');
  EXPECT_EQ(Parse(word.c_str()), "Error (ambiguous move): " + word + "\n");
  EXPECT_EQ(ply, 0);
}

TEST_F(NotationTest, EmptyWordNeedsAMove) {
  ArrangeStartPosition();
  suppressMoveRequired = 1;
  EXPECT_EQ(Parse(""), "");  // the first one after a new game is silent
  EXPECT_EQ(Parse(""), "Error: (move required)\n");
  forceMode = 1;  // and in force mode it plays nothing
  EXPECT_EQ(Parse(""), "Error: (move required)\n");
  EXPECT_EQ(ply, 0);
}

TEST_F(NotationTest, PromotionPlaysThePieceTheOpponentNamed) {
  const struct {
    const char* word;
    const char* to;
    PieceCode promotion;
  } cases[] = {
      {"e7e8", "e8", WhiteQueen},   {"e7e8q", "e8", WhiteQueen},  {"e7e8n", "e8", WhiteKnight},
      {"e7e8N", "e8", WhiteKnight}, {"e7e8r", "e8", WhiteRook},   {"e7e8B", "e8", WhiteBishop},
      {"e7d8n", "d8", WhiteKnight}, {"e7-e8r", "e8", WhiteRook},  {"e7-e8", "e8", WhiteQueen},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Arrange("WKa1 WPe7 BKh7 BRd8", 0, White), "");
    ResetFrontEndState();
    forceMode = 0;
    EXPECT_EQ(Parse(c.word), "") << c.word;
    ASSERT_EQ(ply, 1) << c.word;
    EXPECT_EQ(plies[0].move.to, Sq(c.to)) << c.word;
    EXPECT_EQ(plies[0].move.promotion, c.promotion) << c.word;
    EXPECT_EQ(board[Sq(c.to)], c.promotion) << c.word;
  }
}

// Castling typed as the king's move is always played as castling.
TEST_F(NotationTest, CastlingInCoordinateForm) {
  const char* pieces = "WKe1 WRh1 WRa1 BKe8 BRh8 BRa8";
  const struct {
    const char* name;
    Colour side, engine;
    int go, force, converted;
    const char* word;
    MoveFlags flags;
  } cases[] = {
      {"before go", White, Black, 0, 0, 0, "e1g1", CastleKingSide},
      {"before go, queen side", White, Black, 0, 0, 0, "e1c1", CastleQueenSide},
      {"after go", Black, White, 1, 0, 0, "e8g8", CastleKingSide},
      {"after go, queen side", Black, White, 1, 0, 0, "e8c8", CastleQueenSide},
      {"second castling after go", Black, White, 1, 0, 1, "e8g8", CastleKingSide},
      {"second castling before go", White, Black, 0, 0, 1, "e1c1", CastleQueenSide},
      {"force mode", White, Black, 0, 1, 0, "e1g1", CastleKingSide},
      {"force mode after go", Black, Black, 1, 1, 1, "e8c8", CastleQueenSide},
      {"force mode after go, the other side's word", White, Black, 1, 1, 0, "e8g8", CastleKingSide},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Arrange(pieces, AllCastlingRights, c.side), "");
    ResetFrontEndState();
    engineColour = c.engine;
    goReceived = c.go;
    forceMode = c.force;
    castleInputConverted = c.converted;
    EXPECT_EQ(Parse(c.word), "") << c.name;
    ASSERT_EQ(ply, 1) << c.name;
    EXPECT_EQ(plies[0].move.flags, c.flags) << c.name;
    EXPECT_EQ(moveCount, 1) << c.name;
  }
}

TEST_F(NotationTest, CastlingWordNeverPlaysTheOtherCastling) {
  // f1 is attacked: only queen-side castling is legal, the king-side right remains.
  ASSERT_EQ(Arrange("WKe1 WRh1 WRa1 BKe8 BRf8", WhiteKingSide | WhiteQueenSide, White), "");
  goReceived = 1;
  engineColour = Black;
  EXPECT_EQ(Parse("e1g1"), "Error (ambiguous move): 0-0\n");
  EXPECT_EQ(ply, 0);
  EXPECT_EQ(Parse("e1c1"), "");
  ASSERT_EQ(ply, 1);
  EXPECT_EQ(plies[0].move.flags, CastleQueenSide);
}

TEST_F(NotationTest, KingStepsAreNotTakenForCastling) {
  // A rook on e1 moving to g1 is a rook move, whatever the word looks like.
  ASSERT_EQ(Arrange("WKd2 WRe1 BKe8", 0, White), "");
  EXPECT_EQ(Parse("e1g1"), "");
  ASSERT_EQ(ply, 1);
  EXPECT_EQ(board[Sq("g1")], WhiteRook);
}

TEST_F(NotationTest, NoLegalMoveIsAnError) {
  ASSERT_EQ(Arrange("WKh1 BKf2 BQg3", 0, White), "");  // White is stalemated
  EXPECT_EQ(Parse("h1g1"), "Error (ambiguous move): h1-g1\n");
  EXPECT_EQ(ply, 0);
}

}  // namespace

namespace {

// Edit mode records no castling rights; castling the GUI sends is still played.
TEST_F(NotationTest, CastlingInASetUpPositionWithoutRights) {
  const struct {
    const char* pieces;
    Colour side;
    const char* word;
    bool played;
  } cases[] = {
      {"WKe1 WRh1 WRa1 BKe8", White, "e1g1", true},
      {"WKe1 WRh1 WRa1 BKe8", White, "e1c1", true},
      {"WKe1 WRa1 BKe8 BRh8", Black, "e8g8", true},
      {"WKe1 WRh1 WNb1 BKe8", White, "e1c1", false},  // no rook on a1
      {"WKe1 WRa1 WNb1 BKe8", White, "e1c1", false},  // b1 is not empty
      {"WKe1 WRh1 BKe8 BRf8", White, "e1g1", false},  // f1 is attacked
      {"WKe1 WRh1 BKe8 BRe7", White, "e1g1", false},  // in check
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Arrange(c.pieces, 0, c.side), "") << c.pieces;
    ResetFrontEndState();
    forceMode = 1;
    const HashKey before = plies[0].key;
    const std::string output = Parse(c.word);
    EXPECT_EQ(output.empty(), c.played) << c.pieces << " " << c.word << ": " << output;
    EXPECT_EQ(plies[0].castling, 0) << c.pieces;
    EXPECT_TRUE(plies[0].key == before) << c.pieces;
    if (!c.played) {
      EXPECT_EQ(ply, 0) << c.pieces;
      continue;
    }
    ASSERT_EQ(ply, 1);
    EXPECT_TRUE(plies[0].move.flags & (CastleKingSide | CastleQueenSide)) << c.pieces;
    EXPECT_TRUE(PositionIsOk()) << c.pieces;
    UnmakeMove();
    EXPECT_TRUE(PositionIsOk()) << c.pieces;
  }
}

}  // namespace
