// The one global game position and its per-ply history.
#pragma once

#include <cstddef>

#include "board/types.h"

struct PieceEntry {
  Square square;
  PieceCode piece;
};

struct PlyRecord {
  HashKey key;               // key of the position at this ply
  CastlingRights castling;   // rights at this ply
  uint8_t textPending;       // moveText not written yet: textMover and textContext say what it will be
  Square epSquare;           // en-passant target, NoEpSquare when none
  uint16_t lastIrreversible; // ply of the last pawn move or capture at or before this ply
  Move move;                 // move made at this ply
  char moveText[8];          // its text (see RecordedMoveText)
  PieceCode textMover;       // the piece that made the move
  uint8_t textContext;       // the front-end modes of its text when it was made (MoveTextContext)
};

struct Checker {
  Square square;
  int16_t direction;  // ray offset from the king towards a sliding checker, 0 for knight or pawn
};

extern THREAD_OWNED PieceCode board[BoardSize];
extern THREAD_OWNED PieceEntry pieceList[2][MaxPieces];
extern THREAD_OWNED uint8_t pieceCount[2];
extern THREAD_OWNED uint8_t pieceIndex[BoardSize];
extern THREAD_OWNED Square kingSquare[2];
// Bit i set when slot i of the colour's list holds a code other than a plain
// pawn (IsOfficer), 0 beyond the count: the attack scans skip the pawns,
// which reach nothing along the tables they use.  Kept by PlacePiece, the
// reset and MakeMove/UnmakeMove; PositionIsOk checks it.
extern THREAD_OWNED uint16_t officerSlots[2];
inline bool IsOfficer(PieceCode piece) { return (piece & ~(PawnBit | ColourBit)) != 0; }
extern THREAD_OWNED int32_t material[2];
extern THREAD_OWNED int16_t positional[2];
extern THREAD_OWNED Colour sideToMove;
extern THREAD_OWNED uint16_t ply;
extern THREAD_OWNED uint16_t recordedMoves;
extern THREAD_OWNED Square lastTarget;
extern THREAD_OWNED PlyRecord plies[MaxPlies];

// Check and pin analysis of the side to move (filled by AnalyseChecksAndPins).
// Only two checker records are kept; checkCount also counts a third checker.
extern THREAD_OWNED Checker checkers[2];
extern THREAD_OWNED uint8_t checkCount;
extern THREAD_OWNED int16_t pinDirection[BoardSize];

// The calling thread's copy of the position as blocks of memory (board,
// piece lists, sums, side, plies up to the current one), so that a search
// thread can take over another thread's position: CopyPositionBlocks copies
// from's blocks over to's.  Check and pin analysis is not part of it: each
// thread analyses its own positions.
struct StateBlock {
  void* address;
  size_t bytes;
};
constexpr int PositionBlockCount = 13;
void GetPositionBlocks(StateBlock* blocks);
void CopyPositionBlocks(StateBlock* to, const StateBlock* from);

// Reset to the empty position: frame OffBoard, playing squares empty, White to
// move, ply 0, no rights, no en-passant square, zero key, material and sums.
// Prints nothing (the set-up sequence runs ComputePositionalSums after it).
void ResetPosition();
// Put one piece on an empty playing square during set-up.  Does nothing for
// an occupied or off-board square or a colour that already has 16 pieces.
// The value tables are scaled again (ScaleTables) after a piece is placed.
void PlacePiece(PieceCode piece, Square square);
// The same without the scaling, for a set-up that places many pieces and
// scales the tables once at its end; whether the piece was placed.
bool PutPiece(PieceCode piece, Square square);
// The 32 pieces of the start position in the fixed slot order, all rights.
void SetupInitialPosition();
// The side to move of a set-up position, with the key changed to match: the
// key holds movedHash exactly when Black is to move, as in a game played
// from the start, so that a position has one key however it was reached.
void SetSideToMove(Colour side);
// The castling rights of the current ply, with the key changed to match.
void SetCastlingRights(CastlingRights rights);
// The rights of a set-up position: each king on its home square may castle
// to the side where its rook stands on its home square; under the rules of
// Chess960, a king on its back rank with the outermost rook on that side
// (whose squares then become the right's).
CastlingRights HomeSquareCastlingRights();
// The en-passant target of the current ply (NoEpSquare for none), with the
// key changed to match.
void SetEnPassantSquare(Square target);
// Whether the enemy pawn in front of target may just have made its double
// step: it stands on its double-step square, and target and the square the
// pawn started from are empty.  A set-up position does not say whether it did.
bool DoubleStepPossibleThrough(Square target);
// Whole-position check: board against piece lists and indices, king squares,
// material and the key recomputed from scratch.  When positionalToo is set the
// positional sums are recomputed from the evaluation tables as well.
bool PositionIsOk(bool positionalToo = false);

// Kind row of a piece code by its first kind bit (pawn 0 .. king 5), -1 when
// the code has no kind bit; the row index of the key and evaluation tables.
struct PieceKindTable {
  int8_t kind[256];
};
constexpr PieceKindTable BuildPieceKindTable() {
  PieceKindTable table{};
  for (int code = 0; code < 256; ++code) {
    table.kind[code] = -1;
    for (int k = 0; k < 6; ++k) {
      if (code & (PawnBit << k)) {
        table.kind[code] = int8_t(k);
        break;
      }
    }
  }
  return table;
}
inline constexpr PieceKindTable pieceKindTable = BuildPieceKindTable();
inline int PieceKind(PieceCode piece) { return pieceKindTable.kind[piece]; }

// The incremental sums differ from a plain recomputation on purpose: a capture
// costs the victim one more positional point than its table value, castling
// adds an incentive, and material keeps the values it was accumulated with.
// SumOffsets is that difference (incremental minus recomputed).  While
// trackSumDrift is set (by default in debug builds), MakeMove and UnmakeMove
// measure the offsets before the move, add the drift the move brings, and
// record the result; reset and PlacePiece keep the record too.  PositionIsOk
// then demands exactly those offsets (positional sums recomputed from scratch
// in between must be exact); a change of the value tables starts a new
// baseline.
struct SumOffsets {
  int32_t material[2];
  int16_t positional[2];
};
extern bool trackSumDrift;
void MeasureSumOffsets(SumOffsets& offsets);
void RecordSumOffsets(const SumOffsets& offsets);
void ForgetSumOffsets();

#ifndef NDEBUG
#define ASSERT_POSITION_OK() assert(PositionIsOk())
#else
#define ASSERT_POSITION_OK() ((void)0)
#endif
