// The transposition table: two slots per index, five keep methods, the move
// packed beside the value so that a hit needs no further lookup.
#include "search/transposition.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "board/position.h"
#include "config/settings.h"
#include "platform/platform.h"


int transpo = 1, ref = 1, twoLevelTable = 1, ttValue = 1, ttMove = 1, useFlag = 1, timeStamp = 1;
int keepMethod = KeepNew;
int indexBits = 0;
TranspositionEntry* transpositionTable = nullptr;
uint8_t* slotTags = nullptr;
uint32_t indexMask = 0;

THREAD_OWNED SearchStatistics searchStats;
THREAD_OWNED uint16_t startPly = 0;

uint8_t squareIndex[TableSquares];
Square indexSquare[64];
uint8_t moveKindCode[64];

namespace {

constexpr int DefaultTtBits = 19;
// The bound flag (2 bits) and the draft (5 bits) take the place of the key's index bits in word0,
// so an index shorter than 7 bits would let them overlap the key.
constexpr int MinIndexBits = 7;
// 2^27 entries of 20 bytes is 2.5 GB; anything larger is refused like a failed allocation.
constexpr int MaxTtBits = 27;
constexpr int AgeLimit = 721;

// The process beside its table, measured as the resident set at the end of
// long searches with the smallest table (its entries and tags less): 3.9 MB
// with one thread (code and libraries 3 MB, the per-ply stack, the move-list
// and line pools), 0.45 MB more for each helper thread (its stack,
// thread-owned state, position copy and pools).  Counted with a margin.
constexpr int64_t ProcessBytesBesideTable = int64_t(6) << 20;
constexpr int64_t BytesPerHelperThread = int64_t(1) << 20;

// Indexed by keepMethod, so the order has to follow the KeepMethod enum.
const char* const keepMethodNames[5] = {"New", "Old", "Deep", "Big1", "BigAll"};

// MoveFlags of each move kind code.
constexpr MoveFlags kindFlags[8] = {QuietMove, DoublePush, CastleKingSide, CastleQueenSide,
                                    EnPassant | Capture, Capture, Promotion, Capture | Promotion};
// Promotion kinds by promotion index: knight, bishop, rook, queen.
constexpr PieceCode promotionKinds[4] = {KnightBit, BishopBit, RookBit, QueenBit};

unsigned long long tableBytes = 0;  // size of the block transpositionTable points to

// The packing tables are valid from the start, so that a position set up by
// edit mode before any new game still packs and unpacks its moves.
const bool packingTablesBuilt = (BuildPackingTables(), true);

const char* TrueFalse(int value) { return value ? "true" : "false"; }

// A move without promotion also yields 0, the knight's index; UnpackMove reads the index only when
// the move kind carries Promotion.
int PromotionIndex(PieceCode promotion) {
  if (promotion & BishopBit) return 1;
  if (promotion & RookBit) return 2;
  if (promotion & QueenBit) return 3;
  return 0;
}

// From square in bits 26 to 31, to square in 20 to 25, promotion in 18 and 19, move kind in 15 to
// 17. Bits 0 to 14 stay clear for the value that WriteEntry adds.
uint32_t PackMove(const Move& move) {
  return uint32_t(squareIndex[move.from]) << 26 | uint32_t(squareIndex[move.to]) << 20 |
         uint32_t(PromotionIndex(move.promotion)) << 18 | uint32_t(moveKindCode[move.flags & 63]) << 15;
}

// The captured piece and the promotion's colour are not stored but taken from board and
// sideToMove, so the entry's own position must be the one on the board.
Move UnpackMove(uint32_t word2) {
  Move move;
  move.from = indexSquare[(word2 >> 26) & 63];
  move.to = indexSquare[(word2 >> 20) & 63];
  move.flags = kindFlags[(word2 >> 15) & 7];
  // Tested before Capture, since en passant carries both flags and its victim does not stand on
  // the target square.
  if (move.flags & EnPassant)
    move.captured = PieceCode(PawnBit | (sideToMove ^ 1));
  else if (move.flags & Capture)
    move.captured = board[move.to];
  else
    move.captured = EmptySquare;
  move.promotion = (move.flags & Promotion) ? PieceCode(promotionKinds[(word2 >> 18) & 3] | sideToMove) : 0;
  return move;
}

// The words of an entry, each loaded once.
struct EntryWords {
  uint32_t word0, word2, word3;
};

// Whether the slot holds the key's position, with its words when it does.
bool SlotMatches(const TranspositionEntry& entry, const HashKey& key, EntryWords& words) {
  words.word0 = LoadWord(entry.word0);
  // The key bits below indexBits need no comparison: they chose the index, and word0 keeps flag
  // and draft in their place.
  if ((words.word0 & 3) == 0 || (words.word0 >> indexBits) != (key.low >> indexBits)) return false;
  words.word2 = LoadWord(entry.word2);
  words.word3 = LoadWord(entry.word3);
  return FoldKeyHigh(LoadWord(entry.word1), words.word0, words.word2, words.word3) == key.high;
}

bool SlotMatches(const TranspositionEntry& entry, const HashKey& key) {
  EntryWords words;
  return SlotMatches(entry, key, words);
}

// Another thread may read between two of these stores; each word it gets is whole, and a mixture
// of old and new words is left to the key check.
void CopyEntry(TranspositionEntry& to, const TranspositionEntry& from) {
  StoreWord(to.word0, LoadWord(from.word0));
  StoreWord(to.word1, LoadWord(from.word1));
  StoreWord(to.word2, LoadWord(from.word2));
  StoreWord(to.word3, LoadWord(from.word3));
  StoreByte(to.age, LoadByte(from.age));
}

// An index's tags after a store, written only where they change (a store
// that rewrites the position slot one holds leaves them as they are): a
// store of the same byte would still take the tags' line from the other
// threads' caches (64 indices share a line, which every search thread probes).
void StoreTags(uint8_t& tagByte, uint8_t tags, uint8_t newTags) {
  if (newTags != tags) StoreByte(tagByte, newTags);
}

// Writes the current position into the slot the keep method chooses.
void WriteEntry(uint8_t flag, int draft, Score value, const Move& move, uint32_t nodeCount) {
  if (transpositionTable == nullptr) return;
  const HashKey& key = plies[ply].key;
  int distance = ply - startPly;
  int stored = value;
  if (stored >= MateBound)
    stored += distance;
  else if (stored <= -MateBound)
    stored -= distance;
  if (stored > Infinity) stored = Infinity;
  if (stored < -Infinity) stored = -Infinity;
  if (draft > 31) draft = 31;
  if (draft < 0) draft = 0;

  TranspositionEntry fresh;
  fresh.word0 = (key.low & ~indexMask) | uint32_t(draft) << 2 | flag;
  fresh.word2 = PackMove(move) | uint32_t(stored + Infinity);
  fresh.word3 = nodeCount;
  fresh.word1 = FoldKeyHigh(key.high, fresh.word0, fresh.word2, fresh.word3);
  fresh.age = uint8_t(startPly & 255);

  uint32_t index = key.low & indexMask;
  TranspositionEntry& first = TableSlot(index, 0);
  TranspositionEntry& second = TableSlot(index, 1);
  uint8_t& tagByte = slotTags[index];
  const uint8_t tags = LoadByte(tagByte);
  const uint8_t tag = SlotTag(key.high);
  // The tag tells an empty slot one, and another position in it, without
  // loading the entry.
  const uint8_t firstTag = TagOfSlot(tags, 0);
  if (firstTag == 0 || (firstTag == tag && SlotMatches(first, key))) {
    CopyEntry(first, fresh);
    StoreTags(tagByte, tags, PackTags(tag, TagOfSlot(tags, 1)));
    return;
  }
  searchStats.tableCollisions++;
  bool intoSlotTwo = true;
  switch (keepMethod) {
    case KeepDeep:
      intoSlotTwo = draft < int((LoadWord(first.word0) >> 2) & 31);
      break;
    case KeepBig1:
    case KeepBigAll:
      intoSlotTwo = nodeCount < LoadWord(first.word3);
      break;
    default:
      break;
  }
  if (intoSlotTwo) {
    CopyEntry(second, fresh);
    StoreTags(tagByte, tags, PackTags(firstTag, tag));
  } else {
    CopyEntry(second, first);
    CopyEntry(first, fresh);
    StoreTags(tagByte, tags, PackTags(tag, firstTag));
  }
}

// The table is probed at random places at every node: on Linux it goes on
// huge pages where the system allows, which saves most address-translation misses.
void* AllocateTable(size_t bytes) {
#if defined(__linux__)
  // Blocks of at least 2 MB are aligned to that size so that huge pages can back them. The madvise
  // call is only a hint, so its result is ignored, and free releases either kind of block.
  constexpr size_t HugePage = size_t(2) << 20;
  if (bytes >= HugePage) {
    void* block = nullptr;
    if (posix_memalign(&block, HugePage, bytes) != 0) return nullptr;
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
  }
#endif
  return malloc(bytes);
}

}  // namespace

