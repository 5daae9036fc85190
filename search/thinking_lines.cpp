// What the driver shows of a search.
#include "search/thinking_lines.h"

#include "board/move_list.h"
#include "board/move_text.h"
#include "config/settings.h"
#include "platform/platform.h"
#include "search/root_moves.h"
#include "search/search_clock.h"
#include "search/search_controls.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "search/variation.h"

THREAD_OWNED int printedDepth = 0;
THREAD_OWNED Score lineValues[MoveBufferSize];
THREAD_OWNED int lineValueCount = 0;
THREAD_OWNED int bestFoundAt = 0;

namespace {

// The first move of the last line shown in this search (NoMove: none yet),
// and whether that line began with the reply a ponder search searched after.
THREAD_OWNED Move shownMove = NoMove;
THREAD_OWNED bool shownAfterHint = false;

// The report of line k (0: the best) of an iteration on the hook.
void ReportLine(int depth, Score value, int k) {
  if (k == 0) shownMove = rootVariations[0]->move;
  thinkingLineHook(depth, value, rootVariations[k], k + 1);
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

void ClearShownLines() {
  shownMove = NoMove;
  bestFoundAt = 0;
  shownAfterHint = false;
  lineValueCount = 0;
}

void PrintVariation(const PathMove* chain) {
  int n = 0;
  for (const PathMove* node = chain; node != nullptr; node = node->next, ++n) {
    if (n > 0 && n % 6 == 0) PrintText("\n                     ");
    const char* castling = LetterCastlingText(node->move);
    MoveText text;
    if (castling == nullptr) WriteLineText(node, text);
    Print("%-8s", castling != nullptr ? castling : text);
  }
  if (n % 6 != 0)
    for (int k = n % 6; k < 6; ++k) PrintText("        ");
}

namespace {

// Line k of the root list (0: the best) as a thinking line.
void PrintRootLine(int depth, Score value, int k) {
  if (depth >= 1 && depth <= PrintableDepth) printedDepth = depth;
  int centiseconds = SearchCentiseconds();
  unsigned long nodes = searchStats.nodes + HelperNodes();
  if (k == 0) {
    shownMove = rootVariations[0]->move;
    shownAfterHint = ponderHint != nullptr;
  }
  Print("%2d ", printedDepth);
  Print("%d ", int(value));
  Print("%d ", centiseconds);
  Print("%lu ", nodes);
  if (ponderHint != nullptr) Print("%-8s", ponderHint);
  PrintVariation(rootVariations[k]);
  if (positionEdited && shortestMateFound) Print(" (%s)", "--> Shortest mate found!");
  Print("\n");
  if (icsMode) {
    Print("tellics whisper kibitz %2d ", printedDepth);
    Print("tellics whisper kibitz %d ", int(value));
    Print("tellics whisper kibitz %d ", centiseconds);
    Print("tellics whisper kibitz %lu ", nodes);
    if (ponderHint != nullptr) Print("%-8s", ponderHint);
    PrintVariation(rootVariations[k]);
    Print("\n");
  }
  printedDepth = 0;
}

}  // namespace

void PrintThinkingLine(int depth, Score value) {
  if (thinkingLineHook != nullptr) return;  // reported once the iteration is complete
  if (!postThinking || helperThread) return;
  PrintRootLine(depth, value, 0);
}

void ShowLine(int depth, Score value) {
  if (helperThread) return;
  if (thinkingLineHook != nullptr)
    ReportLine(depth, value, 0);
  else
    PrintThinkingLine(depth, value);
}

void ReportIteration(int depth, Score value) {
  if (helperThread) return;
  if (thinkingLineHook == nullptr) {
    // A search of several lines shows them when its iteration is complete,
    // each as a thinking line; a search of one shows its line as it goes.
    if (rootLineCount > 1 && postThinking)
      for (int k = 0; k < lineValueCount; ++k) PrintRootLine(depth, lineValues[k], k);
    return;
  }
  if (rootLineCount > 1) {
    for (int k = 0; k < lineValueCount; ++k) ReportLine(depth, lineValues[k], k);
  } else {
    ReportLine(depth, value, 0);
  }
}

// Where the search stops after another root move became best without a
// line of its own (the clock cut its iteration short, or, on thinking lines,
// which come for the first root move only), its line comes now, with the
// score of its completed search and the depth of the iteration that found
// it.  Where the expected reply of a ponder search came and no line was
// shown since, the last line began with that reply: it comes again from the
// engine's move, at the depth of the last completed iteration.
void ShowNewBestLine(Score value, int completed) {
  if (helperThread || analyzeMode) return;
  const bool hintedBefore = shownAfterHint && ponderHint == nullptr && thinkingLineHook == nullptr;
  if (!hintedBefore && (bestFoundAt == 0 || SameMove(shownMove, rootVariations[0]->move))) return;
  const int depth = !hintedBefore ? bestFoundAt : bestFoundAt > completed ? bestFoundAt : completed;
  if (depth == 0) return;
  ShowLine(depth, value);
}

void SayWithThinking(const char* text) {
  if (postThinking && !helperThread) PrintText(text);
}

void PrintSearchStatistics(double elapsed) {
  if (!settings.showHashStats) return;
  unsigned long rate = 0;
  if (searchStats.nodes != 0 && elapsed > 0.0) rate = (unsigned long)(searchStats.nodes / elapsed);
  Print("%lu nodes (int:%lu, leaf:%lu, quies:%lu), %lu n/s\n", (unsigned long)searchStats.nodes,
        (unsigned long)searchStats.interiorNodes, (unsigned long)searchStats.leafNodes,
        (unsigned long)searchStats.quiesceNodes, rate);
}

void PrintSearchReport() {
  if (settings.showHashStats) PrintTableStatistics();
  if (searchStats.illegalTableMoves != 0) Print("Error (illegal moves): %d\n", int(searchStats.illegalTableMoves));
  if (settings.showHashStats) {
    double perCall = generatorCalls ? double(movesGenerated) / generatorCalls : 0.0;
    Print("%lu moves in %lu times (%5.2f)\n", (unsigned long)movesGenerated, (unsigned long)generatorCalls, perCall);
  }
}
