// Process start-up: command line, banner, the new-game sequence and the exit report.
#include "frontend/startup.h"

#include <cstring>

#include "board/geometry.h"
#include "board/move_list.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "config/settings.h"
#include "eval/eval_tables.h"
#include "eval/piece_values.h"
#include "frontend/engine_options.h"
#include "frontend/frontend_state.h"
#include "frontend/play_choice.h"
#include "frontend/notation.h"
#include "platform/platform.h"
#include "search/ordering.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "search/variation.h"

// Sets the table size from the command line, prints the banner and brings the global state to the
// start of a new game. InitialiseGame reads the settings, has PrepareEmptyGame reset the table,
// keys and position, and only then places the pieces and builds the remaining tables. The UCI side
// calls PrepareEmptyGame as well, with its own steps around it.
struct HashOption {
  const char* name;
  int bits;
};

// The sizes in the names are megabytes; 22 and 32 map to 20 and 19 bits.
static const HashOption hashOptions[] = {
    {"-hash-3", 16},  {"-hash-6", 17},  {"-hash-12", 18}, {"-hash-22", 20},
    {"-hash-32", 19}, {"-hash-82", 22}, {"-hash-164", 23},
};

void ReadCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const HashOption& option : hashOptions) {
      if (strcmp(argv[i], option.name) == 0) {
        memoryCommandEnabled = false;
        nrTtBits = option.bits;
        // With the loop's own ++i this steps over the argument: after "-hash-6" at index 1 the
        // scan goes on at index 3. A later size option overrides an earlier one.
        ++i;  // an option is always followed by one argument
        break;
      }
    }
  }
}

void PrintBanner() {
  Print("\nTarquen chess engine v%s\n", "1.33wb QX");
  PrintText("------------------------------\n");
  PrintText("\n");
  PrintText("24 january 1995, a chess program by Ostrel\n");
  PrintText("Ported to the WinBoard engine protocol [06-09-10]\n");
  PrintText("\n--------\n");
  PrintText("\nThis version of Tarquen is Winboard only!.\n");
  PrintText("\nIt must be loaded into a Winboard compatible\n");
  PrintText("\nchess gui interface.\n\n");
  PrintText("Type 'quit' to terminate\n\n");
  PrintText("\n> ");
}

void PrepareEmptyGame() {
  InitTranspositionTable();
  InitHashKeys();
  CheckHashKeys();
  ResetPosition();
  ComputePositionalSums();
  ClearHistory();
  // The steps of the pieces depend on nothing but the board's frame, which
  // every game has alike: they are built at the first game only.
  static bool geometryBuilt = false;
  if (!geometryBuilt) BuildGeometry();
  geometryBuilt = true;
  BuildPieceLetters();
  SetPieceValues();
  allocatedMoveLists = 0;
  allocatedPathMoves = 0;
}

void InitialiseGame() {
  ReadSettings(SettingsFileName);
  ApplyGuiOptions();
  StartGameChoices();
  SetSearchThreads(guiThreads > 0 ? guiThreads : settings.threads > 0 ? settings.threads : 1);
  ApplyMemoryLimit(true);
  PrepareEmptyGame();
  SetupInitialPosition();
  BuildPackingTables();
  ScaleTables();
  suppressMoveRequired = 1;
  forceMode = 0;
  searchDepth = 80;
  moveCount = 0;
  timeBudget = 0;
}

void ApplyMemoryLimit(bool reserve) {
  // A Hash option the GUI set is the table's size, whatever "memory" says.
  if (!memoryCommandEnabled || memoryMegabytes == 0 || guiHashBits != 0) return;
  int bits = TableBitsWithin(memoryMegabytes, SearchThreads());
  if (reserve)
    while (bits > SmallestTableBits && !ReserveTranspositionTable(bits)) --bits;
  nrTtBits = bits;
}

void ShowAllocationCounts() {
  Print("Allocated move lists: %d\n", allocatedMoveLists);
  Print("Allocated path moves: %d\n", allocatedPathMoves);
}

