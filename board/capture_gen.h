// Captures and promotions for the quiescence search, or all evasions in check.
// Relies on the check and pin records describing the current position, and
// with them on the enemy pieces near the king that the analysis collected.
#pragma once

#include "board/position.h"

void GenerateCaptures(Move*& list, int& count);
void GeneratePawnCaptures(Square square, Move* buffer, int& count);
