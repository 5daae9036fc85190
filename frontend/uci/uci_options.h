// The UCI side's options: the list sent after "uci", "setoption", and the
// GUI's choices that every new game applies over the settings file.
#pragma once

#include <cstdint>

// What a "setoption" changed, for the game to follow.
enum OptionChange { OptionUnchanged, OptionClearHash, OptionHash, OptionPieceValues };

extern int guiHashBits;  // 0 while the GUI has not set Hash
extern bool ponderOption;   // Ponder: the GUI lets the engine think on the opponent's time
extern int multiPvOption;   // MultiPV: the best lines searched and reported

// The GUI's choices win over the settings file just read.
void ApplyGuiOptions();
// The bits of the table in use, or of the one the next new game builds
// (19 when nothing chose a size).
int TableBits();
// The "option" lines.
void SendOptions();
// setoption name NAME [value VALUE]: the value stored (or the error sent),
// and what the game has to follow.
OptionChange CommandSetOption(const char* p);

// Hash option: the table bits a size in megabytes picks (the largest table
// of 2^16 to 2^27 entries that fits, at least the smallest), and the
// megabytes a table of that many bits takes, rounded up.
int HashMegabytesToBits(int64_t megabytes);
int HashBitsToMegabytes(int bits);

// Back to the state of a fresh process (used by tests).
void ResetUciOptions();
