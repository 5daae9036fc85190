// The search's controls and modes, set by the front end and read by the
// driver: limits, output switches, the root's filter and lines, and where the
// running search stands.
#pragma once

#include "board/types.h"

extern int depthCap;
extern THREAD_OWNED int printedDepth;
extern THREAD_OWNED int shortestMateFound;

// The search's controls, set by the command loop: the depth limit of the
// next search, its time budget in milliseconds, and a move-now request
// (one complete iteration, then the move).
extern int32_t searchDepth;
extern int32_t timeBudget;
extern int moveNow;
// The front end's modes that the search and its thinking output follow:
// analysing (no result lines, input ends the search), thinking lines on,
// copies for a chess server, and a position set up in edit mode.
extern int analyzeMode;
extern int postThinking;
extern int icsMode;
extern int positionEdited;
// The material census of the front end before each engine search: a side
// with a bare king, or with pawns only, is searched to a shallower depth.
extern int sideHasBareKing[2];
extern int sideHasOnlyPawns[2];

// While set, the thinking lines give way to one report per completed
// iteration (the UCI side's "info"): its depth, and the score and line of
// each of its best lines, numbered from 1 (one line unless rootLineCount asks
// for more).
extern void (*thinkingLineHook)(int depth, Score value, const PathMove* variation, int lineNumber);
// While set, called before each root move is searched: the iteration's
// depth, the move and its number in the root list (from 1).
extern void (*rootMoveHook)(int depth, const Move& move, int number);

// The root of the next search, set by the front end: how many best lines get
// exact scores (1: only the best, as the search has always done), and the
// root moves to search (rootMoveFilterCount 0: all of them).
extern int rootLineCount;
extern Move rootMoveFilter[MoveBufferSize];
extern int rootMoveFilterCount;
// No iteration after the first starts once the search has counted this
// many nodes (0: no such limit): the node budget of a playing level.
extern uint32_t iterationNodeLimit;
// The best lines of the last completed iteration that kept several (see
// rootLineCount), best first, on the main thread: what a playing level
// chooses among.  Cleared by every search.
constexpr int MaxKeptLines = 16;
struct KeptLines {
  int count;
  int depth;
  Move moves[MaxKeptLines];
  Score values[MaxKeptLines];
};
extern THREAD_OWNED KeptLines keptLines;

// The second move of the best line of the last search (the reply it
// expects), NoMove when the line had none.
extern Move expectedReply;

// While set, the thinking lines show this move text before the line: the
// reply a ponder search assumes, so that its lines read from the position
// the GUI shows.
extern const char* ponderHint;

// Where the running (or the last) search stands: the iteration, the root
// move being searched, its place among the root moves, and when the search
// started.  Kept by Think for the analysis's status line.
struct SearchProgress {
  int depth;
  int movesLeft;  // root moves of this iteration not yet searched, the current one included
  int rootMoves;
  Move move;
  double startSeconds;
};
extern SearchProgress searchProgress;
