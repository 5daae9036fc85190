// Alpha-beta search: draws, mates, table cut-offs, stored lines, PVS, history.
#include <cstring>

#include "board/attacks.h"
#include "board/move_text.h"
#include "frontend/notation.h"
#include "search/quiesce.h"
#include "unit/search_fixture.h"

namespace {

// Tests Search by its score, the line in slot, the node counters and the flags it sets.
// SetUpPosition starts from an empty table, and a test then plants what it needs, such as moves
// played, table entries, a stored line or a faked ply, before it calls Search. Lines that come
// back are freed before the slot is used again. Tests that move ply away from zero put it back at
// the end. Negamax, built on the same move generator and quiescence, gives reference values
// without pruning.
class SearchTest : public SearchFixture {};

// White is a rook up and has no capture, so the quiescence search has nothing to resolve here.
const char* const Quiet = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";

TEST_F(SearchTest, RepetitionScoresZeroAndSetsTheFlagWhenClaimsAreOn) {
  for (int claims : {0, 1}) {
    SetUpPosition("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
    threeFoldRepOn = claims;
    Play("g1f3");
    Play("e8d8");
    // Two plies after e8d8 nothing has repeated yet.
    repetitionSeen = 1;
    Score open = Search(1, -Infinity, Infinity, slot);
    EXPECT_NE(searchStats.interiorNodes, 0u);
    EXPECT_EQ(repetitionSeen, 0);
    (void)open;
    FreeVariation(slot);
    slot = nullptr;
    Play("f3g1");
    Play("d8e8");  // the position of ply 0 again
    searchStats = SearchStatistics{};
    // The second occurrence already scores as a draw, at any depth and with claims on or off. The
    // setting decides just whether repetitionSeen is raised.
    EXPECT_EQ(Search(3, -Infinity, Infinity, slot), 0);
    EXPECT_EQ(searchStats.leafNodes, 1u);
    EXPECT_EQ(searchStats.interiorNodes, 0u);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(repetitionSeen, claims);
    for (int i = 0; i < 4; ++i) UnmakeMove();
  }
}

TEST_F(SearchTest, FiftyReversibleMovesScoreZero) {
  struct Case {
    int reversible;
    int claims;
    bool draw;
  };
  // At 98 neither the node nor its children (at 99) are draws.
  const Case cases[] = {{100, 1, true}, {100, 0, true}, {98, 1, false}};
  for (const Case& c : cases) {
    SetUpPosition(Quiet);
    fiftyMoveRuleOn = c.claims;
    fiftyMovesSeen = 0;
    // Far enough up the stack to have 100 plies below it. With 100 reversible plies, the last
    // irreversible one is 200 - 100 = 100.
    int at = 200;
    plies[at] = plies[0];
    plies[at].lastIrreversible = uint16_t(at - c.reversible);
    // Gives each earlier ply a key of its own. Equal keys would make the node a repetition and
    // hide whether the fifty-move rule had scored the draw.
    for (int p = at - c.reversible; p < at; ++p) plies[p].key = HashKey{uint32_t(p), 77};
    ply = uint16_t(at);
    startPly = ply;
    Score v = Search(1, -Infinity, Infinity, slot);
    if (c.draw) {
      EXPECT_EQ(v, 0);
      EXPECT_EQ(searchStats.interiorNodes, 0u);
    } else {
      EXPECT_GT(v, 200);  // a rook up
    }
    EXPECT_EQ(fiftyMovesSeen, c.draw ? c.claims : 0);
    FreeVariation(slot);
    slot = nullptr;
    ply = 0;
  }
}

TEST_F(SearchTest, MateAndStalemateAtFullWidth) {
  struct Case {
    const char* fen;
    int distance;
    Score expected;
  };
  const Case cases[] = {
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 3, -9997},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4, 0},
  };
  for (const Case& c : cases) {
    SetUpPosition(c.fen);
    plies[c.distance] = plies[0];
    ply = uint16_t(c.distance);
    // The root stays at ply 0 while the node stands c.distance plies below it, so the mate at
    // distance 3 scores -(10000 - 3) = -9997.
    startPly = 0;
    EXPECT_EQ(Search(2, -Infinity, Infinity, slot), c.expected) << c.fen;
    EXPECT_EQ(slot, nullptr);
    ply = 0;
  }
}

