// Helper search threads: one root searched by several threads over one table.
#include <chrono>
#include <thread>

#include "search/busy_moves.h"
#include "search/threads.h"
#include "search/time_control.h"
#include "unit/search_fixture.h"

namespace {

constexpr const char* Italian = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

class ThreadsTest : public SearchFixture {
 protected:
  void SetUp() override {
    if (!SearchThreadsSupported) GTEST_SKIP() << "this build searches with one thread";
    postThinking = 0;
    analyzeMode = 0;
    moveNow = 0;
    depthCap = 96;
    timeBudget = 33554432;  // as "sd" sets it
    hardTimeLimit = HardLimitIsBudget;
  }
  void TearDown() override {
    SetSearchThreads(1);
    timeBudget = 33554432;
    SearchFixture::TearDown();
  }

  // Thinks quietly to the depth; the move must be legal in the root.
  Move Run(int depth) {
    Move move = NoMove;
    Score score = 0;
    {
      OutputCapture quiet;
      Think(int8_t(depth), move, score);
    }
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    bool legal = false;
    for (int i = 0; i < count; ++i) legal = legal || SameMove(list[i], move);
    FreeMoveList(list);
    EXPECT_TRUE(legal);
    return move;
  }
};

// Once a search is over no move is left marked as being searched: a mark
// left behind would have the helpers of every later search defer that move.
int MovesMarkedBusy() {
  int marked = 0;
  for (const auto& slot : busyMoves) marked += slot.load() != 0;
  return marked;
}

// A slot holds one move at a time: a second mark of it, by the same move or
// another move of the same slot, fails and leaves the first standing until
// it is cleared.
TEST_F(ThreadsTest, ABusySlotTakesNoSecondMark) {
  const uint64_t first = 0x0123456789abcdefULL;
  const uint64_t sameSlot = first ^ (uint64_t(BusySlots) << 32) ^ BusySlots;
  ASSERT_EQ(&BusySlot(first), &BusySlot(sameSlot));
  ASSERT_TRUE(MarkBusy(first));
  EXPECT_TRUE(IsBusy(first));
  EXPECT_FALSE(MarkBusy(first));
  EXPECT_FALSE(MarkBusy(sameSlot));
  EXPECT_FALSE(IsBusy(sameSlot));
  EXPECT_TRUE(IsBusy(first));
  ClearBusy(first);
  EXPECT_FALSE(IsBusy(first));
  EXPECT_EQ(MovesMarkedBusy(), 0);
  EXPECT_TRUE(MarkBusy(sameSlot));
  ClearBusy(sameSlot);
}

TEST_F(ThreadsTest, HelpersSearchTheRootAndLeaveThePositionAlone) {
  SetUpPosition(Italian);
  ASSERT_EQ(SetSearchThreads(4), 4);
  EXPECT_EQ(SearchThreads(), 4);
  const HashKey rootKey = plies[ply].key;
  const uint16_t rootPly = ply;
  for (int search = 0; search < 2; ++search) {  // the idle helpers serve the next search
    Run(6);
    EXPECT_GT(HelperNodes(), 0u) << "search " << search;
    EXPECT_GT(HelperDeepestPly(), rootPly) << "search " << search;
    EXPECT_EQ(ply, rootPly);
    EXPECT_TRUE(plies[ply].key == rootKey);
    EXPECT_TRUE(PositionIsOk());
    EXPECT_EQ(MovesMarkedBusy(), 0) << "search " << search;
  }
  EXPECT_EQ(SetSearchThreads(1), 1);
  EXPECT_EQ(HelperNodes(), 0u);
  EXPECT_EQ(HelperDeepestPly(), 0u);
}

// A search with one thread after searches with more is the search one
// thread has always made: nothing of the helpers stays behind.
TEST_F(ThreadsTest, OneThreadAgainSearchesTheSameTree) {
  SetUpPosition(Italian);
  const Move alone = Run(5);
  const uint32_t nodes = searchStats.nodes;
  SetSearchThreads(8);
  Run(5);
  SetSearchThreads(1);
  SetUpPosition(Italian);
  EXPECT_TRUE(SameMove(Run(5), alone));
  EXPECT_EQ(searchStats.nodes, nodes);
}

TEST_F(ThreadsTest, CountsOutsideTheRangeAreClamped) {
  const struct {
    int asked, made;
  } cases[] = {{0, 1}, {-5, 1}, {2, 2}, {MaxSearchThreads + 1, MaxSearchThreads}, {1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(SetSearchThreads(c.asked), c.made) << c.asked;
    EXPECT_EQ(SearchThreads(), c.made) << c.asked;
  }
}

// The clock stops the main thread and with it every helper: once Think has
// returned, no helper counts nodes any more.
TEST_F(ThreadsTest, TheMainThreadsStopEndsEveryHelper) {
  SetUpPosition(Italian);
  SetSearchThreads(4);
  timeBudget = 150;
  Run(60);
  const uint32_t after = HelperNodes();
  EXPECT_GT(after, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(HelperNodes(), after);
  EXPECT_EQ(MovesMarkedBusy(), 0);  // the searches stopped inside the tree cleared theirs
}

// A table move that no position can have is refused by every thread that
// meets it, but only the main thread writes its lines: a helper's would be
// appended to the output text beside the main thread's own.  The helper's
// refusal still counts.
TEST_F(ThreadsTest, OnlyTheMainThreadWritesARefusedTableMove) {
  const Move fromEmptySquare{MakeSquare(1, 4), MakeSquare(1, 5), 0, 0, QuietMove};  // a4a5
  for (const bool helper : {true, false}) {
    SetUpPosition(Italian);
    StoreEntry(5, 999, -1000, 1000, fromEmptySquare, 0);
    std::string text;
    helperThread = helper;
    {
      OutputCapture out;
      Search(1, -Infinity, Infinity, slot);
      text = out.Text();
    }
    helperThread = false;
    FreeVariation(slot);
    slot = nullptr;
    EXPECT_EQ(searchStats.illegalTableMoves, 1u) << helper;
    EXPECT_EQ(text.find("Error (Illegal move): ") != std::string::npos, !helper) << text;
  }
}

}  // namespace
