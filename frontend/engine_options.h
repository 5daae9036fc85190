// The engine's options, one table for both protocols: the UCI side lists
// them after "uci" and sets them with "setoption", the xboard side announces
// them as option features and sets them with "option NAME=VALUE".  A value
// the GUI set wins over the settings file at every new game.
#pragma once

#include <cstddef>
#include <cstdint>

enum OptionKind { SpinOption, CheckOption, ComboOption, ButtonOption, StringOption };

// What setting an option changed, for the game to follow.
enum OptionChange { OptionUnchanged, OptionClearHash, OptionHash, OptionPieceValues };

// How setting an option went.
enum OptionStatus {
  OptionSet,
  OptionBadValue,
  OptionOneThreadOnly,  // Threads above 1 kept, but this build searches with one
  OptionLogNotOpened,   // the debug log's file could not be opened: no log
};
struct OptionOutcome {
  OptionStatus status;
  OptionChange change;
};

// One option as a protocol lists it: its present value, range and choices.
struct OptionView {
  const char* name;
  OptionKind kind;
  int value;                    // spin: the value; check: 0 or 1
  int low, high;                // spin: the range
  const char* const* choices;   // combo: the choices
  int choiceCount;
  const char* text;             // combo: the choice in force; string: the text
};

extern int guiHashBits;     // 0 while the GUI has not set Hash
extern bool ponderOption;   // Ponder: the GUI lets the engine think on the opponent's time
extern int multiPvOption;   // MultiPV: the best lines searched and reported
// The GUI set Threads: on the xboard side that count wins over "cores".
extern bool threadsOptionSet;

int EngineOptionCount();
OptionView DescribeOption(int index);
// An option of the UCI side alone, which the xboard side neither announces
// nor knows (UCI_Chess960: xboard chooses the variant instead).
bool IsUciOnlyOption(int index);
// The option of that name (compared without case), or -1.
int FindEngineOption(const char* name);
// Sets option index to value (hasValue false: none given).  Check options
// take true or false, buttons ignore the value.
OptionOutcome SetEngineOption(int index, const char* value, bool hasValue);
// The values an option takes, for an error line: "1 to 256", "true or false",
// "New, Big1, BigAll, Deep or Old".
void WriteOptionRange(int index, char* out, size_t size);

// The GUI's choices win over the settings file just read: its settings and
// its debug log (or the file's).
void ApplyGuiOptions();
// Its settings alone.
void ApplyGuiSettings();
// The bits of the table in use, or of the one the next new game builds
// (19 when nothing chose a size).
int TableBits();
// Hash option: the table bits a size in megabytes picks (the largest table
// of 2^16 to 2^27 entries that fits, at least the smallest), and the
// megabytes a table of that many bits takes, rounded up.
int HashMegabytesToBits(int64_t megabytes);
int HashBitsToMegabytes(int bits);

// The texts of options: names compared without case, whole decimal numbers.
char Lower(char c);
bool SameText(const char* a, const char* b);
// A whole decimal number with an optional sign, saturated to 64 bits.
bool ParseNumber(const char* text, int64_t& value);

// Back to the state of a fresh process (used by tests).
void ResetEngineOptions();
