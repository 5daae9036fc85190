// The 7-character move text, the piece letters and the move reader.
#pragma once

#include "board/types.h"

extern char pieceLetters[256];
extern char captureSeparator;
extern int castleInputConverted;
extern int suppressMoveRequired;

void BuildPieceLetters();
// captureSeparator := 'x' when the engine is the side moving outside force mode, else '-'.
void SetCaptureSeparator();
// Text of a move not yet made, on the current board; text gets 7 characters and a zero.
void WriteMoveText(const Move& move, char* text);
// Plays the opponent's word or prints an error; rewrites word in place (a
// buffer of 256 characters, such as wordBuffer).
void ParseMove(char* word);
