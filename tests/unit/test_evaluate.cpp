// Static evaluation: material and positional score, exact mate and stalemate
// recognition, escapes from check, and bounds from the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/evaluate.h"
#include "search/think.h"
#include "search/transposition.h"
#include "support/test_support.h"
#include "tools/fen.h"

namespace {

constexpr Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

constexpr Score InCheckWithEscape = -Infinity;
constexpr Score MatedHere = -MateValue;  // mated at the search's start ply

class EvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    keepMethod = KeepBig1;
    searchStats = SearchStatistics{};
  }

  static void Setup(const char* fen) {
    std::string error;
    OutputCapture quiet;
    ASSERT_TRUE(SetupFen(fen, &error)) << fen << ": " << error;
    startPly = ply;
  }
  // The plain score of the side to move from the incremental sums.
  static Score MaterialScore() {
    const int us = sideToMove, them = 1 - sideToMove;
    return Score(material[us] + positional[us] - material[them] - positional[them]);
  }
  static Score EvaluateWithoutTable() { return Evaluate(-1, 0, 0, 0); }
};

struct Case {
  const char* name;
  const char* fen;
  Score expected;  // 1 stands for "the plain material score"
};
constexpr Score Plain = 1;

void RunCases(const Case* cases, int n) {
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    std::string error;
    {
      OutputCapture quiet;
      ASSERT_TRUE(SetupFen(c.fen, &error)) << c.name << ": " << error;
    }
    startPly = ply;
    const int us = sideToMove, them = 1 - sideToMove;
    const Score plain = Score(material[us] + positional[us] - material[them] - positional[them]);
    const Score expected = c.expected == Plain ? plain : c.expected;
    EXPECT_EQ(Evaluate(-1, 0, 0, 0), expected) << c.name << "\n  " << c.fen;
    // A caller that would stand pat on anything gets the same verdict.
    EXPECT_EQ(Evaluate(-1, 0, 0, 0, -Infinity), expected) << c.name << " (standing pat)\n  " << c.fen;
  }
}

TEST_F(EvaluateTest, StartPositionScoresMaterialAndTables) {
  // White's tables give 392 on the start squares, Black's 336.
  Setup(StartFen);
  EXPECT_EQ(EvaluateWithoutTable(), 392 - 336);
  Setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(EvaluateWithoutTable(), 336 - 392);
}

TEST_F(EvaluateTest, MaterialDifferenceFromTheSideToMove) {
  // Black lacks the g8 knight (table 0); White's knight went from b1 (0) to c3 (16).
  Setup("rnbqkb1r/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq - 0 1");
  EXPECT_EQ(EvaluateWithoutTable(), (6680 + 336) - (6980 + 392 + 16));
}

TEST_F(EvaluateTest, FoolsMateScoresTheDistanceFromTheSearchStart) {
  Setup("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2");
  MakeMove(Move{Sq("d8"), Sq("h4"), 0, 0, QuietMove});
  ASSERT_EQ(sideToMove, White);
  EXPECT_EQ(EvaluateWithoutTable(), -(MateValue - 1));  // one ply below the search's start
  startPly = ply;
  EXPECT_EQ(EvaluateWithoutTable(), MatedHere);
  UnmakeMove();
}

