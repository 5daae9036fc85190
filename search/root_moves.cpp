// The root of a search.
#include "search/root_moves.h"

#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "platform/platform.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/search_controls.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "search/variation.h"

THREAD_OWNED PathMove* rootVariations[MoveBufferSize];

namespace {

// Only the root moves of the filter stay in the list, in their order.
int KeepFilteredMoves(Move* list, int count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    bool wanted = false;
    for (int k = 0; k < rootMoveFilterCount && !wanted; ++k) wanted = SameMove(list[i], rootMoveFilter[k]);
    if (wanted) list[kept++] = list[i];
  }
  return kept;
}

// The table's move for the root goes first; one that does not fit the
// position is reported (by the main thread) and counted.
void PutTableMoveFirst(RootMoves& root) {
  ProbeResult hit;
  if (!ProbeTable(hit)) return;
  if (!TableMoveIsPlausible(hit.move)) {
    MoveText text;
    SetCaptureSeparator();
    WriteMoveText(hit.move, text);
    if (!helperThread) Print("Illegal move: %s\n", text);
    searchStats.illegalTableMoves = 1;
    return;
  }
  for (int i = 0; i < root.count; ++i)
    if (SameMove(root.moves[i], hit.move)) {
      MoveToFront(root, i);
      break;
    }
}

}  // namespace

bool SetUpRootMoves(RootMoves& root) {
  root.moves = nullptr;
  root.count = 0;
  int count = 0;
  GenerateMoves(root.moves, count);
  if (count == 0) return false;
  SortMoves(root.moves, count);
  if (rootMoveFilterCount > 0) count = KeepFilteredMoves(root.moves, count);
  root.count = count;
  PutTableMoveFirst(root);
  for (int i = 0; i < root.count; ++i) {
    PathMove* node = NewPathMove();
    SetCaptureSeparator();
    WriteMoveText(root.moves[i], node->text);
    node->move = root.moves[i];
    rootVariations[i] = node;
  }
  return true;
}

void FreeRootMoves(RootMoves& root) {
  FreeMoveList(root.moves);
  root.moves = nullptr;
  // Only the first root.count lines are ever set during a search (the
  // search start clears the rest), so the walk stops there.
  for (int i = 0; i < root.count; ++i) {
    FreeVariation(rootVariations[i]);
    rootVariations[i] = nullptr;
  }
}

void MoveToFront(RootMoves& root, int i) {
  Move move = root.moves[i];
  PathMove* line = rootVariations[i];
  for (int k = i; k > 0; --k) {
    root.moves[k] = root.moves[k - 1];
    rootVariations[k] = rootVariations[k - 1];
  }
  root.moves[0] = move;
  rootVariations[0] = line;
}

void DropRootLineTails(const RootMoves& root) {
  for (int i = 0; i < root.count; ++i) {
    FreeVariation(rootVariations[i]->next);
    rootVariations[i]->next = nullptr;
  }
}

void RotateLaterRootMoves(RootMoves& root) {
  const int rest = root.count - 1;
  if (rest < 2) return;
  const int shift = helperIndex * rest / SearchThreads();
  Move moves[MoveBufferSize];
  PathMove* lines[MoveBufferSize];
  for (int i = 0; i < rest; ++i) {
    moves[i] = root.moves[1 + (i + shift) % rest];
    lines[i] = rootVariations[1 + (i + shift) % rest];
  }
  for (int i = 0; i < rest; ++i) {
    root.moves[1 + i] = moves[i];
    rootVariations[1 + i] = lines[i];
  }
}
