// Move ordering: the comparison, the root sort and the lazy heap of the tree.
#pragma once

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

// Order keys: one number per move, larger first, equal exactly when
// CompareMoves finds neither move first.  They read historyTable once, so
// they stand for CompareMoves only while the table does not change (the
// count historyChanges tells): in the quiescence search, and at nodes whose
// children leave the side to move's history as it is.
// keys holds count + 1 entries: the one after the last key is set to 0.
// Returns what UniqueLargestKey would (count >= 1), found on the same pass.
int ComputeOrderKeys(const Move* list, int count, uint64_t* keys);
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

// Index of the move with the largest key when no other move has that key,
// else -1 (count >= 1).
inline int UniqueLargestKey(const uint64_t* keys, int count) {
  int best = 0;
  bool unique = true;
  for (int i = 1; i < count; ++i) {
    if (keys[i] > keys[best]) {
      best = i;
      unique = true;
    } else if (keys[i] == keys[best]) {
      unique = false;
    }
  }
  return unique ? best : -1;
}
