// Piece values, the built-in square tables, their scaling and the EvalTable.
#pragma once

#include "board/types.h"

extern uint16_t pieceValue[128];  // by PieceCode; both colours of a kind alike
extern int endgamePhase;          // set once both sides' material is low; never cleared
// The colour the engine plays, set by the front end: the castling incentive
// and the scaled pawn endgame table are the engine's.
extern Colour engineColour;
extern int scaleDivisor;          // 1000 / pawn value (pawn value clamped to 1..1000), set by SetPieceValues

// Built-in tables, indexed by Square (only the 64 playing squares are read).
extern const int16_t pawnBaseTable[TableSquares];
extern const int16_t knightTable[TableSquares];
extern const int16_t bishopTable[TableSquares];
extern const int16_t rookTable[TableSquares];
extern const int16_t queenTable[TableSquares];
extern const int16_t kingTable[TableSquares];
extern const int16_t whitePawnEndgameTable[TableSquares];
extern const int16_t blackPawnEndgameTable[TableSquares];
extern const int16_t kingEndgameTable[TableSquares];

// Working copies, recomputed by ScaleTables.
extern int16_t workingPawnBaseTable[TableSquares];
extern int16_t workingKingTable[TableSquares];
extern int16_t workingKingEndgameTable[TableSquares];
extern int16_t workingWhitePawnEndgameTable[TableSquares];
extern int16_t workingBlackPawnEndgameTable[TableSquares];

// EvalTable: [kind 0..5 = pawn, knight, bishop, rook, queen, king][colour][Square].
enum { PawnRow = 0, KnightRow, BishopRow, RookRow, QueenRow, KingRow };
extern int16_t evalTable[6][2][TableSquares];

void SetPieceValues();
void ScaleTables();
// Row of the EvalTable for a piece; prints an error and returns nullptr for a
// code without a kind bit.
const int16_t* GetEvalTable(PieceCode piece);