// Runs between searches, since it may replace the block and clears it with plain writes. The first
// keep setting found wins; with none set, keepMethod stays as it was.
void InitTranspositionTable() {
  transpo = ref = twoLevelTable = ttValue = ttMove = useFlag = timeStamp = 1;
  if (settings.useNew)
    keepMethod = KeepNew;
  else if (settings.useBig1)
    keepMethod = KeepBig1;
  else if (settings.useBigAll)
    keepMethod = KeepBigAll;
  else if (settings.useDeep)
    keepMethod = KeepDeep;
  else if (settings.useOld)
    keepMethod = KeepOld;

  // The bits count entries of both slots: the default 19 gives 524288 entries of 20 bytes,
  // 10485760 bytes, and an index of 18 bits.
  int bits = nrTtBits != 0 ? nrTtBits : DefaultTtBits;
  Print("Choosing default transpo %d\n", transpo);
  Print("Choosing default ref %d\n", ref);
  Print("Choosing default nrTtBits %d\n", bits);
  Print("Choosing default twoLevelTable %d\n", twoLevelTable);
  Print("Choosing default ttValue %d\n", ttValue);
  Print("Choosing default ttMove %d\n", ttMove);
  Print("Choosing default timeStamp %d\n", timeStamp);
  Print("Choosing default useFlag %d\n", useFlag);

  Print("\nSettings\n");
  Print("--------\n");
  Print("Refutation table   : %s\n", TrueFalse(ref));
  Print("Transposition table: %s\n", TrueFalse(transpo));
  Print("\nClearing entries with age %d ply\n", AgeLimit);
  Print("Keepmethod   : %s\n", keepMethodNames[keepMethod]);
  Print("TwoLevelTable: %s\n", TrueFalse(twoLevelTable));
  Print("UseTtValue   : %s\n", TrueFalse(ttValue));
  Print("UseTtMove    : %s\n", TrueFalse(ttMove));
  Print("useFlag      : %s\n", TrueFalse(useFlag));
  Print("timeStamp    : %s\n", TrueFalse(timeStamp));

  // A negative or huge bit count must not wrap the size; the bit check below
  // rejects the small ones after the allocation, as the messages have it.
  int shift = bits < 0 ? 0 : bits;
  // Too many bits give 0 entries, which releases any old table below and ends in the allocation
  // error.
  unsigned long entries = shift <= MaxTtBits ? 1UL << shift : 0UL;
  unsigned long long bytes = (unsigned long long)entries * sizeof(TranspositionEntry);
  Print("Initializing transposition table (%lu entries * %d)", entries, int(sizeof(TranspositionEntry)));
  Print(" --> %lu bytes", (unsigned long)bytes);
  fflush(stdout);

  // A table of the same size is cleared where it is; its pages stay mapped.
  // The tags take a byte per index (two slots).
  const size_t tagBytes = size_t((entries + 1) / 2);
  // A block from ReserveTranspositionTable already has the matching tableBytes, so it is used here
  // without a second allocation.
  if (transpositionTable == nullptr || entries == 0 || tableBytes != bytes) {
    ReleaseTranspositionTable();
    if (entries != 0) {
      transpositionTable = static_cast<TranspositionEntry*>(AllocateTable(size_t(bytes)));
      slotTags = static_cast<uint8_t*>(AllocateTable(tagBytes));
      if (slotTags == nullptr) ReleaseTranspositionTable();
    }
    if (transpositionTable != nullptr) tableBytes = bytes;
  }
  if (transpositionTable == nullptr) {
    Print("ERROR: malloc van ptr mislukt\n");
    EndProcess(1);
  }
  // A zero flag in word0 marks the slot empty, so the other words may keep old contents. The tags
  // must be cleared too, as probes and stores trust them first.
  for (unsigned long i = 0; i < entries; ++i) transpositionTable[i].word0 = 0;
  memset(slotTags, 0, tagBytes);
  Print("\n");

  indexBits = bits - 1;
  if (indexBits < MinIndexBits) {
    Print("\nERROR: nrTtBits must be at least %d.\n", MinIndexBits);
    EndProcess(1);
  }
  indexMask = (1U << indexBits) - 1;
}

