// Iterative deepening driver: the search of one move, on every thread.
//
// Think runs the same steps on the main thread and on each helper:
//   StartSearch       the clock, the counters and the depth cap
//   SetUpRootMoves    the root moves in order, the table's move first
//   RunIterations     depth after depth: SearchIteration (root_search.cpp),
//                     then MainThreadEndsIteration or HelperEndsIteration
//   ChooseAmongThreads  (main thread) the deepest iteration of any thread
//   FinishSearch      the root's table entry and the statistics
// The main thread alone keeps the clock, reads commands and shows lines.
#include "search/think.h"

#include <cstring>

#include "board/attacks.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/eval_tables.h"
#include "eval/piece_values.h"
#include "platform/platform.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/root_moves.h"
#include "search/root_search.h"
#include "search/search.h"
#include "search/search_clock.h"
#include "search/thinking_lines.h"
#include "search/threads.h"
#include "search/time_control.h"
#include "search/transposition.h"
#include "search/variation.h"

namespace {

constexpr int MaxStartPly = 455;
constexpr int DeepestDepth = 96;

// How an iteration ended for the thread's loop.
enum class IterationEnd { GoOn, SearchAgain, StopNow };

// Where the iterations of one search stand.
struct Iterations {
  int maxDepth;
  int depth;         // the iteration under way, then one past the last searched
  int completed;     // the deepest iteration completed, or taken from a helper
  bool takeLines;    // the main thread takes the line of a helper that completed first
  double elapsed;    // seconds at the end of the last iteration
};

bool SideToMoveInCheck() { return IsAttacked(kingSquare[sideToMove], sideToMove ^ 1); }

// The game is over: the result is announced (an analysis only stops), and
// the engine waits in force mode.  No flag of this search is left for the next.
void NoLegalMove(Move& resultMove) {
  if (SideToMoveInCheck()) {
    if (!analyzeMode) PrintText(sideToMove == Black ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
  } else if (!analyzeMode) {
    PrintText("1/2-1/2 {Stalemate}\n");
  }
  engineColour = Black;
  forceMode = 1;
  resultMove.from = 0;
}

// The clock, the flags and counters of a new search, and its depth cap; a
// helper searches the main thread's root to the depth it was given, without
// a clock, output or the front end's state.  True for a move-now request:
// one complete iteration, then the move.
bool StartSearch() {
  const bool helper = helperThread;
  StartSearchClock();
  if (!helper) expectedReply = NoMove;
  ArmHardStop(1, clockStart, clockHardLimit);
  searchAborted = 0;
  movesGenerated = 0;
  generatorCalls = 0;
  shortestMateFound = 0;
  const bool firstIterationOnly = !helper && moveNow != 0;
  stopSearch = 0;
  searchStartSeconds = ClockSeconds();
  for (PathMove*& line : rootVariations) line = nullptr;
  ClearShownLines();
  memset(&searchStats, 0, sizeof searchStats);
  keptLines.count = 0;
  if (helper) return false;  // the main thread's depth limit comes as requestedDepth
  moveNow = 0;
  searchProgress = {0, 0, 0, NoMove, searchStartSeconds};
  engineColour = sideToMove;
  if (timeBudget >= 3000)
    depthCap = SideToMoveInCheck() ? 8 : DeepestDepth;
  else if (sideHasBareKing[sideToMove] || sideHasOnlyPawns[sideToMove])
    depthCap = 10;
  return firstIterationOnly;
}

// Depth 0: the quiescence value only.
void QuiescenceOnly(Move& resultMove) {
  BuildEvalTables();
  Quiesce(-Infinity, Infinity, rootVariations[0], -2, 0, 0, 0);
  FreeVariation(rootVariations[0]);
  rootVariations[0] = nullptr;
  resultMove.from = 0;
  DisarmHardStop();
}

// The deepest iteration to search, and the root's ply; a root this close to
// the end of the per-ply stack (the command loop refuses such long games)
// only gets its first move.
int PrepareRoot(int requestedDepth, bool firstIterationOnly) {
  int maxDepth = depthCap < requestedDepth && !helperThread ? depthCap : requestedDepth;
  if (firstIterationOnly && maxDepth > 1) maxDepth = 1;
  if (ply >= MaxPlies - 8) maxDepth = 0;
  startPly = ply;
  if (ply > MaxStartPly) {
    if (!helperThread) PrintText("Warning: startPly too big!\n");
    startPly = MaxStartPly;
  }
  if (settings.showHashStats && !helperThread)
    Print("[%lu positions remaining in transposition table]\n", (unsigned long)CountFilledEntries());
  ClearHistory();
  if (!helperThread) BuildEvalTables();  // the helpers read the main thread's tables
  return maxDepth;
}

// The line of a helper's iteration deeper than depth becomes the best line
// (its root move first): its depth, or 0 when no helper has one.
int TakeHelperLine(int depth, RootMoves& root, Score& resultScore) {
  Score score = 0;
  PathMove* line = nullptr;
  const int taken = TakeDeeperIteration(depth, score, line);
  if (taken == 0) return 0;
  int i = 0;
  while (i < root.count && !SameMove(root.moves[i], line->move)) ++i;
  if (i == root.count) {
    FreeVariation(line);
    return 0;
  }
  MoveToFront(root, i);
  FreeVariation(rootVariations[0]);
  rootVariations[0] = line;
  resultScore = score;
  bestFoundAt = 0;
  return taken;
}

// What the main thread does when an iteration ends.  A helper that completed
// this iteration first has its line stand for it (the main thread's own is
// cut short), and the search goes on from there unless it was also stopped;
// where no line can be taken the iteration is searched again, and no helper
// ends it any more.  A completed iteration is reported.
IterationEnd MainThreadEndsIteration(Iterations& it, RootMoves& root, Score& resultScore) {
  int& d = it.depth;
  bool tookLine = false;
  if (iterationOvertaken) {
    iterationOvertaken = 0;
    const bool stopped = searchAborted || DeadlineReached();
    if (!stopped) DropRootLineTails(root);
    const int taken = TakeHelperLine(it.completed, root, resultScore);
    if (taken > 0) {
      d = taken;
      iterationDepth = d;
      it.completed = d;
      tookLine = true;
      ShowLine(d, resultScore);
      if (resultScore == MateValue - d && !analyzeMode) {
        SayWithThinking("--> Shortest mate found, stop searching\n");
        stopSearch = 1;
        return IterationEnd::StopNow;
      }
    } else {
      it.takeLines = false;
      overtakeDepth = INT32_MAX;
    }
    if (!stopped) stopSearch = 0;
    if (taken == 0 && !stopped) return IterationEnd::SearchAgain;
  }
  const bool complete = !stopSearch || resultScore == MateValue - d;
  if (complete && !tookLine) {
    it.completed = d;
    ReportIteration(d, resultScore);
  }
  return IterationEnd::GoOn;
}

// What a helper does when an iteration ends: a completed one is offered to
// the main thread (with one best line).
void HelperEndsIteration(Iterations& it, Score resultScore) {
  const int d = it.depth;
  if (!stopSearch || resultScore == MateValue - d) {
    it.completed = d;
    if (rootLineCount <= 1) PublishIteration(d, resultScore, rootVariations[0]);
  }
}

// Depth after depth until the limit, the clock or a stop; every thread.
void RunIterations(Iterations& it, RootMoves& root, Score& resultScore) {
  const bool helper = helperThread;
  if (helper) RotateLaterRootMoves(root);
  for (it.depth = 1; it.depth <= it.maxDepth; ++it.depth) {
    const int d = it.depth;
    searchStats.interiorNodes++;
    searchStats.nodes++;
    iterationDepth = d;
    if (it.takeLines) overtakeDepth = d;
    ArmHardStop(d, clockStart, clockHardLimit);
    if (!NextIterationMayStart(d) || (iterationNodeLimit != 0 && d > 1 && searchStats.nodes >= iterationNodeLimit)) {
      stopSearch = 1;
      break;
    }
    const int64_t iterationStart = SearchClockMs();
    if (rootLineCount > 1)
      SearchRootLines(d, root, rootLineCount, resultScore);
    else
      SearchIteration(d, root, resultScore);

    if (helper) {
      HelperEndsIteration(it, resultScore);
    } else {
      const IterationEnd end = MainThreadEndsIteration(it, root, resultScore);
      if (end == IterationEnd::StopNow) break;
      if (end == IterationEnd::SearchAgain) {
        --it.depth;
        continue;
      }
    }
    if (it.completed == it.depth) NoteIterationTime(SearchClockMs() - iterationStart);
    it.elapsed = ClockSeconds() - searchStartSeconds;
    const Move best = root.moves[0];
    if (!(best.flags & Capture) && it.depth < 16)
      AddHistoryCredit(sideToMove, best.from, best.to, uint16_t(1u << it.depth));
    if (!analyzeMode && resultScore <= -MateBound) {
      ShowNewBestLine(resultScore, it.completed);
      SayWithThinking("--> Best value loses, stop searching\n");
      stopSearch = 1;
      break;
    }
    if (DeadlineReached()) stopSearch = 1;
    if (stopSearch) break;
  }
}

// The end of the main thread's search: the deepest iteration of all threads
// stands, its line shown before its move is played.
void ChooseAmongThreads(Iterations& it, RootMoves& root, Score& resultScore) {
  StopHelpers();
  if (it.takeLines && !analyzeMode) {
    const int standing = it.completed > bestFoundAt ? it.completed : bestFoundAt;
    const int taken = TakeHelperLine(standing, root, resultScore);
    if (taken > 0) {
      ShowLine(taken, resultScore);
      it.depth = taken + 1;
    }
  }
  ShowNewBestLine(resultScore, it.completed);
}

// The move, the reply it expects, the root's table entry and the report.
void FinishSearch(const Iterations& it, RootMoves& root, Move& resultMove, Score resultScore) {
  DisarmHardStop();
  resultMove = root.moves[0];
  if (!helperThread && rootVariations[0] != nullptr && rootVariations[0]->next != nullptr)
    expectedReply = rootVariations[0]->next->move;
  FreeRootMoves(root);
  uint32_t runningNodes = searchStats.nodes;
  searchStats.nodes -= searchStats.nodeCredit;
  if (helperThread) return;
  PrintSearchStatistics(it.elapsed);
  int draft = it.depth - 1 < PrintableDepth ? it.depth - 1 : PrintableDepth;
  // A search of some root moves only has no value of the position to keep.
  if (rootMoveFilterCount == 0) StoreRootEntry(draft, resultScore, resultMove, runningNodes);
  PrintSearchReport();
}

}  // namespace

void Think(int8_t requestedDepth, Move& resultMove, Score& resultScore) {
  const bool firstIterationOnly = StartSearch();
  if (requestedDepth == 0) {
    QuiescenceOnly(resultMove);
    return;
  }
  Iterations it = {PrepareRoot(requestedDepth, firstIterationOnly), 1, 0, false, 0.0};
  RootMoves root;
  if (!SetUpRootMoves(root)) {
    if (!helperThread) NoLegalMove(resultMove);
    DisarmHardStop();
    return;
  }
  // The helpers search every iteration and go on until the main thread stops
  // them, also past its depth limit.  With one best line the main thread
  // takes the line of a helper that completed the iteration it is in (or a
  // deeper one) first.
  if (!helperThread && it.maxDepth >= 1) StartHelpers(DeepestDepth, Think);
  it.takeLines = !helperThread && rootLineCount <= 1 && SearchThreads() > 1;
  iterationOvertaken = 0;
  overtakeDepth = INT32_MAX;
  RunIterations(it, root, resultScore);
  if (!helperThread) ChooseAmongThreads(it, root, resultScore);
  FinishSearch(it, root, resultMove, resultScore);
}
