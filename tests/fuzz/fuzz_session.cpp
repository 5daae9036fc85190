// One engine session on queued standard input, shared by the fuzz targets.
#include "fuzz/fuzz_session.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/move_list.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "config/settings.h"
#include "frontend/frontend_state.h"
#include "frontend/session.h"
#include "frontend/xboard/xboard_options.h"
#include "platform/debug_log.h"
#include "platform/input_queue.h"
#include "platform/platform.h"
#include "search/search_controls.h"
#include "search/search_node.h"
#include "search/threads.h"
#include "search/variation.h"

namespace {

jmp_buf endOfProcess;
std::string outputSink;

void ReturnToHarness(int status) { longjmp(endOfProcess, 1); }

// The settings file: its bytes, or none.
std::string settingsText;
bool settingsFilePresent = false;

FILE* OpenSettingsText(const char* fileName) {
  if (!settingsFilePresent) return nullptr;
  return fmemopen(&settingsText[0], settingsText.size(), "r");
}

// The command text goes into the engine's queue of standard input, whole and
// with its end, before the loop starts; the queue's ring holds far more.
constexpr size_t MaxCommandBytes = size_t(1) << 15;

void FeedStandardInput(const std::string& commands) {
  ResetInputQueue();
  QueueInputBytes(commands.data(), commands.size() < MaxCommandBytes ? commands.size() : MaxCommandBytes);
  QueueInputEnd();
}

// A table of 1024 entries: clearing the smallest one a GUI can choose (2^16
// entries: "memory 1", -hash-3, Hash 1) was a fifth of a run.  The table
// works alike at every size; the UCI side's hashfull samples the first 1000
// entries, so that no smaller table will do.  "memory" and Hash still build
// the smallest one of a GUI.
constexpr int SessionTableBits = 10;

#ifdef TARQUEN_NODE_CEILING
// The most nodes a search of a fuzz build's session visits: a one-ply search
// of an ordinary position, a root move each and some of their captures,
// takes a few dozen; a wild position (a board of queens, a side without its
// king) sets off thousands in quiescence, which were most of a run.  A
// search cut there stops through the engine's hard stop and still answers
// its move.  (The unit tests that share these sessions search unlimited.)
constexpr uint32_t SessionSearchNodes = 32;
#endif

// Whether the line at start begins with text.
bool LineBegins(const std::string& output, size_t start, const char* text) {
  return output.compare(start, strlen(text), text) == 0;
}

// The blanks the engine skips before a word: the xboard side's first word,
// and every word of the UCI side.
const char xboardBlanks[] = " \t";
const char uciBlanks[] = " \t\r\v\f";
// The xboard side reads lines into a buffer of 256 bytes: a longer line
// arrives as pieces of 255 bytes, each handled as a line.
constexpr size_t XboardPieceLength = 255;

// The word at first as the engine reads it: up to a blank, a line end or a
// zero byte.
std::string WordAt(const std::string& line, size_t first, const char* ends) {
  size_t end = first;
  while (end < line.size() && line[end] != '\0' && strchr(ends, line[end]) == nullptr) ++end;
  return line.substr(first, end - first);
}

// Each input line as the engine reads it (cut into pieces of at most
// pieceLength bytes, 0 for whole lines), each piece followed by its line end
// and whatever after(piece, first word's index) gives.
template <typename After>
std::string EachLine(const uint8_t* data, size_t size, size_t pieceLength, const char* blanks, After after) {
  std::string commands;
  commands.reserve(size + size / 4 + 16);
  size_t start = 0;
  while (start < size) {
    const uint8_t* newline = static_cast<const uint8_t*>(memchr(data + start, '\n', size - start));
    const size_t end = newline != nullptr ? size_t(newline - data) : size;
    const std::string whole(reinterpret_cast<const char*>(data + start), end - start);
    const size_t step = pieceLength != 0 ? pieceLength : whole.size() + 1;
    size_t at = 0;
    do {
      std::string piece = whole.substr(at, step);
      const size_t first = piece.find_first_not_of(blanks);
      const std::string extra = first != std::string::npos ? after(piece, first) : std::string();
      at += step;
      const bool lineGoesOn = at < whole.size();
      // Without anything to add, a long line stays whole: the engine cuts it.
      if (extra.empty() && lineGoesOn) {
        commands += piece;
        continue;
      }
      commands += piece;
      commands += "\n";
      commands += extra;
    } while (at < whole.size());
    start = end + 1;
  }
  return commands;
}

// Whether word is text: the lengths first, so that the bytes of most words
// are never compared (each comparison of bytes is reported to the fuzzer).
bool WordIs(const std::string& word, const char* text) {
  return word.size() == strlen(text) && word.compare(text) == 0;
}

bool SameTextIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The name of the option of an xboard "option" line, read as the engine
// reads it from the line up to its end (a line end or a zero byte); equals is
// where the "=" is, npos where there is none.
std::string XboardOptionName(const std::string& piece, size_t& equals) {
  const std::string line = piece.substr(0, piece.find_first_of(std::string("\r\n\0", 3)));
  char name[XboardPieceLength + 1];
  const char* value = ReadOptionName(line.c_str(), name, sizeof name);
  equals = value != nullptr ? size_t(value - line.c_str()) - 1 : std::string::npos;
  return name;
}

// The words of a UCI line, split at the UCI side's blanks.
std::string UciGoLine(const std::string& whole) {
  // The engine reads a line up to a zero byte: the limit must come before it.
  const std::string line = whole.substr(0, whole.find('\0'));
  std::string out;
  bool afterPerft = false;
  size_t at = 0;
  while (at < line.size()) {
    const size_t blank = line.find_first_of(uciBlanks, at);
    const size_t end = blank != std::string::npos ? blank : line.size();
    std::string word = line.substr(at, end - at);
    // A perft of 3 to 10 plies (the depths the engine takes) becomes 2,
    // also written with leading zeros ("010"), which the engine reads alike.
    if (afterPerft && !word.empty()) {
      const char* digits = word.c_str() + (word[0] == '+' ? 1 : 0);
      const size_t length = strlen(digits);
      const char* significant = digits + strspn(digits, "0");
      if (length > 0 && strspn(digits, "0123456789") == length && strlen(significant) <= 2 &&
          atoi(significant) >= 3 && atoi(significant) <= 10)
        word = "2";
    }
    if (!word.empty()) afterPerft = SameTextIgnoringCase(word, "perft");
    out += word;
    if (blank != std::string::npos) out += line[blank];
    at = end + 1;
  }
  return out + " depth 1";
}

// The whole position whenever the engine reads a line: between commands,
// between the lines of edit mode and at the polls of a search.  Board, piece
// lists, key and the incremental sums against their recomputation, which
// the fuzz build checks here instead of after every move, from the first
// game on.
void CheckPositionBetweenLines() {
  if (!gameInitialised) return;  // the board of a fresh process holds no position yet
  std::string* const output = outputCapture;
  std::string report;
  outputCapture = &report;
  const bool ok = PositionIsOk(true);
  outputCapture = output;
  if (ok) return;
  fprintf(stderr, "%s\nafter this output:\n%s\n", report.c_str(), outputSink.c_str());
  abort();
}

// The most search threads a session starts: a helper stops at its next
// clock check, some thousand nodes into an iteration of its own, which would
// be most of a run for a one-ply search.  The searches with several threads
// are the part of the ThreadSanitizer tests.
constexpr long MaxSessionThreads = 1;

bool IsSettingsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Each word that follows key in the settings text (as the reader takes a
// key's value), rewritten by cap: the decimal value read from its start
// (as the reader reads one) in, the replacement out, or empty to keep it.
template <typename Cap>
void CapSettingValues(std::string& text, const char* key, Cap cap) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    size_t value = at + strlen(key);
    while (value < text.size() && IsSettingsBlank(text[value])) ++value;
    size_t end = value;
    while (end < text.size() && !IsSettingsBlank(text[end])) ++end;
    const std::string replacement = cap(strtol(text.substr(value, end - value).c_str(), nullptr, 10));
    if (!replacement.empty()) text.replace(value, end - value, replacement);
  }
}

