// Transposition table: set-up messages, packing, probe read counts, keep methods.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/position.h"
#include "config/settings.h"
#include "platform/platform.h"
#include "search/think.h"
#include "search/transposition.h"
#include "support/test_support.h"

namespace {

// Exercises the transposition table through StoreEntry and ProbeTable and by reading its slots
// directly. The fixture builds a table of 256 slots, small enough to force collisions at will, and
// the tests write keys straight into plies[ply].key, so no real position has to be played. Store
// and probe both work on global state: the key at the current ply, sideToMove, startPly,
// keepMethod and searchStats. A test therefore sets these first, stores, then probes and checks
// the result, the counters or the raw words.
constexpr Square A1 = MakeSquare(1, 1), E1 = MakeSquare(5, 1), G1 = MakeSquare(7, 1), C1 = MakeSquare(3, 1);
constexpr Square E2 = MakeSquare(5, 2), E4 = MakeSquare(5, 4), D5 = MakeSquare(4, 5), E5 = MakeSquare(5, 5);
constexpr Square D6 = MakeSquare(4, 6), B7 = MakeSquare(2, 7), A8 = MakeSquare(1, 8), B8 = MakeSquare(2, 8);
constexpr Square H8 = MakeSquare(8, 8), G8 = MakeSquare(7, 8);

class TableTest : public ::testing::Test {
 protected:
  // A non-zero nrTtBits must be in place before InitTranspositionTable, which otherwise chooses
  // its default of 19. The counters are cleared last, so each test starts counting from zero.
  void SetUp() override {
    ResetSettings();
    nrTtBits = 8;  // 128 index values, two slots each
    {
      // The block ends the capture here, so that a test's own capture does not nest inside it.
      OutputCapture quiet;
      InitTranspositionTable();
    }
    BuildPackingTables();
    ResetPosition();
    sideToMove = White;
    startPly = 0;
    searchStats = SearchStatistics{};
  }
  // Zero is the value that makes a later initialisation choose the default size again.
  void TearDown() override { nrTtBits = 0; }

