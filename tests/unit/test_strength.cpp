// Playing levels and the per-game choices: the level table, the choice among
// the best lines, the seeded draws, and the search at a level against the
// search at full strength.
#include <set>
#include <sstream>
#include <string>

#include "frontend/play_choice.h"
#include "search/strength.h"
#include "search/time_control.h"
#include "unit/search_fixture.h"

namespace {

// Weaker levels search less and may stray further from the best move.
TEST(PlayingLevel, StrengthGrowsWithTheElo) {
  PlayingLevel last = LevelForElo(MinPlayingElo);
  // Beyond the levels there are, the weakest and the strongest.
  EXPECT_EQ(LevelForElo(MinPlayingElo - 500).nodes, LevelForElo(MinPlayingElo - 1000).nodes);
  EXPECT_LE(LevelForElo(MinPlayingElo - 500).nodes, last.nodes);
  for (int elo = MinPlayingElo + 25; elo <= MaxPlayingElo; elo += 25) {
    const PlayingLevel level = LevelForElo(elo);
    EXPECT_GE(level.nodes, last.nodes) << elo;
    EXPECT_GE(level.depth, last.depth) << elo;
    EXPECT_LE(level.margin, last.margin) << elo;
    EXPECT_GE(level.lines, 2) << elo;
    last = level;
  }
  EXPECT_GT(last.nodes, 100 * LevelForElo(MinPlayingElo).nodes);
  EXPECT_EQ(LevelForElo(MaxPlayingElo + 500).nodes, LevelForElo(MaxPlayingElo + 1000).nodes);
  EXPECT_GE(LevelForElo(MaxPlayingElo + 500).nodes, last.nodes);
}

// The share of draws, out of 4096 spread over the whole range, that pick each line.
std::vector<int> Shares(const std::vector<Score>& values, int margin) {
  std::vector<int> picked(values.size(), 0);
  for (uint32_t i = 0; i < 4096; ++i)
    ++picked[size_t(ChooseAmongLines(values.data(), int(values.size()), margin, 80, i << 20 | 0x5a5a5))];
  return picked;
}

TEST(PlayingLevel, ChoiceStaysWithinTheMargin) {
  // 20 hundredths of a pawn of 80 allow 16: the first two lines only, the best more often.
  std::vector<int> shares = Shares({50, 40, 30, -200}, 20);
  EXPECT_GT(shares[0], shares[1]);
  EXPECT_GT(shares[1], 0);
  EXPECT_EQ(shares[2] + shares[3], 0);
  // A found mate is played; a single line is the move; a line into a mate never.
  EXPECT_EQ(Shares({MateValue - 3, 9000}, 500)[0], 4096);
  EXPECT_EQ(Shares({10}, 500)[0], 4096);
  EXPECT_EQ(Shares({-40, -MateValue + 4}, 30000)[0], 4096);
  // A pawn as large as a settings file may make it: every line is within the
  // margin, and the highest draw picks the last (the product of margin and
  // pawn overflowed into a margin of 0, the best line only).
  const Score close[] = {50, 40, 30};
  EXPECT_EQ(ChooseAmongLines(close, 3, 38, INT32_MAX, UINT32_MAX), 2);
  EXPECT_EQ(ChooseAmongLines(close, 3, 38, INT32_MAX, 0), 0);
}

TEST(GameChoices, SameSeedSameDraws) {
  auto draws = [](uint64_t seed) {
    SeedGameChoices(seed);
    std::string text;
    for (int i = 0; i < 8; ++i) text += std::to_string(NextGameChoice()) + " ";
    return text;
  };
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
  EXPECT_NE(ClockSeed(), ClockSeed());
}

class LevelSearch : public SearchFixture {
 protected:
  void SetUp() override {
    postThinking = 0;
    timeBudget = 33554432;  // as "sd" sets it
    hardTimeLimit = HardLimitIsBudget;
    depthCap = 96;
  }
  void TearDown() override {
    settings.limitStrength = 0;
    settings.elo = DefaultPlayingElo;
    SearchFixture::TearDown();
  }
  // The move a fresh game in fen plays at the elo (0: full strength) with the seed.
  std::string MoveAt(const char* fen, int elo, uint64_t seed, int depth = 6) {
    SetUpPosition(fen);
    settings.limitStrength = elo > 0 ? 1 : 0;
    settings.elo = elo > 0 ? elo : DefaultPlayingElo;
    SeedGameChoices(seed);
    OutputCapture quiet;
    Move move = NoMove;
    Score score = 0;
    SearchForMove(int8_t(depth), move, score);
    nodes = searchStats.nodes;
    return CoordinateText(move);
  }
  uint32_t nodes = 0;
};

// The thinking lines without their third field, the time.
std::string WithoutTimes(const std::string& text) {
  std::istringstream lines(text);
  std::string line, kept;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, rest;
    for (int i = 0; words >> word; ++i)
      if (i != 2) rest += word + " ";
    kept += rest + "\n";
  }
  return kept;
}

const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Without a level the search is the driver's own: the same move, score,
// nodes and output.
TEST_F(LevelSearch, FullStrengthIsTheSearchItself) {
  SetUpPosition(Start);
  postThinking = 1;
  Move move = NoMove;
  Score score = 0;
  std::string thought;
  {
    OutputCapture out;
    Think(6, move, score);
    thought = out.Text();
  }
  const uint32_t thinkNodes = searchStats.nodes;
  SetUpPosition(Start);
  Move chosen = NoMove;
  Score chosenScore = 0;
  OutputCapture out;
  SearchForMove(6, chosen, chosenScore);
  EXPECT_TRUE(SameMove(chosen, move));
  EXPECT_EQ(chosenScore, score);
  EXPECT_EQ(searchStats.nodes, thinkNodes);
  EXPECT_EQ(WithoutTimes(out.Text()), WithoutTimes(thought));
}

// The weakest level varies its move from game to game in the start position,
// never gives away the queen, and takes one that is given away.
TEST_F(LevelSearch, WeakPlayVariesWithoutBlunders) {
  std::set<std::string> openings;
  for (uint64_t seed = 1; seed <= 24; ++seed) openings.insert(MoveAt(Start, MinPlayingElo, seed));
  EXPECT_GE(openings.size(), 3u);
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    EXPECT_EQ(MoveAt("3k4/8/8/3q4/8/8/8/3RK3 w - - 0 1", MinPlayingElo, seed), "d1d5") << seed;
    // the queen a pawn attacks moves, and not to the pawn's other square
    const std::string escape = MoveAt("4k3/8/8/8/8/2p5/3Q4/4K3 w - - 0 1", MinPlayingElo, seed);
    EXPECT_TRUE(escape.compare(0, 2, "d2") == 0 && escape != "d2b2") << escape;
  }
}

// A stronger level searches more nodes than a weaker one, and less than the
// full strength to the same depth.
TEST_F(LevelSearch, LevelsSpendTheirNodes) {
  const char* middle = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  MoveAt(middle, MinPlayingElo, 1, 7);
  const uint32_t weak = nodes;
  MoveAt(middle, (MinPlayingElo + MaxPlayingElo) / 2, 1, 7);
  const uint32_t medium = nodes;
  MoveAt(middle, 0, 1, 7);
  EXPECT_LT(weak * 10, medium);
  EXPECT_LT(medium * 4, nodes);
}

}  // namespace
