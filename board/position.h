// The one global game position and its per-ply history.
#pragma once

#include "board/types.h"

struct PieceEntry {
  Square square;
  PieceCode piece;
};

struct PlyRecord {
  HashKey key;               // key of the position at this ply
  CastlingRights castling;   // rights at this ply
  Square epSquare;           // en-passant target, NoEpSquare when none
  uint16_t lastIrreversible; // ply of the last pawn move or capture at or before this ply
  Move move;                 // move made at this ply
  char moveText[8];          // its text
};

struct Checker {
  Square square;
  int16_t direction;  // ray offset from the king towards a sliding checker, 0 for knight or pawn
};

extern PieceCode board[BoardSize];
extern PieceEntry pieceList[2][MaxPieces];
extern uint8_t pieceCount[2];
extern uint8_t pieceIndex[BoardSize];
extern Square kingSquare[2];
extern int32_t material[2];
extern int16_t positional[2];
extern Colour sideToMove;
extern uint16_t ply;
extern uint16_t recordedMoves;
extern Square lastTarget;
extern PlyRecord plies[MaxPlies];

// Check and pin analysis of the side to move (filled by AnalyseChecksAndPins).
// Only two checker records are kept; checkCount also counts a third checker.
extern Checker checkers[2];
extern uint8_t checkCount;
extern int16_t pinDirection[BoardSize];

// Reset to the empty position: frame OffBoard, playing squares empty, White to
// move, ply 0, no rights, no en-passant square, zero key, material and sums.
void ResetPosition();
// Put one piece on an empty playing square during set-up.
void PlacePiece(PieceCode piece, Square square);
// The 32 pieces of the start position in the fixed slot order, all rights.
void SetupInitialPosition();
// Whole-position check: board against piece lists and indices, king squares,
// material and the key recomputed from scratch.  When positionalToo is set the
// positional sums are recomputed from the evaluation tables as well.
bool PositionIsOk(bool positionalToo = false);

#ifndef NDEBUG
#define ASSERT_POSITION_OK() assert(PositionIsOk())
#else
#define ASSERT_POSITION_OK() ((void)0)
#endif
