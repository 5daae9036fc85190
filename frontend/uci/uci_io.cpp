// The UCI side's input and output.
//
// Only UCI lines reach the GUI.  Everything else the engine prints (settings
// echo, table set-up, the blank line of every search start, statistics) goes
// into engineOutput and is sorted out after each step: messages worth seeing
// become "info string" lines, the rest is dropped.
#include "frontend/uci/uci_io.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

char line[MaxLineLength];
bool lineTooLong = false;
bool inputEnded = false;

std::string* uciOutput = nullptr;
std::string engineOutput;

void Send(const char* text) {
  std::string* inner = outputCapture;
  outputCapture = uciOutput;
  PrintText(text);
  outputCapture = inner;
}

void SendFormatted(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Send(buffer);
}

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

bool IsErrorLine(const std::string& text) {
  return StartsWith(text, "ERROR") || StartsWith(text, "Error") || StartsWith(text, "Warning") ||
         StartsWith(text, "Illegal move");
}

// The xboard side's result lines: in UCI the game's end is the GUI's business.
bool IsResultLine(const std::string& text) {
  return StartsWith(text, "1-0 {") || StartsWith(text, "0-1 {") || StartsWith(text, "1/2-1/2 {");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// ForwardErrors keeps only error lines, ForwardSearch drops the result lines.
std::string InfoStrings(ForwardKind kind) {
  std::string lines;
  size_t start = 0;
  while (start < engineOutput.size()) {
    size_t end = engineOutput.find('\n', start);
    if (end == std::string::npos) end = engineOutput.size();
    std::string text = engineOutput.substr(start, end - start);
    start = end + 1;
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    size_t last = text.find_last_not_of(" \t\r");
    text = text.substr(first, last - first + 1);
    if (kind == ForwardErrors && !IsErrorLine(text)) continue;
    if (kind == ForwardSearch && IsResultLine(text)) continue;
    lines += "info string " + text + "\n";
  }
  engineOutput.clear();
  return lines;
}

void ForwardEngineOutput(ForwardKind kind) { Send(InfoStrings(kind).c_str()); }

bool ReadLine() {
  const LineRead read = ReadWholeLine(line, sizeof line);
  lineTooLong = read.cut;
  size_t length = read.length;
  if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
  if (!read.ended) inputEnded = true;
  if (read.length == 0) return false;
  while (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
  return true;
}

void SendLongLineNotice() {
  SendFormatted("info string line longer than %d characters ignored\n", MaxLineLength - 1);
}

bool CommandWord(const char*& p, char* word, size_t size) {
  if (lineTooLong) {
    SendLongLineNotice();
    return false;
  }
  p = line;
  return NextWord(p, word, size);
}

bool NextWord(const char*& p, char* out, size_t size) {
  while (IsBlank(*p)) ++p;
  size_t n = 0;
  while (*p != '\0' && !IsBlank(*p)) {
    if (n + 1 < size) out[n++] = *p;
    ++p;
  }
  out[n] = '\0';
  return n > 0;
}

void JoinWords(char words[][OptionWordSize], int from, int to, char* out, size_t size) {
  size_t n = 0;
  for (int i = from; i < to; ++i) {
    const size_t length = strlen(words[i]);
    if (n + length + 2 > size) break;
    if (n > 0) out[n++] = ' ';
    memcpy(out + n, words[i], length);
    n += length;
  }
  out[n] = '\0';
}

void ResetUciIo() {
  lineTooLong = false;
  inputEnded = false;
  uciOutput = nullptr;
  engineOutput.clear();
}
