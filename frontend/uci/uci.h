// The UCI side of the engine: chosen by the first command word "uci", it
// drives the same game, search, settings file and table as the xboard side.
#pragma once

// Set once the first command word was "uci", for the rest of the process.
extern int uciMode;

// Answers the "uci" just read and runs the UCI session until "quit" or the
// end of input; ends the process (status 0) and never returns.
[[noreturn]] void UciLoop();

// Back to the state of a fresh process (used by tests).
void ResetUciState();
