// The command loop: command-line options, numeric commands, dispatch rules.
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
#include "unit/test_frontend_setup.h"

namespace {

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrontEndState();
    ResetSettings();
    nrTtBits = 0;
    memoryCommandEnabled = true;
    xboardMode = 1;  // no prompts in the captured output
    // The commands work on the board as each test leaves it; the start state
    // (a game prepared by the first command that acts on it) has tests of its own.
    gameInitialised = 1;
  }
  void TearDown() override { commandInput = stdin; }

  // Feeds the lines to the loop until their end; returns what it printed.
  std::string Run(const std::string& input) {
    std::string data = input;
    FILE* in = fmemopen(&data[0], data.size(), "r");
    commandInput = in;
    OutputCapture capture;
    EXPECT_EQ(CommandLoop(), 1);
    fclose(in);
    commandInput = stdin;
    return capture.Text();
  }
};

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

TEST_F(CommandLoopTest, TimeLevelAndSt) {
  ArrangeStartPosition();
  EXPECT_EQ(timeAdjust, 76);
  Run("time 30000\n");
  EXPECT_EQ(clockTime, 30000);
  EXPECT_EQ(timeMode, TimeFromClock);
  EXPECT_EQ(timeBudget, 12450);  // (300 s - 40 moves' overhead of 30 ms) / 24
  EXPECT_EQ(hardTimeLimit, 37375);

  Run("level 0 5 3\ntime 30000\n");
  EXPECT_EQ(movesPerControl, 0);
  EXPECT_EQ(incrementMs, 3000);
  // 50 moves expected keep their overhead back and ten increments stay as a
  // reserve: the whole increment and a twenty-fourth of the rest
  EXPECT_EQ(timeBudget, 3000 + 11187);

  // The base as minutes:seconds, the increment with a fraction; the clock
  // starts at the base time.
  const struct {
    const char* line;
    int32_t moves, clock, increment;
  } levels[] = {
      {"level 60 5:30 7\n", 60, 33000, 7000},
      {"level 0 0:30 5\n", 0, 3000, 5000},
      {"level 0 0:10 0.1\n", 0, 1000, 100},
      {"level 40 2 .25\n", 40, 12000, 250},
      {"level 1 1 2147483647\n", 1, 6000, INT32_MAX},
      {"level 40 5:x 3\n", 40, 30000, INT32_MAX},  // stops at the field that is no number
  };
  for (const auto& c : levels) {
    Run(c.line);
    EXPECT_EQ(movesPerControl, c.moves) << c.line;
    EXPECT_EQ(clockTime, c.clock) << c.line;
    EXPECT_EQ(incrementMs, c.increment) << c.line;
  }

  Run("level 1 1 2147483647\ntime 99999999999\n");  // clamped, never wrapped
  EXPECT_EQ(clockTime, INT32_MAX);
  EXPECT_LE(timeBudget, hardTimeLimit);
  Run("level 1 1 -2147483647\ntime -99999999999\n");
  EXPECT_EQ(timeBudget, 0);
  EXPECT_EQ(hardTimeLimit, 0);
  Run("level garbage\nlevel\n");
  EXPECT_EQ(movesPerControl, 1);
}

TEST_F(CommandLoopTest, StIsAFixedTimePerMove) {
  ArrangeStartPosition();
  Run("st 10\n");
  EXPECT_EQ(timeMode, FixedTimePerMove);
  EXPECT_EQ(timeBudget, 9470);  // 10 s less half a second and the overhead
  EXPECT_EQ(hardTimeLimit, 9470);
  // "time" and "otim" before every move leave it in force
  Run("time 100\notim 100\ntime 500000\n");
  EXPECT_EQ(timeBudget, 9470);
  EXPECT_EQ(clockTime, 500000);
  Run("st\nst x\n");  // no number: nothing changes
  EXPECT_EQ(timeBudget, 9470);
  Run("st 99999999\n");
  EXPECT_EQ(timeBudget, INT32_MAX - 530);
  Run("st -99999999999\n");
  EXPECT_EQ(timeBudget, 0);
  // "level" and "sd" end it
  Run("st 1\nlevel 0 1 0\ntime 6000\n");
  EXPECT_EQ(timeMode, TimeFromClock);
  EXPECT_EQ(timeBudget, 2437);  // (60 s - 50 moves' overhead) / 24
  Run("st 1\nsd 5\n");
  EXPECT_EQ(timeMode, BudgetAsSet);
  EXPECT_EQ(timeBudget, 33554432);
}

