// The command loop: command-line options, the memory and colour commands,
// dispatch rules and the game state that commands leave.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "board/move_text.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/piece_values.h"
#include "frontend/frontend_state.h"
#include "frontend/game_end.h"
#include "frontend/play_choice.h"
#include "frontend/session.h"
#include "frontend/startup.h"
#include "frontend/xboard/command_loop.h"
#include "platform/platform.h"
#include "search/strength.h"
#include "search/think.h"
#include "search/time_control.h"
#include "search/transposition.h"
#include "support/test_support.h"
#include "unit/command_loop_fixture.h"
#include "unit/test_frontend_setup.h"

namespace {

TEST(CommandLine, HashOptions) {
  const struct {
    std::vector<const char*> args;
    int bits;
  } cases[] = {
      {{"-hash-3"}, 16},
      {{"-hash-6"}, 17},
      {{"-hash-12"}, 18},
      {{"-hash-22"}, 20},
      {{"-hash-32"}, 19},
      {{"-hash-82"}, 22},
      {{"-hash-164"}, 23},
      {{"-hash-22", "-hash-82"}, 20},           // the argument after an option is skipped
      {{"-hash-82", "word", "-hash-3"}, 16},    // the last option wins
      {{"word", "-hash-6", "-hash-3", "x"}, 17},
  };
  for (const auto& c : cases) {
    nrTtBits = 0;
    memoryCommandEnabled = true;
    std::vector<char*> argv{const_cast<char*>("tarquen")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    ReadCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(nrTtBits, c.bits) << c.args[0];
    EXPECT_FALSE(memoryCommandEnabled);
  }
  // Near misses change nothing.
  for (const char* miss : {"-hash-4", "--hash-3", "-Hash-3", "-hash-3 ", "hash-3", "-hash-", ""}) {
    nrTtBits = 0;
    memoryCommandEnabled = true;
    char* argv[] = {const_cast<char*>("tarquen"), const_cast<char*>(miss)};
    ReadCommandLine(2, argv);
    EXPECT_EQ(nrTtBits, 0) << miss;
    EXPECT_TRUE(memoryCommandEnabled) << miss;
  }
}

// "memory N" sizes the table to fit the whole process into N megabytes with
// the threads in force (TableBitsWithin has the sizes); "cores" after it
// counts too.
TEST_F(CommandLoopTest, MemorySizesTheTableForTheWholeProcess) {
  const struct {
    const char* lines;
    int bits;
  } cases[] = {
      {"memory 68\n", 21},                 // xboard's default: 40 MB
      {"memory 47\ncores 2\n", 20},        // a helper's stack and state leave too little for 40 MB
      {"cores 1\n", 21},                   // and with one thread again
      {"memory 3\nmemory\n", 16},          // without a number the last one counts again
      {"memory -99999999999\n", 16},       // 0 or less: the smallest table
      {"memory 250\nmemory 99999999999\n", 23},  // more than a terabyte is no size: the last one stays
  };
  for (const auto& c : cases) {
    Run(c.lines);
    EXPECT_EQ(nrTtBits, c.bits) << c.lines;
  }
  memoryCommandEnabled = false;  // a command-line option fixed the table
  Run("memory 10\ncores 2\ncores 1\n");
  EXPECT_EQ(nrTtBits, 23);
  guiThreads = 0;
}

TEST_F(CommandLoopTest, PingAndUnknownWords) {
  EXPECT_EQ(Run("ping 7\nping -2147483649\nping\n"), "pong 7\npong -2147483648\n");
  // Unknown words stay silent until the move count is not 0.
  EXPECT_EQ(Run("exit\nfoo\n"), "");
  EXPECT_EQ(Run("black\nblack\nblack\nexit\nfoo\n0-0\n"),
            "Error (unknown command): exit\nError (unknown command): foo\nError (unknown command): 0-0\n");
  EXPECT_EQ(moveCount, 3);
  EXPECT_EQ(engineColour, White);
}

TEST_F(CommandLoopTest, ColourCommands) {
  Run("black\n");
  EXPECT_EQ(engineColour, White);
  Run("white\n");
  EXPECT_EQ(engineColour, Black);
  Run("black\nforce\n");
  EXPECT_EQ(engineColour, Black);
  EXPECT_EQ(forceMode, 1);
  Run("black\nresult 1-0\n");
  EXPECT_EQ(engineColour, Black);
  Run("black\nresult\n");
  EXPECT_EQ(engineColour, Black);
  bookthinkerOn = 1;
  Run("white\n");
  EXPECT_EQ(engineColour, White);
  Run("black\n");
  EXPECT_EQ(engineColour, Black);
  bookthinkerOn = 0;
}

TEST_F(CommandLoopTest, IcsModeFollowsTheFifthCharacter) {
  const struct {
    const char* line;
    int ics;
  } cases[] = {{"ics host\n", 1}, {"ics -\n", 0}, {"ics\n", 1}, {"ics -x\n", 0}, {"ics\t-\n", 0}};
  for (const auto& c : cases) {
    icsMode = 1 - c.ics;
    Run(c.line);
    EXPECT_EQ(icsMode, c.ics) << c.line;
  }
}

TEST_F(CommandLoopTest, MoveNowNeedsAnEarlierSearch) {
  Run("?\n");
  EXPECT_EQ(moveNow, 0);
  lastBestMove = Move{Sq("e2"), Sq("e4"), 0, 0, DoublePush};
  engineColour = White;
  forceMode = 0;
  sideToMove = Black;  // not the engine's turn, so the loop reads the command
  Run("?\n");
  EXPECT_EQ(moveNow, 1);
  EXPECT_EQ(forceMode, 1);
  EXPECT_EQ(engineColour, Black);
}

// The start state is a new game in the standard position: the first command
// that acts on the game or its limits finds it prepared, once, exactly as
// "new" prepares it; other commands leave it unprepared.
TEST_F(CommandLoopTest, FirstGameCommandPreparesTheGameOnce) {
  const struct {
    const char* input;
    bool prepared;
    uint16_t ply;
    int forceMode;
    int pieces;
  } cases[] = {
      {"protover 2\nping 1\npost\nnopost\nname x\nrandom\ncomputer\nhard\n?\nresult 1-0\nmemory 8\n", false, 0, 1, 0},
      {"force\ne2e4\n", true, 1, 1, 32},                       // gnome-chess
      {"e2e4\n", true, 2, 0, 32},                               // Knights: the engine answers as Black
      {"sd 1\nlevel 40 5 0\ntime 30000\ne2e4\n", true, 2, 0, 32},
      {"a2a3\n", true, 2, 0, 32},                               // outside force mode a move like any other
      {"white\nforce\n", true, 0, 1, 32},
      {"undo\n", true, 0, 0, 32},
      {"edit\n#\nKe1\nc\nKe8\n.\n", true, 0, 0, 2},
  };
  for (const auto& c : cases) {
    ResetFrontEndState();
    ResetSettings();
    xboardMode = 1;
    ResetPosition();
    const std::string output = Run(c.input);
    const size_t first = output.find("tarquen.ini");
    EXPECT_EQ(first != std::string::npos, c.prepared) << c.input;
    if (first != std::string::npos) {
      EXPECT_EQ(output.find("tarquen.ini", first + 1), std::string::npos) << c.input;
    }
    EXPECT_EQ(gameInitialised, c.prepared ? 1 : 0) << c.input;
    EXPECT_EQ(ply, c.ply) << c.input;
    EXPECT_EQ(forceMode, c.forceMode) << c.input;
    EXPECT_EQ(pieceCount[White] + pieceCount[Black], c.pieces) << c.input;
  }
  // A depth given before the first move is kept.
  ResetFrontEndState();
  xboardMode = 1;
  Run("sd 3\nforce\ne2e4\n");
  EXPECT_EQ(searchDepth, 3);
}

// "a2a3" directly before "edit" puts Black on move in the position set up,
// at any point of a game; any other "a2a3" is a move.
TEST_F(CommandLoopTest, A2a3BeforeEditMeansBlackToMove) {
  const struct {
    const char* input;
    int plies;        // plies of the game afterwards
    Colour side;      // side to move afterwards
    bool pawnOnA3;
  } cases[] = {
      {"new\nforce\na2a3\nedit\n#\nKe1\nPa2\nc\nKe8\n.\n", 0, Black, false},
      {"new\nforce\na2a3\n\nedit\n#\nKe1\nPa2\nc\nKe8\n.\n", 0, Black, false},  // empty lines do not count
      // Mid-game, whichever side is on move and whether a2a3 could be played or not.
      {"new\nforce\ne2e4\na2a3\nedit\n#\nKe1\nc\nKe8\n.\n", 0, Black, false},
      {"new\nforce\ne2e4\ne7e5\na2a3\nedit\n#\nKe1\nc\nKe8\n.\n", 0, Black, false},
      // Not followed by edit: a move, also after "go" halved the move count to 0.
      {"new\nforce\na2a3\n", 1, Black, true},
      {"new\nforce\na2a3\nping 1\n", 1, Black, true},
      {"new\nforce\ne2e4\ne7e5\na2a3\n", 3, Black, true},
      {"new\nforce\ne2e4\ngo\nforce\na2a3\n", 3, Black, true},
      {"new\na2a3\nforce\n", 2, White, true},  // outside force mode the engine answers it
      // The Black start belongs to the set-up position only.
      {"new\nforce\na2a3\nedit\n#\nKe1\nc\nKe8\n.\nnew\n", 0, White, false},
      {"new\nforce\na2a3\nedit\n#\nKe1\nc\nKe8\n.\nedit\n#\nKe1\nc\nKe8\n.\n", 0, White, false},
  };
  for (const auto& c : cases) {
    ResetFrontEndState();
    xboardMode = 1;
    std::string input = c.input;
    input.replace(0, 4, "new\nsd 1\n");
    const std::string output = Run(input);
    EXPECT_EQ(output.find("Illegal"), std::string::npos) << c.input << output;
    EXPECT_EQ(ply, c.plies) << c.input;
    EXPECT_EQ(sideToMove, c.side) << c.input;
    EXPECT_EQ(board[Sq("a3")] == WhitePawn, c.pawnOnA3) << c.input;
  }
}

// A take-back to the start of a game from the standard position gives White the move.
TEST_F(CommandLoopTest, A2a3TakenBackLeavesWhiteOnMove) {
  const std::string output = Run("new\nforce\na2a3\ne7e5\nremove\ne2e4\n");
  EXPECT_EQ(output.substr(output.find("Undoing")), "Undoing move 1... e7-e5 \nUndoing move 1. a2-a3 \n");
  ASSERT_EQ(ply, 1);
  EXPECT_EQ(board[Sq("e4")], WhitePawn);
  EXPECT_EQ(sideToMove, Black);
  // Nothing was played before the set-up: unknown words are still ignored.
  EXPECT_EQ(Run("new\nforce\na2a3\nedit\n#\nKe1\nc\nKe8\n.\nxyz\n").find("xyz"), std::string::npos);
}

TEST_F(CommandLoopTest, HostileLinesAreHandledAndTheLoopGoesOn) {
  std::string nul = "pi";
  nul += '\0';
  nul += "ng 3\n";
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {nul, ""},  // "pi" is not a command
      {"\x01\x02\xff\xfe\n", "Error (ambiguous move): \x01\x02-\xff\xfe\n"},  // move characters only
      {"   \t \n", ""},
      {"\r\n", ""},
      // Arguments as long as a line may be (255 characters).
      {"told " + std::string(250, 'y') + "\n", "tellics kibitz " + std::string(250, 'y') + "\ntellics draw\n"},
      {"variant " + std::string(247, 'v') + "\n", "unknown variant\n"},
      {"name " + std::string(250, 'n') + "\n", "opponent's name is " + std::string(250, 'n') + "\n"},
  };
  for (const auto& c : cases) {
    ResetFrontEndState();
    ArrangeStartPosition();
    xboardMode = 1;
    gameInitialised = 1;
    std::string output = Run(c.input + "ping 42\n");
    EXPECT_EQ(output.substr(0, output.size() >= 8 ? output.size() - 8 : 0), c.output) << c.input.substr(0, 20);
    EXPECT_EQ(output.size() >= 8 ? output.substr(output.size() - 8) : output, "pong 42\n") << c.input.substr(0, 20);
  }
}

TEST_F(CommandLoopTest, LastLineWithoutNewline) { EXPECT_EQ(Run("ping 9"), "pong 9\n"); }

// A line longer than 255 characters is one line, refused whole: no part of
// it is a command or a move, and the next line is read as ever.
TEST_F(CommandLoopTest, LongLinesAreRefusedWhole) {
  const std::string blanks26(26, ' ');
  const struct {
    std::string line;
    std::string output;
  } cases[] = {
      {std::string(249, ' ') + "ping 5", "pong 5\n"},  // 255 characters: a line
      {std::string(250, ' ') + "ping 5", "Error (line too long): " + std::string(32, ' ') + "...\n"},
      {std::string(600, 'x'), "Error (line too long): " + std::string(32, 'x') + "...\n"},
      {"ping 1" + std::string(300, ' '), "Error (line too long): ping 1" + blanks26 + "...\n"},
      {"told " + std::string(400, 'y'), "Error (line too long): told " + std::string(27, 'y') + "...\n"},
      {std::string("\x01\t\x00\r\x7f", 5) + std::string(300, 'e'),
       "Error (line too long): ?????" + std::string(27, 'e') + "...\n"},  // bytes shown as '?'
      {"e2e4 " + std::string(300, 'x') + " e2e4", "Error (line too long): e2e4 " + std::string(27, 'x') + "...\n"},
  };
  for (const auto& c : cases) {
    ResetFrontEndState();
    ArrangeStartPosition();
    xboardMode = 1;
    gameInitialised = 1;
    EXPECT_EQ(Run(c.line + "\nping 42\n"), c.output + "pong 42\n") << c.line.substr(0, 20);
    EXPECT_EQ(ply, 0) << c.line.substr(0, 20);
  }
}

}  // namespace

