// Fail-soft principal-variation alpha-beta search below the root.
#pragma once

#include "board/types.h"
#include "search/search_node.h"

extern THREAD_OWNED int repetitionSeen;
extern THREAD_OWNED int fiftyMovesSeen;

Score Search(int depth, Score alpha, Score beta, PathMove*& slot);
// Plausibility of a table move on the current board.
bool TableMoveIsPlausible(const Move& move);
