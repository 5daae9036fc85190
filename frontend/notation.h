// The 7-character move text, the piece letters and the move reader.
#pragma once

#include "board/types.h"

extern char pieceLetters[256];
extern char captureSeparator;
extern int suppressMoveRequired;

void BuildPieceLetters();
// captureSeparator := 'x' when the engine is the side moving outside force mode, else '-'.
void SetCaptureSeparator();
// Text of a move not yet made, on the current board; text gets 7 characters and a zero.
void WriteMoveText(const Move& move, char* text);
// The move as the protocol writes it: from and to squares and a lower-case
// promotion letter (e2e4, e7e8q, castling as the king's move e1g1); text
// gets at most 5 characters and a zero.
void WriteCoordinateMove(const Move& move, char* text);
// Plays the opponent's word or prints an error; rewrites word in place (a
// buffer of 256 characters, such as wordBuffer).
void ParseMove(char* word);