namespace {

// Every write that reaches standard output, one string per write.
std::vector<std::string> writes;

ssize_t RecordWrite(void*, const char* data, size_t size) {
  writes.emplace_back(data, size);
  return ssize_t(size);
}

class EngineMoveTest : public CommandLoopTest {};

TEST_F(EngineMoveTest, GoAfterForcedMovesHalvesTheMoveCount) {
  const std::string output = Run("new\nforce\ne2e4\ne7e5\nsd 1\ngo\n");
  EXPECT_EQ(moveCount, 1);
  EXPECT_EQ(movesLeft, 39);
  EXPECT_EQ(timeBudget, 33554432 + 3);
  EXPECT_EQ(engineColour, White);
  EXPECT_EQ(ply, 3);
  EXPECT_NE(output.find("\n[tarquen] move count = 1\n"), std::string::npos) << output;
}

TEST_F(EngineMoveTest, NewThenGoPlaysWhiteAtOnce) {
  const std::string output = Run("new\nsd 1\ngo\n");
  EXPECT_EQ(ply, 1);
  EXPECT_EQ(engineColour, White);
  EXPECT_NE(output.find("\n[tarquen] move count = 0\n"), std::string::npos) << output;
}

TEST_F(EngineMoveTest, A2a3ThenGoPlaysBlack) {
  // The GUI's sequence for a set-up position with Black on move.
  Run("new\nforce\na2a3\nedit\n#\nKe1\nRa1\nc\nKe8\nPa7\n.\nsd 1\ngo\n");
  EXPECT_EQ(engineColour, Black);
  ASSERT_EQ(ply, 1);
  EXPECT_EQ(ColourOf(board[plies[0].move.to]), Black);
}

TEST_F(EngineMoveTest, A2a3AsTheOpponentsFirstMoveIsPlayed) {
  const std::string output = Run("new\nsd 1\na2a3\n");
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
  ASSERT_EQ(ply, 2);
  EXPECT_EQ(plies[0].move.from, MakeSquare(1, 2));
  EXPECT_EQ(plies[0].move.to, MakeSquare(1, 3));
  EXPECT_EQ(ColourOf(board[plies[1].move.to]), Black);
}

// The move line and all that the loop prints for it go out in one write.
TEST_F(EngineMoveTest, MoveBlockIsOneWrite) {
  cookie_io_functions_t functions = {nullptr, RecordWrite, nullptr, nullptr};
  FILE* recorder = fopencookie(nullptr, "w", functions);
  ASSERT_NE(recorder, nullptr);
  setvbuf(recorder, nullptr, _IONBF, 0);
  FILE* saved = stdout;
  std::string data = "new\nsd 2\ne2e4\n";
  FILE* in = fmemopen(&data[0], data.size(), "r");
  commandInput = in;
  writes.clear();
  stdout = recorder;
  CommandLoop();
  stdout = saved;
  fclose(recorder);
  fclose(in);
  int moveWrites = 0;
  for (const std::string& w : writes) {
    if (w.find("move ") != 0) continue;
    ++moveWrites;
    EXPECT_NE(w.find("\n+--------------------------+\n"), std::string::npos) << w;
    EXPECT_NE(w.find("\n[tarquen] move count = 1\n"), std::string::npos) << w;
    EXPECT_NE(w.find("\nbest move score = "), std::string::npos) << w;
  }
  EXPECT_EQ(moveWrites, 1);
  EXPECT_EQ(ply, 2);
}

}  // namespace

