// One iteration of the search on one thread.
#include "search/root_search.h"

#include <cstring>

#include "board/make_move.h"
#include "eval/piece_values.h"
#include "search/search.h"
#include "search/search_clock.h"
#include "search/search_controls.h"
#include "search/thinking_lines.h"
#include "search/threads.h"

namespace {

// Root move i of depth d is searched next: noted for the status line, and
// reported to the front end's hook.
void StartRootMove(int d, const RootMoves& root, int i) {
  if (helperThread) return;
  searchProgress.depth = d;
  searchProgress.rootMoves = root.count;
  searchProgress.movesLeft = root.count - i;
  searchProgress.move = root.moves[i];
  if (rootMoveHook != nullptr) rootMoveHook(d, root.moves[i], i + 1);
}

// The first root move: a window of a pawn around the last score from the
// second iteration on, searched again with the open side when it falls out.
void SearchFirstRootMove(int d, Score& resultScore) {
  Score lo = -Infinity, hi = Infinity;
  if (d > 1) {
    Score pawn = Score(pieceValue[WhitePawn]);
    lo = Score(resultScore - pawn);
    hi = Score(resultScore + pawn);
    if (lo >= hi) lo = -Infinity, hi = Infinity;
  }
  PathMove*& slot = rootVariations[0]->next;
  Score r = Score(-Search(d - 1, Score(-hi), Score(-lo), slot));
  if (stopSearch) {
    // Cut short: r is no score.  The last completed iteration stands.
    if (d == 1) resultScore = 0;
  } else if (r > lo && r < hi) {
    resultScore = r;
    PrintThinkingLine(d, r);
  } else {
    PrintThinkingLine(d, r);
    Score again = r >= hi ? Score(-Search(d - 1, -Infinity, Score(-r), slot))
                          : Score(-Search(d - 1, Score(-r), Infinity, slot));
    // A re-search cut short by the hard stop has no value.
    if (!stopSearch) resultScore = again;
  }
}

// A later root move: a null window at the best score, and the open window
// above it when the move beats it.  True when it became the best.
bool SearchLaterRootMove(int d, int i, Score& resultScore) {
  Score s = resultScore;
  PathMove*& slot = rootVariations[i]->next;
  Score v = Score(-Search(d - 1, Score(-s - 1), Score(-s), slot));
  if (v > s && !stopSearch) {
    Score again = Score(-Search(d - 1, -Infinity, Score(-v), slot));
    if (!stopSearch) {
      resultScore = again;
      return true;
    }
  }
  return false;
}

}  // namespace

void SearchIteration(int d, RootMoves& root, Score& resultScore) {
  for (int i = 0; i < root.count; ++i) {
    StartRootMove(d, root, i);
    MakeMove(root.moves[i]);
    bool newBest = false;
    if (i == 0)
      SearchFirstRootMove(d, resultScore);
    else
      newBest = SearchLaterRootMove(d, i, resultScore);
    UnmakeMove();
    if (newBest) {
      MoveToFront(root, i);
      bestFoundAt = d;
    }
    if (d > 1 && DeadlineReached()) stopSearch = 1;
    if (stopSearch) break;
    if (resultScore == MateValue - d && !analyzeMode) {
      if (thinkingLineHook == nullptr) ShowNewBestLine(resultScore, d - 1);  // the report follows below
      SayWithThinking("--> Shortest mate found, stop searching\n");
      stopSearch = 1;
      break;
    }
    if (resultScore == MateValue - d) shortestMateFound = 1;  // an analysis goes on
  }
}

// The first lineCount moves get the full window, every later move a null
// window at the value of the worst line kept, and the full window above it
// when it beats that.  A completed iteration puts the kept lines at the
// front of the list, best first (equal values in their old order), the other
// moves after them in their old order.  One cut short by a stop only puts its
// best exact line first.
void SearchRootLines(int d, RootMoves& root, int lineCount, Score& resultScore) {
  Score values[MoveBufferSize];
  int kept[MoveBufferSize];  // indices into the list, best value first
  int keptCount = 0;
  const int count = root.count;
  const int lines = lineCount < count ? lineCount : count;
  for (int i = 0; i < count; ++i) {
    StartRootMove(d, root, i);
    MakeMove(root.moves[i]);
    PathMove*& slot = rootVariations[i]->next;
    Score v;
    bool exact = true;
    if (keptCount < lines) {
      v = Score(-Search(d - 1, -Infinity, Infinity, slot));
    } else {
      const Score worst = values[kept[lines - 1]];
      v = Score(-Search(d - 1, Score(-worst - 1), Score(-worst), slot));
      exact = v > worst && !stopSearch;
      if (exact) {
        v = Score(-Search(d - 1, -Infinity, Score(-worst), slot));
        exact = v > worst;
      }
    }
    UnmakeMove();
    if (stopSearch) break;
    if (exact) {
      values[i] = v;
      int at = keptCount < lines ? keptCount++ : lines - 1;
      while (at > 0 && values[kept[at - 1]] < v) {
        kept[at] = kept[at - 1];
        --at;
      }
      kept[at] = i;
    }
    if (d > 1 && DeadlineReached()) stopSearch = 1;
    if (stopSearch) break;
  }
  if (stopSearch) lineValueCount = 0;  // no lines to report
  if (keptCount > 0) {
    resultScore = values[kept[0]];
    if (stopSearch) {
      if (kept[0] != 0) bestFoundAt = d;
      MoveToFront(root, kept[0]);
    } else {
      // The new order: the kept lines, then the others.
      Move movesBefore[MoveBufferSize];
      PathMove* linesBefore[MoveBufferSize];
      bool isKept[MoveBufferSize] = {};
      memcpy(movesBefore, root.moves, sizeof(Move) * size_t(count));
      memcpy(linesBefore, rootVariations, sizeof(PathMove*) * size_t(count));
      int n = 0;
      for (int k = 0; k < keptCount; ++k) {
        isKept[kept[k]] = true;
        lineValues[k] = values[kept[k]];
        root.moves[n] = movesBefore[kept[k]];
        rootVariations[n++] = linesBefore[kept[k]];
      }
      lineValueCount = keptCount;
      keptLines.count = keptCount < MaxKeptLines ? keptCount : MaxKeptLines;
      keptLines.depth = d;
      for (int k = 0; k < keptLines.count; ++k) {
        keptLines.moves[k] = root.moves[k];
        keptLines.values[k] = lineValues[k];
      }
      for (int i = 0; i < count; ++i) {
        if (isKept[i]) continue;
        root.moves[n] = movesBefore[i];
        rootVariations[n++] = linesBefore[i];
      }
    }
  }
  if (!stopSearch && resultScore == MateValue - d && !analyzeMode) {
    SayWithThinking("--> Shortest mate found, stop searching\n");
    stopSearch = 1;
  }
}
