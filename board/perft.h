// Perft: the number of positions a given number of legal moves deep, the
// check of the move generator against other programs' counts.
#pragma once

#include <cstdint>

// Leaves at depth (at least 1) below the current position; the last ply is
// counted without being played or listed.
uint64_t CountLeaves(int depth);
