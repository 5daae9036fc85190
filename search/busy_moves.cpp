// The table of the moves being searched, shared by the search threads.
#include "search/busy_moves.h"

std::atomic<uint64_t> busyMoves[BusySlots];
bool busyMarking = false;
