// The protocol command loop: reads commands, answers them, and moves for the engine.
#include "frontend/xboard/command_loop.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position.h"
#include "config/settings.h"
#include "frontend/engine_options.h"
#include "eval/piece_values.h"
#include "frontend/game_end.h"
#include "frontend/notation.h"
#include "frontend/play_choice.h"
#include "frontend/startup.h"
#include "frontend/xboard/command_words.h"
#include "frontend/xboard/edit_position.h"
#include "frontend/xboard/excluded_moves.h"
#include "frontend/xboard/ponder.h"
#include "frontend/xboard/show_board.h"
#include "frontend/xboard/take_back.h"
#include "frontend/xboard/xboard_commands.h"
#include "frontend/xboard/xboard_options.h"
#include "platform/input_queue.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/search_node.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/time_control.h"
#include "search/transposition.h"

static int protocolChosen = 0;
// "post" or "nopost" has come: the thinking output is as the last of them said.
static int thinkingChosen = 0;
// "a2a3" read in force mode: the next command tells whether it was a move or
// the GUI's way of putting Black on move in the position it sets up next.
static int a2a3Pending = 0;
// In analyze mode: the position has to be analysed (again).
static int analysisDue = 0;
// A line read during an analysis that ended it, for the loop to handle next;
// the end of input met there.
static int lineWaiting = 0;
static int inputEnded = 0;
// The line in inputLine is the start of a longer one, the rest dropped:
// the bytes of it kept there (0 for a line read whole).
static size_t cutLength = 0;
// The earliest time at which the line being handled may have been sent.
static int64_t lineArrival = 0;
// After the engine's move with pondering on: the reply it expects, searched
// next unless a line waits.
static int ponderDue = 0;
static Move expectedMove = NoMove;

void ResetXboardState() {
  ForgetRandomMode();
  engineColour = Black;
  forceMode = 1;
  analyzeMode = 0;
  goReceived = 0;
  moveCount = 0;
  xboardMode = 0;
  icsMode = 0;
  blackStartsSetup = 0;
  gameInitialised = 0;
  positionEdited = 0;
  castlingDisabled = 0;
  setUpOverfilled = 0;
  a2a3Pending = 0;
  cutLength = 0;
  analysisDue = 0;
  lineWaiting = 0;
  inputEnded = 0;
  ponderEnabled = 0;
  ponderDue = 0;
  pondered.valid = false;
  searchDepth = 96;
  timeBudget = 0;
  movesPerControl = 40;
  clockTime = 0;
  incrementMs = 0;
  movesLeft = 0;
  timeMode = BudgetAsSet;
  moveTimeMs = 0;
  hardTimeLimit = HardLimitIsBudget;
  postThinking = 1;
  moveNow = 0;
  searchScore = 0;
  bestScore = 0.0f;
  lastBestMove = NoMove;
  inputLine[0] = '\0';
  wordBuffer[0] = '\0';
  ResetXboardCommands();
  protocolChosen = 0;
  thinkingChosen = 0;
  lineArrival = 0;
  suppressMoveRequired = 0;
  captureSeparator = '-';
  ResetGameEndState();
}

// The per-ply stack must hold the game and the search below it; a game that
// would fill it is refused, and the engine stays in force mode.
static bool GameHasRoom() {
  if (ply < MaxGamePlies) return true;
  Print("Error (game too long): no room for more than %d plies\n", MaxGamePlies);
  forceMode = 1;
  return false;
}

// "?" while the engine thinks on its own move: it moves now, with the best
// move found so far, as when its clock runs out (the first iteration still
// completes).  The line is taken here; every other line waits for the move.
static void PollMoveNow() {
  char text[sizeof inputLine];
  if (!InputPending() || !PeekWholeLine(text, sizeof text) || !FirstWordIs(text, "?", true)) return;
  ReadWholeLine(text, sizeof text);
  RestartSearchClock(0, HardLimitIsBudget);
}

// A command that cannot be carried out on a board no game reaches.
static void RefuseOnImpossibleBoard(const char* command) { Print("Error (illegal position): %s\n", command); }

