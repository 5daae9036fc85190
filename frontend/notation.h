// The reader of the opponent's moves.
#pragma once

#include "board/move_text.h"

extern int suppressMoveRequired;

// Plays the opponent's word or prints an error; rewrites word in place (a
// buffer of 256 characters, such as wordBuffer).
void ParseMove(char* word);
// A word written as a move: castling, or a square (after a piece letter)
// and more move characters ("e2e4", "e7e8q", "Nf3", "e4xd5").  Other words
// (".", bytes, long runs of letters) are no move a GUI would take back.
bool LooksLikeMove(const char* word);
// The legal move of the side to move written in coordinates as word (e2e4,
// e7e8q, e1g1; letters of any case).
bool FindCoordinateMove(const char* word, Move& found);
