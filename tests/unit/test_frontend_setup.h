// Positions for the front-end tests, set up the way edit mode does it.
#pragma once

#include <sstream>
#include <string>

#include "board/position.h"
#include "config/hash_keys.h"
#include "frontend/frontend_state.h"
#include "frontend/startup.h"
#include "frontend/xboard/edit_position.h"
#include "support/test_support.h"

inline Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

// Pieces as edit mode writes them ("WKe1 BPe7 ..."), then rights and side to move.
// Returns what the set-up printed (empty when every piece was placed).
inline std::string Arrange(const char* pieces, CastlingRights rights = 0, Colour side = White) {
  OutputCapture quiet;
  PrepareEmptyGame();
  setUpOverfilled = 0;
  quiet.Clear();
  std::istringstream words(pieces);
  std::string word;
  while (words >> word) PlacePieceFromText(word.c_str());
  plies[0].castling = rights;
  if (rights & WhiteKingSide) XorKey(plies[0].key, castlingHashTable[White][0]);
  if (rights & WhiteQueenSide) XorKey(plies[0].key, castlingHashTable[White][1]);
  if (rights & BlackKingSide) XorKey(plies[0].key, castlingHashTable[Black][0]);
  if (rights & BlackQueenSide) XorKey(plies[0].key, castlingHashTable[Black][1]);
  SetSideToMove(side);
  return quiet.Text();
}

inline void ArrangeStartPosition() {
  OutputCapture quiet;
  PrepareEmptyGame();
  SetupInitialPosition();
}
