// The transposition table: settings, packing, probe, store and statistics.
#pragma once

#include <cassert>

#include "board/position.h"
#include "board/types.h"
#include "config/settings.h"

enum : uint8_t { EmptyEntry = 0, Exact = 1, UpperBound = 2, LowerBound = 3 };
enum KeepMethod : int { KeepNew = 0, KeepOld = 1, KeepDeep = 2, KeepBig1 = 3, KeepBigAll = 4 };

struct TranspositionEntry {
  uint32_t word0;  // bound flag, draft, key bits above the index
  uint32_t word1;  // key high word, folded with the other words (StoredKeyHigh)
  uint32_t word2;  // packed move and value + 16000
  uint32_t word3;  // nodes searched below the entry's node
  uint8_t age;     // low 8 bits of startPly
};

// The search threads share the table without locks.  Every word is loaded
// and stored on its own (relaxed atomic accesses: plain moves, but each word
// whole), and word1 holds the key's high word exclusive-or the other three
// words, so that an entry read while another thread rewrites it (words of
// two stores) fails the key check and counts as a miss.  A move from the
// table is still checked before it is played.
inline uint32_t LoadWord(const uint32_t& word) { return __atomic_load_n(&word, __ATOMIC_RELAXED); }
inline void StoreWord(uint32_t& word, uint32_t value) { __atomic_store_n(&word, value, __ATOMIC_RELAXED); }
inline uint8_t LoadByte(const uint8_t& byte) { return __atomic_load_n(&byte, __ATOMIC_RELAXED); }
inline void StoreByte(uint8_t& byte, uint8_t value) { __atomic_store_n(&byte, value, __ATOMIC_RELAXED); }
inline uint32_t FoldKeyHigh(uint32_t keyHigh, uint32_t word0, uint32_t word2, uint32_t word3) {
  return keyHigh ^ word0 ^ word2 ^ word3;
}
// The key high word of an entry's position.
inline uint32_t StoredKeyHigh(const TranspositionEntry& entry) {
  return FoldKeyHigh(LoadWord(entry.word1), LoadWord(entry.word0), LoadWord(entry.word2), LoadWord(entry.word3));
}
// Whether the slot holds an entry.
inline bool SlotFilled(const TranspositionEntry& entry) { return (LoadWord(entry.word0) & 3) != 0; }

extern int transpo, ref, twoLevelTable, ttValue, ttMove, useFlag, timeStamp;
extern int keepMethod;
extern int indexBits;
extern TranspositionEntry* transpositionTable;
// One byte per index, half a byte per slot: slot one in the low half, slot
// two in the high half, each 0 when the slot is empty, else the tag of the
// key it holds.  A probe reads the tags first, so the entry itself (far
// larger than the caches) is loaded only when the tag agrees: a slot whose
// tag differs cannot hold the key.  The tags of the default table fill
// 256 KB, which stays in the cache where the entries cannot.
extern uint8_t* slotTags;
// The index bits of a key's low word: 2^indexBits indices of two slots.
extern uint32_t indexMask;

// Slot 0 (slot one) or 1 (slot two) of an index: entry index, and entry
// index + 2^indexBits, half the table further.  Every access to a slot by
// its index goes through here.
inline TranspositionEntry& TableSlot(uint32_t index, int slot) {
  assert(transpositionTable != nullptr && index <= indexMask && (slot == 0 || slot == 1));
  return transpositionTable[index + (uint32_t(slot) << indexBits)];
}

// The tag of a key, 1 to 15, from the low half of its high word.
inline uint8_t SlotTag(uint32_t keyHigh) { return uint8_t((((keyHigh & 0xffff) * 15) >> 16) + 1); }
// The tag of slot 0 (slot one) or 1 (slot two) in an index's byte, and the
// byte of two tags.
inline uint8_t TagOfSlot(uint8_t tags, int slot) { return uint8_t((tags >> (4 * slot)) & 15); }
inline uint8_t PackTags(uint8_t slotOne, uint8_t slotTwo) { return uint8_t(slotTwo << 4 | slotOne); }

extern THREAD_OWNED SearchStatistics searchStats;

// The ply of the search's root, set by Think: mate scores count their
// distance from it, and an entry's age is its low 8 bits.
extern THREAD_OWNED uint16_t startPly;

// Packing tables.
extern uint8_t squareIndex[TableSquares];
extern Square indexSquare[64];
extern uint8_t moveKindCode[64];  // by MoveFlags

// What a probe yields on a hit.
struct ProbeResult {
  int8_t draft;
  uint8_t flag;
  Score value;  // corrected for the mate distance
  Move move;
  uint32_t nodeCount;
};

// Starts loading the tags and slot one of the key's index into the cache;
// the probe of the node just entered follows soon after.
inline void PrefetchEntry(const HashKey& key) {
#if defined(__GNUC__)
  if (transpositionTable != nullptr) {
    const uint32_t index = key.low & indexMask;
    __builtin_prefetch(&slotTags[index]);
    __builtin_prefetch(&TableSlot(index, 0));
  }
#endif
}

void InitTranspositionTable();
// Every entry of the table in use emptied, its size kept, nothing printed.
void ClearTranspositionTable();
// Makes room for a table of 2^bits entries (1 to the largest size) before
// InitTranspositionTable builds it: false when the memory cannot be had, and
// the table in use, if any, is kept as it is.  On success the new block is
// not cleared yet: InitTranspositionTable, with nrTtBits set to bits, comes
// next, before any probe.
bool ReserveTranspositionTable(int bits);
// The largest table (in bits of its entry count, SmallestTableBits to the
// largest size) whose entries and tags fit into megabytes beside the rest of
// the process searching with threads threads: the xboard protocol's
// "memory", a limit on the whole process.  Where nothing fits, the smallest.
int TableBitsWithin(int64_t megabytes, int threads);
constexpr int SmallestTableBits = 16;
// The largest table (SmallestTableBits to the largest size) whose entries,
// at halfBytesPerEntry half bytes each, fit into roomBytes; the smallest
// where none fits.
int LargestTableBits(int64_t roomBytes, int64_t halfBytesPerEntry);
void BuildPackingTables();
// The entry of the current position, when the table holds it.  The test of
// the tags, which ends most probes, is made where the probe is; the slots
// whose tags agree are read by ReadAgreeingSlots.
bool ReadAgreeingSlots(ProbeResult& result, uint32_t index, uint8_t tags, uint8_t tag);
inline bool ProbeTable(ProbeResult& result) {
  if (transpositionTable == nullptr) return false;
  const HashKey& key = plies[ply].key;
  const uint32_t index = key.low & indexMask;
  const uint8_t tags = LoadByte(slotTags[index]);
  const uint8_t tag = SlotTag(key.high);
  searchStats.tableReads++;
  if (TagOfSlot(tags, 0) == 0) return false;
  if (TagOfSlot(tags, 0) != tag && TagOfSlot(tags, 1) != tag) {
    searchStats.tableReads++;
    return false;
  }
  return ReadAgreeingSlots(result, index, tags, tag);
}
void StoreEntry(int depth, Score value, Score alpha, Score beta, const Move& bestMove, uint32_t nodesAtEntry);
// The driver's root store: always Exact.
void StoreRootEntry(int draft, Score value, const Move& bestMove, uint32_t nodeCount);
uint32_t CountFilledEntries();
double FillPercentage();
uint32_t ExpectedCollisions(uint32_t n);
void ReleaseTranspositionTable();
