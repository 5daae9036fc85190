// The UCI side of the engine: chosen by the first command word "uci", it
// drives the same game, search, settings file and table as the xboard side.
#pragma once

#include <cstdint>

// Set once the first command word was "uci", for the rest of the process.
extern int uciMode;

// Answers the "uci" just read and runs the UCI session until "quit" or the
// end of input; ends the process (status 0) and never returns.
[[noreturn]] void UciLoop();

// Hash option: the table bits a size in megabytes picks (the largest table
// of 2^16 to 2^23 entries that fits, at least the smallest), and the
// megabytes a table of that many bits takes, rounded up.
int HashMegabytesToBits(int64_t megabytes);
int HashBitsToMegabytes(int bits);

// Back to the state of a fresh process (used by tests).
void ResetUciState();
