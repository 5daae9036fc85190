// Moves written into a generator's buffer, shared by the generators of this folder.
#pragma once

#include <cstddef>
#include <cstring>

#include "board/types.h"

// A move as one 64-bit word in the byte layout of Move (little-endian): from in
// bits 0-15, to in 16-31, captured 32-39, promotion 40-47, flags 48-55, and a
// zero padding byte.  The generators compose the word of a piece once and add
// the target and capture bits per move, so that each move is a single store.
static_assert(sizeof(Move) == 8 && offsetof(Move, from) == 0 && offsetof(Move, to) == 2 &&
                  offsetof(Move, captured) == 4 && offsetof(Move, promotion) == 5 && offsetof(Move, flags) == 6,
              "the move word matches the layout of Move");
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the move word is little-endian");
#endif

typedef uint64_t MoveWord;

constexpr MoveWord FromWord(Square from) { return MoveWord(from); }
constexpr MoveWord ToWord(Square to) { return MoveWord(to) << 16; }
constexpr MoveWord CapturedWord(PieceCode captured) { return MoveWord(captured) << 32; }
constexpr MoveWord PromotionWord(PieceCode promotion) { return MoveWord(promotion) << 40; }
constexpr MoveWord FlagsWord(MoveFlags flags) { return MoveWord(flags) << 48; }
constexpr MoveWord MakeMoveWord(Square from, Square to, PieceCode captured, PieceCode promotion, MoveFlags flags) {
  return FromWord(from) | ToWord(to) | CapturedWord(captured) | PromotionWord(promotion) | FlagsWord(flags);
}
// The captured piece and the capture flag of a capture of p; 0 when p is 0.
struct CaptureWords {
  MoveWord word[256];
};
constexpr CaptureWords BuildCaptureWords() {
  CaptureWords t{};
  for (int p = 1; p < 256; ++p) t.word[p] = CapturedWord(PieceCode(p)) | FlagsWord(Capture);
  return t;
}
inline constexpr CaptureWords captureWords = BuildCaptureWords();
inline MoveWord CaptureBits(PieceCode p) { return captureWords.word[p]; }

// Writes the word at out without advancing: the generators store a candidate
// move first and then advance by whether it is legal, which spares a branch;
// a slot written and not taken is overwritten by the next move or lies past
// the end of the list.
inline void StoreMove(Move* out, MoveWord word) { memcpy(out, &word, sizeof word); }
// The counting form of a generator (Write false) advances its cursor exactly
// as the listing form does and stores nothing: the count of moves is the
// distance the cursor went, and the words are never computed.
template <bool Write>
inline void StoreMoveIf(Move* out, MoveWord word) {
  if (Write) StoreMove(out, word);
}

// Moves are written through a cursor that each step returns advanced.
inline Move* PutMoveWord(Move* out, MoveWord word) {
  StoreMove(out, word);
  return out + 1;
}
inline Move* PutMove(Move* out, Square from, Square to, PieceCode captured, PieceCode promotion, MoveFlags flags) {
  return PutMoveWord(out, MakeMoveWord(from, to, captured, promotion, flags));
}
// The four promotions of a pawn of colour c, queen, knight, rook, bishop.
inline Move* PutPromotions(Move* out, Square from, Square to, PieceCode captured, int c) {
  const MoveFlags flags = captured != EmptySquare ? MoveFlags(Capture | Promotion) : MoveFlags(Promotion);
  const MoveWord base = MakeMoveWord(from, to, captured, EmptySquare, flags);
  out = PutMoveWord(out, base | PromotionWord(PieceCode(QueenBit | c)));
  out = PutMoveWord(out, base | PromotionWord(PieceCode(KnightBit | c)));
  out = PutMoveWord(out, base | PromotionWord(PieceCode(RookBit | c)));
  return PutMoveWord(out, base | PromotionWord(PieceCode(BishopBit | c)));
}
// True when a pawn of colour c on square stands on the rank it promotes from.
inline bool OnPromotionRank(Square square, int c) { return RankOf(square) == (c == White ? 7 : 2); }
