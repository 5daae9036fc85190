// Static evaluation with exact mate and stalemate recognition.
#pragma once

#include "board/position.h"

// probeDraft: -2 probe the table here, -1 no entry, otherwise the draft of the
// entry the caller found (with its value, bound flag and node count).
// A caller that stands pat on values of at least standPatAt passes it: such a
// value may come without the check and pin records of the position, which
// are otherwise left as AnalyseChecksAndPins writes them.
// A caller that searches the captures of a value below standPatAt may pass
// stalemateOpen: the stalemate test may then be left to it, which sets
// *stalemateOpen; the value holds unless SideToMoveHasMove() is false, as it
// can be only where the position has no capture.
Score Evaluate(int8_t probeDraft, Score probeValue, uint8_t probeFlag, uint32_t probeExtra,
               Score standPatAt = Score(Infinity + 1), bool* stalemateOpen = nullptr);
// Whether the side to move, not in check, has a legal move, from the check
// and pin records AnalyseChecksAndPins left.
bool SideToMoveHasMove();
bool KingHasMove(Square kingAt);
bool CanInterpose(const Checker& checker);
