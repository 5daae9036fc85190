// Key generator, key tables, uniqueness check and key lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "config/hash_keys.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// Tests the random draws behind the hash keys, the tables filled from them, the report of
// duplicate keys and the lookup of a piece's row. The generator and the tables are global state:
// seeding the generator again replays the same words, which lets a test walk the tables and
// predict each key in turn. Tests that need known keys first fill the tables from a fixed seed,
// and some then plant a duplicate before capturing what the check prints. An empty capture means
// that it found nothing to report.
std::string CheckOutput() {
  OutputCapture capture;
  CheckHashKeys();
  return capture.Text();
}

// The flag is switched off again once the tables are filled, so a later InitHashKeys takes its
// seed from the clock unless a test asks otherwise.
void InitWithSeed(uint32_t seed) {
  useFixedKeySeed = true;
  fixedKeySeed = seed;
  InitHashKeys();
  useFixedKeySeed = false;
}

// Holds nothing but HashKey values, so two snapshots can be compared whole with memcmp. enPassant
// has nine entries because files are counted from 1 to 8.
struct KeySnapshot {
  HashKey pieces[6][2][TableSquares];
  HashKey enPassant[9];
  HashKey castling[2][2];
  HashKey moved;
};

KeySnapshot TakeSnapshot() {
  KeySnapshot k;
  // The sizes come from the global tables, so the members of KeySnapshot must keep the same
  // dimensions as those tables.
  memcpy(k.pieces[0], pawnHashTable, sizeof pawnHashTable);
  memcpy(k.pieces[1], knightHashTable, sizeof knightHashTable);
  memcpy(k.pieces[2], bishopHashTable, sizeof bishopHashTable);
  memcpy(k.pieces[3], rookHashTable, sizeof rookHashTable);
  memcpy(k.pieces[4], queenHashTable, sizeof queenHashTable);
  memcpy(k.pieces[5], kingHashTable, sizeof kingHashTable);
  memcpy(k.enPassant, enPassantHashTable, sizeof enPassantHashTable);
  memcpy(k.castling, castlingHashTable, sizeof castlingHashTable);
  k.moved = movedHash;
  return k;
}

#if defined(__linux__)
TEST(KeyGenerator, MatchesTheCLibraryDrand48) {
  for (uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 1766371719u}) {
    srand48(long(seed));
    SeedKeyGenerator(seed);
    // The doubles are compared exactly, since both sides should come from the same 48-bit state.
    // The loop stops at the first difference.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(NextKeyDraw(), drand48()) << "seed " << seed << " draw " << i;
  }
}
#endif

TEST(KeyGenerator, FirstDrawOfSeedZeroIsTheKnownState) {
  // X0 = 0x330E; X1 = 0x5DEECE66D * 0x330E + 0xB, mod 2^48.
  SeedKeyGenerator(0);
  // The product plus 0xB is 329558794195201, which fits in 64 bits. Keeping the low 48 bits takes
  // off 2^48 once and leaves 48083817484545, so the draw is about 0.1708.
  const uint64_t x1 = (0x5DEECE66DULL * 0x330EULL + 0xBULL) & ((1ULL << 48) - 1);
  EXPECT_EQ(NextKeyDraw(), double(x1) / 281474976710656.0);
}

TEST(KeyGenerator, WordIsTheTruncatedScaledDraw) {
  SeedKeyGenerator(99);
  const double u = NextKeyDraw();
  SeedKeyGenerator(99);
  // A draw is below 1, so the scaled value stays below 4294967295 and the largest possible word is
  // 4294967294.
  EXPECT_EQ(DrawKeyWord(), uint32_t(u * 4294967295.0));
}

TEST(KeyGenerator, ZeroWordIsDrawnAgain) {
  // Seeded with 1044884276 the first state is 20737 < 2^16, so the first draw
  // scales to a zero word (found by stepping the generator back from small states).
  const uint32_t seed = 1044884276u;
  SeedKeyGenerator(seed);
  // 20737 / 2^48 * 4294967295 is about 0.316, which truncates to 0.
  ASSERT_EQ(uint32_t(NextKeyDraw() * 4294967295.0), 0u);
  const uint32_t second = uint32_t(NextKeyDraw() * 4294967295.0);
  // If the second word were zero too, DrawKeyWord would have to go on to a third and the
  // comparison below would not hold.
  ASSERT_NE(second, 0u);
  SeedKeyGenerator(seed);
  EXPECT_EQ(DrawKeyWord(), second);
}

TEST(HashKeys, FillOnlyPlayingSquaresWithNonZeroWordsInDrawOrder) {
  InitWithSeed(4242);
  // The order of this array is the order in which the kinds are drawn for a square, so it can't be
  // rearranged freely.
  HashKey (*tables[6])[TableSquares] = {pawnHashTable, knightHashTable, bishopHashTable,
                                        rookHashTable, queenHashTable,  kingHashTable};
  // Replays the stream that filled the tables. The loops must nest as the filling does: square,
  // kind, White before Black, then low before high. One word too many or too few would shift every
  // comparison after it.
  SeedKeyGenerator(4242);
  for (int s = 0; s < TableSquares; ++s) {
    for (int kind = 0; kind < 6; ++kind) {
      for (int colour : {int(White), int(Black)}) {
        const HashKey& k = tables[kind][colour][s];
        if (!IsPlayingSquare(s)) {
          // No word is drawn for an off-board square, so the replay must skip it without calling
          // DrawKeyWord.
          ASSERT_EQ(k.low | k.high, 0u) << "off-board square " << s;
          continue;
        }
        ASSERT_TRUE(k.low != 0 && k.high != 0) << "square " << s;
        ASSERT_EQ(k.low, DrawKeyWord()) << "kind " << kind << " colour " << colour << " square " << s;
        ASSERT_EQ(k.high, DrawKeyWord());
      }
    }
  }
  for (int file = 1; file <= 8; ++file) {
    EXPECT_EQ(enPassantHashTable[file].low, DrawKeyWord());
    EXPECT_EQ(enPassantHashTable[file].high, DrawKeyWord());
  }
  EXPECT_EQ(movedHash.low, DrawKeyWord());
  EXPECT_EQ(movedHash.high, DrawKeyWord());
  for (int colour : {int(White), int(Black)})
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(castlingHashTable[colour][side].low, DrawKeyWord());
      EXPECT_EQ(castlingHashTable[colour][side].high, DrawKeyWord());
    }
}

