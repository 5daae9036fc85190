// The xboard commands that set up the game, its clock and the engine's
// modes.  Each reads its arguments from inputLine.
#pragma once

#include <cstdint>

// Back to the state of a fresh process.
void ResetXboardCommands();
// The reply to "protover": the features, one line each.
void PrintFeatures();
// The limits of the engine's next move from the clock or the fixed time.
void PlanMoveTime();
// The engine's clock after its move that took usedMs from the GUI's move (or
// "go"), for GUIs that never send "time": see CommandLevel.
void ChargeMoveTime(int64_t usedMs);
// The first command that acts on the game or its limits finds a new game
// prepared as "new" prepares it.
void EnsureXboardGame();
void CommandGo();
void CommandNew();
void CommandSd();
void CommandVariant();
void CommandMemory();
void CommandCores();
void CommandTold();
void CommandSt();
void CommandUndo();
void CommandPing();
void CommandName();
void CommandTime();
void CommandLevel();
void CommandNps();
// "?": the engine moves now.
void CommandMoveNow();
// "." during an analysis.
void PrintAnalysisStatus();
