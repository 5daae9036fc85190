// Helper search threads: they search the root of every search beside the
// command loop's thread, each on its own copy of the position, and share the
// transposition table with it.  The command loop's thread (the main search
// thread) decides the move, stops the helpers and reports.
#pragma once

#include <cstdint>

#include "board/types.h"

constexpr int MaxSearchThreads = 64;

// Threads of the searches (the main thread included), 1 to MaxSearchThreads;
// only 1 where SearchThreadsSupported is false.  The helpers are started or
// ended here, between searches; a count that cannot be had keeps the count in
// force.  Returns the count in force.
int SetSearchThreads(int count);
int SearchThreads();

// Set while the calling thread is a helper: it prints nothing, keeps no
// clock and leaves the front end's state alone.
extern THREAD_OWNED bool helperThread;
// 1 to MaxSearchThreads - 1 in the helpers, 0 in the main thread.
extern THREAD_OWNED int helperIndex;

// The driver a helper runs: the main thread's own (Think).
typedef void (*RootSearch)(int8_t depth, Move& resultMove, Score& resultScore);
// Called by the main thread once the root is set up: the helpers copy its
// position and run search to maxDepth until StopHelpers.
void StartHelpers(int maxDepth, RootSearch search);

// Called by a helper that completed the iteration of that depth with one
// best line: its score and line, for the main thread.
void PublishIteration(int depth, Score score, const PathMove* line);
// The deepest iteration a helper completed, deeper than depth (the best
// score among equally deep ones): its depth, score and a copy of its line in
// the calling thread's nodes.  0 when no helper has one.
int TakeDeeperIteration(int depth, Score& score, PathMove*& line);
// Ends the helpers' searches and waits until every helper is idle.
void StopHelpers();
// Nodes searched and the deepest ply reached by the helpers in the running
// (or the last) search: 0 and 0 with one thread.
uint32_t HelperNodes();
uint16_t HelperDeepestPly();
// Ends every helper thread (at process end).
void EndSearchThreads();
