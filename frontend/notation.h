// The reader of the opponent's moves.
#pragma once

#include "board/move_text.h"

extern int suppressMoveRequired;

// Plays the opponent's word or prints an error; rewrites word in place (a
// buffer of 256 characters, such as wordBuffer).
void ParseMove(char* word);
