// Attack detection and the check and pin analysis of the side to move.
#pragma once

#include "board/types.h"

// True when a piece of colour attacker (1 White, anything else Black) attacks square.
bool IsAttacked(Square square, int attacker);
// Rewrites checkers, checkCount and pinDirection for the side to move.
void AnalyseChecksAndPins();