void ClearTranspositionTable() {
  if (transpositionTable == nullptr) return;
  const unsigned long entries = (unsigned long)(tableBytes / sizeof(TranspositionEntry));
  for (unsigned long i = 0; i < entries; ++i) transpositionTable[i].word0 = 0;
  memset(slotTags, 0, size_t((entries + 1) / 2));
}

bool ReserveTranspositionTable(int bits) {
  if (bits < 1 || bits > MaxTtBits) return false;
  const unsigned long long bytes = (1ULL << bits) * sizeof(TranspositionEntry);
  // Same size: the block in use stays, contents included.
  if (transpositionTable != nullptr && tableBytes == bytes) return true;
  const size_t tagBytes = size_t(1ULL << (bits - 1));
  // Both new blocks are obtained before the old ones are released, so a failure leaves the old
  // table usable; for a moment both need memory.
  void* entries = AllocateTable(size_t(bytes));
  void* tags = entries != nullptr ? AllocateTable(tagBytes) : nullptr;
  if (tags == nullptr) {
    free(entries);
    return false;
  }
  // From here until InitTranspositionTable runs, indexMask still describes the former size and
  // must not be used to index the new block.
  ReleaseTranspositionTable();
  transpositionTable = static_cast<TranspositionEntry*>(entries);
  slotTags = static_cast<uint8_t*>(tags);
  tableBytes = bytes;
  return true;
}

