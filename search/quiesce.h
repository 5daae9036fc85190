// Quiescence search over captures, promotions and evasions.
#pragma once

#include "board/types.h"

Score Quiesce(Score alpha, Score beta, PathMove*& slot, int8_t probeDraft, Score probeValue, uint8_t probeFlag,
              uint32_t probeExtra);
