// What the driver shows of a search: thinking lines (or the front end's
// reports on its hook), the stop messages and the statistics after the
// search.  Only the main thread shows anything; on a helper every one of
// these does nothing.
#pragma once

#include "board/types.h"

// The deepest iteration a thinking line shows, and a table entry's draft holds.
constexpr int PrintableDepth = 31;

// The values of the best lines of the last completed iteration, best first
// (the lines themselves lead the root list).
extern THREAD_OWNED Score lineValues[MoveBufferSize];
extern THREAD_OWNED int lineValueCount;
// The iteration in which the present best move became best, 0 while it is
// the first move of the ordering.
extern THREAD_OWNED int bestFoundAt;

// A line as the thinking lines show it: six moves a row, each in 8 characters.
void PrintVariation(const PathMove* chain);
// A new search: nothing shown yet.
void ClearShownLines();
// The best line (the first of the root list) as a thinking line of depth,
// with the search's time and nodes; none while a report hook is set.
void PrintThinkingLine(int depth, Score value);
// The line of a completed iteration, as a thinking line or on the hook.
void ShowLine(int depth, Score value);
// The lines of a completed iteration on the report hook: the best lines of a
// search of several, else the best line.  Without the hook, a search of
// several lines shows each of them as a thinking line.
void ReportIteration(int depth, Score value);
// The move that will be played heads the last line shown (see think.cpp).
void ShowNewBestLine(Score value, int completed);
// A message of the driver ("--> Shortest mate found, stop searching"),
// shown with the thinking lines.
void SayWithThinking(const char* text);
// The statistics after a search (the settings' show_hash_stats), and the
// count of refused table moves.
void PrintSearchStatistics(double elapsed);
void PrintSearchReport();
