// The front end's state, in the values of a fresh process.
#include "frontend/frontend_state.h"

const char* const EngineVersion = "1.33wb QX";
int32_t moveCount = 0;
int xboardMode = 0;
int blackStartsSetup = 0;
int gameInitialised = 0;
int castlingDisabled = 0;
int setUpOverfilled = 0;
int32_t movesPerControl = 40;
int32_t clockTime = 0;
int32_t incrementMs = 0;
int32_t movesLeft = 0;
int timeMode = BudgetAsSet;
int32_t moveTimeMs = 0;
Score searchScore = 0;
Move lastBestMove = NoMove;
int guiThreads = 0;
void (*enterUciSession)() = nullptr;
int32_t memoryMegabytes = 0;
char inputLine[256];
char wordBuffer[256];
