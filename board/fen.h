// Positions in Forsyth-Edwards notation: the reader checks the text before
// anything of the game changes, the set-up then replaces the global position.
#pragma once

#include "board/types.h"

extern const char* const StartFen;

struct FenPosition {
  PieceCode squares[BoardSize];  // by Square; EmptySquare where nothing stands
  Colour sideToMove;
  CastlingRights castling;
  Square epSquare;  // NoEpSquare when none
  int halfMoveClock;
  int fullMoveNumber;
};

// The plies a set-up position remembers of its half-move clock: from 100 on
// every reversible move is a draw by the fifty-move rule, so more adds nothing.
constexpr int MaxRememberedHalfMoves = 100;

// The checks of a board that no game can reach, on squares by Square (the
// FEN reader's board or the global one; only the playing squares are read):
// the reason, or nullptr when none applies.  PiecesProblem: a pawn on the
// first or last rank, not exactly one king a side, more than 16 pieces of a
// colour, in that order.
const char* PiecesProblem(const PieceCode* squares);
// Whether the king of the side not to move is attacked (false without that king).
bool SideNotToMoveInCheck(const PieceCode* squares, Colour sideToMove);

// Reads the six fields of a FEN (the half-move clock and the move number may
// be left out: 0 and 1).  False, with the reason in error, when the text is
// not a position the generators can work on: bad syntax, not one king per
// side, more than 16 pieces of a colour, pawns on the first or last rank, the
// side not to move in check, a castling right without its king and rook at
// home, or an en-passant square without the pawn that passed it.
bool ReadFen(const char* text, FenPosition& fen, const char** error);

// Replaces the global position by fen, with the piece values in force.  The
// half-move clock becomes the ply of the root (the plies before it are empty
// records that repeat nothing), so that the fifty-move rule counts from where
// the position's own clock stands; the key holds movedHash when Black is to
// move, as after moves played from the start.
void SetUpFenPosition(const FenPosition& fen);
