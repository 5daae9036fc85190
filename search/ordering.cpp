// Move ordering: recaptures, promotions, victims, movers, history.
#include "search/ordering.h"

#include <cstring>

#include "board/position.h"

THREAD_OWNED uint16_t historyTable[2][TableSquares][TableSquares];
THREAD_OWNED uint32_t historyChanges = 0;

namespace {

inline bool Precedes(const OrderContext& context, const Move& a, const Move& b) {
  bool aRecaptures = a.to == context.lastTarget, bRecaptures = b.to == context.lastTarget;
  if (aRecaptures != bRecaptures) return aRecaptures;
  // Two recaptures skip the promotion and victim tests and are told apart by mover, lower piece
  // code first, then by history.
  if (!aRecaptures) {
    if (a.promotion != b.promotion) return a.promotion > b.promotion;
    if (a.captured != b.captured) return a.captured > b.captured;
  }
  PieceCode aMover = board[a.from], bMover = board[b.from];
  if (aMover != bMover) return aMover < bMover;
  return context.history[a.from][a.to] > context.history[b.from][b.to];
}

}  // namespace

bool CompareMoves(const Move& a, const Move& b) { return Precedes(CurrentContext(), a, b); }

namespace {

// Sift-down of the root sort: the worst move rises to the top.
void SiftWorst(Move* list, int index, int last) {
  const OrderContext context = CurrentContext();
  Move moving = list[index];
  for (;;) {
    int child = 2 * index + 1;
    if (child > last) break;
    // Takes the worse child, the one its sibling precedes.
    if (child + 1 <= last && Precedes(context, list[child], list[child + 1])) child++;
    if (!Precedes(context, moving, list[child])) break;
    list[index] = list[child];
    index = child;
  }
  list[index] = moving;
}

}  // namespace

void SortMoves(Move* list, int count) {
  if (count < 2) return;
  // Index 0 is left out because the first pass of the next loop sifts it: with 5 moves only index
  // 1 is sifted here.
  for (int n = count / 2 - 1; n >= 1; --n) SiftWorst(list, n, count - 1);
  for (int i = count - 1; i >= 1; --i) {
    SiftWorst(list, 0, i);
    Move top = list[0];
    list[0] = list[i];
    list[i] = top;
  }
}

// The comparisons by the moves' order keys, computed from the history as it
// is now: a number each, compared without the branches of Precedes.  The
// left child stands in for a missing right one, so that no move past the
// heap is read and the choice needs no branch.
void SiftBest(Move* list, int index, int last) {
  const OrderContext context = CurrentContext();
  const Move moving = list[index];
  const uint64_t movingKey = OrderKey(context, moving);
  for (;;) {
    int child = 2 * index + 1;
    if (child > last) break;
    const int right = child < last ? child + 1 : child;
    const uint64_t leftKey = OrderKey(context, list[child]);
    const uint64_t rightKey = OrderKey(context, list[right]);
    child = rightKey > leftKey ? right : child;
    if ((rightKey > leftKey ? rightKey : leftKey) <= movingKey) break;
    list[index] = list[child];
    index = child;
  }
  list[index] = moving;
}

void ClearHistory() {
  memset(historyTable, 0, sizeof historyTable);
  historyChanges++;
}
