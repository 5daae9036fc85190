// The protocol command loop.
#pragma once

#include "frontend/frontend_state.h"

// Runs until end of input, a resignation or a draw claim; returns 1.
int CommandLoop();
// The xboard side back to the state of a fresh process.
void ResetXboardState();