  // Positions that share index 5 but differ in the key.
  static void SetKey(uint32_t high, uint32_t low = 5 | 0x80000000u) { plies[ply].key = HashKey{low, high}; }
  static TranspositionEntry& SlotOne(uint32_t index = 5) { return TableSlot(index, 0); }
  static TranspositionEntry& SlotTwo(uint32_t index = 5) { return TableSlot(index, 1); }
};

TEST_F(TableTest, InitialisationPrintsSettingsAndSizes) {
  // Zero asks for the default size, which is why the text below reports nrTtBits as chosen.
  nrTtBits = 0;
  OutputCapture out;
  InitTranspositionTable();
  const std::string& text = out.Text();
  EXPECT_NE(text.find("Choosing default transpo 1\nChoosing default ref 1\nChoosing default nrTtBits 19\n"
                      "Choosing default twoLevelTable 1\nChoosing default ttValue 1\nChoosing default ttMove 1\n"
                      "Choosing default timeStamp 1\nChoosing default useFlag 1\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nSettings\n--------\nRefutation table   : true\nTransposition table: true\n"
                      "\nClearing entries with age 721 ply\nKeepmethod   : Big1\nTwoLevelTable: true\n"
                      "UseTtValue   : true\nUseTtMove    : true\nuseFlag      : true\ntimeStamp    : true\n"),
            std::string::npos);
  EXPECT_NE(text.find("Initializing transposition table (524288 entries * 20) --> 10485760 bytes\n"),
            std::string::npos);
  // One of the 19 bits selects the slot, which leaves 18 for the index.
  EXPECT_EQ(indexBits, 18);
  EXPECT_EQ(CountFilledEntries(), 0u);
}

// The largest table whose 20.5 bytes an entry fit beside 6 MB for the
// process and 1 MB for each helper thread: each size at the first whole
// megabyte that holds it, and one below.
TEST(TableSize, LargestTableThatFitsTheProcessIntoTheMemory) {
  const struct {
    int64_t megabytes;
    int threads, bits;
  } cases[] = {
      {8, 1, 16},    {9, 1, 17},    {11, 1, 17},   {12, 1, 18},   {16, 1, 18},   {17, 1, 19},
      {26, 1, 19},   {27, 1, 20},   {46, 1, 20},   {47, 1, 21},   {68, 1, 21},   {87, 1, 21},
      {88, 1, 22},   {169, 1, 22},  {170, 1, 23},  {333, 1, 23},  {334, 1, 24},  {2629, 1, 26},
      {2630, 1, 27}, {int64_t(1) << 40, 1, 27},                                  // never beyond the largest
      {47, 2, 20},   {48, 2, 21},   {53, 8, 20},   {54, 8, 21},                  // the helpers' share
      {7, 1, 16},    {0, 1, 16},    {-5, 1, 16},   {68, 64, 16},  {68, 0, 21},   // nothing fits: the smallest
  };
  for (const auto& c : cases)
    EXPECT_EQ(TableBitsWithin(c.megabytes, c.threads), c.bits) << c.megabytes << " MB, " << c.threads << " threads";
}

TEST_F(TableTest, KeepMethodChosenByFirstSetKey) {
  struct Case {
    int useNew, useBig1, useBigAll, useDeep, useOld;
    int previous;
    const char* name;
    int method;
  };
  // The rows switch the keys off one by one in the order New, Big1, BigAll, Deep, Old, so each row
  // shows which key wins next. The previous method differs from the expected one except in the
  // last row: with no key set, the method already in keepMethod stays, here KeepDeep.
  const Case cases[] = {
      {1, 1, 1, 1, 1, KeepOld, "New", KeepNew},     {0, 1, 1, 1, 1, KeepNew, "Big1", KeepBig1},
      {0, 0, 1, 1, 1, KeepNew, "BigAll", KeepBigAll}, {0, 0, 0, 1, 1, KeepNew, "Deep", KeepDeep},
      {0, 0, 0, 0, 1, KeepNew, "Old", KeepOld},     {0, 0, 0, 0, 0, KeepDeep, "Deep", KeepDeep},
  };
  for (const Case& c : cases) {
    settings.useNew = c.useNew;
    settings.useBig1 = c.useBig1;
    settings.useBigAll = c.useBigAll;
    settings.useDeep = c.useDeep;
    settings.useOld = c.useOld;
    keepMethod = c.previous;
    OutputCapture out;
    InitTranspositionTable();
    EXPECT_EQ(keepMethod, c.method) << c.name;
    EXPECT_NE(out.Text().find(std::string("Keepmethod   : ") + c.name + "\n"), std::string::npos) << c.name;
  }
}

TEST_F(TableTest, SmallestTableWorksAndSmallerEndsTheProcess) {
  EXPECT_EQ(indexBits, 7);
  // EXPECT_EXIT runs the block in a child process, so the changed hook, capture and size do not
  // reach the other tests. The message goes to the captured string, not to stderr where the
  // pattern is matched, so the hook copies it there. The string is static because a lambda without
  // captures can still use it.
  EXPECT_EXIT(
      {
        static std::string captured;
        outputCapture = &captured;
        endProcessHook = [](int) { fputs(captured.c_str(), stderr); };
        nrTtBits = 7;
        InitTranspositionTable();
      },
      ::testing::ExitedWithCode(1), "ERROR: nrTtBits must be at least 7\\.");
}

TEST_F(TableTest, EveryMoveKindSurvivesPackingAndUnpacking) {
  // Pieces that the probe reads back as captured pieces.
  board[D6] = BlackKnight;
  board[B8] = BlackRook;
  struct Case {
    Colour side;
    Move move;
  };
  // The en-passant row expects a pawn although a knight stands on D6, so its captured piece cannot
  // come from the target square. The promotion rows cover each piece, and one row combines
  // promotion with capture.
  const Case cases[] = {
      {White, {E1, G1 - 1, 0, 0, QuietMove}},
      {White, {E2, E4, 0, 0, DoublePush}},
      {White, {E1, G1, 0, 0, CastleKingSide}},
      {White, {E1, C1, 0, 0, CastleQueenSide}},
      {White, {E5, D6, BlackPawn, 0, EnPassant | Capture}},
      {White, {D5, D6, BlackKnight, 0, Capture}},
      {White, {B7, A8, 0, WhiteKnight, Promotion}},
      {White, {B7, A8, 0, WhiteBishop, Promotion}},
      {White, {B7, A8, 0, WhiteRook, Promotion}},
      {White, {B7, A8, 0, WhiteQueen, Promotion}},
      {White, {B7, B8, BlackRook, WhiteQueen, Capture | Promotion}},
      {Black, {E2, E1 - 1, 0, BlackKnight, Promotion}},
      {Black, {H8, G8, 0, 0, QuietMove}},
  };
  uint32_t high = 1;
  for (const Case& c : cases) {
    // Set before storing and probing, since the promoted piece has to come back in the mover's
    // colour: WhiteKnight for White, BlackKnight for Black.
    sideToMove = c.side;
    // A new high word per case keeps an earlier entry from answering the probe. The index stays 5,
    // so the cases also collide with each other.
    SetKey(high++);
    StoreEntry(3, 123, -100, 200, c.move, 0);
    ProbeResult hit;
    ASSERT_TRUE(ProbeTable(hit));
    EXPECT_TRUE(SameMove(hit.move, c.move)) << "from " << c.move.from << " to " << c.move.to << " flags "
                                            << int(c.move.flags) << " got " << hit.move.from << "-" << hit.move.to
                                            << " " << int(hit.move.captured) << " " << int(hit.move.promotion)
                                            << " " << int(hit.move.flags);
    EXPECT_EQ(hit.value, 123);
    EXPECT_EQ(hit.draft, 3);
    EXPECT_EQ(hit.flag, Exact);
  }
}

TEST_F(TableTest, BoundFlagDraftAndNodeCount) {
  struct Case {
    int depth;
    Score value, alpha, beta;
    uint8_t flag;
    int draft;
  };
  // A value equal to alpha is already an upper bound and one equal to beta a lower bound; only
  // values strictly between are exact. Depth 40 comes back as draft 31, the cap. The last row
  // takes the lowest value, -16000, which becomes 0 once the offset of 16000 is added.
  const Case cases[] = {
      {2, -50, -50, 50, UpperBound, 2}, {2, -80, -50, 50, UpperBound, 2}, {5, 50, -50, 50, LowerBound, 5},
      {40, 0, -50, 50, Exact, 31},      {0, -16000, -16000, 16000, UpperBound, 0},
  };
  uint32_t high = 100;
  for (const Case& c : cases) {
    SetKey(high++);
    searchStats.nodes = 1000;
    // The last argument is the node counter at the start of the subtree, so the entry records 1000
    // - 990 = 10 nodes.
    StoreEntry(c.depth, c.value, c.alpha, c.beta, Move{A1, A8, 0, 0, 0}, 990);
    ProbeResult hit;
    ASSERT_TRUE(ProbeTable(hit));
    EXPECT_EQ(hit.flag, c.flag);
    EXPECT_EQ(hit.draft, c.draft);
    EXPECT_EQ(hit.value, c.value);
    EXPECT_EQ(hit.nodeCount, 10u);
  }
}

TEST_F(TableTest, MateValuesAreStoredRelativeToTheNode) {
  startPly = 10;
  ply = 13;
  SetKey(7);
  StoreEntry(4, 9990, -16000, 16000, Move{A1, A8, 0, 0, 0}, 0);  // mate found 10 plies below the root
  ProbeResult hit;
  ASSERT_TRUE(ProbeTable(hit));
  EXPECT_EQ(hit.value, 9990);  // same ply, same search: unchanged
  // The low 15 bits of word2 hold the value plus 16000. The node is 13 - 10 = 3 plies below the
  // root, so 9990 is stored as 9993, and a probe subtracts its own distance again: at ply 15 that
  // gives 9993 - 5 = 9988.
  EXPECT_EQ(SlotOne().word2 & 0x7fff, uint32_t(9993 + 16000));
  ply = 15;  // reached two plies later by another path: two plies farther from the root
  plies[ply].key = plies[13].key;
  ASSERT_TRUE(ProbeTable(hit));
  EXPECT_EQ(hit.value, 9988);

  SetKey(8);
  // Negative mate values shift the other way. At ply 15 the distance is 5, so -9995 is stored as
  // -10000; the probe at ply 11, distance 1, returns -10000 + 1 = -9999.
  StoreEntry(4, -9995, -16000, 16000, Move{A1, A8, 0, 0, 0}, 0);
  ply = 11;
  // The probe takes its key from the current ply, so the key has to be copied along when ply
  // changes.
  plies[ply].key = plies[15].key;
  ASSERT_TRUE(ProbeTable(hit));
  EXPECT_EQ(hit.value, -9999);
  ply = 0;
}

TEST_F(TableTest, ProbeCountsOneReadForEmptySlotOneAndTwoForAnotherPosition) {
  SetKey(1);
  // Slot two holds the position, slot one is empty: not looked at.
  SlotTwo().word0 = (plies[ply].key.low & ~127u) | Exact;
  SlotTwo().word1 = 1;
  ProbeResult hit;
  EXPECT_FALSE(ProbeTable(hit));
  // The counters run on through the whole test: 1 read here, 3 after a miss that looks at both
  // slots, 4 after a hit in slot one, 6 after the last miss. The store in between adds no read.
  EXPECT_EQ(searchStats.tableReads, 1u);
  EXPECT_EQ(searchStats.tableHits, 0u);

  StoreEntry(1, 0, -1, 1, Move{A1, A8, 0, 0, 0}, 0);  // slot one now holds it
  SetKey(2);
  EXPECT_FALSE(ProbeTable(hit));  // slot one another position, slot two too
  EXPECT_EQ(searchStats.tableReads, 3u);
  SetKey(1);
  EXPECT_TRUE(ProbeTable(hit));
  EXPECT_EQ(searchStats.tableReads, 4u);
  EXPECT_EQ(searchStats.tableHits, 1u);

  // Same high word, different key bits above the index: another position.
  SetKey(1, 5 | 0x40000000u);
  EXPECT_FALSE(ProbeTable(hit));
  EXPECT_EQ(searchStats.tableReads, 6u);
}

// Another thread may rewrite a slot while a probe reads it: an entry made of
// words of two stores of the same position is a miss, whichever words mix.
TEST_F(TableTest, EntryOfWordsFromTwoStoresIsAMiss) {
  SetKey(7);
  StoreEntry(6, -40, -16000, 16000, Move{E2, E4, 0, 0, 0}, 0);
  // Copied by value, because the next store has the same key and overwrites this slot.
  const TranspositionEntry older = SlotOne();
  // Each of the four words has to differ between the two stores. If one were equal, swapping it
  // would leave a whole entry and the probe would rightly hit.
  searchStats.nodes = 900;  // another subtree size
  StoreEntry(3, 25, -16000, 16000, Move{D5, E5, 0, 0, 0}, 0);
  const TranspositionEntry newer = SlotOne();
  ProbeResult hit;
  ASSERT_TRUE(ProbeTable(hit));
  EXPECT_EQ(hit.value, 25);
  for (int word = 0; word < 4; ++word) {
    TranspositionEntry& slot = SlotOne();
    // Restoring the newer entry first leaves exactly one older word in the slot on each pass.
    slot = newer;
    uint32_t* words[4] = {&slot.word0, &slot.word1, &slot.word2, &slot.word3};
    const uint32_t* oldWords[4] = {&older.word0, &older.word1, &older.word2, &older.word3};
    *words[word] = *oldWords[word];
    EXPECT_FALSE(ProbeTable(hit)) << "word " << word << " of the older store";
  }
  // The complete older entry is found again, so the misses above come from the mixture and not
  // from the entry's age.
  SlotOne() = older;
  ASSERT_TRUE(ProbeTable(hit));
  EXPECT_EQ(hit.value, -40);
  EXPECT_EQ(StoredKeyHigh(SlotOne()), 7u);
}

TEST_F(TableTest, KeysWithTheSameTagAreStillToldApart) {
  // Three keys of index 5 that share one tag.
  ASSERT_EQ(SlotTag(0x101), SlotTag(0x201));
  ASSERT_EQ(SlotTag(0x101), SlotTag(0x100));
  SetKey(0x101);
  StoreEntry(3, 7, -50, 50, Move{A1, A8, 0, 0, 0}, 0);
  SetKey(0x100);
  StoreEntry(3, 8, -50, 50, Move{A1, A8, 0, 0, 0}, 0);  // collides, goes to slot two
  ProbeResult hit;
  SetKey(0x201);
  EXPECT_FALSE(ProbeTable(hit));
  EXPECT_EQ(searchStats.tableReads, 2u);
  SetKey(0x100);
  ASSERT_TRUE(ProbeTable(hit));
  EXPECT_EQ(hit.value, 8);
  SetKey(0x101);
  ASSERT_TRUE(ProbeTable(hit));
  EXPECT_EQ(hit.value, 7);
  // The total is 5 whichever slot each entry took: 2 reads for the miss on 0x201, then 1 for the
  // entry in slot one and 2 for the one in slot two.
  EXPECT_EQ(searchStats.tableReads, 5u);
  EXPECT_EQ(searchStats.tableHits, 2u);
  // Every tag is a non-zero half byte: 0 marks an empty slot.
  for (uint32_t high : {0u, 1u, 0xffffu, 0x8000u, 0xffffffffu}) {
    EXPECT_GE(SlotTag(high), 1) << high;
    EXPECT_LE(SlotTag(high), 15) << high;
  }
}

TEST_F(TableTest, KeepMethodsDecideWhoKeepsSlotOne) {
  // First position A (draft 4, 100 nodes), then B competes for the same index.
  struct Case {
    int method;
    int draftB;
    uint32_t nodesB;
    uint32_t slotOneHigh, slotTwoHigh;
  };
  // Under KeepNew and KeepOld the newcomer goes to slot two even with a larger draft and subtree.
  // KeepDeep compares drafts and KeepBig1 subtree sizes, and a tie goes to the newcomer: draft 4
  // against 4, or 100 nodes against 100, gives B slot one and moves A to slot two.
  const Case cases[] = {
      {KeepNew, 9, 500, 1, 2},    {KeepOld, 9, 500, 1, 2},    {KeepDeep, 3, 500, 1, 2}, {KeepDeep, 4, 5, 2, 1},
      {KeepBig1, 9, 99, 1, 2},    {KeepBig1, 1, 100, 2, 1},   {KeepBigAll, 1, 500, 2, 1},
  };
  for (const Case& c : cases) {
    {
      OutputCapture quiet;
      InitTranspositionTable();
    }
    // Has to follow the initialisation, which picks keepMethod from the settings and would
    // overwrite it.
    keepMethod = c.method;
    searchStats = SearchStatistics{};
    // The stores pass 0 as the starting count, so this counter is itself the subtree size of the
    // entry.
    searchStats.nodes = 100;
    SetKey(1);
    StoreEntry(4, 10, -50, 50, Move{A1, A8, 0, 0, 0}, 0);
    searchStats.nodes = c.nodesB;
    SetKey(2);
    StoreEntry(c.draftB, 20, -50, 50, Move{A1, A8, 0, 0, 0}, 0);
    EXPECT_EQ(StoredKeyHigh(SlotOne()), c.slotOneHigh) << "method " << c.method;
    EXPECT_EQ(StoredKeyHigh(SlotTwo()), c.slotTwoHigh) << "method " << c.method;
    EXPECT_EQ(searchStats.tableCollisions, 1u);
    EXPECT_EQ(searchStats.tableWrites, 2u);
    // Both survive and can be found.
    ProbeResult hit;
    SetKey(1);
    EXPECT_TRUE(ProbeTable(hit));
    EXPECT_EQ(hit.value, 10);
    SetKey(2);
    EXPECT_TRUE(ProbeTable(hit));
    EXPECT_EQ(hit.value, 20);
    // A rewrite of slot one's position stays in slot one and is no collision.
    SetKey(c.slotOneHigh);
    // Draft 2 is lower than A's 4, yet the entry is replaced in place: the keep method only
    // matters between different positions.
    StoreEntry(2, 30, -50, 50, Move{A1, A8, 0, 0, 0}, 0);
    EXPECT_EQ(searchStats.tableCollisions, 1u);
    EXPECT_EQ(StoredKeyHigh(SlotOne()), c.slotOneHigh);
    EXPECT_EQ(StoredKeyHigh(SlotTwo()), c.slotTwoHigh);
  }
}

TEST_F(TableTest, Big1PushesTheOldSlotOneEntryOutWhenALargerSubtreeArrives) {
  keepMethod = KeepBig1;
  uint32_t nodes[] = {100, 50, 400};  // A, then smaller B (slot two), then larger C
  for (uint32_t i = 0; i < 3; ++i) {
    searchStats.nodes = nodes[i];
    SetKey(i + 1);
    StoreEntry(3, Score(i), -50, 50, Move{A1, A8, 0, 0, 0}, 0);
  }
  // C's 400 nodes beat A's 100, so C takes slot one and A moves down over B, whose 50 nodes had
  // put it in slot two.
  EXPECT_EQ(StoredKeyHigh(SlotOne()), 3u);
  EXPECT_EQ(StoredKeyHigh(SlotTwo()), 1u);  // B is lost
  ProbeResult hit;
  SetKey(2);
  EXPECT_FALSE(ProbeTable(hit));
}

TEST_F(TableTest, Statistics) {
  EXPECT_EQ(CountFilledEntries(), 0u);
  for (uint32_t i = 0; i < 64; ++i) {
    // Each i is an index of its own, so nothing collides and 64 of 256 slots are filled, which is
    // 25 percent.
    plies[ply].key = HashKey{i, 1};
    StoreEntry(1, 0, -1, 1, Move{A1, A8, 0, 0, 0}, 0);
  }
  EXPECT_EQ(CountFilledEntries(), 64u);
  EXPECT_DOUBLE_EQ(FillPercentage(), 25.0);
  // 256 stores over 256 slots: 256 / e of them land on an occupied slot.
  EXPECT_EQ(ExpectedCollisions(256), uint32_t(256.0 / std::exp(1.0)));
  EXPECT_EQ(ExpectedCollisions(0), 0u);
}

}  // namespace
