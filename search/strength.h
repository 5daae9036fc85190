// Playing levels below the engine's full strength, and the per-game random
// choices that keep games apart.
#pragma once

#include <cstdint>

#include "board/types.h"

// How a level plays: it searches no iteration past depth and starts none
// once nodes have been counted, keeps the best lines exact, and plays one of
// the moves whose score is within margin (in hundredths of a pawn) of the
// best, the closer to the best the likelier.
struct PlayingLevel {
  int depth;
  uint32_t nodes;
  int lines;
  int margin;
};
PlayingLevel LevelForElo(int elo);

// The random numbers of one game: seeded at the start of each game (from the
// clock, so that two games differ; a fixed seed repeats a game).
void SeedGameChoices(uint64_t seed);
uint64_t ClockSeed();
uint32_t NextGameChoice();

// Index of the move to play among lines best first (values from the side to
// move's view), by a draw of NextGameChoice: one within the margin (pawnValue
// the value of a pawn), never one of a lost mate while a better move does
// not lose; a mate the best line finds is played.
constexpr int MaxChoiceLines = 16;
int ChooseAmongLines(const Score* values, int count, int margin, int pawnValue, uint32_t draw);
