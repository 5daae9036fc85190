// libFuzzer target: arbitrary bytes as protocol lines, edit-mode lines, move
// words and the settings file, fed to the command loop of one engine process.
//
// Input layout: if the bytes contain the line "%%", everything before it is
// written to tarquen.ini in the working directory and everything after it is
// the command input; otherwise there is no settings file and all bytes are
// commands.  Every run starts with "new" and a one-ply depth limit, and the
// limit is restated after every line, so no search can run long: a "new" or
// "sd 40" of the input is always followed by "sd 1" before the next move.
// "analyze" (which searches to depth 96 at once) is replaced by "post".
// Commands that begin with the line "uci" drive the UCI side instead, each
// "go" there replaced by "go depth 1".
//
// The harness sees each line as the engine will: the xboard side reads a
// line in pieces of at most 255 bytes, each a command of its own, and its
// first word comes after blanks and tabs; the UCI side reads whole lines and
// also skips \r, \v and \f before a word.  The commands reach the engine
// as standard input, queued whole with their end before the loop starts, so
// that the pending-input test sees them and the end of input ends a search
// as it does in the real engine.
// A run that ends normally or through "quit" must leave no move list and no
// path move allocated.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "board/move_list.h"
#include "config/settings.h"
#include "frontend/session.h"
#include "frontend/xboard/command_loop.h"
#include "platform/input_queue.h"
#include "platform/platform.h"
#include "search/transposition.h"
#include "search/variation.h"

static jmp_buf endOfProcess;
static std::string outputSink;

static void ReturnToHarness(int status) { longjmp(endOfProcess, 1); }

static void WriteSettingsFile(const uint8_t* data, size_t size) {
  FILE* file = fopen(SettingsFileName, "wb");
  if (file == nullptr) abort();
  if (size > 0) fwrite(data, 1, size, file);
  fclose(file);
}

// The blanks the engine skips before a word: the xboard side's first word,
// and every word of the UCI side.
static const char xboardBlanks[] = " \t";
static const char uciBlanks[] = " \t\r\v\f";
// The xboard side reads lines into a buffer of 256 bytes: a longer line
// arrives as pieces of 255 bytes, each handled as a line.
static constexpr size_t XboardPieceLength = 255;

// Each input line as the engine reads it (cut into pieces of at most
// pieceLength bytes, 0 for whole lines), rewritten by edit, followed by after.
template <typename Edit>
static std::string EachLine(const uint8_t* data, size_t size, size_t pieceLength, const char* blanks, Edit edit,
                            const char* after) {
  std::string commands;
  size_t start = 0;
  while (start < size) {
    const uint8_t* newline = static_cast<const uint8_t*>(memchr(data + start, '\n', size - start));
    size_t end = newline != nullptr ? size_t(newline - data) : size;
    const std::string whole(reinterpret_cast<const char*>(data + start), end - start);
    const size_t step = pieceLength != 0 ? pieceLength : whole.size() + 1;
    size_t at = 0;
    do {
      std::string line = whole.substr(at, step);
      size_t first = line.find_first_not_of(blanks);
      if (first != std::string::npos) edit(line, first);
      commands += line;
      commands += after;
      at += step;
    } while (at < whole.size());
    start = end + 1;
  }
  return commands;
}

// The command text: prelude, then each input line followed by the depth
// limit.  The UCI session instead, when the commands begin with "uci": every
// "go" becomes a one-ply search, since nothing would stop a longer one.
static std::string BuildCommands(const uint8_t* data, size_t size) {
  if (size >= 4 && memcmp(data, "uci\n", 4) == 0) {
    return EachLine(
        data, size, 0, uciBlanks,
        [](std::string& line, size_t first) {
          if (line.compare(first, 2, "go") == 0) line = "go depth 1";
        },
        "\n");
  }
  return "new\nsd 1\n" + EachLine(
                               data, size, XboardPieceLength, xboardBlanks,
                               [](std::string& line, size_t first) {
                                 if (line.compare(first, 7, "analyze") == 0) line = "post";
                               },
                               "\nsd 1\n");
}

// The command text goes into the engine's queue of standard input, whole and
// with its end, before the loop starts; the queue's ring holds far more.
static constexpr size_t MaxCommandBytes = size_t(1) << 15;

static void FeedStandardInput(const std::string& commands) {
  ResetInputQueue();
  QueueInputBytes(commands.data(), commands.size() < MaxCommandBytes ? commands.size() : MaxCommandBytes);
  QueueInputEnd();
}

static char workDirectory[64];

static void RemoveWorkDirectory() {
  remove(SettingsFileName);
  if (chdir("..") == 0) rmdir(workDirectory);
}

// Corpus directories and files named on the command line, and the paths of
// the options below, made absolute before the process changes directory.
static void MakePathsAbsolute(int argc, char** argv) {
  static const char* const pathOptions[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) abort();
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    size_t prefixLength = 0;
    if (arg[0] == '-') {
      for (const char* option : pathOptions)
        if (strncmp(arg, option, strlen(option)) == 0) prefixLength = strlen(option);
      if (prefixLength == 0) continue;
    }
    const char* path = arg + prefixLength;
    if (path[0] == '/' || path[0] == '\0') continue;
    std::string absolute = std::string(arg, prefixLength) + here + "/" + path;
    argv[i] = strdup(absolute.c_str());  // lives as long as the process
  }
}

// Every fuzzing process (there are several with -fork or -jobs) writes its
// settings file into a directory of its own below the starting directory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  MakePathsAbsolute(*argc, *argv);
  snprintf(workDirectory, sizeof workDirectory, "fuzz-work-%ld", long(getpid()));
  mkdir(workDirectory, 0755);
  if (chdir(workDirectory) != 0) abort();
  atexit(RemoveWorkDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char separator[] = "\n%%\n";
  const uint8_t* commandStart = data;
  size_t commandSize = size;
  const void* found = nullptr;
  if (size >= 3 && memcmp(data, "%%\n", 3) == 0) {
    WriteSettingsFile(data, 0);
    commandStart = data + 3;
    commandSize = size - 3;
  } else if (size >= 4 && (found = memmem(data, size, separator, 4)) != nullptr) {
    size_t settingsSize = size_t(static_cast<const uint8_t*>(found) - data);
    WriteSettingsFile(data, settingsSize);
    commandStart = data + settingsSize + 4;
    commandSize = size - settingsSize - 4;
  } else {
    remove(SettingsFileName);
  }

  FeedStandardInput(BuildCommands(commandStart, commandSize));

  ResetSettings();
  ResetFrontEndState();
  nrTtBits = 16;  // small tables keep "new" fast
  memoryCommandEnabled = true;
  outputSink.clear();
  outputCapture = &outputSink;
  commandInput = stdin;
  endProcessHook = ReturnToHarness;

  if (setjmp(endOfProcess) == 0) CommandLoop();

  endProcessHook = nullptr;
  outputCapture = nullptr;
  ResetInputQueue();
  if (allocatedMoveLists != 0 || allocatedPathMoves != 0) {
    fprintf(stderr, "allocation counters not zero at the end: move lists %u, path moves %u\n",
            unsigned(allocatedMoveLists), unsigned(allocatedPathMoves));
    abort();
  }
  return 0;
}