namespace {

// The game record has room for MaxGamePlies plies; beyond them moves are refused.
TEST_F(CommandLoopTest, GameLongerThanTheStackIsRefused) {
  std::string input = "new\nforce\n";
  for (int i = 0; i < MaxGamePlies / 4; ++i) input += "g1f3\ng8f6\nf3g1\nf6g8\n";
  input += "e2e4\ngo\nping 3\n";
  const std::string output = Run(input);
  EXPECT_EQ(ply, MaxGamePlies);
  const std::string tail =
      "Error (game too long): e2-e4\nError (game too long): no room for more than 1000 plies\npong 3\n";
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
  EXPECT_EQ(forceMode, 1);
}

}  // namespace

namespace {

TEST_F(CommandLoopTest, ExitOnlyEndsAnalyzeMode) {
  analyzeMode = 1;
  EXPECT_EQ(Run("exit\n"), "");
  EXPECT_EQ(analyzeMode, 0);
  moveCount = 3;
  EXPECT_EQ(Run("exit\n"), "Error (unknown command): exit\n");
}

}  // namespace

namespace {

// The Black start applies to a game without moves only.
TEST_F(EngineMoveTest, BlackStartDoesNotFlipALaterTurn) {
  // White's pieces stand on rank 1 and Black's on ranks 7 and 8, so the
  // square a move starts from tells who made it.
  Run("new\nforce\na2a3\nedit\n#\nKe1\nRa1\nc\nKe8\nPa7\n.\nsd 1\ngo\nforce\ngo\n");
  ASSERT_EQ(ply, 2);
  EXPECT_GE(RankOf(plies[0].move.from), 7);
  EXPECT_EQ(RankOf(plies[1].move.from), 1);
  EXPECT_EQ(engineColour, White);
}

}  // namespace

