// The words and numbers of an xboard command line.
#include "frontend/xboard/command_words.h"

#include <climits>
#include <cstring>

#include "frontend/frontend_state.h"
#include "platform/platform.h"

int32_t ClampToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

// One decimal number the way "%d" scans it (blanks, sign, digits), clamped to
// 32 bits instead of overflowing.  Advances text past it; false when none.
bool ScanNumber(const char*& text, int32_t& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (magnitude <= int64_t(INT32_MAX) + 1) magnitude = magnitude * 10 + (*p - '0');
  }
  value = ClampToInt32(negative ? -magnitude : magnitude);
  text = p;
  return true;
}

// Seconds with an optional fraction ("5", "0.1", "2.75"), as milliseconds,
// clamped to 32 bits.  Advances text past it; false when there is none.
bool ScanSeconds(const char*& text, int32_t& milliseconds) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const bool wholeDigits = *p >= '0' && *p <= '9';
  if (!wholeDigits && !(*p == '.' && p[1] >= '0' && p[1] <= '9')) return false;
  int64_t ms = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (ms <= int64_t(INT32_MAX)) ms = ms * 10 + (*p - '0') * 1000;
  if (*p == '.') {
    ++p;
    int64_t scale = 100;
    for (; *p >= '0' && *p <= '9'; ++p, scale /= 10) ms += (*p - '0') * scale;
  }
  milliseconds = ClampToInt32(negative ? -ms : ms);
  text = p;
  return true;
}

// The text after the first word of the line.
const char* AfterFirstWord(const char* line) {
  const char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
  return p;
}

// The next word (as "%s" scans it) into out, at most size - 1 characters.
bool ScanWord(const char* text, char* out, size_t size) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  size_t n = 0;
  while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != '\v' && *p != '\f') {
    if (n + 1 < size) out[n++] = *p;
    ++p;
  }
  out[n] = '\0';
  return n > 0;
}

bool LineNumber(int32_t& value) {
  const char* p = AfterFirstWord(inputLine);
  return ScanNumber(p, value);
}

void CopyCommandLine(char* out, size_t size) {
  if (size == 0) return;
  strncpy(out, inputLine, size - 1);
  out[size - 1] = '\0';
  out[strcspn(out, "\r\n")] = '\0';
}

void TakeFirstWord() {
  const char* p = inputLine;
  while (*p == ' ' || *p == '\t') ++p;
  size_t n = 0;
  while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && n + 1 < sizeof wordBuffer)
    wordBuffer[n++] = *p++;
  wordBuffer[n] = '\0';
}

static bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool FirstWordIs(const char* line, const char* word, bool alone) {
  while (*line == ' ' || *line == '\t') ++line;
  const size_t n = strlen(word);
  if (strncmp(line, word, n) != 0 || !(line[n] == '\0' || IsLineBlank(line[n]))) return false;
  if (!alone) return true;
  for (const char* p = line + n; *p != '\0'; ++p)
    if (!IsLineBlank(*p)) return false;
  return true;
}

void PrintLongLineError(const char* line, size_t length) {
  // The first characters, as many as show which line it was; bytes that
  // are not printable text would break or garble the answer's line.
  constexpr size_t Shown = 32;
  char shown[Shown + 1];
  size_t n = 0;
  for (; n < Shown && n < length && line[n] != '\n'; ++n) {
    const unsigned char c = (unsigned char)line[n];
    shown[n] = c < 0x20 || c == 0x7f ? '?' : char(c);
  }
  shown[n] = '\0';
  Print("Error (line too long): %s...\n", shown);
}
