// libFuzzer target of the settings file: arbitrary bytes as tarquen.ini,
// read by the engine's own reader at a new game of each protocol, and the
// game then played for a move with the values read (piece values, the
// table's keep method, threads, the draw and resignation rules, the clock's
// share and overhead).
#include <cstdint>

#include "fuzz/fuzz_session.h"

namespace {

// The xboard side: a new game on a clock, the engine's move at one ply, a
// reply and its move again.
const char xboardGame[] =
    "xboard\nprotover 2\nnew\nsd 1\nlevel 40 1 0\ntime 6000\notim 6000\ngo\nforce\nd7d5\ngo\n";
// The UCI side: the settings' echo comes as info strings.
const char uciGame[] = "uci\nisready\nposition startpos moves e2e4\ngo depth 1 wtime 60000 btime 60000\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseSettingsText(data, size);
  RunEngineSession(xboardGame);
  RunEngineSession(uciGame);
  return 0;
}
