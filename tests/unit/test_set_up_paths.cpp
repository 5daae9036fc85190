// Every way of reaching a position gives the state that playing the moves
// gives: the board, key, side to move, castling rights, en-passant square and
// half-move clock, and so the same table behaviour.
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "config/hash_keys.h"
#include "frontend/uci/uci_game.h"
#include "frontend/xboard/take_back.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/set_up_paths.h"
#include "search/time_control.h"
#include "unit/search_fixture.h"

namespace {

struct GameState {
  PieceCode squares[BoardSize];
  HashKey key;
  Colour side;
  CastlingRights castling;
  Square epSquare;
  int halfMoves;
  int32_t material[2];
};

GameState Current() {
  GameState s;
  memcpy(s.squares, board, sizeof s.squares);
  s.key = plies[ply].key;
  s.side = sideToMove;
  s.castling = plies[ply].castling;
  s.epSquare = plies[ply].epSquare;
  s.halfMoves = ply - plies[ply].lastIrreversible;
  s.material[0] = material[0];
  s.material[1] = material[1];
  return s;
}

// Compares what both paths must agree on; an edited board cannot say that a
// pawn has just made its double step nor how many moves were reversible, so
// those two are compared only when the path can set them.
void ExpectSame(const GameState& played, const GameState& reached, const std::string& path, bool countersToo) {
  EXPECT_EQ(memcmp(played.squares, reached.squares, sizeof played.squares), 0) << path;
  EXPECT_EQ(played.side, reached.side) << path;
  EXPECT_EQ(played.castling, reached.castling) << path;
  EXPECT_EQ(played.material[0], reached.material[0]) << path;
  EXPECT_EQ(played.material[1], reached.material[1]) << path;
  if (countersToo || played.epSquare == NoEpSquare) {
    EXPECT_TRUE(played.key == reached.key) << path;
  }
  if (countersToo) {
    EXPECT_EQ(played.epSquare, reached.epSquare) << path;
    EXPECT_EQ(played.halfMoves, reached.halfMoves) << path;
  }
  EXPECT_TRUE(PositionIsOk()) << path;
}

// Positions of both sides to move, with and without castling rights and an
// en-passant square, as moves from the start reach them and as a FEN says.
const struct {
  const char* moves;
  const char* fen;
} kCases[] = {
    {"c2c4", "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq c3 0 1"},
    {"g1f3 g8f6 f3g1 f6g8", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3"},
    {"g1f3 g8f6 f3g1", "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 3 2"},
    {"e2e4 g8f6 e4e5 d7d5", "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"},
    {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
    {"e2e4 e7e5 e1e2 b8c6", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/8/PPPPKPPP/RNBQ1BNR w kq - 2 3"},
};

class SetUpPaths : public SearchFixture {
 protected:
  void SetUp() override {
    useFixedKeySeed = true;  // every set-up draws the same keys
    OutputCapture quiet;
    ResetSettings();
    nrTtBits = 12;
    InitTranspositionTable();
  }
  void TearDown() override {
    useFixedKeySeed = false;
    SearchFixture::TearDown();
  }

  static void PlayFromStart(const char* moves) {
    SetupStartPosition();
    std::istringstream words(moves);
    std::string word;
    while (words >> word) Play(word.c_str());
  }

  static void SetUpFen(const char* text) {
    FenPosition fen;
    const char* error = "";
    ASSERT_TRUE(ReadFen(text, fen, &error)) << text << ": " << error;
    OutputCapture quiet;
    SetUpFenPosition(fen);
  }

  // The board of the FEN as edit mode receives it: pieces of White, "c",
  // pieces of Black, with Black on move through "a2a3" before "edit" when the
  // FEN says so, as xboard sends it.
  static void EditFromFen(const char* text) {
    FenPosition fen;
    const char* error = "";
    ASSERT_TRUE(ReadFen(text, fen, &error)) << text << ": " << error;
    std::string input = fen.sideToMove == Black ? "new\nforce\na2a3\nedit\n#\n" : "new\nforce\nedit\n#\n";
    for (int colour = White; colour >= Black; --colour) {
      for (int s = 0; s < BoardSize; ++s) {
        const PieceCode p = fen.squares[s];
        if (p == EmptySquare || ColourOf(p) != colour) continue;
        const char letter = "PNBRQK"[PieceKind(p)];
        input += std::string(1, letter) + char('a' + FileOf(Square(s)) - 1) + char('0' + RankOf(Square(s))) + "\n";
      }
      if (colour == White) input += "c\n";
    }
    input += ".\n";
    FILE* in = fmemopen(&input[0], input.size(), "r");
    commandInput = in;
    OutputCapture quiet;
    CommandLoop();
    fclose(in);
    commandInput = stdin;
  }
};

TEST_F(SetUpPaths, FenEditAndTakeBackReachThePlayedState) {
  for (const auto& c : kCases) {
    PlayFromStart(c.moves);
    const GameState played = Current();

    SetUpFen(c.fen);
    ExpectSame(played, Current(), std::string("fen ") + c.fen, true);

    // One move more and its take-back.
    PlayFromStart(c.moves);
    {
      Move* list = nullptr;
      int count = 0;
      GenerateMoves(list, count);
      ASSERT_GT(count, 0);
      MakeMove(list[count - 1]);
      FreeMoveList(list);
    }
    {
      OutputCapture quiet;
      TakeBack("");
    }
    ExpectSame(played, Current(), std::string("undo after ") + c.moves, true);

    EditFromFen(c.fen);
    ExpectSame(played, Current(), std::string("edit ") + c.fen, false);
  }
}

// The start position of the UCI side has the pieces of a new game in their
// order, as the xboard side has them, so that both generate the moves in the
// same order and search the same tree.
TEST_F(SetUpPaths, UciStartposHasTheNewGamesPieceOrder) {
  PlayFromStart("e2e4 e7e5 g1f3");
  PieceEntry played[2][MaxPieces];
  memcpy(played, pieceList, sizeof played);
  std::string generated;
  {
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    for (int i = 0; i < count; ++i) generated += CoordinateText(list[i]) + " ";
    FreeMoveList(list);
  }
  {
    OutputCapture quiet;
    CommandPosition("startpos moves e2e4 e7e5 g1f3");
  }
  EXPECT_EQ(memcmp(played, pieceList, sizeof played), 0);
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  std::string again;
  for (int i = 0; i < count; ++i) again += CoordinateText(list[i]) + " ";
  FreeMoveList(list);
  EXPECT_EQ(again, generated);
  ResetUciGame();
}

// A set-up position searched with the table of an earlier search in another
// position: the table's entries belong to the positions they were stored
// for, so none of their moves is refused.
TEST_F(SetUpPaths, TableMovesFitAfterAnotherSearch) {
  timeBudget = 33554432;
  hardTimeLimit = HardLimitIsBudget;
  depthCap = 96;
  postThinking = 0;
  for (const auto& c : kCases) {
    {
      OutputCapture quiet;
      InitTranspositionTable();
    }
    SetupStartPosition();
    for (const char* setUp : {"", c.fen}) {
      if (*setUp != '\0') SetUpFen(setUp);
      engineColour = sideToMove;
      startPly = ply;
      Move move;
      Score score;
      OutputCapture out;
      Think(5, move, score);
      EXPECT_EQ(searchStats.illegalTableMoves, 0u) << c.fen << "\n" << out.Text();
      EXPECT_EQ(out.Text().find("Illegal move"), std::string::npos) << c.fen;
    }
  }
}

// Random games from the start, each checked at plies along the way: every
// set-up path (FEN on both sides, edit mode, the xboard side's moves with
// "undo" and "remove", a FEN with the moves after it) gives the played
// state, and a search with the table of the search before it refuses none
// of its moves.
TEST(SetUpPathsOfGeneratedGames, EveryPathGivesThePlayedState) {
  PrepareFuzzing();
  std::mt19937 random(20270101);
  for (int gameNumber = 0; gameNumber < 24; ++gameNumber) {
    std::vector<uint8_t> choices(size_t(8 + random() % 150));
    for (uint8_t& choice : choices) choice = uint8_t(random());
    const PlayedGame game = PlayGame(choices, 300);
    const int length = int(game.moves.size());
    for (int n = 1 + gameNumber % 5; n <= length; n += 17) {
      const int takeBacks = std::min(length - n, gameNumber % 4);
      const int k = std::max(0, n - 1 - gameNumber % 3);
      EXPECT_EQ(CheckSetUpPaths(game, n, k, takeBacks), "")
          << "ply " << n << " (" << k << ", " << takeBacks << " taken back) of" << GameText(game);
    }
  }
  useFixedKeySeed = false;
  fixedKeySeed = 0;
}

}  // namespace
