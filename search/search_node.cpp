// The stop flags and the clock check state shared by the searches.
#include "search/search_node.h"

#include <cstdint>

// Holds the state through which PollClock ends a search; the stop flags are per thread, so setting
// one stops only its own thread.
THREAD_OWNED uint8_t stopSearch = 0;
THREAD_OWNED int64_t abortDeadline = INT64_MAX;
THREAD_OWNED uint8_t searchAborted = 0;
THREAD_OWNED uint32_t clockPolls = 0;
THREAD_OWNED uint8_t stopOnInput = 0;
bool (*inputEndsSearch)() = InputPending;
THREAD_OWNED void (*searchPollHook)() = nullptr;
int64_t (*countedClock)() = nullptr;
// Keep this a power of two minus one, so that clockPolls masked with it reaches 0 at even
// intervals.
uint32_t clockPollMask = 4095;
THREAD_OWNED uint16_t deepestPly = 0;
int deepestHelperIteration = 0;
THREAD_OWNED int32_t overtakeDepth = INT32_MAX;
THREAD_OWNED uint8_t iterationOvertaken = 0;
#ifdef TARQUEN_NODE_CEILING
uint32_t searchNodeCeiling = 0;
#endif
