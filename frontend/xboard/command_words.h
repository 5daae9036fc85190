// The words and numbers of an xboard command line, read the way the
// engine's scanf-style reading did, without its overflows.
#pragma once

#include <cstddef>
#include <cstdint>

int32_t ClampToInt32(int64_t value);
// One decimal number the way "%d" scans it (blanks, sign, digits), clamped to
// 32 bits instead of overflowing.  Advances text past it; false when none.
bool ScanNumber(const char*& text, int32_t& value);
// Seconds with an optional fraction ("5", "0.1", "2.75"), as milliseconds,
// clamped to 32 bits.  Advances text past it; false when there is none.
bool ScanSeconds(const char*& text, int32_t& milliseconds);
// The text after the first word of the line.
const char* AfterFirstWord(const char* line);
// The next word (as "%s" scans it) into out, at most size - 1 characters.
bool ScanWord(const char* text, char* out, size_t size);
// The number after the first word of inputLine.
bool LineNumber(int32_t& value);
// inputLine without its line end, for an error line that names the command
// (at most size - 1 characters).
void CopyCommandLine(char* out, size_t size);
// The first word of inputLine into wordBuffer.
void TakeFirstWord();
// The first word of a line is word, and nothing but blanks follows it when
// alone is asked.
bool FirstWordIs(const char* line, const char* word, bool alone);
// The answer to a line longer than the xboard side reads (the first
// characters of the length bytes kept of it show which): none of it is
// carried out.
void PrintLongLineError(const char* line, size_t length);
