// Positions in Forsyth-Edwards notation: the reader checks the text before
// anything of the game changes, the set-up then replaces the global position.
#pragma once

#include "board/types.h"

extern const char* const StartFen;

struct FenPosition {
  PieceCode squares[BoardSize];  // by Square; EmptySquare where nothing stands
  Colour sideToMove;
  CastlingRights castling;
  Square castlingRook[4];  // the rook of each right by right index (CastlingRightIndex), NoSquare for none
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
// home, or an en-passant square without the pawn that passed it.  The
// castling field is KQkq with the king on e1/e8 and the rooks on the corners;
// under the rules of Chess960 (chess960Rules) K and Q name the outermost
// rook on that side of the king on its back rank (X-FEN), and the letters
// A to H and a to h the rook's file (Shredder-FEN, also in X-FEN).
bool ReadFen(const char* text, FenPosition& fen, const char** error);

// Replaces the global position by fen, with the piece values in force.  The
// half-move clock becomes the ply of the root (the plies before it are empty
// records that repeat nothing), so that the fifty-move rule counts from where
// the position's own clock stands; the key holds movedHash when Black is to
// move, as after moves played from the start.
void SetUpFenPosition(const FenPosition& fen);

// The FEN of the global position into text (at least MaxFenLength + 1
// bytes), with fullMoveNumber as its last field.  The castling field names
// rooks by their files in the Shredder form; otherwise K and Q stand for the
// outermost rook on their side (a rook between it and the king by its file,
// as X-FEN writes it), which in the standard game is always KQkq.
constexpr int MaxFenLength = 100;
void WriteFen(char* text, int fullMoveNumber, bool shredder);

// The start position of Chess960 numbered number (0 to 959) as the standard
// numbering gives it (518 is the standard game's), as the FEN of its first
// move with both sides' rights in the Shredder form; false for a number
// out of range.
bool Chess960StartFen(int number, char* text);
