// Attack detection and the check and pin analysis of the side to move.
#pragma once

#include "board/position.h"

// True when a piece of colour attacker (1 White, anything else Black) attacks square.
bool IsAttacked(Square square, int attacker);
// Rewrites checkers, checkCount and pinDirection for the side to move.  Only
// the analysis writes pinDirection (the reset clears it): it holds the pin
// lines of the side to move's pinned pieces and 0 on every other square.
void AnalyseChecksAndPins();

// Whether the king of side on king is in check exactly as the analysis would
// count checkers: an enemy pawn or knight on a square that attacks it, or an
// enemy slider of the line first met along one of its rays.
bool KingIsChecked(Square king, int side);

// The lines through square (RayBit order: bit i the diagonal ray i of
// diagonalRays, bit 4 + i the orthogonal ray i) on which a slider of colour
// stands that moves along them, and bit 8 when a knight of colour stands a
// jump away: only those lines and jumps can bring a piece of colour there.
unsigned ArrivalLines(Square square, int colour);

// IsAttacked for the squares next to a king (and two files beside it on its
// rank): the attacker's pieces other than pawns that could reach any of them
// are picked from its list once, and only those are tried on each square.
// Valid while the attacker's pieces do not change.
struct NearAttackers {
  uint32_t slots = 0;  // bit i: slot i of the attacker's list
  bool collected = false;
  Square king = NoSquare;
  void Collect(Square kingAt, int attacker);
  bool Attacks(Square square, int attacker) const;
  // Collects on the first test.
  bool AttacksCollecting(Square square, Square kingAt, int attacker) {
    if (!collected) Collect(kingAt, attacker);
    return Attacks(square, attacker);
  }
};
// The enemy pieces near the king of the side to move, collected by the last
// AnalyseChecksAndPins along with its scan of the enemy's list.
extern THREAD_OWNED NearAttackers analysedNearAttackers;
