// Quiescence search: stand pat, check handling, mates, stored lines, fail-high.
#include "eval/evaluate.h"
#include "search/quiesce.h"
#include "unit/search_fixture.h"

namespace {

// Runs Quiesce on small positions and checks the score, the line left in slot and the node
// counters. The slot works both ways: a stored line goes in and is tried first, and the best line
// found comes out, or null if there is none. The test owns what comes out, so a test that searches
// again frees the line first and resets searchStats where it compares counts.
class QuiesceTest : public SearchFixture {};

// Scores whatever position is on the board at the moment of the call, from the view of the side to
// move, so it has to run after SetUpPosition.
Score StaticValue() { return Evaluate(-1, 0, 0, 0); }

TEST_F(QuiesceTest, StandPatAtOrAboveBetaReturnsAtOnceAndFreesTheStoredLine) {
  SetUpPosition("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  Score standPat = StaticValue();
  slot = Line(FindMove("e4d5"));
  // A second move shows that the whole line is freed: freeing just its head would leave
  // allocatedPathMoves at 1.
  slot->next = Line(FindMove("e1e2"));
  searchStats = SearchStatistics{};
  // Beta equals the static value, so this covers the boundary: reaching beta is enough to return,
  // without trying e4xd5.
  EXPECT_EQ(Quiesce(-Infinity, standPat, slot, -2, 0, 0, 0), standPat);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(allocatedPathMoves, 0);
  EXPECT_EQ(searchStats.leafNodes, 1u);
  EXPECT_EQ(searchStats.nodes, 1u);
  EXPECT_EQ(searchStats.interiorNodes, 0u);
}

TEST_F(QuiesceTest, QuietPositionReturnsTheStaticValue) {
  SetUpPosition("4k3/8/8/3p4/8/4P3/8/4K3 w - - 0 1");
  EXPECT_EQ(Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0), StaticValue());
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(searchStats.leafNodes, 1u);
}

TEST_F(QuiesceTest, InCheckEveryEvasionIsSearched) {
  // Only quiet king moves get out of the rook's check.
  SetUpPosition("4r1k1/8/8/8/8/8/8/4K3 w - - 0 1");
  // Builds the expected score by hand: each evasion is made, the reply position is searched, and
  // its score is negated because it is seen from Black's side. The best of the four must equal the
  // search from the root, which may not stand pat while in check.
  Score expected = -Infinity;
  for (const char* evasion : {"e1d1", "e1d2", "e1f1", "e1f2"}) {
    Play(evasion);
    PathMove* line = nullptr;
    Score v = Score(-Quiesce(-Infinity, Infinity, line, -2, 0, 0, 0));
    FreeVariation(line);
    UnmakeMove();
    if (v > expected) expected = v;
  }
  ASSERT_GT(expected, -Infinity);
  searchStats = SearchStatistics{};
  EXPECT_EQ(Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0), expected);
  EXPECT_EQ(searchStats.quiesceNodes, 1u);  // the root; the king moves lead to quiet positions
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->move.from, MakeSquare(5, 1));
}

TEST_F(QuiesceTest, MateAndStalemateScores) {
  struct Case {
    const char* fen;
    int distance;
    Score expected;
  };
  // A mate scores -10000 plus the distance from the root, so three plies down it is -9997 and
  // nearer mates weigh more. Stalemate is 0 at whatever distance.
  const Case cases[] = {
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 0, -10000},  // fool's mate
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 3, -9997},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 2, 0},  // stalemate
  };
  for (const Case& c : cases) {
    SetUpPosition(c.fen);
    plies[c.distance] = plies[ply];  // the same position, reached c.distance plies below the root
    ply = uint16_t(c.distance);
    startPly = 0;
    EXPECT_EQ(Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0), c.expected) << c.fen;
    EXPECT_EQ(slot, nullptr);
    ply = 0;
  }
}

