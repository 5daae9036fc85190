// tarquen-bench perft DEPTH [FEN]: leaf counts per root move and in total.
#include <cassert>
#include <cstdlib>
#include <string>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/perft.h"
#include "board/position.h"
#include "platform/platform.h"
#include "tools/bench.h"
#include "tools/fen.h"

namespace {

// Counts the leaves of the move tree below a position, split by root move, and prints Chess960
// start positions by number. PerftCommand makes each root move, has CountLeaves count the
// remaining plies and unmakes the move before the next one. Bad arguments give exit code 2.
int PerftCommand(int argc, char** argv) {
  if (argc < 1) {
    PrintText("usage: tarquen-bench perft DEPTH [FEN]\n");
    return 2;
  }
  char* end = nullptr;
  const long depth = strtol(argv[0], &end, 10);
  if (end == argv[0] || *end != '\0' || depth < 0 || depth > 20) {
    Print("ERROR: bad depth '%s'\n", argv[0]);
    return 2;
  }
  std::string fen;
  // A FEN typed without quotes arrives as several arguments, so they are joined again with single
  // spaces. No arguments leave the text empty, which selects the start position.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) fen += ' ';
    fen += argv[i];
  }
  std::string error;
  if (fen.empty()) {
    SetupStartPosition();
  } else if (!SetupFen(fen.c_str(), &error)) {
    Print("ERROR: bad FEN: %s\n", error.c_str());
    return 2;
  }
  assert(PositionIsOk(true));

  const int64_t start = ClockMilliseconds();
  uint64_t nodes = 0;
  // At depth 0 the root itself is the one leaf, and no move is listed.
  if (depth == 0) {
    nodes = 1;
  } else {
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    for (int i = 0; i < count; ++i) {
      // At depth 1 a root move is itself a leaf and need not be made. Depth 3 makes it and counts
      // 2 plies below.
      uint64_t leaves = 1;
      if (depth > 1) {
        MakeMove(list[i]);
        leaves = CountLeaves(int(depth) - 1);
        UnmakeMove();
      }
      nodes += leaves;
      Print("%s: %llu\n", CoordinateText(list[i]).c_str(), (unsigned long long)leaves);
    }
    if (count > 0) FreeMoveList(list);
  }
  const int64_t elapsed = ClockMilliseconds() - start;
  // 5000000 nodes in 250 ms give 20.00 million per second.
  const double mnps = elapsed > 0 ? double(nodes) / (double(elapsed) * 1000.0) : 0.0;
  Print("nodes %llu time_ms %lld mnps %.2f\n", (unsigned long long)nodes, (long long)elapsed, mnps);
  ReleaseMoveListPool();
  // Exit code 1 reports move lists still counted as allocated after the pool's release.
  return allocatedMoveLists == 0 ? 0 : 1;
}

// tarquen-bench chess960 N...: the FEN of each Chess960 start position by
// its number (0 to 959), one a line.
int Chess960Command(int argc, char** argv) {
  if (argc < 1) {
    PrintText("usage: tarquen-bench chess960 NUMBER...\n");
    return 2;
  }
  for (int i = 0; i < argc; ++i) {
    char* end = nullptr;
    const long number = strtol(argv[i], &end, 10);
    char fen[MaxFenLength + 1];
    // Chess960StartFen is called only for a number already in range, and fen is printed only after
    // it succeeds.
    if (end == argv[i] || *end != '\0' || number < 0 || number > 959 || !Chess960StartFen(int(number), fen)) {
      Print("ERROR: no Chess960 start position '%s' (0 to 959)\n", argv[i]);
      return 2;
    }
    Print("%s\n", fen);
  }
  return 0;
}

}  // namespace

REGISTER_BENCH_COMMAND("perft", "DEPTH [FEN]", PerftCommand);
REGISTER_BENCH_COMMAND("chess960", "NUMBER...", Chess960Command);
