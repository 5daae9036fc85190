// The front end's state: protocol modes, the game's move count, the clock
// as the GUI sets it, the last search result and the input buffers.  The
// command loop owns it; the other front-end files read and set it.
#pragma once

#include "board/types.h"

// The version in the engine's name ("Tarquen 1.33wb QX").
extern const char* const EngineVersion;
extern int32_t moveCount;
extern int xboardMode;
// The position that edit mode sets up next has Black on move.
extern int blackStartsSetup;
extern int gameInitialised;
// Set by "variant nocastle": no side may castle.
extern int castlingDisabled;
// Edit mode was given pieces the position cannot hold (a seventeenth of a
// colour, a second king): the set-up is impossible, whatever the board shows.
extern int setUpOverfilled;
extern int32_t movesPerControl;
extern int32_t clockTime;
extern int32_t incrementMs;
extern int32_t movesLeft;
// Where the next move's time comes from: timeBudget as a command set it
// ("sd", "analyze"), the engine's clock ("level", "time") or "st".
enum TimeMode : int { BudgetAsSet, TimeFromClock, FixedTimePerMove };
extern int timeMode;
extern int32_t moveTimeMs;
extern Score searchScore;
extern float bestScore;
extern Move lastBestMove;
// The search threads the GUI asked for ("cores", the UCI side's Threads),
// 0 when it did not: the settings key threads counts then.
extern int guiThreads;
// The UCI session that the first command word "uci" enters; it ends the
// process and never returns.  Set by the session's start, so that the
// xboard side that reads the first word needs to know nothing of the UCI side.
extern void (*enterUciSession)();
// The size of the last "memory" command in megabytes, the most the process
// may use, its table included: 0 before the first, -1 after a size of 0 or
// less (the smallest table).
extern int32_t memoryMegabytes;
extern char inputLine[256];
extern char wordBuffer[256];
