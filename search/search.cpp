// Fail-soft principal-variation alpha-beta search below the root.
#include "search/search.h"

#include <cstring>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "config/settings.h"
#include "platform/platform.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/transposition.h"
#include "search/variation.h"

THREAD_OWNED int repetitionSeen = 0;
THREAD_OWNED int fiftyMovesSeen = 0;

namespace {

// Beyond this ply a node is searched as a horizon node, so that the
// quiescence search below it still fits into the per-ply stack.
constexpr int HorizonPly = MaxPlies - 160;

// Marks the first move of a line that came back from the quiescence search.
void MarkQuiesceLine(PathMove* line) {
  if (line == nullptr || line->text[0] == '.') return;
  memmove(line->text + 1, line->text, 6);
  line->text[0] = '.';
  line->text[7] = 0;
}

void UnmarkLine(PathMove* line) {
  memmove(line->text, line->text + 1, 6);
  line->text[6] = ' ';
  line->text[7] = 0;
}

// The slot's content becomes the one table move.
void ReplaceByTableMove(PathMove*& slot, const Move& move) {
  FreeVariation(slot);
  slot = NewPathMove();
  SetCaptureSeparator();
  WriteMoveText(move, slot->text);
  slot->move = move;
}

bool IsDraw() {
  const PlyRecord& here = plies[ply];
  int lastIrreversible = here.lastIrreversible;
  if (ply - lastIrreversible >= 100) {
    if (fiftyMoveRuleOn) fiftyMovesSeen = 1;
    return true;
  }
  for (int p = int(ply) - 2; p >= lastIrreversible; p -= 2) {
    if (plies[p].key == here.key) {
      if (threeFoldRepOn) repetitionSeen = 1;
      return true;
    }
  }
  repetitionSeen = 0;
  fiftyMovesSeen = 0;
  return false;
}

void AddHistory(const Move& move, int depth) {
  if (move.flags & Capture) return;
  if (depth < 16) historyTable[sideToMove][move.from][move.to] += uint16_t(1u << depth);
}

}  // namespace

bool TableMoveIsPlausible(const Move& move) {
  PieceCode mover = board[move.from];
  if (mover == EmptySquare || (mover & OffBoard) || ColourOf(mover) != sideToMove) return false;
  PieceCode target = board[move.to];
  if (target & OffBoard) return false;
  // Moves that no position with this key can have; playing them would
  // corrupt the board (after a key collision).
  if (target & KingBit) return false;
  if ((move.flags & Capture) && !(move.flags & EnPassant) && target == EmptySquare) return false;
  if ((move.flags & EnPassant) && move.to != plies[ply].epSquare) return false;
  if (move.captured == EmptySquare) return target == EmptySquare;
  if (target != EmptySquare) return ColourOf(target) != sideToMove;
  return (move.flags & EnPassant) != 0;
}

// The first move searched at a node: the full window, and a new line of its
// own in the slot (which is empty at this point).
static Score SearchFirstMove(const Move& move, int depth, Score alpha, Score beta, PathMove*& slot) {
  PathMove* node = NewPathMove();
  SetCaptureSeparator();
  WriteMoveText(move, node->text);
  node->move = move;
  slot = node;
  PlayMove(move);
  const Score value = Score(-Search(depth - 1, Score(-beta), Score(-alpha), node->next));
  UnmakeMove();
  return value;
}

// A later move: the null window first, then, when it beats the best value
// and stays below beta, again with the window (its value, Infinity) from the
// line the null-window search found.  True when it became the best move; the
// slot's node then holds it.  After a stop the caller gives up the node.
static bool SearchLaterMove(const Move& move, int depth, Score alpha, Score beta, Score& best, PathMove* slot) {
  PathMove* child = nullptr;
  bool improved = false;
  PlayMove(move);
  const Score value = Score(-Search(depth - 1, Score(-alpha - 1), Score(-alpha), child));
  if (value > best && !stopSearch) {
    FreeVariation(slot->next);
    slot->next = child;
    child = nullptr;
    best = value < beta ? Score(-Search(depth - 1, -Infinity, Score(-value), slot->next)) : value;
    improved = true;
  }
  UnmakeMove();
  FreeVariation(child);
  if (improved && !stopSearch) {
    SetCaptureSeparator();
    WriteMoveText(move, slot->text);
    slot->move = move;
  }
  return improved;
}

