// Static evaluation with exact mate and stalemate recognition.
#pragma once

#include "board/position.h"

// probeDraft: -2 probe the table here, -1 no entry, otherwise the draft of the
// entry the caller found (with its value, bound flag and node count).
Score Evaluate(int8_t probeDraft, Score probeValue, uint8_t probeFlag, uint32_t probeExtra);
bool KingHasMove(Square kingAt);
bool CanInterpose(const Checker& checker);
