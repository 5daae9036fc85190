// The UCI side's game: the start-up of a new game with the GUI's options,
// the position the GUI gave ("position") and the changes of options it follows.
#pragma once

#include "board/types.h"
#include "frontend/uci/uci_options.h"

constexpr int DeepestSearch = 96;

// The start-up sequence of a new game, with the GUI's options applied
// between the settings file and the tables; its report waits for
// SendPreparationReport.
void PrepareGame();
void SendPreparationReport();
// A game prepared (and sent its report) if none is yet, and the table
// rebuilt if Hash changed since it was built.
void EnsureGame();
// position startpos|fen FEN [moves M...]: nothing changes unless all of it is good.
void CommandPosition(const char* p);
// The game after a "setoption" changed what it is built with.
void FollowOptionChange(OptionChange change);

// True once the first game was prepared.
bool GameReady();
// The full moves of the game before the position's side to move: the move
// number of the position's start less one, and the moves after it.
int GameMovesPlayed();

// Back to the state of a fresh process (used by tests).
void ResetUciGame();