TEST_F(EvaluateTest, EscapesFromASingleCheck) {
  const Case cases[] = {
      {"back-rank mate", "R5k1/5ppp/8/8/8/8/8/7K b - - 0 1", MatedHere},
      {"rook interposes", "R5k1/5ppp/8/8/8/8/3r4/7K b - - 0 1", InCheckWithEscape},
      {"knight interposes", "R5k1/5ppp/4n3/8/8/8/8/7K b - - 0 1", InCheckWithEscape},
      {"bishop captures the checker", "R5k1/5ppp/8/8/4b3/8/7K/8 b - - 0 1", InCheckWithEscape},
      {"smothered mate", "6rk/5Npp/8/8/8/8/8/7K b - - 0 1", MatedHere},
      {"bishop takes the knight", "4b1rk/5Npp/8/8/8/8/8/7K b - - 0 1", InCheckWithEscape},
      {"knight takes the knight", "6rk/5Npp/8/6n1/8/8/8/7K b - - 0 1", InCheckWithEscape},
      {"pawn takes the knight", "k7/8/8/8/8/3n4/2PP1P2/3QKB2 w - - 0 1", InCheckWithEscape},
      // The knight could block on c8 but is pinned to the king by the rook on e1.
      {"pinned knight cannot interpose", "R3k3/3pnp2/8/8/8/8/8/4R1K1 b - - 0 1", MatedHere},
      {"free knight interposes", "R3k3/3pnp2/8/8/8/8/8/6K1 b - - 0 1", InCheckWithEscape},
      // Bxd3 would answer the knight, but the bishop is pinned on the e-file.
      {"pinned bishop cannot capture", "k3r3/8/8/8/8/3n4/3PB3/3QKN2 w - - 0 1", MatedHere},
      {"free bishop captures", "k7/8/8/8/8/3n4/3PB3/3QKN2 w - - 0 1", InCheckWithEscape},
  };
  RunCases(cases, int(sizeof cases / sizeof cases[0]));
}

TEST_F(EvaluateTest, DoubleCheckAllowsOnlyKingMoves) {
  // Knight d3 and rook e8 check; c2xd3 would answer the knight alone.
  const Case cases[] = {
      {"double check is mate", "k3r3/8/8/8/8/3n4/2PP1P2/3QKB2 w - - 0 1", MatedHere},
      {"king steps to d2", "k3r3/8/8/8/8/3n4/2P2P2/3QKB2 w - - 0 1", InCheckWithEscape},
  };
  RunCases(cases, int(sizeof cases / sizeof cases[0]));
}

TEST_F(EvaluateTest, EnPassantCaptureOfTheCheckingPawn) {
  // b7-b5 gives check; a5xb6 en passant is the only way out.
  const Case cases[] = {
      {"en passant escapes", "7k/8/2p5/Pp6/K7/7r/8/1r6 w - b6 0 2", InCheckWithEscape},
      {"no en-passant square", "7k/8/2p5/Pp6/K7/7r/8/1r6 w - - 0 2", MatedHere},
      // The capturing pawn is pinned along the a-file by the queen on a8.
      {"pinned pawn cannot", "q6k/8/2p5/Pp6/K7/7r/8/1r6 w - b6 0 2", MatedHere},
  };
  RunCases(cases, int(sizeof cases / sizeof cases[0]));
}

TEST_F(EvaluateTest, InterpositionByAPawnsDoubleStep) {
  // Rook h4 checks along the fourth rank; only e2-e4 blocks it (b3 is pinned).
  const Case cases[] = {
      {"double step interposes", "7k/8/8/PP6/K6r/RP6/4P3/3b4 w - - 0 1", InCheckWithEscape},
      {"square in between occupied", "7k/8/8/PP6/K6r/RP2p3/4P3/3b4 w - - 0 1", MatedHere},
      {"single step interposes", "7k/8/8/PP6/K6r/RP2P3/8/3b4 w - - 0 1", InCheckWithEscape},
      {"no pawn to interpose", "7k/8/8/PP6/K6r/RP6/8/3b4 w - - 0 1", MatedHere},
  };
  RunCases(cases, int(sizeof cases / sizeof cases[0]));
}

