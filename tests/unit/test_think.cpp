// Search driver: thinking lines, stops, short paths, depth cap, statistics.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "frontend/game_end.h"
#include "frontend/notation.h"
#include "search/time_control.h"
#include "unit/search_fixture.h"

namespace {

// Every number (with its sign) becomes '#', so that times and counts can be compared.
std::string Mask(const std::string& text) {
  std::string masked;
  for (size_t i = 0; i < text.size();) {
    size_t j = i + (text[i] == '-' ? 1 : 0);
    if (j < text.size() && isdigit((unsigned char)text[j])) {
      while (j < text.size() && isdigit((unsigned char)text[j])) ++j;
      masked += '#';
      i = j;
    } else {
      masked += text[i++];
    }
  }
  return masked;
}

class ThinkTest : public SearchFixture {
 protected:
  void SetUp() override {
    postThinking = 1;
    icsMode = 0;
    analyzeMode = 0;
    positionEdited = 0;
    moveNow = 0;
    forceMode = 0;
    timeBudget = 33554432;  // as "sd" sets it
    hardTimeLimit = HardLimitIsBudget;
    bestScore = 0.0f;
    depthCap = 96;
    sideHasBareKing[0] = sideHasBareKing[1] = 0;
    sideHasOnlyPawns[0] = sideHasOnlyPawns[1] = 0;
  }
  void TearDown() override {
    postThinking = 0;
    icsMode = 0;
    analyzeMode = 0;
    positionEdited = 0;
    resignOn = 0;
    settings.showHashStats = 0;
    hardTimeLimit = HardLimitIsBudget;
    rootLineCount = 1;
    thinkingLineHook = nullptr;
    searchPollHook = nullptr;
    SearchFixture::TearDown();
  }

  // Thinks in the position and returns what was printed.
  std::string Run(int depth) {
    OutputCapture out;
    Think(int8_t(depth), move, score);
    return out.Text();
  }

  static Move FirstAfterOrdering() {
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    SortMoves(list, count);
    Move first = list[0];
    FreeMoveList(list);
    return first;
  }

