// The UCI side's input and output: the GUI's lines, the words in them, and
// the lines sent back.  Everything the engine prints that is not a UCI line
// waits in engineOutput until it is sorted out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/engine_options.h"

constexpr int MaxLineLength = 16384;  // a "position" line of a whole game fits

// The last line read, without its line end, and whether it was cut short.
extern char line[MaxLineLength];
extern bool lineTooLong;
extern bool inputEnded;

extern std::string* uciOutput;    // where UCI lines go (stdout, or a test's capture)
extern std::string engineOutput;  // everything else, until it is sorted out

void Send(const char* text);
void SendFormatted(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Which kept engine output becomes "info string" lines: all of it, only the
// error lines, or all but the xboard side's result lines.
enum ForwardKind { ForwardAll, ForwardErrors, ForwardSearch };
// The kept engine output as "info string" lines (blank lines never), and the
// kept output forgotten.
std::string InfoStrings(ForwardKind kind);
void ForwardEngineOutput(ForwardKind kind);

// One line of input into line; false at the end of input.  A line longer
// than the buffer is read to its end and marked too long.
bool ReadLine();
// The answer to a line marked too long: it is ignored.
void SendLongLineNotice();
// The command word of the line read into word, p after it; false for an
// empty line and for a line too long (answered with the notice).
bool CommandWord(const char*& p, char* word, size_t size);

// The next word into out (cut to size - 1 characters); false when none is left.
bool NextWord(const char*& p, char* out, size_t size);
// Words joined by single blanks into out (at most size - 1 characters).
constexpr size_t OptionWordSize = 256;  // a word of a file's path fits
void JoinWords(char words[][OptionWordSize], int from, int to, char* out, size_t size);

// Back to the state of a fresh process (used by tests).
void ResetUciIo();
