// The engine's session over standard input and output, above both
// protocols: the xboard command loop reads the first command word, and "uci"
// hands the rest of the process to the UCI side.
#pragma once

// Runs the session until the end of input, a resignation or a draw claim
// (returns 1), or until "quit" or the UCI side ends the process.
int RunSession();
// Both protocols back to the state of a fresh process (used by tests).
void ResetFrontEndState();
