// Process start-up: command line, banner, game initialisation, exit report.
#pragma once

// Reads the command-line options (sets nrTtBits and memoryCommandEnabled).
void ReadCommandLine(int argc, char** argv);
void PrintBanner();
void InitialiseGame();
// Steps 2 to 9 of InitialiseGame, shared with edit mode.
void PrepareEmptyGame();
void ShowAllocationCounts();
