// Leaf counts of the standard perft positions.
#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/perft.h"
#include "board/position.h"
#include "tools/fen.h"

namespace {

// Counts leaf positions by walking the generated moves with MakeMove and UnmakeMove, and compares
// the totals with fixed counts for seven positions. The walk works on the global position that
// SetupFen leaves behind, so each make needs its unmake before the next move is tried. Depth must
// be at least 1: the last ply is not played, its list length is the count, which holds only if
// GenerateMoves returns legal moves. With checked set, Perft(3, true) thus checks positions one
// and two plies deep, not the leaves.
uint64_t Perft(int depth, bool checked) {
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  if (count == 0) return 0;
  uint64_t leaves = 0;
  if (depth == 1) {
    leaves = uint64_t(count);
  } else {
    for (int i = 0; i < count; ++i) {
      MakeMove(list[i]);
      if (checked) {
        EXPECT_TRUE(PositionIsOk(true));
      }
      leaves += Perft(depth - 1, checked);
      UnmakeMove();
      if (checked) {
        EXPECT_TRUE(PositionIsOk(true));
      }
    }
  }
  FreeMoveList(list);
  return leaves;
}

struct PerftRow {
  const char* name;
  const char* fen;
  int depth;         // in release builds
  int checkedDepth;  // with the whole-position check after every make and unmake
  // The rows give at most six counts, and the remaining entries become zero. A depth d reads
  // counts[d - 1], so raising a row's depth needs another count here.
  uint64_t counts[7];  // by depth, from 1
};

const PerftRow rows[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 4,
     {20, 400, 8902, 197281, 4865609, 119060324}},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5, 4,
     {48, 2039, 97862, 4085603, 193690690}},
    {"rook endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 6, 5, {14, 191, 2812, 43238, 674624, 11030083}},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 4,
     {6, 264, 9467, 422333, 15833292}},
    {"promotions mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 5, 4,
     {6, 264, 9467, 422333, 15833292}},
    {"discovered checks", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, 3,
     {44, 1486, 62379, 2103487, 89941194}},
    {"middle game", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5, 3,
     {46, 2079, 89890, 3894594, 164075551}},
};

#ifdef NDEBUG
constexpr bool releaseBuild = true;
#else
constexpr bool releaseBuild = false;
#endif

TEST(Perft, StandardPositionsMatchTheReferenceCounts) {
  for (const PerftRow& row : rows) {
    std::string error;
    ASSERT_TRUE(SetupFen(row.fen, &error)) << row.name << ": " << error;
    // Debug builds check every position inside MakeMove and UnmakeMove, so
    // they stop at the checked depth.
    const int deepest = releaseBuild ? row.depth : row.checkedDepth;
    for (int depth = 1; depth <= deepest; ++depth)
      EXPECT_EQ(Perft(depth, false), row.counts[depth - 1]) << row.name << " depth " << depth;
    EXPECT_TRUE(PositionIsOk(true)) << row.name;
  }
  // The counter has to return to zero once the walks are done, which shows that no move list was
  // left allocated.
  EXPECT_EQ(allocatedMoveLists, 0);
}

// The same counts with the position check made explicitly, sums included, in
// every build.
TEST(Perft, EveryPositionPassesTheCheck) {
  const bool tracking = trackSumDrift;
  trackSumDrift = true;
  for (const PerftRow& row : rows) {
    std::string error;
    ASSERT_TRUE(SetupFen(row.fen, &error)) << row.name << ": " << error;
    // Capped at 3 because the whole-position check is costly: the start row has a checked depth of
    // 4 but runs here at 3 and expects 8902.
    const int depth = row.checkedDepth > 3 ? 3 : row.checkedDepth;
    EXPECT_EQ(Perft(depth, true), row.counts[depth - 1]) << row.name;
  }
  trackSumDrift = tracking;
}

// At every node of a tree the counting generator gives the list's count and
// the same statistics; walks depth plies below the current position.
void ExpectCountsMatchLists(int depth, const char* name) {
  const uint32_t calls = generatorCalls, generated = movesGenerated;
  const int counted = CountLegalMoves();
  const uint32_t countedCalls = generatorCalls - calls, countedMoves = movesGenerated - generated;
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  ASSERT_EQ(counted, count) << name;
  ASSERT_EQ(countedCalls, 1u) << name;
  ASSERT_EQ(countedMoves, uint32_t(count)) << name;
  for (int i = 0; depth > 1 && i < count; ++i) {
    MakeMove(list[i]);
    ExpectCountsMatchLists(depth - 1, name);
    UnmakeMove();
  }
  if (count > 0) FreeMoveList(list);
}

// CountLeaves counts the last ply without its list: the same counts, also
// when a bad score makes the generator list the king's moves twice (and
// the count then includes them twice).
TEST(Perft, CountingTheLastPlyMatchesTheLists) {
  const float score = bestScore;
  for (const float s : {0.0f, -1.0f}) {
    for (const PerftRow& row : rows) {
      std::string error;
      ASSERT_TRUE(SetupFen(row.fen, &error)) << row.name << ": " << error;
      bestScore = s;  // after the set-up, which clears it
      ExpectCountsMatchLists(3, row.name);
      if (s == 0.0f) {
        EXPECT_EQ(CountLeaves(3), row.counts[2]) << row.name;
      }
    }
  }
  bestScore = score;
  EXPECT_EQ(allocatedMoveLists, 0);
}

}  // namespace