TEST_F(CommandLoopTest, TimeWithoutRoomForTheDivisor) {
  ArrangeStartPosition();
  Run("level 40 0 0\n");
  for (int adjust : {99, 100, 150, INT_MAX}) {
    timeAdjust = adjust;
    Run("time 30000\n");
    EXPECT_EQ(timeBudget, 149485) << adjust;  // divisor 1, capped at half the time left
  }
  timeAdjust = -50;
  Run("time 30000\n");
  EXPECT_EQ(timeBudget, 7287);  // forty moves to go: (300 s - 40 overheads) / 41
}

// Without a settings file the xboard side spends the share of the shipped
// file, as the UCI side does; move_overhead is what each move keeps back.
TEST_F(CommandLoopTest, TimeWithTheBuiltInShareAndTheOverhead) {
  ArrangeStartPosition();
  timeAdjust = 0;
  Run("level 0 5 0\ntime 30000\n");
  EXPECT_EQ(timeBudget, 9950);  // (300 s - 50 overheads) / 30
  settings.moveOverhead = 1000;
  Run("time 30000\n");
  EXPECT_EQ(timeBudget, 8333);  // (300 s - 50 s) / 30
  Run("st 5\n");
  EXPECT_EQ(timeBudget, 4500);  // 5 s less a twentieth and the overhead, at most another twentieth
}

// A GUI that sets a level and never sends "time" (Knights): the engine
// counts its clock itself, its moves taking their time and the overhead off,
// the base coming back after the last move of a control; a base of 0 leaves
// the clock at 0 and every move thinks on the increment.
TEST_F(CommandLoopTest, WithoutTimeTheEngineCountsItsOwnClock) {
  const struct {
    const char* lines;
    int32_t clockBefore;  // centiseconds
    int32_t refill;       // added after the move
  } cases[] = {
      {"new\nlevel 40 0:05 0\ngo\n", 500, 0},
      {"new\nlevel 0 0:05 0.5\ngo\n", 500, 50},
      {"new\nlevel 1 0:01 0\ngo\n", 100, 100},  // the control's only move: the base comes back
  };
  for (const auto& c : cases) {
    const int64_t started = ClockMilliseconds();
    Run(c.lines);
    const int64_t tookCentiseconds = (ClockMilliseconds() - started + 9) / 10;
    const int32_t spent = c.clockBefore + c.refill - clockTime;
    EXPECT_GE(spent, 4) << c.lines;  // the overhead of 30 ms and the search, rounded up
    EXPECT_LE(spent, tookCentiseconds + 3) << c.lines;
  }
  Run("new\nlevel 40 0 0.2\ngo\n");
  EXPECT_EQ(clockTime, 0);
  EXPECT_EQ(timeBudget, 180);  // the increment less a twentieth and the overhead, at most another twentieth
  Run("time 4000\n");         // a "time" that comes sets the clock
  EXPECT_EQ(clockTime, 4000);
}

TEST_F(CommandLoopTest, SdKeepsTheDepthWithinOneToNinetySix) {
  EXPECT_EQ(Run("sd 4\n"), "\ndepth set to 4\n");
  EXPECT_EQ(searchDepth, 4);
  EXPECT_EQ(timeBudget, 33554432);
  const struct {
    const char* line;
    int depth;
  } cases[] = {{"sd 1\n", 1},   {"sd 96\n", 96},  {"sd 97\n", 96},         {"sd 200\n", 96},
               {"sd 0\n", 1},   {"sd -129\n", 1}, {"sd 99999999999\n", 96}, {"sd -99999999999\n", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.line), "\ndepth set to " + std::to_string(c.depth) + "\n") << c.line;
    EXPECT_EQ(searchDepth, c.depth) << c.line;
  }
  timeBudget = 5;
  EXPECT_EQ(Run("sd\nsd x\n"), "");  // no number: nothing changes
  EXPECT_EQ(timeBudget, 5);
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