  // The lines that start with the four numbers of a thinking line.
  static std::vector<std::string> ThinkingLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const std::string masked = Mask(line);
      if (masked.rfind(" # # # # ", 0) == 0 || masked.rfind("# # # # ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  // The first move of a thinking line, and a move's text as the lines show it.
  static std::string FirstMoveOf(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    for (int i = 0; i < 5; ++i) in >> word;
    return word;
  }
  static std::string MoveTextOf(const Move& played) {
    MoveText text;
    SetCaptureSeparator();
    WriteMoveText(played, text);
    std::istringstream in(text);
    std::string word;
    in >> word;
    return word;
  }

  Move move = NoMove;
  Score score = 1234;
};

PathMove* Chain(int n) {
  PathMove* first = nullptr;
  PathMove** tail = &first;
  for (int i = 0; i < n; ++i) {
    *tail = NewPathMove();
    const char rank = char('1' + i % 8);
    const char text[8] = {' ', 'a', rank, '-', 'b', rank, ' ', 0};
    memcpy((*tail)->text, text, sizeof text);
    tail = &(*tail)->next;
  }
  return first;
}

TEST_F(ThinkTest, PrintVariationSixPerLine) {
  const std::string pad(8, ' ');
  struct Case {
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {1, " a1-b1  " + pad + pad + pad + pad + pad},
      {6, " a1-b1   a2-b2   a3-b3   a4-b4   a5-b5   a6-b6  "},
      {7, " a1-b1   a2-b2   a3-b3   a4-b4   a5-b5   a6-b6  \n                      a7-b7  " + pad + pad + pad + pad +
              pad},
  };
  for (const Case& c : cases) {
    PathMove* chain = Chain(c.n);
    OutputCapture out;
    PrintVariation(chain);
    EXPECT_EQ(out.Text(), c.expected) << c.n;
    FreeVariation(chain);
  }
}

TEST_F(ThinkTest, ThinkingLineAndItsIcsCopy) {
  SetUpPosition("7k/8/8/8/8/8/6q1/7K w - - 0 1");  // Kxg2 is the only move
  icsMode = 1;
  std::string text = Run(1);
  const std::string blanks(42, ' ');
  const std::string expected = "\n # # # # Kh#xg#" + blanks + "\ntellics whisper kibitz  # tellics whisper kibitz # " +
                               "tellics whisper kibitz # tellics whisper kibitz # Kh#xg#" + blanks + "\n";
  EXPECT_EQ(Mask(text), expected) << text;
  EXPECT_EQ(CoordinateText(move), "h1g2");
  postThinking = 0;
  EXPECT_EQ(Run(1).find("Kh1"), std::string::npos);
}

TEST_F(ThinkTest, MateInOneStopsTheSearch) {
  SetUpPosition("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  std::string text = Run(5);
  EXPECT_EQ(CoordinateText(move), "d1d8");
  EXPECT_EQ(score, 9999);
  const size_t message = text.find("--> Shortest mate found, stop searching\n");
  EXPECT_NE(message, std::string::npos) << text;
  // The mate is the second root move of the first iteration: its line comes
  // before the message, after the first move's.
  std::vector<std::string> lines = ThinkingLines(text);
  ASSERT_EQ(lines.size(), 2u) << text;
  EXPECT_EQ(lines[1].rfind(" 1 9999 ", 0), 0u) << text;
  EXPECT_EQ(FirstMoveOf(lines[1]), MoveTextOf(move));
  EXPECT_LT(text.find(lines[1]), message);
}

TEST_F(ThinkTest, InAnalyzeModeTheSearchGoesOnAndEditedPositionsCarryTheMark) {
  SetUpPosition("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  analyzeMode = 1;
  positionEdited = 1;
  // Analysis ends early when a command waits on standard input; read the
  // commands from an empty stream instead so that none is waiting.
  FILE* noCommands = tmpfile();
  ASSERT_NE(noCommands, nullptr);
  commandInput = noCommands;
  std::string text = Run(3);
  commandInput = stdin;
  fclose(noCommands);
  std::vector<std::string> lines = ThinkingLines(text);
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(lines[0].find("--> Shortest mate found!"), std::string::npos);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(lines[i].substr(0, 8), " " + std::to_string(i + 1) + " 9999 ");
    EXPECT_NE(lines[i].find(" (--> Shortest mate found!)"), std::string::npos) << lines[i];
  }
  EXPECT_EQ(text.find("stop searching"), std::string::npos);
  EXPECT_EQ(CoordinateText(move), "d1d8");
}

TEST_F(ThinkTest, HopelessScoreStopsTheSearch) {
  // Every Black move allows Qg7 mate.
  SetUpPosition("7k/p7/5KQ1/8/8/8/8/8 b - - 0 1");
  std::string text = Run(6);
  EXPECT_EQ(score, -9998);
  EXPECT_NE(text.find("--> Best value loses, stop searching\n"), std::string::npos) << text;
  std::vector<std::string> lines = ThinkingLines(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().substr(0, 3), " 2 ");
}

TEST_F(ThinkTest, MoveNowPlaysAfterOneCompleteIteration) {
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
  SetUpPosition(fen);
  Run(1);
  const Move bestAtOne = move;
  const Score scoreAtOne = score;
  SetUpPosition(fen);
  moveNow = 1;
  std::string text = Run(6);
  EXPECT_TRUE(SameMove(move, bestAtOne));
  EXPECT_EQ(score, scoreAtOne);
  EXPECT_EQ(moveNow, 0);
  // The first root move's line, then the line of the move that beat it.
  std::vector<std::string> lines = ThinkingLines(text);
  ASSERT_EQ(lines.size(), 2u) << text;
  EXPECT_EQ(lines[0].substr(0, 3), " 1 ");
  EXPECT_EQ(lines[1].substr(0, 3 + std::to_string(score).size() + 1), " 1 " + std::to_string(score) + " ");
  EXPECT_EQ(FirstMoveOf(lines[1]), MoveTextOf(move));
}

TEST_F(ThinkTest, DepthZeroAndNegativeDepth) {
  SetUpPosition("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
  startPly = 5;
  std::string text = Run(0);
  EXPECT_EQ(move.from, 0);
  EXPECT_EQ(score, 1234);
  EXPECT_EQ(startPly, 5);
  EXPECT_EQ(text.find_first_not_of('\n'), std::string::npos) << text;

  Move first = FirstAfterOrdering();
  text = Run(-3);
  EXPECT_TRUE(SameMove(move, first));
  EXPECT_EQ(score, 1234);
  EXPECT_TRUE(ThinkingLines(text).empty()) << text;
}

// Mate or stalemate at the root: the result is announced whatever the last
// score was (not while analysing), and the next search is a full one.
TEST_F(ThinkTest, NoLegalMoveAtTheRoot) {
  const char* whiteMated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
  const char* blackMated = "R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1";
  const char* stalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
  struct Case {
    const char* fen;
    float lastScore;
    int resign, analyze;
    const char* expected;
  };
  const Case cases[] = {
      {whiteMated, -9999.0f, 1, 0, "0-1 {Black mates}\n"}, {whiteMated, -9999.0f, 0, 0, "0-1 {Black mates}\n"},
      {whiteMated, 35.0f, 0, 0, "0-1 {Black mates}\n"},    {blackMated, 9999.0f, 0, 0, "1-0 {White mates}\n"},
      {blackMated, 12.5f, 1, 0, "1-0 {White mates}\n"},    {stalemate, 0.0f, 0, 0, "1/2-1/2 {Stalemate}\n"},
      {blackMated, 0.0f, 0, 1, ""},                        {stalemate, 0.0f, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SetUpPosition(c.fen);
    bestScore = c.lastScore;
    resignOn = c.resign;
    analyzeMode = c.analyze;
    moveNow = 0;
    forceMode = 0;
    engineColour = White;
    std::string text = Run(4);
    std::string visible = text.substr(text.find_first_not_of('\n') == std::string::npos
                                          ? text.size()
                                          : text.find_first_not_of('\n'));
    EXPECT_EQ(visible, c.expected) << c.fen << " " << c.lastScore;
    EXPECT_EQ(move.from, 0);
    EXPECT_EQ(moveNow, 0);
    EXPECT_EQ(forceMode, 1);
    EXPECT_EQ(engineColour, Black);
    // The following search is a real one: it finds the mate in one.
    analyzeMode = 0;
    SetUpPosition("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
    text = Run(3);
    EXPECT_EQ(score, MateValue - 1) << text;
    EXPECT_EQ(move.to, MakeSquare(1, 8)) << text;
  }
  forceMode = 0;
  moveNow = 0;
}

TEST_F(ThinkTest, DepthCap) {
  struct Case {
    const char* fen;
    int32_t budget;
    int onlyPawns;
    int capBefore;
    int capAfter;
  };
  const char* pawns = "4k3/4p3/4P3/8/8/8/8/4K3 w - - 0 1";
  const char* inCheck = "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1";
  const Case cases[] = {
      {pawns, 1000, 1, 96, 10},   // short budget, only pawns: 10
      {pawns, 1000, 0, 10, 10},   // short budget otherwise: the cap stays
      {pawns, 5000, 1, 10, 96},   // three seconds and more: 96
      {inCheck, 5000, 0, 96, 8},  // in check: 8
  };
  for (const Case& c : cases) {
    SetUpPosition(c.fen);
    timeBudget = c.budget;
    depthCap = c.capBefore;
    sideHasOnlyPawns[sideToMove] = c.onlyPawns;
    Run(1);
    EXPECT_EQ(depthCap, c.capAfter) << c.fen << " " << c.budget;
  }
  // The cap limits the iterations.
  SetUpPosition(pawns);
  sideHasOnlyPawns[White] = 1;
  timeBudget = 2999;
  std::vector<std::string> lines = ThinkingLines(Run(14));
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), 10u);
  if (lines.size() == 10) {
    EXPECT_EQ(lines.back().substr(0, 3), "10 ");
  }
}

TEST_F(ThinkTest, DeepIterationsShowDepthZero) {
  // Kh2 is the only move and repeats the position of ply 1, so every
  // iteration ends at once.
  SetUpPosition("6r1/8/8/8/8/5k2/8/7K w - - 0 1");
  for (const char* m : {"h1h2", "g8g7", "h2h1", "g7g8"}) Play(m);
  std::vector<std::string> lines = ThinkingLines(Run(33));
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[30].substr(0, 3), "31 ");
  EXPECT_EQ(lines[31].substr(0, 3), " 0 ");
  EXPECT_EQ(lines[32].substr(0, 3), " 0 ");
  EXPECT_EQ(printedDepth, 0);
  // The quiet best root move gained 2^d after each iteration, in 16 bits:
  // 2 + 4 + ... + 2^15, and nothing from iteration 16 on.
  EXPECT_EQ(historyTable[White][MakeSquare(8, 1)][MakeSquare(8, 2)], 65534);
}

TEST_F(ThinkTest, RootEntryAndStatistics) {
  SetUpPosition("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
  settings.showHashStats = 1;
  std::string text = Run(3);
  std::string masked = Mask(text);
  for (size_t at; (at = masked.find("( ")) != std::string::npos;) masked.erase(at + 1, 1);  // "%5.2f" padding
  EXPECT_EQ(masked.rfind("[# positions remaining in transposition table]\n", 0), 0u) << text;
  const std::string report =
      "\n# nodes (int:#, leaf:#, quies:#), # n/s\n"
      "# filled (#.#%), # reads, # hits (#.#%) # writes\n"
      "# collisions, # expected\n"
      "# moves in # times (#.#)\n";
  ASSERT_GE(masked.size(), report.size());
  EXPECT_EQ(masked.substr(masked.size() - report.size()), report) << text;
  ProbeResult root;
  ASSERT_TRUE(ProbeTable(root));
  EXPECT_EQ(root.flag, Exact);
  EXPECT_EQ(root.draft, 3);
  EXPECT_EQ(root.value, score);
  EXPECT_TRUE(SameMove(root.move, move));
  // The next search of the same position starts from its table entries.
  text = Run(3);
  EXPECT_EQ(text.find("[0 positions"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ThinkTest, SearchOfACrowdedPositionGivesUpSoonAfterItsTime) {
  // Thirty queens: a single root move's quiescence search would run for hours.
  SetUpPosition("qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w - - 0 1");
  timeBudget = 100;
  int64_t start = ClockMilliseconds();
  std::string text = Run(3);
  EXPECT_TRUE(ThinkingLines(text).empty()) << text;  // not one iteration completed
  int64_t elapsed = ClockMilliseconds() - start;
  EXPECT_LT(elapsed, 5000);
  EXPECT_NE(move.from, 0);
  EXPECT_NE(board[move.from], EmptySquare);
}

}  // namespace

namespace {

TEST_F(ThinkTest, NewBestRootMoveLeadsTheNextIteration) {
  // Ordering puts Qh4xe7 first; at depth 1 another move beats it.
  const char* fen = "5k2/4n3/8/8/7Q/p7/8/1N4K1 w - - 0 1";
  SetUpPosition(fen);
  Run(1);
  Move bestAtOne = move;
  MoveText bestText;
  SetCaptureSeparator();
  WriteMoveText(bestAtOne, bestText);
  SetUpPosition(fen);
  std::vector<std::string> lines = ThinkingLines(Run(2));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Qh4xe7"), std::string::npos) << lines[0];
  EXPECT_NE(std::string(bestText), "Qh4xe7 ");
  // The depth-2 line is the first root move's: the depth-1 winner, with its stored reply.
  EXPECT_NE(lines[1].find(std::string(bestText)), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].find("Qh4xe7"), std::string::npos) << lines[1];
}

}  // namespace

namespace {

TEST_F(ThinkTest, ImplausibleRootTableMoveIsReportedAndTheSearchGoesOn) {
  SetUpPosition("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  StoreEntry(5, 0, -1, 1, Move{MakeSquare(2, 5), MakeSquare(3, 3), 0, 0, QuietMove}, 0);  // b5 is empty
  postThinking = 0;
  std::string text = Run(2);
  EXPECT_EQ(CoordinateText(move), "d1d8");
  EXPECT_NE(text.find("Illegal move: "), std::string::npos) << text;
  const std::string closing = "Error (illegal moves): 1\n";
  ASSERT_GE(text.size(), closing.size());
  EXPECT_EQ(text.substr(text.size() - closing.size()), closing) << text;
}

}  // namespace

namespace {

TEST_F(ThinkTest, ReSearchCutShortByTheTimeValveLeavesTheScore) {
  // The valve armed at the start: it fires at the poll that clockPolls reaches
  // a multiple of 4096, at many places of the search as k varies, also in
  // the re-searches of new best root moves.
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
  timeBudget = 100000;
  hardTimeLimit = 0;  // from the second iteration on
  for (uint32_t k = 1; k < 4000; k += 11) {
    SetUpPosition(fen);
    clockPolls = 4096 - k;
    std::vector<std::string> lines = ThinkingLines(Run(4));
    EXPECT_LT(score, Infinity) << "valve at poll " << k;
    EXPECT_GT(score, -Infinity) << "valve at poll " << k;
    // Only completed iterations print, and never the stop value.
    ASSERT_FALSE(lines.empty()) << "valve at poll " << k;
    EXPECT_LT(lines.size(), 4u) << "valve at poll " << k;
    for (const std::string& line : lines) {
      int value = 0;
      ASSERT_EQ(sscanf(line.c_str(), "%*d %d", &value), 1) << line;
      EXPECT_LT(value, Infinity) << line;
      EXPECT_GT(value, -Infinity) << line;
    }
  }
}

// The probes trust the slot tags to rule a slot out, so every tag must be
// the one of the entry it stands for, whatever the keep method moved where.
TEST_F(ThinkTest, SlotTagsFollowTheEntriesUnderEveryKeepMethod) {
  for (int method = KeepNew; method <= KeepBigAll; ++method) {
    SetUpPosition("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9");
    {
      OutputCapture quiet;
      nrTtBits = 8;  // 256 slots: most stores collide
      InitTranspositionTable();
    }
    keepMethod = method;
    Run(5);
    ASSERT_GT(searchStats.tableCollisions, 100u) << "method " << method;
    int filled = 0;
    for (uint32_t i = 0; i <= indexMask; ++i) {
      for (int s = 0; s < 2; ++s) {
        const TranspositionEntry& entry = TableSlot(i, s);
        const uint8_t expected = (entry.word0 & 3) == 0 ? 0 : SlotTag(StoredKeyHigh(entry));
        ASSERT_EQ(int(TagOfSlot(slotTags[i], s)), int(expected)) << "method " << method << " index " << i << " slot " << s;
        filled += expected != 0;
      }
    }
    EXPECT_EQ(uint32_t(filled), CountFilledEntries());
    FreeVariation(slot);
    slot = nullptr;
  }
}

}  // namespace

namespace {

// What the iteration reports of the UCI side show: depth, score, first move,
// and the nodes searched when each came.
struct Report {
  int depth;
  Score value;
  Move first;
  uint32_t nodes;
};
std::vector<Report> reports;
void RecordReport(int depth, Score value, const PathMove* variation, int lineNumber) {
  if (lineNumber == 1) reports.push_back({depth, value, variation->move, searchStats.nodes});
}

// The clock stop of the test below: once the root move `trigger` is under
// search after `nodesBefore` nodes, the poll waits until the budget is spent,
// so that the search stops as soon as that root move is done.  Every node polls.
Move trigger = NoMove;
uint32_t nodesBefore = 0;
int64_t budgetEnd = 0;
bool triggered = false;
void StopAfterTheTrigger() {
  clockPolls = 4095;
  if (triggered || ply <= startPly || searchStats.nodes <= nodesBefore || !SameMove(plies[startPly].move, trigger))
    return;
  triggered = true;
  while (ClockMilliseconds() <= budgetEnd) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// An iteration that the clock cuts short after a later root move became best
// in it: that move is played, and the last line shown (thinking line or UCI
// report, of one best line or of several) begins with it, at that
// iteration's depth, with its searched score.
TEST_F(ThinkTest, MovePlayedHeadsTheLastLineWhenTheClockCutsAnIterationShort) {
  // Qd1-d3 is best to depth 3; in iteration 4 Qd1-d2 beats it, and at depth
  // 5 Qd1-d3 is best again (with one best line and with two).
  const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9";
  const struct {
    int lines;
    bool uci;
  } modes[] = {{1, true}, {2, true}, {1, false}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(std::string(mode.uci ? "UCI reports, " : "thinking lines, ") + std::to_string(mode.lines) + " lines");
    rootLineCount = mode.lines;
    SetUpPosition(fen);
    reports.clear();
    thinkingLineHook = RecordReport;
    timeBudget = 33554432;  // no clock: all five iterations
    hardTimeLimit = HardLimitIsBudget;
    Run(5);
    ASSERT_EQ(reports.size(), 5u);
    ASSERT_TRUE(SameMove(reports[2].first, FindMove("d1d3")));
    ASSERT_TRUE(SameMove(reports[3].first, FindMove("d1d2")));
    ASSERT_TRUE(SameMove(reports[4].first, FindMove("d1d3")));
    const Report four = reports[3];
    const uint32_t nodesOfThree = reports[2].nodes;

    SetUpPosition(fen);
    reports.clear();
    thinkingLineHook = mode.uci ? RecordReport : nullptr;
    trigger = four.first;
    nodesBefore = nodesOfThree;
    triggered = false;
    // The iterations before the trigger take milliseconds; the budget leaves
    // a loaded machine ample room for them.
    timeBudget = 1000;
    hardTimeLimit = 600000;
    budgetEnd = ClockMilliseconds() + timeBudget + 50;
    searchPollHook = StopAfterTheTrigger;
    const std::string text = Run(8);
    searchPollHook = nullptr;
    thinkingLineHook = nullptr;
    rootLineCount = 1;
    ASSERT_TRUE(triggered);
    EXPECT_TRUE(SameMove(move, four.first)) << CoordinateText(move);
    EXPECT_EQ(score, four.value);
    if (mode.uci) {
      ASSERT_FALSE(reports.empty());
      EXPECT_EQ(reports.size(), 4u);
      EXPECT_EQ(reports.back().depth, 4);
      EXPECT_EQ(reports.back().value, four.value);
      EXPECT_TRUE(SameMove(reports.back().first, four.first));
    } else {
      const std::vector<std::string> lines = ThinkingLines(text);
      ASSERT_FALSE(lines.empty()) << text;
      EXPECT_EQ(lines.back().rfind(" 4 " + std::to_string(four.value) + " ", 0), 0u) << text;
      EXPECT_EQ(FirstMoveOf(lines.back()), MoveTextOf(four.first)) << text;
    }
  }
}

}  // namespace
