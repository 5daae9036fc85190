// Moves some search thread is searching now, at nodes deep enough to matter.
// A helper meeting such a move at a node puts it after the node's other
// moves: the threads then spread over the tree instead of all searching the
// same subtree at once, and the deferred move's subtree is often in the
// shared table by the time the helper comes back to it.  The main thread
// marks its moves but never defers one, so its tree is the same with any
// number of threads.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/position.h"
#include "board/types.h"

// Remaining depth from which a node's moves are marked and deferred.
constexpr int BusyMinDepth = 3;
constexpr int BusySlots = 1 << 14;

// Zero in an empty slot; a move's signature while a thread searches it.
extern std::atomic<uint64_t> busyMoves[BusySlots];
// Set while helpers run: the searches mark their moves only then.
extern bool busyMarking;

inline uint64_t BusySignature(const Move& m) {
  const HashKey& key = plies[ply].key;
  const uint64_t position = (uint64_t(key.high) << 32) | key.low;
  const uint64_t move = (uint64_t(m.from) << 8 | m.to) * 0x9E3779B97F4A7C15ULL;
  const uint64_t signature = position ^ move;
  return signature != 0 ? signature : 1;
}

inline std::atomic<uint64_t>& BusySlot(uint64_t signature) {
  return busyMoves[(signature ^ (signature >> 32)) & (BusySlots - 1)];
}

// Marks the move as searched now when its slot is free: true when this
// thread marked it (and must clear it).  A plain load and store, not an
// atomic exchange: a locked instruction waits for every store before it,
// the table stores of the subtree just searched among them, whose lines are
// often in another processor's cache.  Two threads that find the slot free
// at once both mark it, and the first to clear it clears the other's mark
// too; that move is then not deferred for a while, and no mark outlives the
// search of its move, since each thread that marked a slot clears it.
inline bool MarkBusy(uint64_t signature) {
  std::atomic<uint64_t>& slot = BusySlot(signature);
  if (slot.load(std::memory_order_relaxed) != 0) return false;
  slot.store(signature, std::memory_order_relaxed);
  return true;
}

inline void ClearBusy(uint64_t signature) { BusySlot(signature).store(0, std::memory_order_relaxed); }

inline bool IsBusy(uint64_t signature) {
  return BusySlot(signature).load(std::memory_order_relaxed) == signature;
}
