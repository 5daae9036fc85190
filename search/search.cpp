// Fail-soft principal-variation alpha-beta search below the root.
#include "search/search.h"

#include <cstring>

#include "board/attacks.h"
#include "board/castling.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "config/settings.h"
#include "platform/platform.h"
#include "search/busy_moves.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "search/variation.h"

THREAD_OWNED int repetitionSeen = 0;
THREAD_OWNED int fiftyMovesSeen = 0;

namespace {

// Beyond this ply a node is searched as a horizon node, so that the
// quiescence search below it still fits into the per-ply stack.
constexpr int HorizonPly = MaxPlies - 160;

// The slot's content becomes the one table move.
void ReplaceByTableMove(PathMove*& slot, const Move& move) {
  FreeVariation(slot);
  slot = NewPathMove();
  SetLineMove(slot, move);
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
  if (depth < 16) AddHistoryCredit(sideToMove, move.from, move.to, uint16_t(1u << depth));
}

}  // namespace

bool TableMoveIsPlausible(const Move& move) {
  // Chess960's castling may leave the king where it stands or put it on
  // its rook: it fits when it is one of the king's castling moves here.
  if (__builtin_expect(castlingGeometry.anywhere, 0) && (move.flags & (CastleKingSide | CastleQueenSide)))
    return CastlingMoveFits(move);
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
  SetLineMove(node, move);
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
  if (improved && !stopSearch) SetLineMove(slot, move);
  return improved;
}