namespace {

// How xboard sets up a position with Black on move: "black" before "edit".
TEST_F(EngineMoveTest, BlackOnMoveBeforeEditMode) {
  const std::string output =
      Run("new\nforce\nblack\nedit\n#\nBh6\nPe5\nBb3\nKa1\nRh1\nc\nKg8\nPd7\n.\nd7d5\nwhite\nsd 2\ngo\n");
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
  ASSERT_EQ(ply, 2);
  EXPECT_EQ(plies[0].move.from, Sq("d7"));
  EXPECT_EQ(plies[0].move.to, Sq("d5"));
  EXPECT_EQ(ColourOf(board[plies[1].move.to]), White);
  // A new game starts with White on move again.
  Run("new\nforce\ne2e4\n");
  EXPECT_EQ(ply, 1);
  EXPECT_EQ(sideToMove, Black);
}

}  // namespace

namespace {

// xboard starts a game with the engine as White with "black" and then "white".
TEST_F(EngineMoveTest, WhiteAfterBlackPutsWhiteOnMove) {
  Run("new\nforce\nblack\nwhite\nsd 1\ngo\n");
  ASSERT_EQ(ply, 1);
  EXPECT_EQ(ColourOf(board[plies[0].move.to]), White);
  EXPECT_EQ(engineColour, White);
}

}  // namespace

