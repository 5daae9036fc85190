// How the engine comes to its move in a game: from its own book while the
// book knows the position, else from a search at full strength or at the
// level the user set, with the per-game choices that keep games apart.
#pragma once

#include <cstddef>

#include "board/types.h"

// A new game: its random choices seeded afresh.
void StartGameChoices();
// A limit of strength is in force.
bool LevelInForce();
// The book's move for the current position, when the own book is on, its
// file opens and it has a legal move here; chosen by the weights.
bool BookMove(Move& move);
// The engine's search for its move: Think, at the level in force.  At a
// level the move is one of the best lines near the best, and the score its
// value.
void SearchForMove(int8_t depth, Move& move, Score& score);
// A problem with the book not yet told to the user (once for each file):
// its text, for the protocol to send its way.
bool TakeBookNotice(char* text, size_t size);
