// Process start-up: command line, banner, game initialisation, exit report.
#pragma once

// Reads the command-line options (sets nrTtBits and memoryCommandEnabled).
void ReadCommandLine(int argc, char** argv);
void PrintBanner();
void InitialiseGame();
// The table of the last "memory" command for the threads in force (nothing
// before one, or where a command-line option, use_hashsize or the Hash option fixed the
// size).  With reserve, where the system refuses that table, the largest it
// grants, its room made for the InitTranspositionTable that follows.
void ApplyMemoryLimit(bool reserve);
// Steps 2 to 9 of InitialiseGame, shared with edit mode.
void PrepareEmptyGame();
void ShowAllocationCounts();