namespace {

// The table's word on a node, with its move checked against the position.
struct TableWord {
  int8_t draft;  // -1: no usable entry
  Score value;
  uint8_t flag;
  uint32_t nodeCount;
  Move move;
};

// One node's search after its table cut-off test: its window, the best value
// and move so far, and the moves already searched before the generated ones.
struct NodeSearch {
  int depth;
  Score alpha, beta;
  Score best;
  Move bestMove;
  bool first;  // no move searched yet
  bool haveStored;
  Move stored;
  const TableWord* table;
  PathMove*& slot;
};

// How a step of the node's moves ended.
enum class NodeStep { GoOn, CutOff, Stopped, NoMoves };

// The table entry of the position; a stored move that does not fit the
// position is reported and counted, and the entry is not used.
inline void ReadTable(TableWord& word) {
  word = {-1, 0, 0, 0, NoMove};
  ProbeResult hit;
  if (!ProbeTable(hit)) return;
  if (TableMoveIsPlausible(hit.move)) {
    word = {hit.draft, hit.value, hit.flag, hit.nodeCount, hit.move};
    return;
  }
  searchStats.illegalTableMoves++;
  // Only the main thread writes output: a helper's line would be appended
  // to the protocol's output text while the main thread writes it too.
  if (helperThread) return;
  MoveText text;
  SetCaptureSeparator();
  WriteMoveText(hit.move, text);
  Print("Illegal move: %s\n", text);
  Print("Error (Illegal move): %s\n", text);
}

// An entry searched deep enough ends the node or narrows its window: true,
// with the node's value, when it ends the node.
inline bool TableEndsNode(int depth, const TableWord& word, Score origAlpha, Score& alpha, Score& beta,
                          PathMove*& slot, Score& value) {
  if (depth > word.draft) return false;
  if (keepMethod == KeepBigAll) {
    searchStats.nodeCredit += word.nodeCount;
    searchStats.nodes += word.nodeCount;
  }
  if (word.flag != Exact) {
    if (word.flag == LowerBound) {
      alpha = origAlpha > word.value ? origAlpha : word.value;
    } else if (word.value < beta) {
      beta = word.value;
    }
    if (alpha < beta) return false;
  }
  searchStats.leafNodes++;
  searchStats.nodes++;
  ReplaceByTableMove(slot, word.move);
  value = word.value;
  return true;
}

// The move searched now: with the full window when it is the node's first,
// else with a null window first.  Cuts the node off at beta.
inline NodeStep SearchNodeMove(NodeSearch& node, const Move& m) {
  bool improved = true;
  const uint64_t signature = busyMarking && node.depth >= BusyMinDepth ? BusySignature(m) : 0;
  const bool marked = signature != 0 && MarkBusy(signature);
  if (node.first) {
    node.best = SearchFirstMove(m, node.depth, node.alpha, node.beta, node.slot);
    node.first = false;
  } else {
    improved = SearchLaterMove(m, node.depth, node.alpha, node.beta, node.best, node.slot);
  }
  if (marked) ClearBusy(signature);
  if (stopSearch) return NodeStep::Stopped;
  if (improved) {
    node.bestMove = m;
    if (node.best >= node.beta) return NodeStep::CutOff;
    if (node.best > node.alpha) node.alpha = node.best;
  }
  return NodeStep::GoOn;
}

// The stored variation's move first: the line of the last iteration.
inline NodeStep SearchStoredLine(NodeSearch& node) {
  if (node.slot == nullptr) return NodeStep::GoOn;
  PathMove* line = node.slot;
  if (IsQuiesceLine(line)) UnmarkLine(line);
  node.haveStored = true;
  node.stored = line->move;
  PlayMove(node.stored);
  node.best = Score(-Search(node.depth - 1, Score(-node.beta), Score(-node.alpha), line->next));
  UnmakeMove();
  node.bestMove = node.stored;
  if (stopSearch) return NodeStep::Stopped;
  if (node.best >= node.beta) return NodeStep::CutOff;
  if (node.best > node.alpha) node.alpha = node.best;
  node.first = false;
  return NodeStep::GoOn;
}

// The table's move next, unless it was the stored one.
inline NodeStep SearchTableMove(NodeSearch& node) {
  const TableWord& word = *node.table;
  if (word.draft < 0 || (node.haveStored && SameMove(word.move, node.stored))) return NodeStep::GoOn;
  if (node.first) {
    node.best = SearchFirstMove(word.move, node.depth, node.alpha, node.beta, node.slot);
    node.bestMove = word.move;
    if (stopSearch) return NodeStep::Stopped;
  } else {
    const bool improved = SearchLaterMove(word.move, node.depth, node.alpha, node.beta, node.best, node.slot);
    if (stopSearch) return NodeStep::Stopped;
    if (improved) node.bestMove = word.move;
  }
  if (node.best >= node.beta) return NodeStep::CutOff;
  if (node.best > node.alpha) node.alpha = node.best;
  node.first = false;
  return NodeStep::GoOn;
}

inline bool SearchedBefore(const NodeSearch& node, const Move& m) {
  return (node.haveStored && SameMove(m, node.stored)) || (node.table->draft >= 0 && SameMove(m, node.table->move));
}

// The generated moves in the order of the heap, leaving out those searched
// before.  The heap compares the moves as the history stands at each sift:
// the order keys computed once stand for that comparison until the history
// (or the last move's target) changes, which at a depth-1 or depth-2 node
// never happens (the searches below change the other side's history only),
// and after such a change the heap computes the keys afresh at each sift.
// The heap gives a move with the largest key first: when no other move has
// that key, the move is searched before the heap is built from the keys of
// before its search (and at a node cut off by it, the heap is never built).
// Without a legal move the node's value is the mate or stalemate score, in
// best.
inline NodeStep SearchGeneratedMoves(NodeSearch& node) {
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  if (count == 0) {
    searchStats.leafNodes++;
    searchStats.interiorNodes--;
    const bool mated = IsAttacked(kingSquare[sideToMove], sideToMove ^ 1);
    node.best = mated ? Score(-(MateValue - (ply - startPly))) : Score(0);
    return NodeStep::NoMoves;
  }
  // A helper leaves the moves another thread is searching for the end.
  const bool deferring = helperThread && busyMarking && node.depth >= BusyMinDepth;
  uint64_t keys[MoveBufferSize + 1];
  const uint32_t changesAtKeys = historyChanges;
  const Square targetAtKeys = lastTarget;
  const int top = ComputeOrderKeys(list, count, keys);
  bool topSearched = false;
  if (top >= 0 && !deferring && !SearchedBefore(node, list[top])) {
    const NodeStep step = SearchNodeMove(node, list[top]);
    if (step != NodeStep::GoOn || count == 1) {
      FreeMoveList(list);
      return step == NodeStep::Stopped ? step : NodeStep::CutOff;
    }
    topSearched = true;
  }
  Move deferred[MoveBufferSize];
  int deferredCount = 0;
  // The heap is built, and its first move chosen, from the keys as computed.
  for (int k = count / 2 - 1; k >= 1; --k) SiftBestByKey(list, keys, k, count - 1);
  bool keyed = true;
  for (int i = count - 1; i >= 0; --i) {
    if (i > 0) {
      if (keyed && i < count - 1) keyed = historyChanges == changesAtKeys && lastTarget == targetAtKeys;
      if (keyed)
        SiftBestByKey(list, keys, 0, i);
      else
        SiftBest(list, 0, i);
    }
    const Move m = list[0];
    // The heap's first move may be the one searched above.
    const bool searched = (i == count - 1 && topSearched) || SearchedBefore(node, m);
    if (!searched && deferring && !node.first && IsBusy(BusySignature(m))) {
      deferred[deferredCount++] = m;
    } else if (!searched) {
      const NodeStep step = SearchNodeMove(node, m);
      if (step != NodeStep::GoOn) {
        FreeMoveList(list);
        return step;
      }
    }
    if (i > 0) {
      list[0] = list[i];
      keys[0] = keys[i];
    }
  }
  FreeMoveList(list);
  for (int i = 0; i < deferredCount; ++i) {
    const NodeStep step = SearchNodeMove(node, deferred[i]);
    if (step != NodeStep::GoOn) return step;
  }
  return NodeStep::GoOn;
}

}  // namespace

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

  // table, and its cut-off
  TableWord table;
  ReadTable(table);
  Score tableValue;
  if (TableEndsNode(depth, table, origAlpha, alpha, beta, slot, tableValue)) return tableValue;

  // horizon?
  if (depth <= 0 || ply >= HorizonPly) {
    Score r = Quiesce(alpha, beta, slot, table.draft, table.value, table.flag, table.nodeCount);
    MarkQuiesceLine(slot);
    return r;
  }

  searchStats.interiorNodes++;
  searchStats.nodes++;

  // the stored variation, the table move, the generated moves
  NodeSearch node = {depth, alpha, beta, 0, NoMove, true, false, NoMove, &table, slot};
  NodeStep step = SearchStoredLine(node);
  if (step == NodeStep::GoOn) step = SearchTableMove(node);
  if (step == NodeStep::GoOn) step = SearchGeneratedMoves(node);
  if (step == NodeStep::Stopped) return -Infinity;
  if (step == NodeStep::NoMoves) return node.best;

  AddHistory(node.bestMove, depth);
  StoreEntry(depth, node.best, origAlpha, beta, node.bestMove, nodesAtEntry);
  return node.best;
}