TEST_F(EvaluateTest, StalemateAndItsNearMisses) {
  const Case cases[] = {
      {"queen stalemates the king", "k7/8/1Q6/8/8/8/8/7K b - - 0 1", 0},
      {"a free pawn push", "k7/7p/1Q6/8/8/8/8/7K b - - 0 1", Plain},
      {"blocked pawn", "k7/8/1Q6/7p/7P/8/8/7K b - - 0 1", 0},
      {"blocked pawn, the king steps aside", "k7/8/8/7p/7P/8/8/1Q5K b - - 0 1", Plain},
      {"blocked pawn can capture", "k7/8/1Q6/7p/6NP/8/8/7K b - - 0 1", Plain},
      {"bishop pinned on the file", "k7/b1K5/8/8/8/8/8/R7 b - - 0 1", 0},
      {"bishop not pinned", "k7/b1K5/8/8/8/8/8/7R b - - 0 1", Plain},
      {"rook moves along its pin", "k1K5/r7/8/8/8/8/8/R7 b - - 0 1", Plain},
      {"pinned knight", "k7/n1K5/8/8/8/8/8/R7 b - - 0 1", 0},
      {"diagonally pinned pawn cannot push", "k1K5/1p6/8/1N1B4/8/8/8/8 b - - 0 1", 0},
      {"pinned pawn takes its pinner", "k1K5/1p6/2B5/1N6/8/8/8/8 b - - 0 1", Plain},
  };
  RunCases(cases, int(sizeof cases / sizeof cases[0]));
}

TEST_F(EvaluateTest, EnPassantThatWouldExposeTheKingAlongItsRank) {
  // After c7-c5 only b5xc6 remains, and it would open the fifth rank to the rook.
  const Case cases[] = {
      {"en passant exposes the king", "8/1k6/1n6/KPp4r/6r1/8/8/8 w - c6 0 2", 0},
      {"no rook behind", "8/1k6/1n6/KPp5/6r1/8/8/8 w - c6 0 2", Plain},
      {"a piece shields the rank", "8/1k6/1n6/KPp2n1r/6r1/8/8/8 w - c6 0 2", Plain},
  };
  RunCases(cases, int(sizeof cases / sizeof cases[0]));
}

TEST_F(EvaluateTest, BoundsFromAnEntryTheCallerFound) {
  Setup(StartFen);
  const Score plain = MaterialScore();
  const struct {
    uint8_t flag;
    Score value;
    Score expected;
  } cases[] = {
      {UpperBound, Score(plain - 30), Score(plain - 30)}, {UpperBound, Score(plain + 30), plain},
      {LowerBound, Score(plain + 30), Score(plain + 30)}, {LowerBound, Score(plain - 30), plain},
      {Exact, Score(plain + 500), Score(plain + 500)},    {Exact, Score(plain - 500), Score(plain - 500)},
  };
  for (const auto& c : cases)
    for (int8_t draft : {int8_t(0), int8_t(5), int8_t(-3)})
      EXPECT_EQ(Evaluate(draft, c.value, c.flag, 0), c.expected) << int(c.flag) << " draft " << int(draft);
  // No entry: the value is ignored.
  EXPECT_EQ(Evaluate(-1, Score(plain - 30), UpperBound, 0), plain);
}

TEST_F(EvaluateTest, BoundsDoNotOverrideMateOrStalemate) {
  Setup("k7/8/1Q6/8/8/8/8/7K b - - 0 1");
  EXPECT_EQ(Evaluate(4, 700, Exact, 0), 0);
  Setup("R5k1/5ppp/8/8/8/8/8/7K b - - 0 1");
  EXPECT_EQ(Evaluate(4, 700, Exact, 0), MatedHere);
}

TEST_F(EvaluateTest, BigAllCreditsTheEntrysNodes) {
  Setup(StartFen);
  Evaluate(2, 0, UpperBound, 500);
  EXPECT_EQ(searchStats.nodeCredit, 0u);
  EXPECT_EQ(searchStats.nodes, 0u);
  keepMethod = KeepBigAll;
  searchStats.nodes = 10;
  Evaluate(2, 0, UpperBound, 500);
  Evaluate(-1, 0, UpperBound, 700);  // no entry, no credit
  EXPECT_EQ(searchStats.nodeCredit, 500u);
  EXPECT_EQ(searchStats.nodes, 510u);
}

