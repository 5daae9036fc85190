// Thinking on the opponent's time on the xboard side ("hard"): once the
// engine has moved, it searches the position after the reply it expects
// until a line of input comes.
#pragma once

#include <cstddef>

#include "board/types.h"

// Set by "hard", cleared by "easy"; off in the start state.
extern int ponderEnabled;

// What the command loop lends a ponder search: the clock lines that come
// while it runs ("time", "otim") are carried out at once, and the limits of
// the engine's move are planned when the expected move comes.
struct PonderHooks {
  void (*clockLine)(const char* line);
  void (*planMoveTime)();
};

// The result of the last ponder search whose expected move came, for the
// position after that move (key); valid until the engine's move is made.
struct PonderedMove {
  bool valid;
  HashKey key;
  Move move;
  Score score;
};
extern PonderedMove pondered;

// Searches the position after reply (a legal move of the side to move, the
// opponent) with the engine's limits lifted, and takes it back.  While it
// runs, the clock lines are handed to the hooks; the expected move as the
// GUI writes it turns the search into the one of the engine's move: its
// limits count from the start of the ponder search, so that the engine may
// move at once, and its hard stop from the move's arrival.  Any other line
// ends the search and stays waiting.  True when the expected move came: its
// line is in hitLine (taken from the input, for the command loop to play),
// and pondered holds the result.  Nothing is searched when a line waits
// already or the reply leaves the engine without a move.
bool PonderOnReply(const Move& reply, const PonderHooks& hooks, char* hitLine, size_t size);
