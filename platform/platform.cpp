// Platform layer: streams, interrupt, clocks, process end and output.
#include "platform/platform.h"

#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <ctime>

#if defined(_WIN32)
#include <sys/timeb.h>
#include <windows.h>
#else
#include <sys/time.h>
#endif

#include "platform/debug_log.h"

// Supplies the engine's clocks, its interrupt handling, its process end and one path for output.
// Print and PrintText both hand their text to Emit, which picks the capture string, the open block
// or standard output, in that order. Text in a block waits until the outermost EndOutputBlock
// writes it, and EndProcess does this for a block still open.
std::string* outputCapture = nullptr;
void (*endProcessHook)(int status) = nullptr;

static std::string outputBlock;
static int outputBlockDepth = 0;

void MakeStreamsUnbuffered() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  setvbuf(stdin, nullptr, _IONBF, 0);
}

static void OnInterrupt(int signalNumber) {
  // Reinstall for platforms that reset a handler after each delivery.
  signal(signalNumber, OnInterrupt);
}

void InstallInterruptHandler() { signal(SIGINT, OnInterrupt); }

int64_t ClockMilliseconds() {
#if defined(_WIN32)
  struct _timeb now;
  _ftime(&now);
  return int64_t(now.time) * 1000 + now.millitm;
#else
  struct timeval now;
  gettimeofday(&now, nullptr);
  return int64_t(now.tv_sec) * 1000 + now.tv_usec / 1000;
#endif
}

double ClockSeconds() { return double(ClockMilliseconds()) / 1000.0; }

int64_t ProcessorMilliseconds() { return int64_t(clock()) * 1000 / CLOCKS_PER_SEC; }

uint32_t CalendarSeconds() { return uint32_t(time(nullptr)); }

void EndProcess(int status) {
  if (outputBlockDepth > 0) {
    // However deep the nesting, the one call below now closes the outermost block, so its text is
    // written before the exit.
    outputBlockDepth = 1;
    EndOutputBlock();
  }
  if (endProcessHook != nullptr) endProcessHook(status);
  exit(status);
}

static void Emit(const char* text, size_t length) {
  // Captured text reaches neither standard output nor the debug log.
  if (outputCapture != nullptr) {
    outputCapture->append(text, length);
  } else if (outputBlockDepth > 0) {
    outputBlock.append(text, length);
  } else {
    fwrite(text, 1, length, stdout);
    LogOutput(text, length);
  }
}

void Print(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return;
  // The length leaves out the final zero: 1023 characters fit, 1024 take the path below.
  if (size_t(length) < sizeof buffer) {
    Emit(buffer, size_t(length));
    return;
  }
  std::string big(size_t(length) + 1, '\0');
  // The first vsnprintf used up args, so the list is started again.
  va_start(args, format);
  vsnprintf(&big[0], big.size(), format, args);
  va_end(args);
  Emit(big.data(), size_t(length));
}

void PrintText(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  Emit(text, length);
}

void BeginOutputBlock() { ++outputBlockDepth; }

void EndOutputBlock() {
  if (outputBlockDepth == 0) return;
  // At depth 2 this only steps down to 1, and the text stays for the outer call.
  if (--outputBlockDepth > 0) return;
  if (!outputBlock.empty()) {
    fwrite(outputBlock.data(), 1, outputBlock.size(), stdout);
    fflush(stdout);
    LogOutput(outputBlock.data(), outputBlock.size());
    outputBlock.clear();
  }
}
