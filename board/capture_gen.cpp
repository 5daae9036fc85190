// Captures and promotions for the quiescence search; all evasions in check.
#include "board/capture_gen.h"

#include "board/attacks.h"
#include "board/evasions.h"
#include "board/geometry.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/put_move.h"
#include "platform/platform.h"

namespace {

// Fills a move buffer for the side to move, choosing the work by checkCount. Out of check it walks
// the piece list and adds captures and promotions piece by piece; in check it hands over to the
// evasion and king-move generators. Each Put function takes the next free slot and returns it
// advanced, so a count is the distance from the buffer's start. The records of
// AnalyseChecksAndPins must be current, because pins, checkers and the choice itself are read from
// them.
inline bool PinAllows(int16_t pin, int16_t offset) { return pin == 0 || pin == offset || pin == -offset; }


// All eight places of the padded knight table are taken, the frame's square
// among them holding no enemy, so that the count of targets, which differs
// from square to square, is no branch.
template <int C>
inline Move* PutKnightCaptures(Square from, Move* out) {
  if (pinDirection[from] != 0) return out;
  const Square* targets = knightSteps.targets[from];
  const MoveWord base = FromWord(from);
  for (int k = 0; k < 8; ++k) {
    const Square t = targets[k];
    const PieceCode p = board[t];
    StoreMove(out, base | ToWord(t) | CaptureBits(p));
    out += IsEnemyOf<C>(p);
  }
  return out;
}

// The first piece along each line of the family (the lists of sliderLines) from
// from, stepping over empty squares until a piece or the frame is met; the
// order of the lines and their squares is the order of the ray tables.
template <int C, LineFamily Family>
inline Move* PutSliderCaptures(Square from, Move* out) {
  const int16_t pin = pinDirection[from];
  const MoveWord base = FromWord(from);
  const int8_t* const steps = sliderLines.steps[from][Family];
  const int lines = sliderLines.count[from][Family];
  for (int j = 0; j < lines; ++j) {
    const int d = steps[j];
    if (pin != 0 && !PinAllows(pin, int16_t(d))) continue;
    int s = from + d;
    PieceCode p;
    while ((p = board[s]) == EmptySquare) s += d;
    StoreMove(out, base | ToWord(Square(s)) | CaptureBits(p));
    out += IsEnemyOf<C>(p);
  }
  return out;
}

template <int C>
Move* PutKingCaptures(Square kingAt, Move* out) {
  const int16_t d0 = checkers[0].direction;
  const int16_t d1 = checkers[1].direction;
  board[kingAt] = EmptySquare;
  // The analysis of this position has collected the enemy pieces near the king.
  NearAttackers local;
  NearAttackers& near = analysedNearAttackers.king == kingAt ? analysedNearAttackers : local;
  const MoveWord base = FromWord(kingAt);
  for (int i = 0; i < 8; ++i) {
    const int16_t offset = queenLineOffsets[(i + 4) & 7];  // orthogonal first
    const Square t = Square(kingAt + offset);
    const PieceCode p = board[t];
    if (IsEnemyOf<C>(p) && -offset != d0 && -offset != d1 && !near.AttacksCollecting(t, kingAt, 1 - C))
      out = PutMoveWord(out, base | ToWord(t) | CaptureBits(p));
  }
  board[kingAt] = PieceCode(KingBit | C);
  return out;
}

template <int C>
inline Move* PutPawnPromotionsAndCaptures(Square square, Square ep, Move* out) {
  const int16_t pin = pinDirection[square];
  if ((pin == 0 || pin == 16 || pin == -16) && OnPromotionRank(square, C)) {
    const Square t = Square(C == White ? square + 16 : square - 16);
    if (board[t] == EmptySquare) out = PutPromotions(out, square, t, EmptySquare, C);
  }
  return PutPawnCaptures<C>(square, ep, out);
}

// Every piece of the side to move C, not in check, in the order of its list.
template <int C>
Move* PutAllCaptures(Square ep, Move* out) {
  // The bounds are taken once: the moves are stored through a pointer the
  // compiler cannot tell from the piece list's bytes.
  const PieceEntry* entry = pieceList[C];
  const PieceEntry* const end = entry + pieceCount[C];
  for (; entry != end; ++entry) {
    const Square s = entry->square;
    const PieceCode p = entry->piece;
    if (p & PawnBit)
      out = PutPawnPromotionsAndCaptures<C>(s, ep, out);
    else if (p & KnightBit)
      out = PutKnightCaptures<C>(s, out);
    else if (p & KingBit)
      out = PutKingCaptures<C>(s, out);
    else if (p & BishopBit)
      out = PutSliderCaptures<C, DiagonalFamily>(s, out);
    else if (p & RookBit)
      out = PutSliderCaptures<C, OrthogonalFamily>(s, out);
    else if (p & QueenBit)
      out = PutSliderCaptures<C, QueenFamily>(s, out);
  }
  return out;
}

}  // namespace

void GeneratePawnCaptures(Square square, Move* buffer, int& count) {
  // Moves already in the buffer are kept: writing starts at count, and the new count covers old
  // and new together.
  Move* const out = buffer + count;
  const Square ep = plies[ply].epSquare;
  count = int((sideToMove == White ? PutPawnPromotionsAndCaptures<White>(square, ep, out)
                                   : PutPawnPromotionsAndCaptures<Black>(square, ep, out)) -
              buffer);
}

void GenerateCaptures(Move*& list, int& count) {
  const int c = sideToMove;
  Move* buffer = AllocateMoveList(MoveBufferSize);
  int n = 0;
  if (checkCount == 1) {
    const Checker& checker = checkers[0];
    GenerateCheckerCaptures(checker, buffer, n);
    // Only a slider at a distance can be blocked: along 16, a checker at king + 32 leaves one
    // square between, one at king + 16 none. Knights and pawns carry direction 0.
    if (checker.direction != 0 && kingSquare[c] + checker.direction != checker.square)
      GenerateInterpositions(checker, buffer, n);
    GenerateKingMoves(kingSquare[c], buffer, n);
  } else if (checkCount == 2) {
    GenerateKingMoves(kingSquare[c], buffer, n);
  } else if (checkCount > 2) {
    Print("Error (times in check): %d\n", int(checkCount));
  } else {
    const Square ep = plies[ply].epSquare;
    Move* const out = c == White ? PutAllCaptures<White>(ep, buffer) : PutAllCaptures<Black>(ep, buffer);
    n = int(out - buffer);
  }
  // The caller receives the buffer only when it holds moves; otherwise it is freed here and list
  // keeps its former value, so count must be looked at first.
  if (n > 0)
    list = buffer;
  else
    FreeMoveList(buffer);
  count = n;
  ++generatorCalls;
  movesGenerated += uint32_t(n);
}
