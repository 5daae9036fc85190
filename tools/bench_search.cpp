// tarquen-bench search [DEPTH]: fixed positions searched to a fixed depth.
// The node total is the bench signature: with the keys from a fixed seed it is
// the same on every run of the same binary.
#include <cstdlib>
#include <string>

#include "board/position.h"
#include "config/hash_keys.h"
#include "config/settings.h"
#include "eval/piece_values.h"
#include "frontend/game_end.h"
#include "frontend/xboard/command_loop.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/think.h"
#include "search/transposition.h"
#include "tools/bench.h"
#include "tools/fen.h"

namespace {

// Searches every position of a fixed table to the same depth and prints nodes, time, move and
// score for each, then the totals. SearchBenchCommand checks the depth and walks the table, while
// SearchPosition rebuilds the engine's global state before each search, so that no position starts
// with the settings or the hash table contents of the one before. A position that cannot be set up
// ends the run with exit code 1.
constexpr int DefaultDepth = 6;
constexpr uint32_t BenchKeySeed = 20261222;
constexpr int32_t SearchDepthBudget = 33554432;  // what "sd" gives the search

struct BenchPosition {
  const char* name;
  const char* fen;
};

const BenchPosition positions[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"open game", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"},
    {"queen's gambit", "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"},
    {"tactics", "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 b - - 1 12"},
    {"rook ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
    {"pawn ending", "8/8/1p2k3/p1p5/P1P2K2/1P6/8/8 w - - 0 1"},
    {"bishop ending", "8/5pk1/3b2p1/p2P3p/1p2B2P/1P4P1/P4PK1/8 b - - 0 40"},
    {"mate in two", "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10"},
    {"mate in one", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"},
};

// One position as a fresh game: empty table, built-in settings, then "sd".
bool SearchPosition(const BenchPosition& position, int depth, uint32_t& nodes, Move& move, Score& score) {
  std::string quiet;
  // The old target is put back before the error line is printed, since that line would otherwise
  // end in quiet and be lost.
  std::string* previous = outputCapture;
  outputCapture = &quiet;
  ResetSettings();
  InitTranspositionTable();
  // The seed must be set before SetupFen, which builds the hash keys. SetupFen turns
  // useFixedKeySeed on itself but does not set fixedKeySeed.
  useFixedKeySeed = true;
  fixedKeySeed = BenchKeySeed;
  std::string error;
  bool ok = SetupFen(position.fen, &error);
  if (ok) {
    // Reads sideToMove, so it has to come after SetupFen has placed the position.
    engineColour = sideToMove;
    ScaleTables();
    postThinking = 0;
    analyzeMode = 0;
    moveNow = 0;
    positionEdited = 1;
    timeBudget = SearchDepthBudget;
    score = 0;
    EndgameTest();
    MaterialCensus();
    Think(int8_t(depth), move, score);
    nodes = searchStats.nodes;
  }
  outputCapture = previous;
  if (!ok) Print("ERROR: bad bench position %s: %s\n", position.name, error.c_str());
  return ok;
}

int SearchBenchCommand(int argc, char** argv) {
  int depth = DefaultDepth;
  if (argc >= 1) {
    char* end = nullptr;
    long value = strtol(argv[0], &end, 10);
    // Refuses text without digits, text with a tail such as "6x", and values outside 1 to 30. The
    // range also lets the depth fit the int8_t that Think is given.
    if (end == argv[0] || *end != '\0' || value < 1 || value > 30) {
      Print("ERROR: bad depth '%s'\n", argv[0]);
      return 2;
    }
    depth = int(value);
  }
  uint64_t totalNodes = 0;
  int64_t totalMs = 0;
  for (const BenchPosition& position : positions) {
    uint32_t nodes = 0;
    Move move = NoMove;
    Score score = 0;
    // The time covers all of SearchPosition, so the table and key set-up count as well as the
    // search.
    int64_t start = ClockMilliseconds();
    if (!SearchPosition(position, depth, nodes, move, score)) return 1;
    int64_t ms = ClockMilliseconds() - start;
    totalNodes += nodes;
    totalMs += ms;
    std::string moveText = move.from != 0 ? CoordinateText(move) : std::string("none");
    Print("%-15s nodes %10lu time_ms %6lld move %-5s score %d\n", position.name, (unsigned long)nodes, (long long)ms,
          moveText.c_str(), int(score));
  }
  // 300000 nodes in 1500 ms give 200000 nodes per second. A total of 0 ms prints 0 instead of
  // dividing by zero.
  unsigned long long nps = totalMs > 0 ? totalNodes * 1000 / uint64_t(totalMs) : 0;
  Print("nodes %llu time_ms %lld nps %llu\n", (unsigned long long)totalNodes, (long long)totalMs, nps);
  ReleaseTranspositionTable();
  return 0;
}

}  // namespace

REGISTER_BENCH_COMMAND("search", "[DEPTH]", SearchBenchCommand);
