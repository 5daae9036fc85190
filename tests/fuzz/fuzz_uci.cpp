// libFuzzer target of the UCI side: arbitrary bytes as the lines that follow
// the first word "uci" (options, positions with their moves, searches, a
// perft, stop and quit), in the session of one engine process without a
// settings file.  The lines run as UciCommands has them: every search stops
// after one ply, and the table stays at its smallest size.
#include <cstdint>

#include "fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseNoSettingsFile();
  RunEngineSession(UciCommands(data, size));
  return 0;
}