namespace {

// "new" keeps nothing of the previous game's end or its searches.
TEST_F(CommandLoopTest, NewClearsGameEndAndSearchState) {
  Run("new\n");
  insufficientMaterial = 1;
  endgamePhase = 1;
  drawAcceptable = 1;
  resignCounter = 2;
  moveNow = 1;
  depthCap = 10;
  searchScore = -500;
  bestScore = -500.0f;
  Run("new\n");
  EXPECT_EQ(insufficientMaterial, 0);
  EXPECT_EQ(endgamePhase, 0);
  EXPECT_EQ(drawAcceptable, 0);
  EXPECT_EQ(resignCounter, 0);
  EXPECT_EQ(moveNow, 0);
  EXPECT_EQ(depthCap, 96);
  EXPECT_EQ(searchScore, 0);
  // A draw offer is judged on the new game: declined at a score of 0.
  EXPECT_NE(Run("draw\n").find("draw offer declined!"), std::string::npos);
}

// The random mode: a GUI that never sends "random" keeps the games varied;
// once it does, "new" turns the mode off and "random" toggles it.  With the
// mode off every game draws the same choices, with it on each its own.
TEST_F(CommandLoopTest, RandomSwitchesTheVarietyOfGames) {
  auto gameDraws = [this](const char* input) {
    Run(input);
    std::string text;
    for (int i = 0; i < 4; ++i) text += std::to_string(NextGameChoice()) + " ";
    return text;
  };
  const struct {
    const char* input;
    bool vary;
  } cases[] = {
      {"new\n", true},                  // never a "random": as ever
      {"new\nrandom\n", true},         // xboard's start of every game
      {"new\n", false},                 // the mode is off after "new"
      {"new\nrandom\nrandom\n", false},
      {"new\nrandom\n", true},
  };
  std::string repeated;
  for (const auto& c : cases) {
    const std::string first = gameDraws(c.input);
    const std::string second = gameDraws(c.input);
    EXPECT_EQ(GamesVary(), c.vary) << c.input;
    EXPECT_EQ(first != second, c.vary) << c.input;
    if (!c.vary) {
      if (repeated.empty()) repeated = first;
      EXPECT_EQ(first, repeated) << c.input;
    }
  }
  // The start state forgets it all.
  ResetFrontEndState();
  EXPECT_TRUE(GamesVary());
}

}  // namespace
