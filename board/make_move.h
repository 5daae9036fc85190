// Making and unmaking moves with every incremental update.
#pragma once

#include "board/position.h"

void MakeMove(const Move& move);
void UnmakeMove();
