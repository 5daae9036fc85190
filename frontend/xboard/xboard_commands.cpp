// The xboard commands that set up the game, its clock and the engine's
// modes, one function each; the command loop dispatches to them.
#include "frontend/xboard/xboard_commands.h"

#include <cstring>

#include "board/castling.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position.h"
#include "config/settings.h"
#include "frontend/engine_options.h"
#include "eval/piece_values.h"
#include "frontend/frontend_state.h"
#include "frontend/game_end.h"
#include "frontend/play_choice.h"
#include "frontend/startup.h"
#include "frontend/xboard/command_words.h"
#include "frontend/xboard/excluded_moves.h"
#include "frontend/xboard/take_back.h"
#include "frontend/xboard/xboard_options.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/search_clock.h"
#include "search/search_node.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/time_control.h"
#include "search/transposition.h"

// The base time of the last "level" in centiseconds.
static int32_t levelBase = 0;

void ResetXboardCommands() {
  memoryMegabytes = 0;
  levelBase = 0;
}

void PrintFeatures() {
  PrintText("feature colors=1\n");
  Print("feature myname=\"Tarquen %s by Ostrel\"\n", EngineVersion);
  PrintText("feature time=1\n");
  PrintText("feature pause=0\n");
  PrintText("feature sigint=0\n");
  PrintText("feature sigterm=0\n");
  PrintText("feature reuse=0\n");
  PrintText("feature draw=1\n");
  // "random" switches the per-game variety of the book and the levels.
  PrintText("feature random=1\n");
  PrintText("feature variants=\"normal,nocastle,fischerandom\"\n");
  PrintText("feature setboard=0\n");
  PrintText("feature ping=0\n");
  PrintText("feature ics=1\n");
  PrintText("feature memory=1\n");
  PrintText("feature name=1\n");
  PrintText("feature analyze=1\n");
  // xboard then sends "cores N" (its own count, 1 unless set) before every
  // "new", and that count wins over the settings key threads.
  PrintText("feature smp=1\n");
  PrintText("feature nps=1\n");
  PrintText("feature exclude=1\n");
  PrintOptionFeatures();
  PrintText("feature done=1\n");
}

static void SetTimeLimits(const TimeLimits& limits) {
  timeBudget = limits.budget;
  hardTimeLimit = limits.hardLimit;
  fixedTimeLimits = limits.fixedTime;
}

// Moves to the next time control for the side to move (0: none).
static int MovesToGo() {
  if (movesPerControl <= 0) return 0;
  return movesPerControl - int((ply / 2) % uint32_t(movesPerControl));
}

// The limits of the engine's next move from the clock or the fixed time.
void PlanMoveTime() {
  if (timeMode == FixedTimePerMove) {
    SetTimeLimits(FixedTimeLimits(moveTimeMs, settings.moveOverhead));
  } else if (timeMode == TimeFromClock) {
    const ClockState clock = {int64_t(clockTime) * 10, incrementMs,          MovesToGo(),          int(ply / 2),
                              MaterialInPawns(),       TimeAdjustInForce(), settings.moveOverhead};
    SetTimeLimits(ClockTimeLimits(clock));
  }
}

void ChargeMoveTime(int64_t usedMs) {
  if (timeMode != TimeFromClock || levelBase <= 0) return;
  const int64_t spent = (usedMs + settings.moveOverhead + 9) / 10;
  int64_t clock = int64_t(clockTime) - spent + incrementMs / 10;
  if (MovesToGo() == 1) clock += levelBase;
  clockTime = ClampToInt32(clock);
}

void CommandGo() {
  goReceived = 1;
  engineColour = sideToMove;
  forceMode = 0;
  if (moveCount > 0) {
    moveCount /= 2;
    movesLeft = ClampToInt32(int64_t(movesPerControl) - moveCount);
    timeBudget = ClampToInt32(int64_t(timeBudget) + movesLeft / 10);
  }
}

// A new game of normal chess from the standard position with White on
// move, the engine playing Black; nothing of the previous game's end or its
// searches is kept.
static void PrepareNewGame() {
  blackStartsSetup = 0;
  castlingDisabled = 0;
  chess960Rules = false;
  castlingNotation = CastleAsKingMove;
  setUpOverfilled = 0;
  ResetGameEndState();
  moveNow = 0;
  stopSearch = 0;
  depthCap = 96;
  repetitionSeen = 0;
  fiftyMovesSeen = 0;
  searchScore = 0;
  bestScore = 0.0f;
  nodeRate = -1;
  ClearExcludedMoves();
  gameInitialised = 1;
  InitialiseGame();
  // An analysis goes on with the new position; the engine does not move.
  if (analyzeMode) forceMode = 1;
  engineColour = Black;
  moveCount = 0;
}

// The start state is a new game in the standard position, but GUIs may send
// a move, "force" or "analyze" without "new": the first command that acts on
// the game or its limits finds one prepared as "new" prepares it.
void EnsureXboardGame() {
  if (!gameInitialised) PrepareNewGame();
}

void CommandNew() {
  ResetRandomMode();
  PrepareNewGame();
  if (icsMode) PrintText("tellics say Thanks for playing me!\n");
}

void CommandSd() {
  int32_t depth;
  if (!LineNumber(depth)) return;
  timeMode = BudgetAsSet;
  timeBudget = 33554432;
  hardTimeLimit = HardLimitIsBudget;
  // The search goes 1 to 96 plies deep.
  if (depth < 1) depth = 1;
  if (depth > 96) depth = 96;
  searchDepth = depth;
  Print("\ndepth set to %d\n", depth);
}