Score Search(int depth, Score alpha, Score beta, PathMove*& slot) {
  const Score origAlpha = alpha;
  const uint32_t nodesAtEntry = searchStats.nodes;
  PollClock();

  // draw?
  if (IsDraw()) {
    searchStats.leafNodes++;
    searchStats.nodes++;
    return 0;
  }

  // table
  int8_t probeDraft = -1;
  Score probeValue = 0;
  uint8_t probeFlag = 0;
  uint32_t probeExtra = 0;
  Move tableMove = NoMove;
  ProbeResult hit;
  if (ProbeTable(hit)) {
    if (TableMoveIsPlausible(hit.move)) {
      probeDraft = hit.draft;
      probeValue = hit.value;
      probeFlag = hit.flag;
      probeExtra = hit.nodeCount;
      tableMove = hit.move;
    } else {
      MoveText text;
      SetCaptureSeparator();
      WriteMoveText(hit.move, text);
      Print("Illegal move: %s\n", text);
      Print("Error (Illegal move): %s\n", text);
      searchStats.illegalTableMoves++;
    }
  }

  // table cut-off?
  if (depth <= probeDraft) {
    if (keepMethod == KeepBigAll) {
      searchStats.nodeCredit += probeExtra;
      searchStats.nodes += probeExtra;
    }
    if (probeFlag == Exact) {
      searchStats.leafNodes++;
      searchStats.nodes++;
      ReplaceByTableMove(slot, tableMove);
      return probeValue;
    }
    if (probeFlag == LowerBound) {
      alpha = origAlpha > probeValue ? origAlpha : probeValue;
    } else if (probeValue < beta) {
      beta = probeValue;
    }
    if (alpha >= beta) {
      searchStats.leafNodes++;
      searchStats.nodes++;
      ReplaceByTableMove(slot, tableMove);
      return probeValue;
    }
  }

  // horizon?
  if (depth <= 0 || ply >= HorizonPly) {
    Score r = Quiesce(alpha, beta, slot, probeDraft, probeValue, probeFlag, probeExtra);
    MarkQuiesceLine(slot);
    return r;
  }

  searchStats.interiorNodes++;
  searchStats.nodes++;

  bool first = true;
  Score best = 0;
  Move bestMove = NoMove;
  bool haveStored = false;
  Move stored = NoMove;

  // stored variation first
  if (slot != nullptr) {
    PathMove* line = slot;
    if (line->text[0] == '.') UnmarkLine(line);
    haveStored = true;
    stored = line->move;
    PlayMove(stored);
    best = Score(-Search(depth - 1, Score(-beta), Score(-alpha), line->next));
    UnmakeMove();
    bestMove = stored;
    if (stopSearch) return -Infinity;
    if (best >= beta) goto endOfNode;
    if (best > alpha) alpha = best;
    first = false;
  }

  // table move next
  if (probeDraft >= 0 && !(haveStored && SameMove(tableMove, stored))) {
    if (first) {
      best = SearchFirstMove(tableMove, depth, alpha, beta, slot);
      bestMove = tableMove;
      if (stopSearch) return -Infinity;
    } else {
      const bool improved = SearchLaterMove(tableMove, depth, alpha, beta, best, slot);
      if (stopSearch) return -Infinity;
      if (improved) bestMove = tableMove;
    }
    if (best >= beta) goto endOfNode;
    if (best > alpha) alpha = best;
    first = false;
  }

  {
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    if (count == 0) {
      searchStats.leafNodes++;
      searchStats.interiorNodes--;
      if (IsAttacked(kingSquare[sideToMove], sideToMove ^ 1)) return Score(-(MateValue - (ply - startPly)));
      return 0;
    }

    // One move of the list searched: 1 when it cuts the node off, -1 after a
    // stop, else 0.
    auto searchMove = [&](const Move& m) {
      bool improved = true;
      if (first) {
        best = SearchFirstMove(m, depth, alpha, beta, slot);
        first = false;
      } else {
        improved = SearchLaterMove(m, depth, alpha, beta, best, slot);
      }
      if (stopSearch) return -1;
      if (improved) {
        bestMove = m;
        if (best >= beta) return 1;
        if (best > alpha) alpha = best;
      }
      return 0;
    };
    auto searchedBefore = [&](const Move& m) {
      return (haveStored && SameMove(m, stored)) || (probeDraft >= 0 && SameMove(m, tableMove));
    };

    // Children of a depth-1 node are horizon nodes and leave the history as
    // it is, so the order keys stand for the comparison there.  The heap
    // gives a move with the largest key first: when no other move has that
    // key, the move is searched before the heap is built (and at a node cut
    // off by it, the heap is never built).
    uint64_t keys[MoveBufferSize + 1];
    const bool keyed = depth == 1;
    bool topSearched = false;
    if (keyed) {
      ComputeOrderKeys(list, count, keys);
      const int top = UniqueLargestKey(keys, count);
      if (top >= 0 && !searchedBefore(list[top])) {
        const int outcome = searchMove(list[top]);
        if (outcome != 0 || count == 1) {
          FreeMoveList(list);
          if (outcome < 0) return -Infinity;
          goto endOfNode;
        }
        topSearched = true;
      }
    }
    auto sift = [&](int index, int last) {
      if (keyed)
        SiftBestByKey(list, keys, index, last);
      else
        SiftBest(list, index, last);
    };
    auto takeLast = [&](int i) {
      list[0] = list[i];
      keys[0] = keys[i];
    };
    for (int k = count / 2 - 1; k >= 1; --k) sift(k, count - 1);
    for (int i = count - 1; i >= 0; --i) {
      if (i > 0) sift(0, i);
      const Move m = list[0];
      // The heap's first move may be the one searched above.
      const bool searched = (i == count - 1 && topSearched) || searchedBefore(m);
      if (!searched) {
        const int outcome = searchMove(m);
        if (outcome != 0) {
          FreeMoveList(list);
          if (outcome < 0) return -Infinity;
          goto endOfNode;
        }
      }
      if (i > 0) takeLast(i);
    }
    FreeMoveList(list);
  }

endOfNode:
  AddHistory(bestMove, depth);
  StoreEntry(depth, best, origAlpha, beta, bestMove, nodesAtEntry);
  return best;
}