int TableBitsWithin(int64_t megabytes, int threads) {
  if (megabytes <= 0) return SmallestTableBits;
  if (megabytes > (int64_t(1) << 30)) megabytes = int64_t(1) << 30;
  if (threads < 1) threads = 1;
  const int64_t room = (megabytes << 20) - ProcessBytesBesideTable - BytesPerHelperThread * (threads - 1);
  // Each entry takes its 20 bytes and half a byte of tag.
  return LargestTableBits(room, 2 * int64_t(sizeof(TranspositionEntry)) + 1);
}

int LargestTableBits(int64_t roomBytes, int64_t halfBytesPerEntry) {
  int bits = SmallestTableBits;
  while (bits < MaxTtBits && (int64_t(1) << (bits + 1)) * halfBytesPerEntry / 2 <= roomBytes) ++bits;
  return bits;
}

// Can be called with no table. The null pointer turns later probes into misses and stores into
// no-ops, and tableBytes 0 forces a new allocation.
void ReleaseTranspositionTable() {
  free(transpositionTable);
  free(slotTags);
  transpositionTable = nullptr;
  slotTags = nullptr;
  tableBytes = 0;
}

void BuildPackingTables() {
  // Files run in steps of eight: e4 is (5 - 1) * 8 + (4 - 1) = 35, and indexSquare[35] leads back
  // to it. Squares off the board get 0.
  for (int s = 0; s < TableSquares; ++s)
    squareIndex[s] = IsPlayingSquare(s) ? uint8_t((FileOf(Square(s)) - 1) * 8 + (RankOf(Square(s)) - 1)) : 0;
  for (int i = 0; i < 64; ++i) indexSquare[i] = MakeSquare(i / 8 + 1, i % 8 + 1);
  for (int f = 0; f < 64; ++f) {
    uint8_t code = 0;
    // The order matters where flags combine: a capturing promotion is tested before either flag
    // alone, and en passant before a plain capture. The codes are positions in kindFlags.
    if ((f & Promotion) && (f & Capture))
      code = 7;
    else if (f & Promotion)
      code = 6;
    else if (f & EnPassant)
      code = 4;
    else if (f & Capture)
      code = 5;
    else if (f & CastleQueenSide)
      code = 3;
    else if (f & CastleKingSide)
      code = 2;
    else if (f & DoublePush)
      code = 1;
    moveKindCode[f] = code;
  }
}

