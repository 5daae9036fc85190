// libFuzzer target of the set-up paths: each byte after the first chooses a
// move of a game from the start (its value modulo the legal moves' count);
// the first byte chooses how many plies the xboard command loop takes back
// (its low two bits) and how far before the last position the earlier one
// lies (the next two, 1 to 4 plies) from which the moves are set up again
// and whose search follows the search of the last one.  Every set-up path
// to the game's position must give the state that playing the moves gave
// (CheckSetUpPaths); any difference aborts with the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "fuzz/set_up_paths.h"

namespace {

constexpr int MaxGamePliesChecked = 300;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> choices(data + 1, data + size);
  const PlayedGame game = PlayGame(choices, MaxGamePliesChecked);
  const int length = int(game.moves.size());
  int takeBacks = data[0] & 3;
  if (takeBacks > length) takeBacks = length;
  const int n = length - takeBacks;
  int k = n - 1 - ((data[0] >> 2) & 3);
  if (k < 0) k = 0;
  const std::string report = CheckSetUpPaths(game, n, k, takeBacks);
  if (report.empty()) return 0;
  fprintf(stderr, "the set-up paths to ply %d of the game%s differ from the moves played:\n%s", n,
          GameText(game).c_str(), report.c_str());
  abort();
}
