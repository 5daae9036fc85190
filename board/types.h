// Shared types of the engine: squares, pieces, moves, keys, scores.
#pragma once

#include <cstdint>

// The state a search thread owns (its position, stacks, move and line pools,
// history, statistics and stop flags) has one copy per thread: every search
// thread runs the same code on its own copy, and the command loop's thread
// owns the copy the front end reads.  GCC's and clang's __thread: constant
// initialisation only, so no access goes through a wrapper call, and in the
// executables every access is an offset from the thread pointer.  The Windows
// build emulates thread storage with a call per access, so it keeps one copy
// and searches with one thread (SearchThreadsSupported).
#if defined(_WIN32)
#define THREAD_OWNED
constexpr bool SearchThreadsSupported = false;
#else
#define THREAD_OWNED __thread
constexpr bool SearchThreadsSupported = true;
#endif

// Square: file + 16 * (rank + 1), file 1..8 (a..h), rank 1..8.  a1 = 33, h8 = 152.
typedef uint16_t Square;
// PieceCode: bit 0x01 colour (set for White) plus exactly one kind bit.
typedef uint8_t PieceCode;
// Colour: White = 1, Black = 0; the other colour of c is 1 - c.
typedef uint8_t Colour;
typedef uint8_t MoveFlags;
typedef uint8_t CastlingRights;
// Score: from the side to move's view; a pawn is 80 by default.
typedef int16_t Score;

enum : Colour { Black = 0, White = 1 };

enum : PieceCode {
  EmptySquare = 0x00,
  ColourBit = 0x01,
  PawnBit = 0x02,
  KnightBit = 0x04,
  BishopBit = 0x08,
  RookBit = 0x10,
  QueenBit = 0x20,
  KingBit = 0x40,
  OffBoard = 0x80,
  BishopOrQueen = 0x28,
  RookOrQueen = 0x30,

  BlackPawn = 0x02,
  BlackKnight = 0x04,
  BlackBishop = 0x08,
  BlackRook = 0x10,
  BlackQueen = 0x20,
  BlackKing = 0x40,
  WhitePawn = 0x03,
  WhiteKnight = 0x05,
  WhiteBishop = 0x09,
  WhiteRook = 0x11,
  WhiteQueen = 0x21,
  WhiteKing = 0x41,
};

enum : MoveFlags {
  QuietMove = 0x00,
  DoublePush = 0x01,
  CastleKingSide = 0x02,
  CastleQueenSide = 0x04,
  EnPassant = 0x08,  // always together with Capture
  Capture = 0x10,
  Promotion = 0x20,
};

enum : CastlingRights {
  WhiteKingSide = 1,
  WhiteQueenSide = 2,
  BlackKingSide = 4,
  BlackQueenSide = 8,
  AllCastlingRights = 15,
};

// Board and table sizes.
constexpr int BoardSize = 192;     // squares 0..191, playing squares inside a frame
constexpr int TableSquares = 153;  // rows of square-indexed tables: 0..152 (h8)
constexpr int MaxPieces = 16;      // per colour

// Per-ply stack.  A game may use at most MaxGamePlies plies; the rest is
// headroom for the search and the quiescence search, which stop deepening
// before they reach the end of the stack.
constexpr int MaxPlies = 1400;
constexpr int MaxGamePlies = 1000;

// Moves per generator call.  Legal play never exceeds MaxMoves; the buffers are
// larger so that composed positions (up to 15 queens) cannot overflow them.
constexpr int MaxMoves = 200;
constexpr int MoveBufferSize = 512;

constexpr Square NoSquare = 0;
constexpr Square NoEpSquare = 1;

constexpr Score Infinity = 16000;
constexpr Score MateValue = 10000;
constexpr Score MateBound = 9900;  // values beyond +-MateBound are mate scores

constexpr Square MakeSquare(int file, int rank) { return Square(file + 16 * (rank + 1)); }
constexpr int FileOf(Square s) { return s & 15; }
constexpr int RankOf(Square s) { return (s >> 4) - 1; }
constexpr bool IsPlayingSquare(int s) {
  return s >= 0 && s < BoardSize && (s & 15) >= 1 && (s & 15) <= 8 && (s >> 4) >= 2 && (s >> 4) <= 9;
}
constexpr Colour ColourOf(PieceCode p) { return Colour(p & ColourBit); }

// Two independent 32-bit words, combined only by exclusive-or.
struct HashKey {
  uint32_t low;
  uint32_t high;
};

inline bool operator==(const HashKey& a, const HashKey& b) { return a.low == b.low && a.high == b.high; }
inline void XorKey(HashKey& k, const HashKey& x) {
  k.low ^= x.low;
  k.high ^= x.high;
}

struct Move {
  Square from;  // for castling the king's square
  Square to;    // for castling the king's destination
  PieceCode captured;   // for en passant the captured pawn
  PieceCode promotion;  // with the mover's colour bit; 0 if none
  MoveFlags flags;
};

inline bool SameMove(const Move& a, const Move& b) {
  return a.from == b.from && a.to == b.to && a.captured == b.captured && a.promotion == b.promotion &&
         a.flags == b.flags;
}

constexpr Move NoMove = {0, 0, 0, 0, 0};

// The 7-character text of a move and its terminating zero.
constexpr int MoveTextLength = 7;
typedef char MoveText[MoveTextLength + 1];

// One node of a variation.  A chain belongs to the slot holding its first node.
struct PathMove {
  char text[8];  // a leading '.' marks a line that came back from the quiescence search
  Move move;
  PathMove* next;
  // A text the search left to be written when the line is printed (see
  // search/variation.h): the piece moving, the text modes, and its state.
  PieceCode textMover;
  uint8_t textContext;
  uint8_t textState;
};

struct SearchStatistics {
  uint32_t nodes;
  uint32_t nodeCredit;
  uint32_t interiorNodes;
  uint32_t leafNodes;
  uint32_t quiesceNodes;
  uint32_t tableReads;
  uint32_t tableHits;
  uint32_t tableWrites;
  uint32_t tableCollisions;
  uint32_t illegalTableMoves;
};
