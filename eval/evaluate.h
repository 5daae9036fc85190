// Static evaluation with exact mate and stalemate recognition.
#pragma once

#include "board/position.h"

// probeDraft: -2 probe the table here, -1 no entry, otherwise the draft of the
// entry the caller found (with its value, bound flag and node count).
// A caller that stands pat on values of at least standPatAt passes it: such a
// value may come without the check and pin records of the position, which
// are otherwise left as AnalyseChecksAndPins writes them.
Score Evaluate(int8_t probeDraft, Score probeValue, uint8_t probeFlag, uint32_t probeExtra,
               Score standPatAt = Score(Infinity + 1));
bool KingHasMove(Square kingAt);
bool CanInterpose(const Checker& checker);