TEST(HashKeys, SameSeedSameKeysOtherSeedOtherKeys) {
  InitWithSeed(777);
  const KeySnapshot first = TakeSnapshot();
  InitWithSeed(777);
  const KeySnapshot again = TakeSnapshot();
  EXPECT_EQ(memcmp(&first, &again, sizeof first), 0);
  InitWithSeed(778);
  const KeySnapshot other = TakeSnapshot();
  EXPECT_NE(memcmp(&first, &other, sizeof first), 0);
}

TEST(HashKeys, ClockSeedIsTheCalendarSecond) {
  // Within one second the clock seed gives the keys of that second as a fixed seed.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The second is read before and after both fills. If the two readings agree, the clock-seeded
    // fill in between used that same second; otherwise the attempt proves nothing and is repeated.
    const uint32_t before = CalendarSeconds();
    useFixedKeySeed = false;
    InitHashKeys();
    const KeySnapshot fromClock = TakeSnapshot();
    InitWithSeed(before);
    const KeySnapshot fromSeed = TakeSnapshot();
    if (CalendarSeconds() != before) continue;  // crossed a second: try again
    EXPECT_EQ(memcmp(&fromClock, &fromSeed, sizeof fromClock), 0);
    return;
  }
  FAIL() << "the clock never stayed within one second";
}

TEST(CheckHashKeys, UniqueSetPrintsNothing) {
  for (uint32_t seed : {1u, 2u, 3u, 1766371719u}) {
    InitWithSeed(seed);
    EXPECT_EQ(CheckOutput(), "") << "seed " << seed;
  }
}

TEST(CheckHashKeys, ReportsBothEntriesOfAPlantedDuplicate) {
  InitWithSeed(5);
  // MakeSquare takes the file first, so this copies the key of g2 to c4. Both holders of the
  // shared key must be named, in exactly this order.
  queenHashTable[Black][MakeSquare(3, 4)] = knightHashTable[White][MakeSquare(7, 2)];
  EXPECT_EQ(CheckOutput(),
            "ERROR: queenHashTable[ Black ][ c4 ] not unique\n"
            "ERROR: knightHashTable[ White ][ g2 ] not unique\n");
}

TEST(CheckHashKeys, MessagesOfTheSmallTablesInOrder) {
  InitWithSeed(6);
  // en-passant c and movedHash share a key; castling Black 1 is all zero;
  // castling White 0 equals the h8 Black pawn only in the low word (still unique).
  enPassantHashTable[3] = movedHash;
  castlingHashTable[Black][1] = HashKey{0, 0};
  castlingHashTable[White][0].low = pawnHashTable[Black][MakeSquare(8, 8)].low;
  EXPECT_EQ(CheckOutput(),
            "ERROR: enPassantHashTable[ C ] not unique\n"
            "ERROR: movedHash not unique\n"
            "ERROR: castlingHashTable[ Black ][ 1 ] not unique\n");
}

TEST(CheckHashKeys, CastlingDuplicatesByIndexThenColour) {
  InitWithSeed(7);
  // The expected text names Black 0 before White 1, although White comes before Black for the king
  // on a1. This shows that the castling index is the outer order and the colour the inner one.
  castlingHashTable[Black][0] = castlingHashTable[White][1];
  kingHashTable[White][MakeSquare(1, 1)] = kingHashTable[Black][MakeSquare(1, 1)];
  EXPECT_EQ(CheckOutput(),
            "ERROR: kingHashTable[ White ][ a1 ] not unique\n"
            "ERROR: kingHashTable[ Black ][ a1 ] not unique\n"
            "ERROR: castlingHashTable[ Black ][ 0 ] not unique\n"
            "ERROR: castlingHashTable[ White ][ 1 ] not unique\n");
}

TEST(GetHashTable, RowByFirstKindBitAndColour) {
  InitWithSeed(8);
  struct Case {
    PieceCode piece;
    const HashKey* row;
  } cases[] = {
      {WhitePawn, pawnHashTable[White]},     {BlackPawn, pawnHashTable[Black]},
      {WhiteKnight, knightHashTable[White]}, {BlackBishop, bishopHashTable[Black]},
      {WhiteRook, rookHashTable[White]},     {BlackQueen, queenHashTable[Black]},
      {WhiteKing, kingHashTable[White]},     {BlackKing, kingHashTable[Black]},
      {PieceCode(0x18), bishopHashTable[Black]},  // bishop and rook bits: the first wins
  };
  for (const Case& c : cases) EXPECT_EQ(GetHashTable(c.piece), c.row) << int(c.piece);
}

TEST(GetHashTable, CodeWithoutKindBitIsReported) {
  // 0 and 1 differ only in the colour bit, and 128 adds a bit that stands for no kind, so none of
  // these codes has a row. The message gives the code in decimal.
  for (int code : {0, 1, 128, 129}) {
    OutputCapture capture;
    EXPECT_EQ(GetHashTable(PieceCode(code)), nullptr);
    EXPECT_EQ(capture.Text(), "ERROR: wrong piece " + std::to_string(code) + " in GetHashTable\n");
  }
}

}  // namespace
