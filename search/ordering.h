// Move ordering: the comparison, the root sort and the lazy heap of the tree.
#pragma once

#include <cstring>

#include "board/position.h"
#include "board/types.h"

extern THREAD_OWNED uint16_t historyTable[2][TableSquares][TableSquares];
// Counts the changes of historyTable: order keys computed at a node still
// stand for the comparison while the count and lastTarget are as they were.
extern THREAD_OWNED uint32_t historyChanges;

inline void AddHistoryCredit(int side, Square from, Square to, uint16_t credit) {
  historyTable[side][from][to] += credit;
  historyChanges++;
}

// True when a comes before b.
bool CompareMoves(const Move& a, const Move& b);
void SortMoves(Move* list, int count);
void SiftBest(Move* list, int index, int last);
void ClearHistory();

// The comparison with the position's fields fetched once per sift.
struct OrderContext {
  Square lastTarget;
  const uint16_t (*history)[TableSquares];
};

inline OrderContext CurrentContext() { return OrderContext{lastTarget, historyTable[sideToMove]}; }

// The order key of a move (see ComputeOrderKeys): Precedes(a, b) exactly
// when OrderKey(a) > OrderKey(b).
// The move is read as one word (the layout of the generators' move words):
// its promotion and captured bytes shifted down are the material part, and
// the recapture's bit or the material part is chosen by a mask, not a branch.
inline uint64_t OrderKey(const OrderContext& context, const Move& m) {
  uint64_t word;
  memcpy(&word, &m, sizeof word);
  const Square from = Square(word), to = Square(word >> 16);
  const uint64_t key = uint64_t(255 - board[from]) << 16 | context.history[from][to];
  const uint64_t material = (word >> 8) & 0xffff000000u;  // promotion << 32 | captured << 24
  const uint64_t recaptures = uint64_t(0) - uint64_t(to == context.lastTarget);
  return key | (material & ~recaptures) | (recaptures & (uint64_t(1) << 40));
}

// Order keys: one number per move, larger first, equal exactly when
// CompareMoves finds neither move first.  They read historyTable once, so
// they stand for CompareMoves only while the table does not change (the
// count historyChanges tells): in the quiescence search, and at nodes whose
// children leave the side to move's history as it is.
// keys holds count + 1 entries: the one after the last key is set to 0.
// Returns the index of the move with the largest key when no other move has
// that key, else -1 (count >= 1).
inline int ComputeOrderKeys(const Move* list, int count, uint64_t* keys) {
  const OrderContext context = CurrentContext();
  uint64_t largest = OrderKey(context, list[0]);
  keys[0] = largest;
  int top = 0;
  bool unique = true;
  for (int i = 1; i < count; ++i) {
    const uint64_t key = OrderKey(context, list[i]);
    keys[i] = key;
    if (key > largest) {
      largest = key;
      top = i;
      unique = true;
    } else if (key == largest) {
      unique = false;
    }
  }
  keys[count] = 0;
  return unique ? top : -1;
}

// SiftBest over the keys; list and keys move together.  keys[last + 1] is
// read (it must hold some value; ComputeOrderKeys sets one).
inline void SiftBestByKey(Move* list, uint64_t* keys, int index, int last) {
  Move moving = list[index];
  uint64_t movingKey = keys[index];
  for (;;) {
    int child = 2 * index + 1;
    if (child > last) break;
    // The right child when there is one and its key is larger, without a
    // branch: the key after the last is always there to be read.
    child += int(child < last) & int(keys[child + 1] > keys[child]);
    if (keys[child] <= movingKey) break;
    list[index] = list[child];
    keys[index] = keys[child];
    index = child;
  }
  list[index] = moving;
  keys[index] = movingKey;
}
