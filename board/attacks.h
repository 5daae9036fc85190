// Attack detection and the check and pin analysis of the side to move.
#pragma once

#include "board/position.h"

// True when a piece of colour attacker (1 White, anything else Black) attacks square.
bool IsAttacked(Square square, int attacker);
// Rewrites checkers, checkCount and pinDirection for the side to move.  Only
// the analysis writes pinDirection (the reset clears it): it holds the pin
// lines of the side to move's pinned pieces and 0 on every other square.
void AnalyseChecksAndPins();

// IsAttacked for the squares next to a king (and two files beside it on its
// rank): the attacker's pieces other than pawns that could reach any of them
// are picked from its list once, on the first test, and only those are
// tried on each square.  Used while the position does not change.
struct NearAttackers {
  const PieceEntry* pieces[MaxPieces];
  int count = -1;  // not collected yet
  bool Attacks(Square square, Square kingAt, int attacker);
};
