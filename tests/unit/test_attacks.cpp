// Attack detection and the check and pin analysis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/position.h"
#include "support/test_support.h"
#include "tools/fen.h"

namespace {

Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

void Load(const char* fen) {
  std::string error;
  ASSERT_TRUE(SetupFen(fen, &error)) << fen << ": " << error;
}

struct AttackCase {
  const char* fen;
  const char* square;
  int attacker;
  bool attacked;
};

TEST(IsAttacked, SeesEveryKindAndStopsAtTheFirstPiece) {
  const AttackCase cases[] = {
      {"4k3/8/8/3p4/8/8/8/4K3 w - -", "e4", Black, true},   // pawn captures diagonally
      {"4k3/8/8/4p3/8/8/8/4K3 w - -", "e4", Black, false},  // but not straight ahead
      {"4k3/8/8/8/8/8/3P4/4K3 w - -", "e3", White, true},
      {"4k3/8/8/8/8/8/3P4/4K3 w - -", "d3", White, false},
      {"4r2k/8/8/8/8/8/8/4K3 w - -", "e1", Black, true},
      {"4r2k/8/8/8/4P3/8/8/4K3 w - -", "e1", Black, false},  // blocked by either colour
      {"4r2k/8/8/8/4p3/8/8/4K3 w - -", "e1", Black, false},
      {"7k/8/8/8/8/8/1q6/4K3 w - -", "a1", Black, true},  // queen on a diagonal
      {"7k/8/8/8/8/8/1q6/4K3 w - -", "b8", Black, true},  // and on a file
      {"7k/8/8/8/8/8/1b6/4K3 w - -", "b8", Black, false}, // a bishop is no rook
      {"7k/8/8/8/8/3n4/8/4K3 w - -", "e1", Black, true},
      {"7k/8/8/8/8/3n4/8/4K3 w - -", "d1", Black, false},
      {"7k/8/8/8/8/8/8/4K3 w - -", "f2", White, true},  // the king covers its neighbours
      {"7k/8/8/8/8/8/8/4K3 w - -", "e3", White, false},
      {"4k3/8/8/3p4/8/8/8/4K3 w - -", "e4", 2, true},  // any colour but 1 means Black
  };
  for (const AttackCase& c : cases) {
    Load(c.fen);
    EXPECT_EQ(IsAttacked(Sq(c.square), c.attacker), c.attacked) << c.fen << " " << c.square;
  }
  // Square 0 stands for a missing king: never attacked, not even by a knight
  // on a1, whose jump would land there.
  Load("4k3/8/8/8/8/8/8/n3K3 w - -");
  EXPECT_FALSE(IsAttacked(NoSquare, Black));
}

struct Expected {
  const char* square;
  int direction;
};

struct AnalysisCase {
  const char* fen;
  std::vector<Expected> pins;
  std::vector<Expected> checks;
};

TEST(AnalyseChecksAndPins, RecordsPinsAndCheckersInScanOrder) {
  const AnalysisCase cases[] = {
      {"4r2k/8/8/8/8/8/4N3/4K3 w - -", {{"e2", 16}}, {}},
      {"3r3k/8/8/8/8/8/3P4/3K4 w - -", {{"d2", 16}}, {}},
      {"7k/8/8/8/8/2b5/8/4K3 w - -", {}, {{"c3", 15}}},
      {"7k/8/8/8/1b6/8/3N4/4K3 w - -", {{"d2", 15}}, {}},
      {"7k/8/8/8/8/8/8/r1n1K3 w - -", {}, {}},           // an enemy piece blocks a pin
      {"4r2k/8/8/8/8/4N3/4B3/4K3 w - -", {}, {}},        // two own pieces: no pin
      {"4k3/8/8/8/8/3n4/8/4K3 w - -", {}, {{"d3", 0}}},  // knight
      {"4k3/8/8/8/8/8/3p4/4K3 w - -", {}, {{"d2", 0}}},  // pawn
      {"4k3/8/8/8/8/8/8/r3K3 w - -", {}, {{"a1", -1}}},
      // Orthogonal index 0 comes before diagonal index 1.
      {"4r2k/8/8/8/1b6/8/8/4K3 w - -", {}, {{"e8", 16}, {"b4", 15}}},
      {"4k3/4n3/8/8/8/8/8/4RK2 b - -", {{"e7", -16}}, {}},  // Black to move: its own view
      {"4k3/8/3N4/8/8/8/8/4K3 b - -", {}, {{"d6", 0}}},
  };
  for (const AnalysisCase& c : cases) {
    Load(c.fen);
    AnalyseChecksAndPins();
    const int us = sideToMove;
    for (int i = 0; i < pieceCount[us]; ++i) {
      const Square s = pieceList[us][i].square;
      int expected = 0;
      for (const Expected& pin : c.pins)
        if (Sq(pin.square) == s) expected = pin.direction;
      EXPECT_EQ(pinDirection[s], expected) << c.fen << " square " << s;
    }
    ASSERT_EQ(checkCount, c.checks.size()) << c.fen;
    for (size_t i = 0; i < c.checks.size(); ++i) {
      EXPECT_EQ(checkers[i].square, Sq(c.checks[i].square)) << c.fen;
      EXPECT_EQ(checkers[i].direction, c.checks[i].direction) << c.fen;
    }
  }
}

TEST(AnalyseChecksAndPins, ClearsTheRecordsOfTheLastPosition) {
  Load("4r2k/8/8/8/1b6/8/8/4K3 w - -");
  AnalyseChecksAndPins();
  ASSERT_EQ(checkCount, 2);
  Load("4r2k/8/8/8/8/8/4N3/4K3 w - -");
  pinDirection[Sq("e2")] = 17;  // stale
  AnalyseChecksAndPins();
  EXPECT_EQ(checkCount, 0);
  EXPECT_EQ(checkers[0].direction, 0);
  EXPECT_EQ(checkers[1].direction, 0);
  EXPECT_EQ(pinDirection[Sq("e2")], 16);
}

// Composed positions may check three or four times; the count says so while
// only the first two records exist.
TEST(AnalyseChecksAndPins, CountsCheckersBeyondTheTwoRecords) {
  Load("4r2k/7b/5n2/3p4/4K3/8/8/8 w - -");
  AnalyseChecksAndPins();
  EXPECT_EQ(checkCount, 4);
  EXPECT_EQ(checkers[0].square, Sq("h7"));
  EXPECT_EQ(checkers[0].direction, 17);
  EXPECT_EQ(checkers[1].square, Sq("e8"));
  EXPECT_EQ(checkers[1].direction, 16);
}

}  // namespace
