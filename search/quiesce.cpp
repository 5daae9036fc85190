// Quiescence search: captures and promotions, or every evasion in check.
#include "search/quiesce.h"

#include "board/capture_gen.h"
#include "board/make_move.h"
#include "board/move_list.h"
#include "eval/evaluate.h"
#include "search/ordering.h"
#include "search/search_node.h"
#include "search/transposition.h"
#include "search/variation.h"

namespace {
// A node this close to the end of the per-ply stack stands pat: MakeMove
// writes the record of the next ply.
constexpr int QuiesceLastPly = MaxPlies - 2;
}

Score Quiesce(Score alpha, Score beta, PathMove*& slot, int8_t probeDraft, Score probeValue, uint8_t probeFlag,
              uint32_t probeExtra) {
  // Below beta the captures are generated, from the check and pin records Evaluate leaves.
  bool stalemateOpen = false;
  Score standPat = Evaluate(probeDraft, probeValue, probeFlag, probeExtra, beta, &stalemateOpen);
  PollClock();

  // cut-off on the static value?
  if (standPat >= beta) {
    searchStats.leafNodes++;
    searchStats.nodes++;
    FreeVariation(slot);
    slot = nullptr;
    return standPat;
  }
  if (standPat > alpha) alpha = standPat;
  Score best = standPat;

  Move* list = nullptr;
  int count = 0;
  if (ply < QuiesceLastPly && !searchAborted) GenerateCaptures(list, count);
  if (count == 0) {
    searchStats.leafNodes++;
    searchStats.nodes++;
    FreeVariation(slot);
    slot = nullptr;
    // Without a capture the position may be stalemate, when Evaluate left
    // that test here (a stalemate's 0 at or above beta is returned as well).
    if (stalemateOpen && !SideToMoveHasMove()) return 0;
    return standPat;
  }
  searchStats.interiorNodes++;
  searchStats.quiesceNodes++;
  searchStats.nodes++;

  // stored variation first, whatever kind of move it is
  bool haveStored = false;
  Move stored = NoMove;
  if (slot != nullptr) {
    haveStored = true;
    stored = slot->move;
    PlayMove(stored);
    Score s = Score(-Quiesce(Score(-beta), Score(-alpha), slot->next, -2, 0, 0, 0));
    UnmakeMove();
    if (s > standPat) {
      best = s;
      if (s >= beta) {
        FreeMoveList(list);
        return s;
      }
      if (s > alpha) alpha = s;
    } else {
      FreeVariation(slot);
      slot = nullptr;
    }
  }

  // One move searched; true when the node is done (a cut, or the hard stop).
  auto searchMove = [&](const Move& m) __attribute__((always_inline)) {
    PlayMove(m);
    PathMove* child = nullptr;
    Score s = Score(-Quiesce(Score(-beta), Score(-alpha), child, -2, 0, 0, 0));
    UnmakeMove();
    if (s > best) {
      best = s;
      FreeVariation(slot);
      PathMove* node = NewPathMove();
      SetLineMove(node, m);
      node->next = child;
      slot = node;
      if (s >= beta) return true;
      if (s > alpha) alpha = s;
    } else {
      FreeVariation(child);
    }
    return searchAborted != 0;
  };

  // Nothing below changes the history, so the order keys stand for the
  // comparison.  The heap gives a move with the largest key first; when that
  // move is the only one with it, it is searched before the heap is built,
  // and most nodes are done with it.
  uint64_t keys[MoveBufferSize + 1];
  int top = 0;
  if (count > 1) {
    top = ComputeOrderKeys(list, count, keys);
  }
  bool topSearched = false;
  if (top >= 0 && !(haveStored && SameMove(list[top], stored))) {
    if (searchMove(list[top]) || count == 1) {
      FreeMoveList(list);
      return best;
    }
    topSearched = true;
  }
  if (count == 1) {
    FreeMoveList(list);
    return best;
  }

  for (int k = count / 2 - 1; k >= 1; --k) SiftBestByKey(list, keys, k, count - 1);
  for (int i = count - 1; i >= 0; --i) {
    if (i > 0) SiftBestByKey(list, keys, 0, i);
    const Move m = list[0];
    // The heap's first move is the one searched above.
    const bool searched = i == count - 1 ? topSearched : false;
    if (!searched && !(haveStored && SameMove(m, stored)) && searchMove(m)) break;
    if (i > 0) {
      list[0] = list[i];
      keys[0] = keys[i];
    }
  }
  FreeMoveList(list);
  return best;
}
