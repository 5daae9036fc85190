// The random numbers of the polyglot book format.
#pragma once

#include <cstdint>

constexpr int BookKeyCount = 781;
constexpr int BookCastlingNumbers = 768;   // White king side, White queen side, Black king side, Black queen side
constexpr int BookEnPassantNumbers = 772;  // + file 0..7
constexpr int BookWhiteToMoveNumber = 780;
extern const uint64_t bookKeyNumbers[BookKeyCount];
