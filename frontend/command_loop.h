// The protocol command loop and the front-end state it owns.
#pragma once

#include "board/types.h"

// The version in the engine's name ("Tarquen 1.33wb QX").
extern const char* const EngineVersion;
extern int analyzeMode;
extern int32_t moveCount;
extern int xboardMode;
extern int icsMode;
// The position that edit mode sets up next has Black on move.
extern int blackStartsSetup;
extern int gameInitialised;
extern int positionEdited;
// Set by "variant nocastle": no side may castle.
extern int castlingDisabled;
extern int32_t searchDepth;
extern int32_t timeBudget;
extern int32_t movesPerControl;
extern int32_t clockTime;
extern int32_t incrementMs;
extern int32_t movesLeft;
// Where the next move's time comes from: timeBudget as a command set it
// ("sd", "analyze"), the engine's clock ("level", "time") or "st".
enum TimeMode : int { BudgetAsSet, TimeFromClock, FixedTimePerMove };
extern int timeMode;
extern int32_t moveTimeMs;
extern int postThinking;
extern int moveNow;
extern Score searchScore;
extern float bestScore;
extern Move lastBestMove;
extern char inputLine[256];
extern char wordBuffer[256];

// Runs until end of input, a resignation or a draw claim; returns 1.
int CommandLoop();
// Back to the state of a fresh process (used by tests).
void ResetFrontEndState();
