// Move texts and the reader of the opponent's moves.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "board/make_move.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "eval/piece_values.h"
#include "frontend/notation.h"
#include "frontend/session.h"
#include "frontend/startup.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/xboard/edit_position.h"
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

// The engine's move line: squares only, castling as the king's step, a
// lower-case promotion letter.
TEST_F(NotationTest, CoordinateTextOfTheEnginesMove) {
  const struct {
    Move move;
    const char* text;
  } cases[] = {
      {{Sq("e2"), Sq("e4"), 0, 0, DoublePush}, "e2e4"},
      {{Sq("e1"), Sq("g1"), 0, 0, CastleKingSide}, "e1g1"},
      {{Sq("e8"), Sq("c8"), 0, 0, CastleQueenSide}, "e8c8"},
      {{Sq("e5"), Sq("d6"), BlackPawn, 0, EnPassant}, "e5d6"},
      {{Sq("e7"), Sq("e8"), 0, WhiteQueen, Promotion}, "e7e8q"},
      {{Sq("b2"), Sq("a1"), WhiteRook, BlackKnight, Promotion}, "b2a1n"},
      {{Sq("a7"), Sq("b8"), 0, WhiteRook, Promotion}, "a7b8r"},
      {{Sq("h2"), Sq("h1"), 0, BlackBishop, Promotion}, "h2h1b"},
  };
  for (const auto& c : cases) {
    char text[8];
    WriteCoordinateMove(c.move, text);
    EXPECT_STREQ(text, c.text);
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

TEST_F(NotationTest, UnmatchedWordsAreRefusedAsSentAndReportedAsRewritten) {
  ArrangeStartPosition();
  const struct {
    const char* word;
    const char* error;
  } cases[] = {
      {"a1a1", "Illegal move: a1a1\nError (ambiguous move): a1-a1\n"},
      {"O-O", "Illegal move: O-O\nError (ambiguous move): O-O\n"},
      {"e2e5", "Illegal move: e2e5\nError (ambiguous move): e2-e5\n"},
      {"z9", "Error (ambiguous move): z9-\n"},  // no move: no "Illegal move"
      {".", "Error (ambiguous move): .\n"},
      {"O-O-O-O", "Error (ambiguous move): O-O-O-O\n"},
      {"e4xd5", "Illegal move: e4xd5\nError (ambiguous move): e4-xd\n"},
      {"Nf3", "Illegal move: Nf3\nError (ambiguous move): Nf-3\n"},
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

// Castling is read by its kind, from the king's two-square move or the
// castling words, for the side to move only; a refusal names the word sent.
TEST_F(NotationTest, CastlingIsMatchedByItsKind) {
  const char* pieces = "WKe1 WRh1 WRa1 BKe8 BRh8 BRa8";
  const struct {
    Colour side, engine;
    int go, force;
    const char* word;
    MoveFlags flags;  // 0: refused
  } cases[] = {
      {White, Black, 0, 0, "e1g1", CastleKingSide},
      {White, Black, 0, 0, "e1c1", CastleQueenSide},
      {Black, White, 1, 0, "e8g8", CastleKingSide},
      {Black, White, 1, 0, "e8c8", CastleQueenSide},
      {White, Black, 0, 1, "e1-g1", CastleKingSide},
      {Black, Black, 1, 1, "O-O", CastleKingSide},
      {Black, Black, 1, 1, "O-O-O", CastleQueenSide},
      {White, Black, 1, 1, "O-O+", CastleKingSide},
      {White, Black, 1, 1, "0-0-0", CastleQueenSide},
      {White, Black, 1, 1, "e8g8", 0},  // the other side's king move is no castling of White's
      {Black, Black, 1, 1, "e1c1", 0},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Arrange(pieces, AllCastlingRights, c.side), "");
    ResetFrontEndState();
    engineColour = c.engine;
    goReceived = c.go;
    forceMode = c.force;
    const std::string output = Parse(c.word);
    if (c.flags == 0) {
      const std::string word = c.word;
      const std::string reported = word == "e8g8" ? "e8-g8" : word == "e1c1" ? "e1-c1" : word;
      EXPECT_EQ(output, "Illegal move: " + word + "\nError (ambiguous move): " + reported + "\n") << c.word;
      EXPECT_EQ(ply, 0) << c.word;
      continue;
    }
    EXPECT_EQ(output, "") << c.word;
    ASSERT_EQ(ply, 1) << c.word;
    EXPECT_EQ(plies[0].move.flags, c.flags) << c.word;
    EXPECT_EQ(moveCount, 1) << c.word;
  }
}

TEST_F(NotationTest, CastlingWordNeverPlaysTheOtherCastling) {
  // f1 is attacked: only queen-side castling is legal, the king-side right remains.
  ASSERT_EQ(Arrange("WKe1 WRh1 WRa1 BKe8 BRf8", WhiteKingSide | WhiteQueenSide, White), "");
  goReceived = 1;
  engineColour = Black;
  for (const char* word : {"e1g1", "O-O"}) {
    EXPECT_EQ(Parse(word), std::string("Illegal move: ") + word + "\nError (ambiguous move): " + word + "\n");
    EXPECT_EQ(ply, 0);
  }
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
  EXPECT_EQ(Parse("h1g1"), "Illegal move: h1g1\nError (ambiguous move): h1-g1\n");
  EXPECT_EQ(ply, 0);
}

}  // namespace

namespace {

// Castling needs its right: one lost by a king's move is not given back.
TEST_F(NotationTest, CastlingWithoutTheRightIsRefused) {
  ArrangeStartPosition();
  forceMode = 1;
  for (const char* word : {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1f1", "f8c5", "f1e1", "d7d6"})
    ASSERT_EQ(Parse(word), "") << word;
  EXPECT_EQ(plies[ply].castling, BlackKingSide | BlackQueenSide);
  EXPECT_EQ(Parse("e1g1"), "Illegal move: e1g1\nError (ambiguous move): e1g1\n");
  EXPECT_EQ(ply, 10);
  EXPECT_EQ(board[Sq("e1")], WhiteKing);
  // A set-up position without rights does not castle either.
  ASSERT_EQ(Arrange("WKe1 WRh1 BKe8", 0, White), "");
  EXPECT_EQ(Parse("O-O"), "Illegal move: O-O\nError (ambiguous move): O-O\n");
  EXPECT_EQ(ply, 0);
}

}  // namespace
