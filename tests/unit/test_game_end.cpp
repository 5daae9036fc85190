// Game-end rules: endgame test, census, resignation, draw claims and offers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/position.h"
#include "config/settings.h"
#include "eval/piece_values.h"
#include "frontend/game_end.h"
#include "frontend/notation.h"
#include "frontend/session.h"
#include "frontend/xboard/command_loop.h"
#include "search/search.h"
#include "search/think.h"
#include "support/test_support.h"
#include "unit/test_frontend_setup.h"

namespace {

// Checks when the engine resigns, claims a draw, offers one or answers the opponent's offer. The
// rules share global state: a test sets the score, the switches and a position, calls a rule, then
// compares the captured text and the flags left behind. MaterialCensus has to run after the
// position is arranged and before the draw rules, because they act on the flags it sets. SetUp
// turns the rules' switches off, so a test turns on just what it examines and no other rule can
// answer first.
class GameEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrontEndState();
    ResetSettings();
    resignOn = drawOfferOn = insufDrawOn = threeFoldRepOn = fiftyMoveRuleOn = 0;
    resignThreshold = 900;
    settings.resignCount = 3;
    // Starts at 0 so that a 1 found after a resignation or a claim must have been set by the rule
    // itself.
    forceMode = 0;
  }
  // The settings are global, so a changed resign count would otherwise carry over into tests that
  // run later in the same process.
  void TearDown() override { ResetSettings(); }

  // Plays moves separated by blanks. strtok writes into the text it splits, hence the local copy,
  // which limits the text to 255 characters. Each word goes through wordBuffer, the buffer handed
  // to ParseMove. A move that prints anything, such as an error, fails the check at the end.
  void Play(const char* words) {
    OutputCapture quiet;
    char copy[256];
    strcpy(copy, words);
    for (char* word = strtok(copy, " "); word != nullptr; word = strtok(nullptr, " ")) {
      strcpy(wordBuffer, word);
      ParseMove(wordBuffer);
    }
    ASSERT_EQ(quiet.Text(), "");
  }
};

const char* const ScoreLine = "[tarquen] score is -950 | concede score is -900\n";

TEST_F(GameEndTest, ResignsAtTheThirdHopelessScoreInARow) {
  resignOn = 1;
  engineColour = Black;
  // With a resign count of 3 the hopeless scores count 1, back to 0 at -800, 1, back to 0 at -900,
  // then 1, 2, 3. The seventh score therefore resigns, although it is the fifth below -900.
  const struct {
    Score score;
    bool resigns;
    const char* output;
  } sequence[] = {
      {-950, false, ScoreLine},
      {-800, false, ""},  // the counter starts again
      {-950, false, ScoreLine},
      {-900, false, ""},  // exactly the threshold is not hopeless
      {-950, false, ScoreLine},
      {-950, false, ScoreLine},
      {-950, true, "[tarquen] score is -950 | concede score is -900\n1-0 {Black resigns}\nresign\n"},
  };
  for (const auto& step : sequence) {
    searchScore = step.score;
    // A fresh capture for each step keeps the output of one score apart from the next.
    OutputCapture capture;
    EXPECT_EQ(ApplyResignation(), step.resigns) << step.score;
    EXPECT_EQ(capture.Text(), step.output);
  }
  EXPECT_EQ(forceMode, 1);
  EXPECT_EQ(engineColour, Black);
}

TEST_F(GameEndTest, ResignationInIcsModeAsWhite) {
  resignOn = 1;
  icsMode = 1;
  engineColour = White;
  // A count of 1 makes the first hopeless score resign, so a single call shows both the whispered
  // score and the resignation sent to the server.
  settings.resignCount = 1;
  searchScore = -2000;
  OutputCapture capture;
  EXPECT_TRUE(ApplyResignation());
  EXPECT_EQ(capture.Text(),
            "[tarquen] score is -2000 | concede score is -900\n"
            "tellics whisper [tarquen] score is -2000 | concede score is -900\n"
            "0-1 {White resigns}\nresign\ntellics say I resign\n");
}