// A book that cannot be played from is told to the user once (a dialog in
// xboard), and the game goes on without it.
static void TellBookNotice() {
  char text[1200];
  if (TakeBookNotice(text, sizeof text)) Print("telluser tarquen: %s\n", text);
}

// Steps of the engine's turn.  False when the game has ended and the loop must return.
static bool EngineMove() {
  if (!GameHasRoom()) return true;
  if (SetUpImpossible()) {
    // Edit mode said so; the command that put the engine on move is named.
    forceMode = 1;
    RefuseOnImpossibleBoard(wordBuffer);
    return true;
  }
  EndgameTest();
  MaterialCensus();
  PlanMoveTime();
  const int64_t asked = lineArrival;  // when the GUI's move or "go" came
  const bool fromBook = BookMove(lastBestMove);
  TellBookNotice();
  if (fromBook) {
    searchScore = 0;
    expectedReply = NoMove;
  } else if (pondered.valid && pondered.key == plies[ply].key) {
    // The ponder search on this very position was this move's search.
    lastBestMove = pondered.move;
    searchScore = pondered.score;
  } else {
    moveClockStart = lineArrival;
    searchPollHook = PollMoveNow;
    SearchForMove(int8_t(searchDepth), lastBestMove, searchScore);
    searchPollHook = nullptr;
  }
  pondered.valid = false;
  // A level does not ponder: its search would be the full strength's.
  const Move reply = LevelInForce() ? NoMove : expectedReply;
  // Whatever the GUI sends from here on it sent after this search.
  lineArrival = ClockMilliseconds();
  if (lastBestMove.from == 0) {
    // No legal move: the result has been announced; wait for commands.
    forceMode = 1;
    return true;
  }
  ChargeMoveTime(lineArrival - asked);
  if (ApplyResignation()) return false;
  if (ApplyDrawClaims()) return false;

  captureSeparator = engineColour == sideToMove ? 'x' : '-';
  if (forceMode) captureSeparator = '-';
  WriteMoveText(lastBestMove, wordBuffer);
  char coordinates[8];
  WriteCoordinateMove(lastBestMove, coordinates);

  // The GUI must read the move and all that follows it at once.
  BeginOutputBlock();
  Print("move %s\n", coordinates);
  ShowBoard();
  // Not "move ...": GUIs take every line that begins so for a move.
  Print("[tarquen] move count = %d\n", moveCount);
  if (icsMode) Print("tellics whisper kibitz %s\n", wordBuffer);
  bestScore = float(searchScore);
  PrintText("\nbest move score = ");
  if (bestScore > 0.0f) PrintText("+");
  Print("%0.2f\n", double(bestScore) / 100);
  if (icsMode) Print("tellics whisper kibitz best move score = %0.2f\n", double(bestScore) / 100);
  if (bestScore == 9999.0f) {
    PrintText(engineColour == White ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
    EndOutputBlock();
    // The board shows the mate, so that "undo" takes back the mating move.
    MakeMove(lastBestMove);
    engineColour = Black;
    forceMode = 1;
    return true;
  }
  ApplyDrawOffers();
  EndOutputBlock();
  MakeMove(lastBestMove);
  if (ponderEnabled && !forceMode && reply.from != 0) {
    expectedMove = reply;
    ponderDue = 1;
  }
  return true;
}

static const char* const gameCommands[] = {"go",    "sd",   "variant", "edit",   "white",   "black",   "a2a3", "force",
                                           "st",    "undo", "remove",  "analyze", "time",  "level", "exclude", "include"};

static void CommandAnalyze() {
  forceMode = 1;
  analyzeMode = 1;
  searchDepth = 96;
  analysisDue = 1;
}

// Analysis of the current position; a command that changes the position or
// the search's limits ends it, and the loop starts it again after that
// command while analyze mode lasts.
static bool AnalysisInputEndsSearch();
static void Analyse() {
  analysisDue = 0;
  timeBudget = 10000000;
  hardTimeLimit = HardLimitIsBudget;
  // Nothing is analysed on an impossible board: the analysis waits for a
  // board it can search ("new", edit mode).
  if (SetUpImpossible()) return;
  ScaleTables();
  if (!GameHasRoom()) return;
  // With every root move excluded the analysis waits for an "include".
  if (!FilterExcludedMoves()) return;
  rootLineCount = multiPvOption;
  inputEndsSearch = AnalysisInputEndsSearch;
  Think(96, lastBestMove, searchScore);
  inputEndsSearch = InputPending;
  rootLineCount = 1;
  rootMoveFilterCount = 0;
  // The analysis stops as soon as a command waits, so that came just now.
  lineArrival = ClockMilliseconds();
}

// A move of the GUI's, refused on an impossible board as the protocol asks
// (until "new" or edit mode sets up a board a game can reach).
static void TakeMove(char* word) {
  ClearExcludedMoves();  // a new position: every move counts again
  if (!SetUpImpossible()) {
    ParseMove(word);
  } else if (LooksLikeMove(word)) {
    Print("Illegal move (illegal position): %s\n", word);
  } else {
    RefuseOnImpossibleBoard(word);
  }
}

// Row 42: a word made only of move characters goes to the move reader.
static void MoveOrUnknown() {
  if (strpbrk(inputLine, "ijklmopstuvwxyz90") == nullptr) {
    EnsureXboardGame();
    TakeMove(wordBuffer);
  } else if (moveCount != 0) {
    Print("Error (unknown command): %s\n", wordBuffer);
  }
}

// The first letters are compared before the whole words: most of the chain's
// words differ from the line's at once.
static bool Is(const char* word) { return wordBuffer[0] == word[0] && strcmp(wordBuffer, word) == 0; }

// Commands that change neither the position nor the search's limits: they
// leave a running analysis as it is (so does a line without a word).
static const char* const passiveCommands[] = {".",    "post", "nopost",   "ping", "otim",  "time", "hint",
                                              "bk",   "computer", "name", "rating", "easy", "hard"};

static bool LeavesAnalysisAsItIs() {
  if (wordBuffer[0] == '\0') return true;
  for (const char* command : passiveCommands)
    if (Is(command)) return true;
  return false;
}

// Analysis, the game and its set-up: true when the word was one of them.
static bool GameCommand() {
  if (Is("exit") && analyzeMode) {
    analyzeMode = 0;
  } else if (Is(".") && analyzeMode) {
    if (!SetUpImpossible()) PrintAnalysisStatus();
  } else if (Is("go")) {
    if (SetUpImpossible())
      RefuseOnImpossibleBoard("go");
    else
      CommandGo();
  } else if (Is("new")) {
    CommandNew();
  } else if (Is("variant")) {
    CommandVariant();
  } else if (Is("edit")) {
    EditPosition();
    ClearExcludedMoves();
    blackStartsSetup = 0;
  } else if (Is("white")) {
    engineColour = bookthinkerOn ? White : Black;
    // White on move: the last of "white" and "black" before the first move
    // counts, also for a position set up next.
    if (ply == 0) {
      blackStartsSetup = 0;
      SetSideToMove(White);
    }
  } else if (Is("black")) {
    engineColour = bookthinkerOn ? Black : White;
    if (moveCount < INT32_MAX) ++moveCount;
    // Black on move, now and in a position set up next (a GUI may say so
    // before it sets one up).
    if (ply == 0) {
      blackStartsSetup = 1;
      SetSideToMove(Black);
    }
  } else if (Is("a2a3") && forceMode) {
    // Directly before "edit" the word puts Black on move in the position
    // set up; before anything else it is a move.  Outside force mode it is
    // always a move, which the engine answers at once.
    a2a3Pending = 1;
  } else if (Is("force")) {
    engineColour = Black;
    forceMode = 1;
  } else if (Is("draw")) {
    AnswerDrawOffer();
  } else if (Is("result")) {
    engineColour = Black;
  } else if (Is("undo")) {
    ClearExcludedMoves();
    CommandUndo();
  } else if (Is("remove")) {
    ClearExcludedMoves();
    TakeBack("2");
  } else if (Is("analyze")) {
    // On an impossible board analyze mode starts all the same: its analysis
    // begins with the next board a game can reach.
    CommandAnalyze();
    if (SetUpImpossible()) RefuseOnImpossibleBoard("analyze");
  } else if (Is("exclude") || Is("include")) {
    CommandExclude(Is("exclude"));
  } else if (Is("hard")) {
    ponderEnabled = 1;
  } else if (Is("easy")) {
    ponderEnabled = 0;
  } else {
    return false;
  }
  return true;
}

// The limits of the search: depth, clocks, memory, threads, move now.
static bool LimitCommand() {
  if (Is("sd")) {
    CommandSd();
  } else if (Is("st")) {
    CommandSt();
  } else if (Is("time")) {
    CommandTime();
  } else if (Is("level")) {
    CommandLevel();
  } else if (Is("memory")) {
    CommandMemory();
  } else if (Is("cores")) {
    CommandCores();
  } else if (Is("nps")) {
    CommandNps();
  } else if (Is("?")) {
    CommandMoveNow();
  } else if (Is("otim")) {
    // ignored
  } else {
    return false;
  }
  return true;
}

// The protocol itself and the chess server's commands.
static bool SessionCommand() {
  if (Is("protover")) {
    PrintFeatures();
  } else if (Is("xboard")) {
    xboardMode = 1;
    // A GUI asks for thinking lines with "post" when it shows them; one
    // that never asks may read them as moves.  Typed at the console the
    // engine thinks aloud.
    if (!thinkingChosen) postThinking = 0;
    PrintText("feature done=0\n");
  } else if (Is("post")) {
    postThinking = 1;
    thinkingChosen = 1;
    PrintText("Thinking output (pv lines) is on\n");
  } else if (Is("nopost")) {
    postThinking = 0;
    thinkingChosen = 1;
    PrintText("Thinking output (pv lines) is off\n");
  } else if (Is("ping")) {
    CommandPing();
  } else if (Is("option")) {
    CommandOption();
  } else if (Is("name")) {
    CommandName();
  } else if (Is("ics")) {
    icsMode = inputLine[3] != '\0' && inputLine[4] == '-' ? 0 : 1;
  } else if (Is("random")) {
    ToggleRandomMode();
  } else if (Is("told")) {
    CommandTold();
  } else if (Is("whispered") || Is("heardkibitz") || Is("heardshout") || Is("heardsshout") || Is("rating") ||
             Is("computer") || Is("accepted") || Is("rejected")) {
    // ignored
  } else {
    return false;
  }
  return true;
}

// One command word: a game that its command acts on is prepared first;
// anything that is no command is a move or unknown.
static void Dispatch() {
  for (const char* command : gameCommands)
    if (Is(command)) EnsureXboardGame();
  if (Is("quit")) {
    PrintText("\ntarquen terminating!\n");
    if (icsMode) PrintText("tellics say tarquen terminating!\n");
    EndProcess(0);
  }
  if (!GameCommand() && !LimitCommand() && !SessionCommand()) MoveOrUnknown();
}

// The "a2a3" held back by the dispatch, played as the move it is.
static void PlayPendingA2a3() {
  a2a3Pending = 0;
  char word[256] = "a2a3";
  TakeMove(word);
}

// Reads the next line into inputLine; false at the end of input.
static bool ReadCommandLine() {
  // A line that was already waiting when the engine came to read it may
  // have been sent while the engine was busy (a "go" right after "new"
  // sets up the table): its time counts from when the engine last had to
  // wait for input, which is when the GUI's clock may have started.  How
  // long the read took tells whether it waited (the runtime may have taken
  // the line from the pipe already, so that asking the pipe tells nothing).
  const int64_t readStart = ClockMilliseconds();
  const LineRead read = ReadWholeLine(inputLine, sizeof inputLine);
  if (read.length == 0) return false;
  cutLength = read.cut ? read.length : 0;
  const int64_t readEnd = ClockMilliseconds();
  if (readEnd > readStart) lineArrival = readEnd;
  return true;
}

// The line in inputLine: the prompt, then its command.
static void HandleLine() {
  if (cutLength != 0) {
    // No part of it is a command, nor does it choose the protocol.
    if (!xboardMode) PrintText("\n> ");
    PrintLongLineError(inputLine, cutLength);
    return;
  }
  if (inputLine[0] == '\n') return;
  TakeFirstWord();
  // The first command word chooses the protocol: "uci" hands the rest of
  // the process to the UCI side, anything else keeps xboard's.
  if (!protocolChosen && wordBuffer[0] != '\0') {
    protocolChosen = 1;
    if (Is("uci") && enterUciSession != nullptr) enterUciSession();
  }
  if (!xboardMode) PrintText("\n> ");
  // A line of only blanks holds no command and no move.
  if (wordBuffer[0] == '\0') return;
  if (a2a3Pending) {
    if (Is("edit"))
      blackStartsSetup = 1;
    else
      PlayPendingA2a3();
    a2a3Pending = 0;
  }
  const bool analysisStays = analyzeMode && LeavesAnalysisAsItIs();
  Dispatch();
  // The command ended the analysis (or started it); it goes on with the
  // position as the command left it.
  if (analyzeMode && !analysisStays) analysisDue = 1;
}

// Asked by the analysis while input waits.  The commands that change neither
// the position nor the search's limits are answered at once and the analysis
// goes on; any other line, and the end of input, ends the search, and the
// loop handles that line next.
static bool AnalysisInputEndsSearch() {
  while (!lineWaiting && !inputEnded && InputPending()) {
    if (!ReadCommandLine()) {
      inputEnded = 1;
      break;
    }
    TakeFirstWord();
    // A held-back "a2a3" waits for the next command to tell what it was; a
    // line too long to be one is answered and leaves the analysis as it is.
    if (cutLength == 0 && (a2a3Pending || !LeavesAnalysisAsItIs())) {
      lineWaiting = 1;
      break;
    }
    HandleLine();
  }
  return lineWaiting || inputEnded;
}

// A clock line ("time", "otim") that came during a ponder search.
static void CarryOutClockLine(const char* line) {
  strncpy(inputLine, line, sizeof inputLine - 1);
  inputLine[sizeof inputLine - 1] = '\0';
  TakeFirstWord();
  Dispatch();
}

// Thinks on the opponent's time; the expected move, when it came, is played
// as if read here, and the engine's move then comes from that search.
static void Ponder() {
  ponderDue = 0;
  static const PonderHooks hooks = {CarryOutClockLine, PlanMoveTime};
  char line[sizeof inputLine];
  const bool came = PonderOnReply(expectedMove, hooks, line, sizeof line);
  // The line that ended the search came just now.
  lineArrival = ClockMilliseconds();
  if (!came) return;
  memcpy(inputLine, line, sizeof inputLine);
  cutLength = 0;  // the ponder search takes only lines read whole
  HandleLine();
  // The search is only the engine's move if the engine is on move now.
  if (engineColour != sideToMove || forceMode) pondered.valid = false;
}

int CommandLoop() {
  bestScore = 0.0f;
  forceMode = 1;
  lineWaiting = 0;
  inputEnded = 0;
  // The lines that wait at the first read came at the earliest now.
  lineArrival = ClockMilliseconds();
  for (;;) {
    if (engineColour == sideToMove && !forceMode) {
      if (!EngineMove()) return 1;
      continue;
    }
    if (analyzeMode && analysisDue) {
      Analyse();
      continue;
    }
    if (ponderDue && !lineWaiting && !inputEnded) {
      Ponder();
      continue;
    }
    if (lineWaiting) {
      lineWaiting = 0;
    } else if (inputEnded || !ReadCommandLine()) {
      if (a2a3Pending) PlayPendingA2a3();
      return 1;
    }
    HandleLine();
  }
}
