// Fail-soft principal-variation alpha-beta search below the root.
#pragma once

#include "board/make_move.h"
#include "board/position.h"
#include "board/types.h"
#include "search/transposition.h"

extern uint8_t stopSearch;
extern int repetitionSeen;
extern int fiftyMovesSeen;

Score Search(int depth, Score alpha, Score beta, PathMove*& slot);
// Plausibility of a table move on the current board.
bool TableMoveIsPlausible(const Move& move);

// MakeMove for the searches: also starts fetching the new position's table entry.
inline void PlayMove(const Move& move) {
  MakeMove(move);
  PrefetchEntry(plies[ply].key);
}