TEST_F(SearchTest, FindsMateInOneAndLeavesTheMateInTheLine) {
  SetUpPosition("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  // The mated position lies at the horizon, so the quiescence search scores it: -(10000 - 1) for
  // Black, which is 9999 for White.
  EXPECT_EQ(Search(1, -Infinity, Infinity, slot), 9999);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(CoordinateText(slot->move), "d1d8");
}

TEST_F(SearchTest, TableEntriesEndOrNarrowTheNode) {
  struct Case {
    uint8_t flag;
    Score value, alpha, beta;
    Score expected;
  };
  // Stored with a window that yields the flag: Exact inside, LowerBound at or
  // above beta, UpperBound at or below alpha.
  const Case cases[] = {
      {Exact, 37, -1000, 1000, 37},
      {LowerBound, 200, -100, 150, 200},
      {UpperBound, -300, -100, 100, -300},
  };
  for (const Case& c : cases) {
    SetUpPosition(Quiet);
    Move tableMove = FindMove("a1a7");
    // Windows one point wide give the wanted flag: 37 is stored inside 36 to 38 as Exact, 200 with
    // beta 200 as LowerBound, and -300 with alpha -300 as UpperBound.
    Score storeAlpha = c.flag == UpperBound ? c.value : Score(c.value - 1);
    Score storeBeta = c.flag == LowerBound ? c.value : Score(c.value + 1);
    // A draft of 5 covers the search to depth 3 below. Each value also settles its window: 200 is
    // above beta 150, and -300 is below alpha -100.
    StoreEntry(5, c.value, storeAlpha, storeBeta, tableMove, 0);
    searchStats = SearchStatistics{};
    // Two moves, so the checks can see that the table move replaces the head and that the old tail
    // is dropped as well.
    slot = Line(FindMove("e1d2"));
    slot->next = Line(FindMove("e1d1"));  // nonsense, replaced by the table move
    movesGenerated = 0;
    EXPECT_EQ(Search(3, c.alpha, c.beta, slot), c.expected);
    EXPECT_EQ(movesGenerated, 0u);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(SameMove(slot->move, tableMove));
    EXPECT_EQ(slot->next, nullptr);
    EXPECT_EQ(searchStats.leafNodes, 1u);
    FreeVariation(slot);
    slot = nullptr;
  }
}

TEST_F(SearchTest, ShallowEntryOnlyOrdersAndBoundThatLeavesTheWindowOpenIsSearched) {
  SetUpPosition(Quiet);
  // The value from an empty table. The entries planted below may change the order of the moves but
  // not this score.
  Score reference = Search(2, -Infinity, Infinity, slot);
  FreeVariation(slot);
  slot = nullptr;
  struct Case {
    int draft;
    uint8_t flag;
    Score value;
  };
  // The first entry is too shallow for depth 2. The other two are deep enough, but a lower bound
  // of -500 or an upper bound of 3000 leaves the infinite window open around the true value.
  const Case cases[] = {{1, Exact, 1234}, {5, LowerBound, -500}, {5, UpperBound, 3000}};
  for (const Case& c : cases) {
    SetUpPosition(Quiet);
    Score alpha = c.flag == UpperBound ? c.value : Score(c.value - 1);
    Score beta = c.flag == LowerBound ? c.value : Score(c.value + 1);
    StoreEntry(c.draft, c.value, alpha, beta, FindMove("a1a8"), 0);
    EXPECT_EQ(Search(2, -Infinity, Infinity, slot), reference);
    // More than one interior node proves that the position was really searched and not answered
    // from the table.
    EXPECT_GT(searchStats.interiorNodes, 1u);
    FreeVariation(slot);
    slot = nullptr;
  }
}

TEST_F(SearchTest, ImplausibleTableMovesAreReportedAndIgnored) {
  struct Case {
    Move move;
    const char* what;
  };
  const Square a1 = MakeSquare(1, 1), a2 = MakeSquare(1, 2), e1 = MakeSquare(5, 1), e8 = MakeSquare(5, 8);
  const Square b5 = MakeSquare(2, 5), c3 = MakeSquare(3, 3);
  const Case cases[] = {
      {Move{b5, c3, 0, 0, QuietMove}, "no piece on the from square"},
      {Move{e8, MakeSquare(5, 7), 0, 0, QuietMove}, "a piece of the other side"},
      {Move{e1, a1, 0, 0, QuietMove}, "quiet move onto an occupied square"},
      {Move{a1, e1, 0, 0, Capture}, "capture of an own piece"},
      // Passes the two rules, but no position with this key can have it: making
      // it would corrupt the board.
      {Move{a1, a2, 0, 0, Capture}, "capture onto an empty square"},
  };
  for (const Case& c : cases) {
    SetUpPosition(Quiet);
    EXPECT_FALSE(TableMoveIsPlausible(c.move)) << c.what;
    // Deep enough, and stored inside its window as exact, so a plausible move here would end the
    // depth 1 search with 999. Any other score shows that the entry's value was dropped along with
    // its move.
    StoreEntry(5, 999, -1000, 1000, c.move, 0);
    OutputCapture out;
    Score v = Search(1, -Infinity, Infinity, slot);
    EXPECT_NE(v, 999) << c.what;
    EXPECT_EQ(searchStats.illegalTableMoves, 1u) << c.what;
    // The report starts with the first text, and the error line comes later in the same output.
    EXPECT_EQ(out.Text().find("Illegal move: "), 0u) << out.Text();
    EXPECT_NE(out.Text().find("\nError (Illegal move): "), std::string::npos) << out.Text();
    FreeVariation(slot);
    slot = nullptr;
  }
  SetUpPosition(Quiet);
  // The counterpart: an ordinary rook move in the same position passes, so the check does not
  // simply refuse everything.
  EXPECT_TRUE(TableMoveIsPlausible(FindMove("a1a8")));
}

// Plain negamax over the same moves with the same quiescence at the leaves.
Score Negamax(int depth) {
  if (depth == 0) {
    PathMove* line = nullptr;
    // The horizon uses the real quiescence search with an open window, so a difference from Search
    // can come only from the full-width part. The line is not needed and is freed at once.
    Score v = Quiesce(-Infinity, Infinity, line, -1, 0, 0, 0);
    FreeVariation(line);
    return v;
  }
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  // Without moves the node is mate or stalemate. Mate counts the distance from startPly, so two
  // plies down it scores -9998; Search must be started from the same root for the values to agree.
  if (count == 0)
    return IsAttacked(kingSquare[sideToMove], sideToMove ^ 1) ? Score(-(MateValue - (ply - startPly))) : Score(0);
  Score best = -Infinity;
  for (int i = 0; i < count; ++i) {
    MakeMove(list[i]);
    Score v = Score(-Negamax(depth - 1));
    UnmakeMove();
    if (v > best) best = v;
  }
  FreeMoveList(list);
  return best;
}

TEST_F(SearchTest, ValueEqualsPlainNegamax) {
  struct Case {
    const char* fen;
    int depth;
  };
  // With an infinite window at the root, pruning, table and move order may save work but must not
  // change the score, so equality is required and not just a bound. The first position runs at
  // three depths.
  const Case cases[] = {
      {"4k3/8/4p3/3p4/4P3/2N5/8/4K3 w - - 0 1", 1},
      {"4k3/8/4p3/3p4/4P3/2N5/8/4K3 w - - 0 1", 2},
      {"4k3/8/4p3/3p4/4P3/2N5/8/4K3 w - - 0 1", 3},
      {"5k2/4n3/8/8/7Q/p7/8/1N4K1 w - - 0 1", 2},
      {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3", 1},
  };
  for (const Case& c : cases) {
    SetUpPosition(c.fen);
    Score expected = Negamax(c.depth);
    SetUpPosition(c.fen);  // an empty table again
    EXPECT_EQ(Search(c.depth, -Infinity, Infinity, slot), expected) << c.fen << " depth " << c.depth;
    FreeVariation(slot);
    slot = nullptr;
  }
}

TEST_F(SearchTest, LaterMoveThatBeatsTheFirstIsSearchedAgainAndBecomesBest) {
  // Ordering tries the queen's capture of the knight that the king defends
  // first; a later move beats it in the null-window search, is searched again
  // with the open window and ends as the best move with the exact value.
  const char* fen = "5k2/4n3/8/8/7Q/p7/8/1N4K1 w - - 0 1";
  SetUpPosition(fen);
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  SortMoves(list, count);
  // Copied by value, because the list is freed before the move is compared.
  Move first = list[0];
  FreeMoveList(list);
  // Guards the premise: if the ordering no longer puts this capture first, the test stops here
  // instead of passing without a second search.
  ASSERT_EQ(CoordinateText(first), "h4e7");
  Score expected = Negamax(1);
  SetUpPosition(fen);
  EXPECT_EQ(Search(1, -Infinity, Infinity, slot), expected);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(SameMove(slot->move, first));
  // The line's value is the value of its first move.
  MakeMove(slot->move);
  // After the best move only the horizon is left, so Negamax(0) scores the reply position for
  // Black and the sign turns it back to White's view.
  Score ofBest = Score(-Negamax(0));
  UnmakeMove();
  EXPECT_EQ(ofBest, expected);
}

TEST_F(SearchTest, StoredLineIsSearchedFirstAndCutsOffBeforeGeneration) {
  SetUpPosition("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  PathMove* stored = Line(FindMove("d1d8"));
  slot = stored;
  movesGenerated = 0;
  // The mate's 9999 exceeds beta 9000, so the stored move alone ends the node before a list is
  // generated, and the slot keeps the same node it was given.
  EXPECT_EQ(Search(1, -Infinity, 9000, slot), 9999);
  EXPECT_EQ(movesGenerated, 0u);  // the mated side has no moves, and the root generated none
  EXPECT_EQ(slot, stored);
}

TEST_F(SearchTest, QuiescenceLinesAreMarkedAndUnmarkedWhenFollowedAtFullWidth) {
  SetUpPosition("4k3/8/4p3/3p4/4P3/8/8/4K3 w - - 0 1");
  slot = Line(FindMove("e4d5"));
  Search(1, -Infinity, Infinity, slot);
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(SameMove(slot->move, FindMove("e4d5")));
  ASSERT_NE(slot->next, nullptr);  // e6xd5 from the quiescence search
  MoveText shown;
  WriteLineText(slot->next, shown);
  EXPECT_EQ(shown[0], '.');
  MakeMove(slot->move);
  MoveText plain;
  WriteMoveText(FindMove("e6d5"), plain);
  UnmakeMove();
  EXPECT_EQ(std::string(shown + 1), std::string(plain, 6));

  // Followed again one ply deeper, the reply is a full-width node: unmarked.
  Search(2, -Infinity, Infinity, slot);
  ASSERT_NE(slot->next, nullptr);
  WriteLineText(slot->next, shown);
  EXPECT_NE(shown[0], '.');
  if (slot->next->next != nullptr) {
    WriteLineText(slot->next->next, shown);
    EXPECT_EQ(shown[0], '.');
  }
}

// A line's text is written when the line is printed, from what the search
// kept: it must read as the text written at once would, through the marks of
// the quiescence search (a mark and its removal drop the seventh character),
// and keep the modes of the moment the move was searched.
TEST_F(SearchTest, LineTextWrittenLateReadsAsWrittenAtOnce) {
  SetUpPosition("r3k1n1/1P6/8/8/8/8/6P1/R3K2R w KQq - 0 1");
  const int saved = forceMode;
  forceMode = 0;
  enum Steps { None, Mark, MarkUnmark, MarkUnmarkMark };
  for (const char* coordinates : {"b7b8q", "b7a8n", "a1a8", "e1g1", "e1c1", "g2g4"}) {
    const Move move = FindMove(coordinates);
    for (int steps : {None, Mark, MarkUnmark, MarkUnmarkMark}) {
      PathMove* late = NewPathMove();
      SetLineMove(late, move);
      PathMove* early = NewPathMove();
      SetCaptureSeparator();
      WriteMoveText(move, early->text);
      early->move = move;
      for (PathMove* node : {late, early}) {
        if (steps >= Mark) MarkQuiesceLine(node);
        if (steps >= MarkUnmark) UnmarkLine(node);
        if (steps >= MarkUnmarkMark) MarkQuiesceLine(node);
      }
      EXPECT_EQ(IsQuiesceLine(late), steps == Mark || steps == MarkUnmarkMark) << coordinates << " " << steps;
      MoveText lateText, earlyText;
      WriteLineText(late, lateText);
      WriteLineText(early, earlyText);
      EXPECT_STREQ(lateText, earlyText) << coordinates << " " << steps;
      FreeVariation(late);
      FreeVariation(early);
    }
  }

  // The engine's capture kept at the node is written with 'x' after force mode began.
  PathMove* node = NewPathMove();
  SetLineMove(node, FindMove("a1a8"));
  forceMode = 1;
  MoveText text;
  WriteLineText(node, text);
  EXPECT_STREQ(text, "Ra1xa8 ");
  FreeVariation(node);
  forceMode = saved;
}

TEST_F(SearchTest, StopFlagUnwindsWithMinusInfinity) {
  SetUpPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  stopSearch = 1;
  // -Infinity is no real score here but the sign of an interrupted search. On the way out the move
  // lists still have to be freed, which the counter below confirms.
  EXPECT_EQ(Search(3, -Infinity, Infinity, slot), -Infinity);
  EXPECT_EQ(allocatedMoveLists, 0);
}

TEST_F(SearchTest, QuietBestMoveGainsTwoToTheRemainingDepth) {
  struct Case {
    const char* move;
    int depth;
    uint16_t gain;
  };
  // 2^3 is 8 and 2^1 is 2. At depth 16 the gain would be 65536, more than a 16-bit counter holds,
  // and nothing is added. a1a5 takes a pawn, and captures gain no history.
  const Case cases[] = {{"a1d1", 3, 8}, {"a1d1", 1, 2}, {"a1d1", 16, 0}, {"a1a5", 3, 0}};
  for (const Case& c : cases) {
    SetUpPosition("4k3/8/8/p7/8/8/8/R3K3 w - - 0 1");
    Move m = FindMove(c.move);
    // The reply position ends at once on an exact entry.
    MakeMove(m);
    // Stored between make and unmake, so it belongs to the position after the move. Draft 31
    // covers even the 15 plies left at depth 16, and the reply scores 0 without a search of its
    // own.
    StoreEntry(31, 0, -1, 1, FindMove("e8f8"), 0);
    UnmakeMove();
    slot = Line(m);
    // Beta is so low that the reply's 0 exceeds it, so the stored move cuts off at once and is the
    // only one that can gain history.
    Search(c.depth, -Infinity, -15000, slot);
    EXPECT_EQ(historyTable[White][m.from][m.to], c.gain) << c.move << " depth " << c.depth;
    FreeVariation(slot);
    slot = nullptr;
  }
}

TEST_F(SearchTest, NodeNearTheEndOfThePlyStackIsAHorizonNode) {
  SetUpPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  // Still 100 plies short of the end: Search stops its full-width part early, which leaves the
  // quiescence search room to make moves.
  const int at = MaxPlies - 100;
  plies[at] = plies[0];
  plies[at].lastIrreversible = uint16_t(at);
  ply = uint16_t(at);
  startPly = ply;
  PathMove* line = nullptr;
  // The same node searched directly by Quiesce gives the value to expect, since Search should hand
  // over to it despite the six plies asked for.
  Score horizon = Quiesce(-Infinity, Infinity, line, -2, 0, 0, 0);
  FreeVariation(line);
  searchStats = SearchStatistics{};
  EXPECT_EQ(Search(6, -Infinity, Infinity, slot), horizon);
  // Each interior node has to be a quiescence node. The counters were reset after the reference
  // search, so they hold the nodes of this call alone.
  EXPECT_EQ(searchStats.interiorNodes, searchStats.quiesceNodes);  // no full-width node
  ply = 0;
}

}  // namespace
