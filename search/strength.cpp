// Playing levels below the engine's full strength.
#include "search/strength.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "config/settings.h"

namespace {

uint64_t choiceState = 0x9e3779b97f4a7c15ULL;

// splitmix64: every seed gives its own well-mixed sequence.
uint64_t NextMixed(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The levels, from the weakest up: the elo, the node budget, the deepest
// iteration and the margin.  Each row is a level that match series measured
// at 10 s + 0.1 s against Stockfish 15.1 at its own UCI_Elo 1400 and against
// Fairy-Max at a fixed depth (four plies, and two for the weaker levels; see
// the README); its elo is the mean of what they measured.  From four plies
// up they agree; below, an opponent that never blunders finds what the
// shallow search misses far more often than the weakened Stockfish does.
// Between two rows the budget grows geometrically and the depth and margin
// in step with the elo.
struct LevelRow {
  int elo;
  uint32_t nodes;
  int depth;
  int margin;
};
constexpr LevelRow levelRows[] = {
    {990, 120, 2, 120},     {1205, 878, 3, 65},     {1340, 4408, 4, 44},
    {1450, 18340, 5, 29},   {1575, 50000, 6, 10},   {1700, 200000, 8, 6},
};
constexpr int LevelRowCount = int(sizeof levelRows / sizeof levelRows[0]);
constexpr int LevelLines = 4;
static_assert(levelRows[0].elo == MinPlayingElo && levelRows[LevelRowCount - 1].elo == MaxPlayingElo,
              "the option's range is the table's");

}  // namespace

PlayingLevel LevelForElo(int elo) {
  if (elo <= levelRows[0].elo) return {levelRows[0].depth, levelRows[0].nodes, LevelLines, levelRows[0].margin};
  const LevelRow& top = levelRows[LevelRowCount - 1];
  if (elo >= top.elo) return {top.depth, top.nodes, LevelLines, top.margin};
  int i = 0;
  while (levelRows[i + 1].elo < elo) ++i;
  const LevelRow& a = levelRows[i];
  const LevelRow& b = levelRows[i + 1];
  const double t = double(elo - a.elo) / double(b.elo - a.elo);
  PlayingLevel level;
  level.nodes = uint32_t(double(a.nodes) * std::pow(double(b.nodes) / double(a.nodes), t) + 0.5);
  level.depth = a.depth + int(t * (b.depth - a.depth) + 0.5);
  level.margin = a.margin + int(t * (b.margin - a.margin) + (b.margin > a.margin ? 0.5 : -0.5));
  level.lines = LevelLines;
  return level;
}

void SeedGameChoices(uint64_t seed) {
  choiceState = seed;
  NextMixed(choiceState);
}

uint64_t ClockSeed() {
  const uint64_t wall = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  const uint64_t steady = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  uint64_t state = wall ^ (steady << 17) ^ uint64_t(reinterpret_cast<uintptr_t>(&state));
  return NextMixed(state);
}

uint32_t NextGameChoice() { return uint32_t(NextMixed(choiceState) >> 32); }

int ChooseAmongLines(const Score* values, int count, int margin, int pawnValue, uint32_t draw) {
  if (count <= 1 || values[0] >= MateBound) return 0;
  // The margin in the engine's units: a pawn is pawnValue.  Two scores differ
  // by less than 2^16, so that a wider margin admits every line as this one
  // does; held there, a settings file's pawn of up to 2^31 - 1 does not
  // overflow the product.
  constexpr int64_t WidestMargin = 65536;
  const int64_t wide = int64_t(margin) * (pawnValue > 0 ? pawnValue : 80) / 100;
  const int allowed = int(wide < WidestMargin ? wide : WidestMargin);
  uint64_t weights[MaxChoiceLines];
  uint64_t total = 0;
  int candidates = 0;
  for (int k = 0; k < count && k < MaxChoiceLines; ++k) {
    const int loss = values[0] - values[k];
    if (loss > allowed || (values[k] <= -MateBound && values[0] > -MateBound)) break;
    // The best move weighs most, one at the margin least (the square of what is left of the margin).
    weights[k] = uint64_t(allowed - loss + 1) * uint64_t(allowed - loss + 1);
    total += weights[k];
    candidates = k + 1;
  }
  if (candidates <= 1) return 0;
  // The draw's share of the total, in full: with a wide margin the total
  // passes 2^32, and the product 2^64.
  uint64_t point = uint64_t((static_cast<unsigned __int128>(draw) * total) >> 32);
  for (int k = 0; k < candidates; ++k) {
    if (point < weights[k]) return k;
    point -= weights[k];
  }
  return candidates - 1;
}