TEST_F(GameEndTest, NoResignationWhenSwitchedOffOrDisabled) {
  searchScore = -5000;
  OutputCapture capture;
  // Five calls are more than the count of 3, so a counter that still ran would show up as a
  // resignation.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(ApplyResignation());  // use_resign off
  resignOn = 1;
  settings.resignCount = 0;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(ApplyResignation());
  settings.resignCount = 3;
  analyzeMode = 1;
  // One short of the count: if analysis did not keep the rule from counting, this call would
  // resign.
  resignCounter = 2;
  EXPECT_FALSE(ApplyResignation());
  EXPECT_EQ(resignCounter, 2);  // left alone while analysing
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(GameEndTest, EndgameIsReachedOnceWhenBothSidesAreLow) {
  ASSERT_EQ(Arrange("WKe1 WRa1 BKe8 BRh8"), "");
  analyzeMode = 1;
  {
    OutputCapture capture;
    EndgameTest();
    EXPECT_EQ(capture.Text(), "");
  }
  analyzeMode = 0;
  OutputCapture capture;
  EndgameTest();
  EndgameTest();
  EXPECT_EQ(capture.Text(), "\n[Tarquen] endgame reached\n");
  EXPECT_EQ(endgamePhase, 1);

  // The phase reached above has to be cleared first, since an endgame already announced stays
  // silent whatever is on the board.
  ResetGameEndState();
  ArrangeStartPosition();
  capture.Clear();
  EndgameTest();
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(GameEndTest, CensusRecognisesDrawnMaterial) {
  const struct {
    const char* pieces;
    int insufficient, futile;
  } cases[] = {
      {"WKe1 BKe8", 1, 0},
      {"WKe1 WBc1 BKe8", 1, 0},
      {"WKe1 BKe8 BNb8", 1, 0},
      {"WKe1 WRa1 BKe8", 0, 0},
      {"WKe1 WPa2 BKe8", 0, 0},
      {"WKe1 WNb1 WNg1 BKe8", 0, 1},  // two knights
      {"WKe1 BNb8 BNg8 BKe8", 0, 1},
      {"WKe1 WNb1 BNb8 BKe8", 0, 1},
      {"WKe1 WRa1 BRa8 BKe8", 0, 1},
      {"WKe1 WRa1 BBc8 BKe8", 0, 1},  // White rook against Black bishop counts
      {"WKe1 WBc1 BRa8 BKe8", 0, 0},  // the other way round does not
      {"WKe1 WBc1 BBc8 BKe8", 0, 0},
      {"WKe1 WRa1 WNb1 BKe8", 0, 0},
  };
  // The flags are cleared before each row, and the switch and the phase are set by hand, so the
  // result depends on the pieces alone. A futile position also makes a draw acceptable;
  // insufficient material by itself does not.
  for (const auto& c : cases) {
    ResetGameEndState();
    ASSERT_EQ(Arrange(c.pieces), "");
    insufDrawOn = 1;
    endgamePhase = 1;
    OutputCapture quiet;
    MaterialCensus();
    EXPECT_EQ(insufficientMaterial, c.insufficient) << c.pieces;
    EXPECT_EQ(futilePosition, c.futile) << c.pieces;
    EXPECT_EQ(drawAcceptable, c.futile) << c.pieces;
  }
  // Insufficient material needs the endgame and the setting.
  ResetGameEndState();
  ASSERT_EQ(Arrange("WKe1 WBc1 BKe8"), "");
  // The same pieces gave 1 in the table above, where the phase and the switch were set just before
  // the census.
  MaterialCensus();
  EXPECT_EQ(insufficientMaterial, 0);
}

TEST_F(GameEndTest, CensusSideFlags) {
  ASSERT_EQ(Arrange("WKe1 WPa2 WPb2 BKe8"), "");
  MaterialCensus();
  // The king is not counted against "only pawns", and a bare king does not count as having only
  // pawns, so the two flags exclude each other here.
  EXPECT_EQ(sideHasOnlyPawns[White], 1);
  EXPECT_EQ(sideHasBareKing[White], 0);
  EXPECT_EQ(sideHasBareKing[Black], 1);
  EXPECT_EQ(sideHasOnlyPawns[Black], 0);
}

TEST_F(GameEndTest, InsufficientMaterialClaim) {
  ASSERT_EQ(Arrange("WKe1 WBc1 BKe8"), "");
  insufDrawOn = 1;
  // Set by hand in place of a call to EndgameTest; the census needs it to report insufficient
  // material.
  endgamePhase = 1;
  engineColour = White;
  MaterialCensus();
  OutputCapture capture;
  EXPECT_TRUE(ApplyDrawClaims());
  EXPECT_EQ(capture.Text(), "1/2-1/2 {Draw by insufficient material}\ngame is a draw\n");
  EXPECT_EQ(engineColour, Black);
  EXPECT_EQ(forceMode, 1);
}

// Claims are made only when the game really is drawn, whatever the search saw.
TEST_F(GameEndTest, RepetitionClaimNeedsThreeOccurrences) {
  ArrangeStartPosition();
  forceMode = 1;
  threeFoldRepOn = 1;
  // The search's flag is set while the claim must fail, and cleared below while it must succeed,
  // which shows that the game's own history decides.
  repetitionSeen = 1;
  Play("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1");
  {
    OutputCapture capture;
    EXPECT_FALSE(ApplyDrawClaims());  // the start position has occurred twice
    EXPECT_EQ(capture.Text(), "");
  }
  // The knights are home again after eight plies: the start position stood at plies 0, 4 and 8,
  // its third occurrence.
  Play("f6g8");
  threeFoldRepOn = 0;
  EXPECT_FALSE(ApplyDrawClaims());
  threeFoldRepOn = 1;
  repetitionSeen = 0;
  OutputCapture capture;
  EXPECT_TRUE(ApplyDrawClaims());
  EXPECT_EQ(capture.Text(), "1/2-1/2 {Draw by three-fold repetition}\ngame is a draw\n");
}

TEST_F(GameEndTest, FiftyMoveClaimNeedsAHundredReversiblePlies) {
  ArrangeStartPosition();
  forceMode = 1;
  fiftyMoveRuleOn = 1;
  fiftyMovesSeen = 1;
  Play("e2e4 e7e5");  // the count starts after the last pawn move
  // 24 rounds of four plies give 96, the three moves below make 99, and the last knight move makes
  // 100. The positions repeat many times on the way, but the repetition rule is off and cannot
  // claim first.
  for (int i = 0; i < 24; ++i) Play("g1f3 g8f6 f3g1 f6g8");
  Play("g1f3 g8f6 f3g1");
  EXPECT_FALSE(ApplyDrawClaims());  // 99 plies
  Play("f6g8");
  fiftyMoveRuleOn = 0;
  EXPECT_FALSE(ApplyDrawClaims());
  fiftyMoveRuleOn = 1;
  OutputCapture capture;
  EXPECT_TRUE(ApplyDrawClaims());
  EXPECT_EQ(capture.Text(), "1/2-1/2 {Draw by fifty move rule}\ngame is a draw\n");
}

TEST_F(GameEndTest, OffersInLongGamesComeBackEveryTwentyMovesFromThreeHundred) {
  drawOfferOn = 1;
  searchScore = 0;
  std::string offeredAt;
  // The global move counter is itself the loop variable, so each pass asks the rule about one move
  // number. The first offer comes at 240, then nothing until 301, and from there every twenty
  // moves.
  for (moveCount = 230; moveCount <= 345; ++moveCount) {
    OutputCapture capture;
    ApplyDrawOffers();
    if (!capture.Text().empty()) {
      EXPECT_EQ(capture.Text(), "\noffer draw\n");
      offeredAt += std::to_string(moveCount) + " ";
    }
  }
  EXPECT_EQ(offeredAt, "240 301 321 341 ");
  // Not with a winning score, nor while analysing.
  ResetGameEndState();
  searchScore = 1;
  moveCount = 250;
  OutputCapture capture;
  ApplyDrawOffers();
  searchScore = -5;
  analyzeMode = 1;
  ApplyDrawOffers();
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(GameEndTest, FutilePositionIsAnnouncedOnce) {
  ASSERT_EQ(Arrange("WKe1 WNb1 WNg1 BKe8"), "");
  drawOfferOn = 1;
  icsMode = 1;
  // A score this good would hold back the offer of a long game; a futile position is offered as a
  // draw regardless.
  searchScore = 300;
  MaterialCensus();
  OutputCapture capture;
  ApplyDrawOffers();
  ApplyDrawOffers();
  EXPECT_EQ(capture.Text(), "\n[Tarquen] futile position\n\noffer draw\ntellics say offer draw\n");
  // Without the setting the position is still drawish for the opponent's offer.
  ResetGameEndState();
  drawOfferOn = 0;
  // The census marks the draw as acceptable even with offers switched off. The engine then makes
  // no offer of its own, yet accepts the opponent's at a score of 300.
  MaterialCensus();
  capture.Clear();
  ApplyDrawOffers();
  EXPECT_EQ(capture.Text(), "");
  AnswerDrawOffer();
  EXPECT_EQ(capture.Text(), "\noffer draw\ntellics say offer draw\n");
}

TEST_F(GameEndTest, OpponentsOfferAcceptedAtMinusThreeHundred) {
  const char* declined = "\ndraw offer declined!\nTarquen is still optimistic about it's chances\nto win!\n";
  const struct {
    Score score;
    int acceptable;
    const char* answer;
  } cases[] = {
      {-300, 0, "\noffer draw\n"},
      {-5000, 0, "\noffer draw\n"},
      {-299, 0, declined},
      {0, 0, declined},
      {500, 1, "\noffer draw\n"},
  };
  // Accepting means sending a draw offer in return. The limit is inclusive, -300 accepts and -299
  // declines, and an acceptable draw overrides the score, as the row with 500 shows.
  for (const auto& c : cases) {
    searchScore = c.score;
    drawAcceptable = c.acceptable;
    OutputCapture capture;
    AnswerDrawOffer();
    EXPECT_EQ(capture.Text(), c.answer) << c.score;
  }
  icsMode = 1;
  searchScore = -299;
  drawAcceptable = 0;
  OutputCapture capture;
  AnswerDrawOffer();
  EXPECT_EQ(capture.Text(), std::string(declined) +
                                "tellics say draw offer declined!\ntellics say still optimistic about my chances\n");
}

}  // namespace