TEST_F(QuiesceTest, StalemateIsZeroAboveAndBelowTheMaterial) {
  // Black has a king against a queen: its material is far below 0, and the
  // stalemate is 0 with beta above it (no capture follows) and below it
  // (the stand-pat test), a leaf either way.
  for (const Score beta : {Score(Infinity), Score(1), Score(0), Score(-500), Score(-5000)}) {
    SetUpPosition("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    searchStats = SearchStatistics{};
    EXPECT_EQ(Quiesce(-Infinity, beta, slot, -2, 0, 0, 0), 0) << "beta " << beta;
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(searchStats.leafNodes, 1u) << "beta " << beta;
    EXPECT_EQ(searchStats.nodes, 1u) << "beta " << beta;
  }
}

TEST_F(QuiesceTest, StoredQuietMoveIsSearchedFirstAndKept) {
  // Rd8 mates although it is no capture; b2xa3 is the only capture.
  SetUpPosition("6k1/5ppp/8/8/8/n7/1P3PPP/3R2K1 w - - 0 1");
  PathMove* stored = Line(FindMove("d1d8"));
  slot = stored;
  // Black is mated one ply below the root: 10000 - 1.
  EXPECT_EQ(Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0), 9999);
  EXPECT_EQ(slot, stored);
  EXPECT_EQ(Length(slot), 1);
}

TEST_F(QuiesceTest, StoredCaptureIsNotSearchedTwice) {
  SetUpPosition("6k1/5ppp/8/8/8/n7/1P3PPP/3R2K1 w - - 0 1");
  Score plain = Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0);
  // Kept as the baseline. The stored move is the only capture, so with it the value and the node
  // count must not change; a higher count would mean that it was searched a second time.
  uint32_t plainNodes = searchStats.nodes;
  FreeVariation(slot);
  slot = Line(FindMove("b2a3"));
  searchStats = SearchStatistics{};
  EXPECT_EQ(Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0), plain);
  EXPECT_EQ(searchStats.nodes, plainNodes);
}

TEST_F(QuiesceTest, FailHighReturnsTheCapturesValueAndItsLine) {
  SetUpPosition("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
  Score full = Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0);
  FreeVariation(slot);
  slot = nullptr;
  ASSERT_GT(full, 2);
  // The window ends at 1, but the score returned is the capture's own value and is not cut down to
  // beta.
  EXPECT_EQ(Quiesce(0, 1, slot, -2, 0, 0, 0), full);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(CoordinateText(slot->move), "e4d5");
}

TEST_F(QuiesceTest, LineOfAnExchangeAndItsCounters) {
  // e4xd5 e6xd5: the best line has two captures.
  SetUpPosition("4k3/8/4p3/3p4/4P3/8/8/4K3 w - - 0 1");
  Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0);
  EXPECT_EQ(allocatedMoveLists, 0);
  // The path moves still allocated are exactly those of the returned line, so the lines that lost
  // were freed.
  EXPECT_EQ(int(allocatedPathMoves), Length(slot));
  EXPECT_EQ(searchStats.nodes, searchStats.leafNodes + searchStats.interiorNodes);
  EXPECT_EQ(searchStats.quiesceNodes, searchStats.interiorNodes);
}

TEST_F(QuiesceTest, StandsPatAtTheEndOfThePlyStack) {
  SetUpPosition("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
  plies[MaxPlies - 2] = plies[ply];
  // With the last irreversible move at this very ply, no earlier ply counts as history for the
  // draw rules.
  plies[MaxPlies - 2].lastIrreversible = MaxPlies - 2;
  ply = MaxPlies - 2;
  startPly = ply;
  Score standPat = StaticValue();
  // The pawn could take the queen, but no room is left on the stack for another ply, so the static
  // value is returned and no capture is made.
  EXPECT_EQ(Quiesce(-Infinity, Infinity, slot, -2, 0, 0, 0), standPat);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(searchStats.interiorNodes, 0u);
  ply = 0;
}

}  // namespace