bool ReadAgreeingSlots(ProbeResult& result, uint32_t index, uint8_t tags, uint8_t tag) {
  const HashKey& key = plies[ply].key;
  const TranspositionEntry* entry = &TableSlot(index, 0);
  EntryWords words;
  if (TagOfSlot(tags, 0) != tag || !SlotMatches(*entry, key, words)) {
    searchStats.tableReads++;
    entry = &TableSlot(index, 1);
    if (TagOfSlot(tags, 1) != tag || !SlotMatches(*entry, key, words)) return false;
  }
  searchStats.tableHits++;
  result.draft = int8_t((words.word0 >> 2) & 31);
  result.flag = uint8_t(words.word0 & 3);
  int value = int(words.word2 & 0x7fff) - Infinity;
  int distance = ply - startPly;
  if (value >= MateBound)
    value -= distance;
  else if (value <= -MateBound)
    value += distance;
  result.value = Score(value);
  result.move = UnpackMove(words.word2);
  result.nodeCount = words.word3;
  return true;
}

// Alpha and beta are the window the value is judged against: with 10 and 20, a value of 10 is
// stored as UpperBound, 15 as Exact and 20 as LowerBound.
void StoreEntry(int depth, Score value, Score alpha, Score beta, const Move& bestMove, uint32_t nodesAtEntry) {
  searchStats.tableWrites++;
  uint8_t flag = value <= alpha ? UpperBound : value >= beta ? LowerBound : Exact;
  WriteEntry(flag, depth, value, bestMove, searchStats.nodes - nodesAtEntry);
}

void StoreRootEntry(int draft, Score value, const Move& bestMove, uint32_t nodeCount) {
  WriteEntry(Exact, draft, value, bestMove, nodeCount);
}

// Walks every entry of both slots, so it is slow on a large table; while other threads store, the
// count is approximate.
uint32_t CountFilledEntries() {
  if (transpositionTable == nullptr) return 0;
  uint32_t slots = indexMask * 2 + 2, filled = 0;
  for (uint32_t i = 0; i < slots; ++i)
    if (SlotFilled(transpositionTable[i])) filled++;
  return filled;
}

double FillPercentage() {
  if (transpositionTable == nullptr) return 0.0;
  return CountFilledEntries() * 100.0 / (double(indexMask) * 2 + 2);
}

// Assumes n stores spread evenly at random: slots * (1 - e^(-n / slots)) slots are then expected
// to be filled, and the remaining stores collided. With n equal to 524288 slots that is about
// 192874.
uint32_t ExpectedCollisions(uint32_t n) {
  double slots = transpositionTable == nullptr ? 0.0 : double(indexMask) * 2 + 2;
  if (slots == 0.0) return 0;
  return uint32_t(n - slots * (1.0 - exp(-double(n) / slots)));
}