void CommandVariant() {
  char name[256];
  if (!ScanWord(AfterFirstWord(inputLine), name, sizeof name) ||
      (strcmp(name, "normal") != 0 && strcmp(name, "nocastle") != 0 && strcmp(name, "fischerandom") != 0)) {
    PrintText("unknown variant\n");
    return;
  }
  // Chess960: the position comes from edit mode next; castling is written
  // and read as O-O and O-O-O.
  chess960Rules = strcmp(name, "fischerandom") == 0;
  castlingNotation = chess960Rules ? CastleAsLetters : CastleAsKingMove;
  // Without castling neither side keeps a right, in this position or in
  // one set up later; "new" starts normal chess again.
  castlingDisabled = strcmp(name, "nocastle") == 0;
  if (castlingDisabled) SetCastlingRights(0);
}

// More than a terabyte is no machine's memory (a number too large for the
// reader is cut to the largest): such a "memory" is no size.
static constexpr int32_t MostMemoryMegabytes = int32_t(1) << 20;

// "memory N": the process may use N megabytes at most.  The table that fits
// beside the rest of it is built at the next "new", for the threads in force
// then (0 or less: the smallest).  A "memory" without a size repeats the
// last one.
void CommandMemory() {
  if (!memoryCommandEnabled) return;
  int32_t megabytes;
  if (LineNumber(megabytes) && megabytes <= MostMemoryMegabytes) memoryMegabytes = megabytes > 0 ? megabytes : -1;
  ApplyMemoryLimit(false);
}

// "cores N": the search threads, 1 to MaxSearchThreads (more are cut to it).
void CommandCores() {
  int32_t count;
  // The Threads option is the user's choice for this engine: it wins.
  if (threadsOptionSet || !LineNumber(count)) return;
  guiThreads = count < 1 ? 1 : count > MaxSearchThreads ? MaxSearchThreads : int(count);
  SetSearchThreads(guiThreads);
  ApplyMemoryLimit(false);  // the helpers take memory beside the table
}

void CommandTold() {
  const char* rest = strlen(inputLine) >= 5 ? inputLine + 5 : "";
  Print("tellics kibitz %s\n", rest);
  PrintText("tellics draw\n");
}

// "st N": N seconds for every move until the next "st", "level" or "sd".
void CommandSt() {
  int32_t ms;
  const char* p = AfterFirstWord(inputLine);
  if (!ScanSeconds(p, ms)) return;
  moveTimeMs = ms < 0 ? 0 : ms;
  timeMode = FixedTimePerMove;
  PlanMoveTime();
}

void CommandUndo() {
  char text[256];
  ScanWord(AfterFirstWord(inputLine), text, sizeof text);
  TakeBack(text);
}

void CommandPing() {
  int32_t number;
  if (LineNumber(number)) Print("pong %d\n", number);
}

void CommandName() {
  char name[256];
  if (!ScanWord(AfterFirstWord(inputLine), name, sizeof name)) return;
  Print("opponent's name is %s\n", name);
  if (icsMode) Print("tellics say Tarquen is playing %s\n", name);
}

// xboard's "." during an analysis: where the search stands, as
// "stat01: centiseconds nodes depth moves-left root-moves move".
void PrintAnalysisStatus() {
  const int centiseconds = int((ClockSeconds() - searchProgress.startSeconds) * 100.0);
  Print("stat01: %d %lu %d %d %d", centiseconds, (unsigned long)searchStats.nodes, searchProgress.depth,
        searchProgress.movesLeft, searchProgress.rootMoves);
  if (searchProgress.move.from != 0) {
    char move[8];
    WriteCoordinateMove(searchProgress.move, move);
    Print(" %s", move);
  }
  PrintText("\n");
}

// "time N": N centiseconds left on the engine's clock.  A fixed time per
// move stays in force.
void CommandTime() {
  int32_t centiseconds;
  if (LineNumber(centiseconds)) clockTime = centiseconds;
  if (timeMode != FixedTimePerMove) timeMode = TimeFromClock;
  PlanMoveTime();
}

// "level MPS BASE INC": moves per control (0: the whole game), the base time
// in minutes or minutes:seconds, the increment in seconds with an optional
// fraction.  The clock starts at the base time; "time" sets it before the
// engine's moves, and where none comes (Knights sends none) the engine
// counts it itself (ChargeMoveTime): each of its moves takes its time and
// the overhead off and adds the increment, and the base again after the
// last move of a control.  A base of 0 leaves the clock at 0: every move
// thinks on the increment.
void CommandLevel() {
  const char* p = AfterFirstWord(inputLine);
  int32_t moves, minutes, seconds = 0, incMs;
  if (!ScanNumber(p, moves)) return;
  movesPerControl = moves;
  timeMode = TimeFromClock;
  if (!ScanNumber(p, minutes)) return;
  if (*p == ':' && p[1] >= '0' && p[1] <= '9') {
    ++p;
    ScanNumber(p, seconds);
  }
  clockTime = ClampToInt32((int64_t(minutes) * 60 + seconds) * 100);
  levelBase = clockTime;
  if (ScanSeconds(p, incMs)) incrementMs = incMs;
  PlanMoveTime();
}

// "nps N": the engine's time is counted in nodes, N a second (0: in the
// processor time it used), until the next "new".
void CommandNps() {
  int32_t rate;
  if (!LineNumber(rate) || rate < 0) {
    char command[sizeof inputLine];
    CopyCommandLine(command, sizeof command);
    Print("Error (node rate required): %s\n", command);
    return;
  }
  nodeRate = rate;
}

void CommandMoveNow() {
  if (lastBestMove.from == 0) return;
  engineColour = Black;
  moveNow = 1;
  stopSearch = 1;
  forceMode = 1;
}
