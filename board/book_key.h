// The position's key and moves in the polyglot book format.
#pragma once

#include <cstdint>

#include "board/types.h"

// The book key of the current position: the numbers of its pieces, of the
// castling rights held, of the en-passant file where a pawn of the side to
// move stands beside the pawn that just made its double step, and of White
// to move.
uint64_t BookKey();
// The legal move of the current position that a book's move code stands for
// (to-file bits 0-2, to-rank 3-5, from-file 6-8, from-rank 9-11, promotion
// 12-14; castling written as the king taking its own rook), false when it
// stands for none.
bool BookMoveToMove(uint16_t code, Move& move);
