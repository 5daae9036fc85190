// The search's controls and modes, set by the front end.
#include "search/search_controls.h"

// Holds the starting values of the search's settings; the plain variables are shared between
// threads, while each THREAD_OWNED one exists once per thread.
int depthCap = 96;
THREAD_OWNED int shortestMateFound = 0;
int32_t searchDepth = 96;
// Left at 0, the main thread's deadline equals clockStart, so NextIterationMayStart admits
// iteration 1 and refuses iteration 2.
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
uint32_t iterationNodeLimit = 0;
THREAD_OWNED KeptLines keptLines = {0, 0, {}, {}};
Move expectedReply = NoMove;
SearchProgress searchProgress = {0, 0, 0, NoMove, 0.0};
const char* ponderHint = nullptr;
