// Iterative deepening driver: time control, root ordering, thinking output.
#include "search/think.h"

#include <cstring>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/eval_tables.h"
#include "eval/piece_values.h"
#include "platform/platform.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/time_control.h"
#include "search/transposition.h"
#include "search/variation.h"

int depthCap = 96;
THREAD_OWNED int printedDepth = 0;
THREAD_OWNED int shortestMateFound = 0;
int32_t searchDepth = 96;
int32_t timeBudget = 0;
int moveNow = 0;
int analyzeMode = 0;
int postThinking = 1;
int icsMode = 0;
int positionEdited = 0;
int sideHasBareKing[2] = {0, 0};
int sideHasOnlyPawns[2] = {0, 0};
void (*thinkingLineHook)(int depth, Score value, const PathMove* variation, int lineNumber) = nullptr;
void (*rootMoveHook)(int depth, const Move& move, int number) = nullptr;
int rootLineCount = 1;
Move rootMoveFilter[MoveBufferSize];
int rootMoveFilterCount = 0;
Move expectedReply = NoMove;
SearchProgress searchProgress = {0, 0, 0, NoMove, 0.0};
const char* ponderHint = nullptr;

namespace {

constexpr int MaxStartPly = 455;
constexpr int DeepestDepth = 96;
constexpr int PrintableDepth = 31;

// One line per root move; the first node is the root move itself.  Sized for
// the generator's buffer so that composed positions cannot overrun it.
THREAD_OWNED PathMove* rootVariations[MoveBufferSize];

THREAD_OWNED int64_t deadline = 0;
THREAD_OWNED int64_t hardDeadline = 0;
THREAD_OWNED double searchStartSeconds = 0.0;
// The clock of the running search: where its limits count from, its hard
// limit, and the iteration under way (RestartSearchClock moves them).
THREAD_OWNED int64_t clockStart = 0;
THREAD_OWNED int64_t clockHardLimit = 0;
THREAD_OWNED int iterationDepth = 1;

// The values of the best lines of the last completed iteration, best first
// (the lines themselves lead the root list).
THREAD_OWNED Score lineValues[MoveBufferSize];
THREAD_OWNED int lineValueCount = 0;

// The first move of the last line shown in this search (NoMove: none yet),
// and the iteration in which the present best move became best, 0 while it
// is the first move of the ordering.
THREAD_OWNED Move shownMove = NoMove;
THREAD_OWNED int bestFoundAt = 0;

bool DeadlineReached() { return ClockMilliseconds() >= deadline || (stopOnInput && inputEndsSearch()); }

// How long the last three completed iterations took, the last first.
THREAD_OWNED int64_t iterationMs[3] = {0, 0, 0};

// Whether iteration d may start: none after the budget, and on a clock (a
// budget that ends before the hard limit) none that cannot be expected to
// end by the hard limit.  A fixed time per move goes on until the hard stop.
bool NextIterationMayStart(int d) {
  if (d == 1) return true;
  if (DeadlineReached()) return false;
  if (hardDeadline <= deadline || fixedTimeLimits) return true;
  const int64_t now = ClockMilliseconds();
  return IterationFits(now - clockStart, clockHardLimit, iterationMs[0], iterationMs[1], iterationMs[2]);
}

// The stop inside the search.  The first iteration gives every move a real
// search: neither the budget nor pending input cuts it short, only a hard
// limit that has long passed.
void ArmHardStop(int depth, int64_t start, int64_t hardLimit) {
  if (helperThread) {  // stopped by the main thread
    abortDeadline = INT64_MAX;
    stopOnInput = 0;
  } else if (depth == 1) {
    abortDeadline = start + (hardLimit > FirstIterationMinimumMs ? hardLimit : FirstIterationMinimumMs);
    stopOnInput = 0;
  } else {
    abortDeadline = hardDeadline;
    stopOnInput = analyzeMode ? 1 : 0;
  }
}

// Searches outside Think (tests, tools) run without the hard stop.
void DisarmHardStop() {
  abortDeadline = INT64_MAX;
  overtakeDepth = INT32_MAX;
  searchAborted = 0;
  stopOnInput = 0;
}

bool SideToMoveInCheck() { return IsAttacked(kingSquare[sideToMove], sideToMove ^ 1); }

void PrintThinkingLine(int depth, Score value) {
  if (thinkingLineHook != nullptr) return;  // reported once the iteration is complete
  if (!postThinking || helperThread) return;
  if (depth >= 1 && depth <= PrintableDepth) printedDepth = depth;
  int centiseconds = int((ClockSeconds() - searchStartSeconds) * 100.0);
  unsigned long nodes = searchStats.nodes + HelperNodes();
  shownMove = rootVariations[0]->move;
  Print("%2d ", printedDepth);
  Print("%d ", int(value));
  Print("%d ", centiseconds);
  Print("%lu ", nodes);
  if (ponderHint != nullptr) Print("%-8s", ponderHint);
  PrintVariation(rootVariations[0]);
  if (positionEdited && shortestMateFound) Print(" (%s)", "--> Shortest mate found!");
  Print("\n");
  if (icsMode) {
    Print("tellics whisper kibitz %2d ", printedDepth);
    Print("tellics whisper kibitz %d ", int(value));
    Print("tellics whisper kibitz %d ", centiseconds);
    Print("tellics whisper kibitz %lu ", nodes);
    if (ponderHint != nullptr) Print("%-8s", ponderHint);
    PrintVariation(rootVariations[0]);
    Print("\n");
  }
  printedDepth = 0;
}

// The report of line k (0: the best) of an iteration on the hook.
void ReportLine(int depth, Score value, int k) {
  if (k == 0) shownMove = rootVariations[0]->move;
  thinkingLineHook(depth, value, rootVariations[k], k + 1);
}

// The move that will be played heads the last line shown.  Where the search
// stops after another root move became best without a line of its own (the
// clock cut its iteration short, or, on thinking lines, which come for the
// first root move only), its line comes now, with the score of its completed
// search and the depth of the iteration that found it.
void ShowNewBestLine(Score value) {
  if (analyzeMode || bestFoundAt == 0 || SameMove(shownMove, rootVariations[0]->move)) return;
  if (thinkingLineHook != nullptr)
    ReportLine(bestFoundAt, value, 0);
  else
    PrintThinkingLine(bestFoundAt, value);
}

// The line of a completed iteration, shown as the iteration's report.
void ShowLine(int depth, Score value) {
  if (thinkingLineHook != nullptr)
    ReportLine(depth, value, 0);
  else
    PrintThinkingLine(depth, value);
}

// Moves root entry i (and its line) to the front; the entries before it move back.
void MoveToFront(Move* list, int i) {
  Move move = list[i];
  PathMove* line = rootVariations[i];
  for (int k = i; k > 0; --k) {
    list[k] = list[k - 1];
    rootVariations[k] = rootVariations[k - 1];
  }
  list[0] = move;
  rootVariations[0] = line;
}

// The lines below the root moves of an iteration cut short may pair a move
// with the line of another (a stop leaves them so); a search that goes on
// from the root must not play them.
void DropRootLineTails(int count) {
  for (int i = 0; i < count; ++i) {
    FreeVariation(rootVariations[i]->next);
    rootVariations[i]->next = nullptr;
  }
}

// The line of a helper's iteration deeper than depth becomes the best line
// (its root move first): its depth, or 0 when no helper has one.
int TakeHelperLine(int depth, Move* list, int count, Score& resultScore) {
  Score score = 0;
  PathMove* line = nullptr;
  const int taken = TakeDeeperIteration(depth, score, line);
  if (taken == 0) return 0;
  int i = 0;
  while (i < count && !SameMove(list[i], line->move)) ++i;
  if (i == count) {
    FreeVariation(line);
    return 0;
  }
  MoveToFront(list, i);
  FreeVariation(rootVariations[0]);
  rootVariations[0] = line;
  resultScore = score;
  bestFoundAt = 0;
  return taken;
}

// A helper searches the root moves after the first in an order of its own:
// helper k of n starts k/n of the way down the list and wraps around, so that
// the threads spread over the root moves where they all search the same
// iteration, instead of following each other through the same subtrees.
void RotateLaterRootMoves(Move* list, int count) {
  const int rest = count - 1;
  if (rest < 2) return;
  const int shift = helperIndex * rest / SearchThreads();
  Move moves[MoveBufferSize];
  PathMove* lines[MoveBufferSize];
  for (int i = 0; i < rest; ++i) {
    moves[i] = list[1 + (i + shift) % rest];
    lines[i] = rootVariations[1 + (i + shift) % rest];
  }
  for (int i = 0; i < rest; ++i) {
    list[1 + i] = moves[i];
    rootVariations[1 + i] = lines[i];
  }
}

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

// Root move i of depth d is searched next: noted for the status line, and
// reported to the front end's hook.
void StartRootMove(int d, const Move* list, int count, int i) {
  if (helperThread) return;
  searchProgress.depth = d;
  searchProgress.rootMoves = count;
  searchProgress.movesLeft = count - i;
  searchProgress.move = list[i];
  if (rootMoveHook != nullptr) rootMoveHook(d, list[i], i + 1);
}

// One iteration of depth d that keeps the lineCount best lines with exact
// values: the first lineCount moves get the full window, every later move a
// null window at the value of the worst line kept, and the full window above
// it when it beats that.  A completed iteration puts the kept lines at the
// front of the list, best first (equal values in their old order), the other
// moves after them in their old order.  One cut short by a stop only puts its
// best exact line first.
void SearchRootLines(int d, Move* list, int count, int lineCount, Score& resultScore) {
  Score values[MoveBufferSize];
  int kept[MoveBufferSize];  // indices into list, best value first
  int keptCount = 0;
  const int lines = lineCount < count ? lineCount : count;
  for (int i = 0; i < count; ++i) {
    StartRootMove(d, list, count, i);
    MakeMove(list[i]);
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
  if (keptCount == 0) return;
  resultScore = values[kept[0]];
  if (stopSearch) {
    if (kept[0] != 0) bestFoundAt = d;
    MoveToFront(list, kept[0]);
    return;
  }
  // The new order: the kept lines, then the others.
  Move movesBefore[MoveBufferSize];
  PathMove* linesBefore[MoveBufferSize];
  bool isKept[MoveBufferSize] = {};
  memcpy(movesBefore, list, sizeof(Move) * size_t(count));
  memcpy(linesBefore, rootVariations, sizeof(PathMove*) * size_t(count));
  int n = 0;
  for (int k = 0; k < keptCount; ++k) {
    isKept[kept[k]] = true;
    lineValues[k] = values[kept[k]];
    list[n] = movesBefore[kept[k]];
    rootVariations[n++] = linesBefore[kept[k]];
  }
  lineValueCount = keptCount;
  for (int i = 0; i < count; ++i) {
    if (isKept[i]) continue;
    list[n] = movesBefore[i];
    rootVariations[n++] = linesBefore[i];
  }
}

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

void PrintTableStatistics() {
  unsigned long filled = CountFilledEntries();
  double hitRate = searchStats.tableReads ? searchStats.tableHits * 100.0 / searchStats.tableReads : 0.0;
  Print("%lu filled (%5.2f%%), %lu reads, %lu hits (%5.2f%%) %lu writes\n", filled, FillPercentage(),
        (unsigned long)searchStats.tableReads, (unsigned long)searchStats.tableHits, hitRate,
        (unsigned long)searchStats.tableWrites);
  Print("%lu collisions, %lu expected\n", (unsigned long)searchStats.tableCollisions,
        (unsigned long)ExpectedCollisions(uint32_t(filled) + searchStats.tableCollisions));
}

}  // namespace

void PrintVariation(const PathMove* chain) {
  int n = 0;
  for (const PathMove* node = chain; node != nullptr; node = node->next, ++n) {
    if (n > 0 && n % 6 == 0) PrintText("\n                     ");
    const char* castling = LetterCastlingText(node->move);
    Print("%-8s", castling != nullptr ? castling : node->text);
  }
  if (n % 6 != 0)
    for (int k = n % 6; k < 6; ++k) PrintText("        ");
}

void RestartSearchClock(int32_t budget, int32_t hardLimit) {
  clockStart = ClockMilliseconds();
  clockHardLimit = hardLimit == HardLimitIsBudget ? int64_t(budget) : int64_t(hardLimit);
  deadline = clockStart + budget;
  hardDeadline = clockStart + clockHardLimit;
  ArmHardStop(iterationDepth, clockStart, clockHardLimit);
  // A budget already spent ends the search at once, once its first
  // iteration is complete: the last completed iteration is the move.
  if (budget <= 0 && iterationDepth > 1) {
    stopSearch = 1;
    searchAborted = 1;
  }
}

void Think(int8_t requestedDepth, Move& resultMove, Score& resultScore) {
  // start; a helper thread searches the main thread's root to the depth it
  // was given, without a clock, output or the front end's state.
  const bool helper = helperThread;
  const int64_t now = ClockMilliseconds();
  clockStart = moveClockStart > 0 && moveClockStart < now ? moveClockStart : now;
  if (!helper) moveClockStart = 0;
  clockHardLimit = hardTimeLimit == HardLimitIsBudget ? int64_t(timeBudget) : int64_t(hardTimeLimit);
  deadline = helper ? INT64_MAX : clockStart + timeBudget;
  hardDeadline = clockStart + clockHardLimit;
  iterationDepth = 1;
  iterationMs[0] = iterationMs[1] = iterationMs[2] = 0;
  if (!helper) expectedReply = NoMove;
  lineValueCount = 0;
  ArmHardStop(1, clockStart, clockHardLimit);
  searchAborted = 0;
  movesGenerated = 0;
  generatorCalls = 0;
  shortestMateFound = 0;
  // A move-now request: one complete iteration, then the move.
  bool firstIterationOnly = !helper && moveNow != 0;
  if (!helper) moveNow = 0;
  stopSearch = 0;
  searchStartSeconds = ClockSeconds();
  if (!helper) {
    searchProgress = {0, 0, 0, NoMove, searchStartSeconds};
    engineColour = sideToMove;
  }
  for (PathMove*& line : rootVariations) line = nullptr;
  shownMove = NoMove;
  bestFoundAt = 0;
  memset(&searchStats, 0, sizeof searchStats);
  if (helper)
    ;  // the main thread's depth limit comes as requestedDepth
  else if (timeBudget >= 3000)
    depthCap = SideToMoveInCheck() ? 8 : DeepestDepth;
  else if (sideHasBareKing[sideToMove] || sideHasOnlyPawns[sideToMove])
    depthCap = 10;

  // depth 0: the quiescence value only
  if (requestedDepth == 0) {
    BuildEvalTables();
    Quiesce(-Infinity, Infinity, rootVariations[0], -2, 0, 0, 0);
    FreeVariation(rootVariations[0]);
    rootVariations[0] = nullptr;
    resultMove.from = 0;
    DisarmHardStop();
    return;
  }

  // root set-up; a root this close to the end of the per-ply stack (the
  // command loop refuses such long games) only gets its first move.
  int maxDepth = depthCap < requestedDepth && !helper ? depthCap : requestedDepth;
  if (firstIterationOnly && maxDepth > 1) maxDepth = 1;
  if (ply >= MaxPlies - 8) maxDepth = 0;
  startPly = ply;
  if (ply > MaxStartPly) {
    if (!helper) PrintText("Warning: startPly too big!\n");
    startPly = MaxStartPly;
  }
  if (settings.showHashStats && !helper)
    Print("[%lu positions remaining in transposition table]\n", (unsigned long)CountFilledEntries());
  ClearHistory();
  if (!helper) BuildEvalTables();  // the helpers read the main thread's tables

  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  if (count == 0) {
    if (!helper) NoLegalMove(resultMove);
    DisarmHardStop();
    return;
  }
  SortMoves(list, count);
  if (rootMoveFilterCount > 0) count = KeepFilteredMoves(list, count);

  ProbeResult hit;
  if (ProbeTable(hit)) {
    if (!TableMoveIsPlausible(hit.move)) {
      MoveText text;
      SetCaptureSeparator();
      WriteMoveText(hit.move, text);
      if (!helper) Print("Illegal move: %s\n", text);
      searchStats.illegalTableMoves = 1;
    } else {
      for (int i = 0; i < count; ++i)
        if (SameMove(list[i], hit.move)) {
          MoveToFront(list, i);
          break;
        }
    }
  }
  for (int i = 0; i < count; ++i) {
    PathMove* node = NewPathMove();
    SetCaptureSeparator();
    WriteMoveText(list[i], node->text);
    node->move = list[i];
    rootVariations[i] = node;
  }

  // iterations
  // The helpers search every iteration and go on until the main thread stops
  // them, also past its depth limit.
  if (!helper && maxDepth >= 1) StartHelpers(DeepestDepth, Think);
  // With one best line the main thread takes the line of a helper that
  // completed the iteration it is in (or a deeper one) first.
  bool takeLines = !helper && rootLineCount <= 1 && SearchThreads() > 1;
  iterationOvertaken = 0;
  overtakeDepth = INT32_MAX;
  int completed = 0;  // the deepest iteration completed, or taken from a helper
  double elapsed = 0.0;
  int d = 1;
  if (helper) RotateLaterRootMoves(list, count);
  for (; d <= maxDepth; ++d) {
    searchStats.interiorNodes++;
    searchStats.nodes++;
    iterationDepth = d;
    if (takeLines) overtakeDepth = d;
    ArmHardStop(d, clockStart, clockHardLimit);
    if (!NextIterationMayStart(d)) {
      stopSearch = 1;
      break;
    }
    const int64_t iterationStart = ClockMilliseconds();

    if (rootLineCount > 1) {
      SearchRootLines(d, list, count, rootLineCount, resultScore);
      if (!stopSearch && resultScore == MateValue - d && !analyzeMode) {
        if (postThinking && !helper) PrintText("--> Shortest mate found, stop searching\n");
        stopSearch = 1;
      }
    }
    for (int i = 0; i < count && rootLineCount <= 1; ++i) {
      bool newBest = false;
      StartRootMove(d, list, count, i);
      MakeMove(list[i]);
      if (i == 0) {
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
      } else {
        Score s = resultScore;
        PathMove*& slot = rootVariations[i]->next;
        Score v = Score(-Search(d - 1, Score(-s - 1), Score(-s), slot));
        if (v > s && !stopSearch) {
          Score again = Score(-Search(d - 1, -Infinity, Score(-v), slot));
          if (!stopSearch) {
            resultScore = again;
            newBest = true;
          }
        }
      }
      UnmakeMove();
      if (newBest) {
        MoveToFront(list, i);
        bestFoundAt = d;
      }
      if (d > 1 && DeadlineReached()) stopSearch = 1;
      if (stopSearch) break;
      if (resultScore == MateValue - d) {
        if (analyzeMode) {
          shortestMateFound = 1;
        } else {
          if (thinkingLineHook == nullptr && !helper) ShowNewBestLine(resultScore);  // the report follows below
          if (postThinking && !helper) PrintText("--> Shortest mate found, stop searching\n");
          stopSearch = 1;
          break;
        }
      }
    }

    // A helper completed this iteration first: its line stands for it (the
    // main thread's own is cut short), and the search goes on from there
    // unless it was also stopped.  Where no line can be taken the iteration
    // is searched again, and no helper ends it any more.
    bool tookLine = false;
    if (iterationOvertaken) {
      iterationOvertaken = 0;
      const bool stopped = searchAborted || DeadlineReached();
      if (!stopped) DropRootLineTails(count);
      const int taken = TakeHelperLine(completed, list, count, resultScore);
      if (taken > 0) {
        d = taken;
        iterationDepth = d;
        completed = d;
        tookLine = true;
        ShowLine(d, resultScore);
        if (resultScore == MateValue - d && !analyzeMode) {
          if (postThinking) PrintText("--> Shortest mate found, stop searching\n");
          stopSearch = 1;
          break;
        }
      } else {
        takeLines = false;
        overtakeDepth = INT32_MAX;
      }
      if (!stopped) stopSearch = 0;
      if (taken == 0 && !stopped) {
        --d;
        continue;
      }
    }
    const bool complete = !stopSearch || resultScore == MateValue - d;
    if (complete && !tookLine) completed = d;
    if (complete) {
      iterationMs[2] = iterationMs[1];
      iterationMs[1] = iterationMs[0];
      iterationMs[0] = ClockMilliseconds() - iterationStart;
    }
    if (helper && complete && rootLineCount <= 1) PublishIteration(d, resultScore, rootVariations[0]);

    // An iteration that completed, or found the shortest mate, with its best line.
    if (thinkingLineHook != nullptr && !helper && !tookLine && complete) {
      if (rootLineCount > 1) {
        for (int k = 0; k < lineValueCount; ++k) ReportLine(d, lineValues[k], k);
      } else {
        ReportLine(d, resultScore, 0);
      }
    }
    elapsed = ClockSeconds() - searchStartSeconds;
    if (!(list[0].flags & Capture) && d < 16)
      historyTable[sideToMove][list[0].from][list[0].to] += uint16_t(1u << d);
    if (!analyzeMode && resultScore <= -MateBound) {
      if (!helper) ShowNewBestLine(resultScore);
      if (postThinking && !helper) PrintText("--> Best value loses, stop searching\n");
      stopSearch = 1;
      break;
    }
    if (DeadlineReached()) stopSearch = 1;
    if (stopSearch) break;
  }

  // end of search: the deepest iteration of all threads stands (a helper's
  // line is shown before its move is played)
  if (!helper) {
    StopHelpers();
    if (takeLines && !analyzeMode) {
      const int standing = completed > bestFoundAt ? completed : bestFoundAt;
      const int taken = TakeHelperLine(standing, list, count, resultScore);
      if (taken > 0) {
        ShowLine(taken, resultScore);
        d = taken + 1;
      }
    }
    ShowNewBestLine(resultScore);
  }
  DisarmHardStop();
  resultMove = list[0];
  if (!helper && rootVariations[0] != nullptr && rootVariations[0]->next != nullptr)
    expectedReply = rootVariations[0]->next->move;
  FreeMoveList(list);
  for (PathMove*& line : rootVariations) {
    FreeVariation(line);
    line = nullptr;
  }
  uint32_t runningNodes = searchStats.nodes;
  searchStats.nodes -= searchStats.nodeCredit;
  if (helper) return;
  if (settings.showHashStats) {
    unsigned long rate = 0;
    if (searchStats.nodes != 0 && elapsed > 0.0) rate = (unsigned long)(searchStats.nodes / elapsed);
    Print("%lu nodes (int:%lu, leaf:%lu, quies:%lu), %lu n/s\n", (unsigned long)searchStats.nodes,
          (unsigned long)searchStats.interiorNodes, (unsigned long)searchStats.leafNodes,
          (unsigned long)searchStats.quiesceNodes, rate);
  }
  int draft = d - 1 < PrintableDepth ? d - 1 : PrintableDepth;
  // A search of some root moves only has no value of the position to keep.
  if (rootMoveFilterCount == 0) StoreRootEntry(draft, resultScore, resultMove, runningNodes);
  if (settings.showHashStats) PrintTableStatistics();
  if (searchStats.illegalTableMoves != 0) Print("Error (illegal moves): %d\n", int(searchStats.illegalTableMoves));
  if (settings.showHashStats) {
    double perCall = generatorCalls ? double(movesGenerated) / generatorCalls : 0.0;
    Print("%lu moves in %lu times (%5.2f)\n", (unsigned long)movesGenerated, (unsigned long)generatorCalls, perCall);
  }
}
