// Evasions of a single check other than king moves.
#pragma once

#include "board/position.h"

void GenerateCheckerCaptures(const Checker& checker, Move* buffer, int& count);
void GenerateInterpositions(const Checker& checker, Move* buffer, int& count);
