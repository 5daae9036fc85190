// How the engine comes to its move in a game: from its own book while the
// book knows the position, else from a search at full strength or at the
// level the user set, with the per-game choices that keep games apart.
#pragma once

#include <cstddef>

#include "board/types.h"

// A new game: its random choices seeded afresh, from the clock while the
// games vary, else from one fixed seed (every game then repeats the same
// choices where it meets the same positions).
void StartGameChoices();
// The xboard random mode: "new" turns it off and "random" toggles it (and
// seeds the game's choices again).  Games vary unless a GUI that sends
// "random" has left the mode off; one that never sends it (and UCI) keeps
// the variety.  Only the book's and the levels' choices vary: a search at
// full strength is the same in both modes.
void ResetRandomMode();
void ToggleRandomMode();
bool GamesVary();
// The state at start: no "random" seen, the games vary.
void ForgetRandomMode();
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