// The settings file as the sessions read it: a use_hashsize above 3 (MB, the
// smallest table) read as 3, so that the table stays at its smallest size
// as "memory" and the UCI side's Hash keep it, and threads at most
// MaxSessionThreads.
void CapSettings(std::string& text) {
  CapSettingValues(text, "use_hashsize", [](long megabytes) {
    const bool larger = megabytes == 6 || megabytes == 12 || megabytes == 22 || megabytes == 32 ||
                        megabytes == 82 || megabytes == 164;
    return std::string(larger ? "3" : "");
  });
  CapSettingValues(text, "threads", [](long threads) {
    return threads > MaxSessionThreads ? std::to_string(MaxSessionThreads) : std::string();
  });
}

}  // namespace

// What a search prints where it refused a move of the table, as a line of
// its own, or as the UCI side forwards it; the engine writes every echo of
// the input after a word of its own.
// Only the lines that begin with the right letter are compared whole: every
// comparison of a string reports its bytes to the fuzzer, and a session's
// output has hundreds of lines.
std::string RefusedTableMove(const std::string& output) {
  for (size_t start = 0; start < output.size();) {
    const size_t text = output[start] == 'i' && LineBegins(output, start, "info string ") ? start + 12 : start;
    const size_t end = output.find('\n', start);
    if (text < output.size() && output[text] == 'E' &&
        (LineBegins(output, text, "Error (Illegal move): ") || LineBegins(output, text, "Error (illegal moves): ")))
      return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::string();
}

void UseSettingsText(const uint8_t* data, size_t size) {
  settingsText.assign(reinterpret_cast<const char*>(data), size);
  CapSettings(settingsText);
  settingsFilePresent = true;
}

void UseNoSettingsFile() {
  settingsText.clear();
  settingsFilePresent = false;
}

// A debug log the input names is written nowhere.
static FILE* OpenNoLogFile(const char*) { return fopen("/dev/null", "a"); }

const std::string& RunEngineSession(const std::string& commands, bool refusedTableMovesAbort) {
  FeedStandardInput(commands);
  ResetSettings();
  ResetFrontEndState();
  nrTtBits = SessionTableBits;
  memoryCommandEnabled = true;
  outputSink.clear();
  outputCapture = &outputSink;
  commandInput = stdin;
  openSettingsFileHook = OpenSettingsText;
  openDebugLogHook = OpenNoLogFile;
  endProcessHook = ReturnToHarness;
  lineReadHook = CheckPositionBetweenLines;
  // Measuring the sums at every move would cost most of a search; the set-up
  // target and the differential target compare them where they count.
  trackSumDrift = false;

  if (setjmp(endOfProcess) == 0) RunSession();

  endProcessHook = nullptr;
  lineReadHook = nullptr;
  openSettingsFileHook = nullptr;
  openDebugLogHook = nullptr;
  ResetDebugLog();
  outputCapture = nullptr;
  ResetInputQueue();
  if (allocatedMoveLists != 0 || allocatedPathMoves != 0) {
    fprintf(stderr, "allocation counters not zero at the end: move lists %u, path moves %u\n",
            unsigned(allocatedMoveLists), unsigned(allocatedPathMoves));
    abort();
  }
  // Every command that asks for threads is followed by one for one thread
  // (see MaxSessionThreads): a session that ends with helpers missed one.
  if (SearchThreads() != 1) {
    fprintf(stderr, "the session ends with %d search threads\n", SearchThreads());
    abort();
  }
  // An edited board may be no position at all (a side without its king),
  // where a move the search stored can be refused rightly.
  if (refusedTableMovesAbort && !positionEdited && !RefusedTableMove(outputSink).empty()) {
    fprintf(stderr, "a search refused a move of the table:\n%s\n", outputSink.c_str());
    abort();
  }
  return outputSink;
}

std::string XboardCommands(const uint8_t* data, size_t size) { return "sd 1\n" + XboardLines(data, size); }

std::string XboardLines(const uint8_t* data, size_t size) {
  return EachLine(data, size, XboardPieceLength, xboardBlanks, [](std::string& piece, size_t first) {
           const std::string word = WordAt(piece, first, " \t\r\n");
           if (WordIs(word, "new") || WordIs(word, "sd") || WordIs(word, "analyze")) return std::string("sd 1\n");
           // The table is built at its smallest size whatever "memory" asked.
           if (WordIs(word, "memory")) return std::string("memory 1\n");
           // A search may start before the next line is read (the engine on
           // move, an analysis): the line itself asks for one thread.
           if (WordIs(word, "cores")) piece = piece.substr(0, first) + "cores 1";
           // The options do alike: Threads takes effect at once, so that its
           // line asks for one thread; Hash at the next new game, so that
           // the smallest table follows it.
           if (!WordIs(word, "option")) return std::string();
           size_t equals = std::string::npos;
           const std::string name = XboardOptionName(piece, equals);
           if (SameTextIgnoringCase(name, "threads") && equals != std::string::npos)
             piece = piece.substr(0, equals + 1) + "1";
           if (SameTextIgnoringCase(name, "hash")) return std::string("option Hash=1\n");
           return std::string();
         });
}

std::string UciCommands(const uint8_t* data, size_t size) {
  return "uci\n" + EachLine(data, size, 0, uciBlanks, [](std::string& piece, size_t first) {
           const std::string word = WordAt(piece, first, uciBlanks);
           const bool go = WordIs(word, "go");
           const bool setoption = WordIs(word, "setoption");
           if (!go && !setoption) return std::string();
           std::string lower = piece;
           for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
           if (go) piece = UciGoLine(piece);
           // A ponder search goes on until "stop" (a later word of the go
           // does not limit it): the GUI's reply and its stop follow.
           if (go && lower.find("ponder") != std::string::npos) return std::string("ponderhit\nstop\n");
           std::string after;
           if (setoption && lower.find("hash") != std::string::npos) after += "setoption name Hash value 1\n";
           if (setoption && lower.find("threads") != std::string::npos) after += "setoption name Threads value 1\n";
           return after;
         });
}

void PrepareFuzzing() {
  // Every new game draws the same keys, so that a finding repeats.
  useFixedKeySeed = true;
  fixedKeySeed = 1;
#ifdef TARQUEN_NODE_CEILING
  // Every search stops after SessionSearchNodes nodes, as at its hard stop.
  searchNodeCeiling = SessionSearchNodes;
#endif
}