TEST_F(EvaluateTest, ProbesTheTableItselfWhenAsked) {
  nrTtBits = 8;
  {
    OutputCapture quiet;
    InitTranspositionTable();
  }
  Setup(StartFen);
  const Score plain = MaterialScore();
  searchStats = SearchStatistics{};
  EXPECT_EQ(Evaluate(-2, 0, 0, 0), plain);  // empty table
  EXPECT_EQ(searchStats.tableReads, 1u);
  EXPECT_EQ(searchStats.tableHits, 0u);

  // A result at or below alpha is stored as an upper bound.
  StoreEntry(3, Score(plain - 40), Score(plain - 40), Score(plain + 100), NoMove, 0);
  EXPECT_EQ(Evaluate(-2, 0, 0, 0), Score(plain - 40));
  EXPECT_EQ(searchStats.tableHits, 1u);
  // The caller's own entry is not replaced by the table's.
  EXPECT_EQ(Evaluate(1, Score(plain - 60), UpperBound, 0), Score(plain - 60));
  EXPECT_EQ(searchStats.tableHits, 1u);

  ReleaseTranspositionTable();
  nrTtBits = 0;
}

// On random games the verdict agrees with the move generator: mate and
// stalemate exactly when there is no legal move, the escape marker exactly
// when in check with one, and the plain score otherwise.
TEST_F(EvaluateTest, VerdictAgreesWithTheMoveGenerator) {
  const char* starts[] = {
      StartFen,
      "4k3/8/8/8/8/8/8/4K2Q w - - 0 1",
      "7k/8/8/8/8/8/8/R3K3 w - - 0 1",
      "4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1",
  };
  std::mt19937 random(20261222);
  int mates = 0, stalemates = 0, escapes = 0;
  for (const char* fen : starts) {
    for (int game = 0; game < 150; ++game) {
      Setup(fen);
      for (int step = 0; step < 120; ++step) {
        Move* list = nullptr;
        int count = 0;
        GenerateMoves(list, count);
        const bool inCheck = IsAttacked(kingSquare[sideToMove], 1 - sideToMove);
        Score expected = MaterialScore();
        if (count == 0)
          expected = inCheck ? Score(int(ply) - int(startPly) - MateValue) : Score(0);
        else if (inCheck)
          expected = InCheckWithEscape;
        ASSERT_EQ(EvaluateWithoutTable(), expected) << fen << " after " << step << " random moves";
        // Standing pat on anything: the same verdict.  Standing pat only above
        // the value: the check and pin records of the position, which the
        // capture generator reads next.
        ASSERT_EQ(Evaluate(-1, 0, 0, 0, -Infinity), expected) << fen << " after " << step << " (standing pat)";
        sideToMove = Colour(1 - sideToMove);  // records of the other side's view first
        AnalyseChecksAndPins();
        sideToMove = Colour(1 - sideToMove);
        ASSERT_EQ(Evaluate(-1, 0, 0, 0, Score(expected + 1)), expected);
        const uint8_t checksLeft = checkCount;
        int16_t pinsLeft[BoardSize];
        std::copy(pinDirection, pinDirection + BoardSize, pinsLeft);
        AnalyseChecksAndPins();
        ASSERT_EQ(checksLeft, checkCount);
        ASSERT_TRUE(std::equal(pinDirection, pinDirection + BoardSize, pinsLeft)) << fen << " after " << step;
        if (count == 0) {
          ++(inCheck ? mates : stalemates);
          break;
        }
        if (inCheck) ++escapes;
        const Move move = list[random() % count];
        FreeMoveList(list);
        MakeMove(move);
      }
    }
  }
  // The walks must have met every verdict for the comparison to mean something.
  EXPECT_GT(mates, 0);
  EXPECT_GT(stalemates, 0);
  EXPECT_GT(escapes, 0);
}

}  // namespace
