// One position reached by playing a game's moves and again by every way the
// engine has of setting a position up, and the states compared: the FEN
// reader's set-up, the UCI side's "position fen" (alone and with the moves
// after an earlier position) and "position startpos moves", edit mode and
// the moves of the xboard command loop with "undo" and "remove".  A search
// of a position set up after the search of another, with that search's
// table, may refuse none of the table's moves.
//
// The fuzz target of the set-up paths and the unit test over generated games
// share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/types.h"

// What a position is, however it was reached.
struct ReachedState {
  HashKey key;
  Colour side;
  CastlingRights castling;
  Square epSquare;
  int halfMoves;             // plies since the last capture or pawn move
  CastlingRights homeRights; // what the board's kings and rooks on their home squares allow
  int32_t material[2];
  int16_t positional[2];
  std::vector<uint32_t> pieces;  // colour, square and piece of each list entry, in order
};

// A game from the start position: the moves, and the state and FEN after
// each ply (index 0: the start).
struct PlayedGame {
  std::vector<Move> moves;
  std::vector<ReachedState> states;
  std::vector<std::string> fens;
};

// The game whose move at each ply is choices[i] modulo the legal moves'
// count, in a new game of a UCI session (keys from the fixed seed), until the
// choices run out, the game ends or it has maxPlies plies.
PlayedGame PlayGame(const std::vector<uint8_t>& choices, int maxPlies);

// Every set-up path to the position after ply n of the game, the moves
// after ply k (k <= n) on top of the FEN of that position, and the game
// played through the xboard command loop to ply n + takeBacks and then
// taken back with "remove" and "undo": what differs from the played state,
// one line each, or nothing.  The table check searches ply n and then the
// position of ply k with its table.
std::string CheckSetUpPaths(const PlayedGame& game, int n, int k, int takeBacks);

// The coordinate text of the game's moves, for a report.
std::string GameText(const PlayedGame& game);
