// The stop flags and the clock check state shared by the searches.
#include "search/search_node.h"

#include <cstdint>

uint8_t stopSearch = 0;
int64_t abortDeadline = INT64_MAX;
uint8_t searchAborted = 0;
uint32_t clockPolls = 0;
uint8_t stopOnInput = 0;
bool (*inputEndsSearch)() = InputPending;
void (*searchPollHook)() = nullptr;
uint16_t deepestPly = 0;
