// The debug log.
#include "platform/debug_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

FILE* (*openDebugLogHook)(const char* path) = nullptr;

namespace {

FILE* logFile = nullptr;
std::string logPath;
// Output of a line not yet ended.
std::string pendingOutput;
// The lines of the start, with their times, until the first choice of a
// log; at most EarlyLinesRoom bytes of them.
bool keepingEarlyLines = true;
std::string earlyLines;
constexpr size_t EarlyLinesRoom = 64 * 1024;

// "hh:mm:ss.mmm " of the local time.
void WriteTimeStamp(std::string& out) {
  // Its own clock: the output path below writes to the log.
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const time_t seconds = time_t(now / 1000);
  struct tm local;
#if defined(_WIN32)
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  char stamp[32];
  snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min, local.tm_sec,
           int(now % 1000));
  out += stamp;
}

// One line of the log: the time, the direction ("<" read, ">" written) and the text.
void WriteLogLine(const char* direction, const char* text, size_t length, const char* note) {
  if (logFile == nullptr && !keepingEarlyLines) return;
  std::string entry;
  WriteTimeStamp(entry);
  entry += direction;
  entry += ' ';
  entry.append(text, length);
  entry += note;
  entry += '\n';
  if (logFile != nullptr) {
    fwrite(entry.data(), 1, entry.size(), logFile);
    fflush(logFile);
  } else if (earlyLines.size() + entry.size() <= EarlyLinesRoom) {
    earlyLines += entry;
  }
}

}  // namespace

bool UseDebugLog(const std::string& path) {
  if (path == logPath && (logFile != nullptr || path.empty())) return true;
  if (logFile != nullptr) fclose(logFile);
  logFile = nullptr;
  logPath.clear();
  if (path.empty()) return true;
  logFile = openDebugLogHook != nullptr ? openDebugLogHook(path.c_str()) : fopen(path.c_str(), "a");
  if (logFile == nullptr) return false;
  logPath = path;
  if (!earlyLines.empty()) {
    fwrite(earlyLines.data(), 1, earlyLines.size(), logFile);
    fflush(logFile);
    earlyLines.clear();
  }
  keepingEarlyLines = false;
  return true;
}

const std::string& DebugLogPath() { return logPath; }

void StopKeepingEarlyLines() {
  keepingEarlyLines = false;
  earlyLines.clear();
  earlyLines.shrink_to_fit();
}

void LogInputLine(const char* text, size_t length, bool cut) {
  if (logFile == nullptr && !keepingEarlyLines) return;
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  WriteLogLine("<", text, length, cut ? " ... (line too long, the rest dropped)" : "");
}

void LogOutput(const char* text, size_t length) {
  if (logFile == nullptr && !keepingEarlyLines) return;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '\n') {
      pendingOutput += text[i];
      continue;
    }
    size_t end = pendingOutput.size();
    if (end > 0 && pendingOutput[end - 1] == '\r') --end;
    WriteLogLine(">", pendingOutput.data(), end, "");
    pendingOutput.clear();
  }
}

void ResetDebugLog() {
  UseDebugLog("");
  pendingOutput.clear();
  earlyLines.clear();
  keepingEarlyLines = true;
}
