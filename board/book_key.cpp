// The position's key and moves in the polyglot book format.
#include "board/book_key.h"

#include "board/book_key_table.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/position.h"

namespace {

// The format's piece kind: black pawn 0, white pawn 1, black knight 2 ... white king 11.
int BookPieceKind(PieceCode piece) {
  static constexpr PieceCode kindBits[6] = {PawnBit, KnightBit, BishopBit, RookBit, QueenBit, KingBit};
  for (int kind = 0; kind < 6; ++kind)
    if (piece & kindBits[kind]) return 2 * kind + (ColourOf(piece) == White ? 1 : 0);
  return -1;
}

// The format's square number 0..63 (a1 0, h1 7, a8 56).
int BookSquare(Square s) { return 8 * (RankOf(s) - 1) + (FileOf(s) - 1); }

// A pawn of the side to move stands beside the pawn that made the double step.
bool EnPassantCounts(Square epSquare) {
  const Square pawnSquare = Square(sideToMove == White ? epSquare - 16 : epSquare + 16);
  const PieceCode ownPawn = sideToMove == White ? WhitePawn : BlackPawn;
  return board[pawnSquare - 1] == ownPawn || board[pawnSquare + 1] == ownPawn;
}

PieceCode PromotionOf(int code, Colour side) {
  static constexpr PieceCode kinds[5] = {0, KnightBit, BishopBit, RookBit, QueenBit};
  return code >= 1 && code <= 4 ? PieceCode(kinds[code] | (side == White ? ColourBit : 0)) : PieceCode(0);
}

}  // namespace

uint64_t BookKey() {
  uint64_t key = 0;
  for (int rank = 1; rank <= 8; ++rank) {
    for (int file = 1; file <= 8; ++file) {
      const Square s = MakeSquare(file, rank);
      const int kind = BookPieceKind(board[s]);
      if (kind >= 0) key ^= bookKeyNumbers[64 * kind + BookSquare(s)];
    }
  }
  const CastlingRights rights = plies[ply].castling;
  static constexpr CastlingRights rightBits[4] = {WhiteKingSide, WhiteQueenSide, BlackKingSide, BlackQueenSide};
  for (int i = 0; i < 4; ++i)
    if (rights & rightBits[i]) key ^= bookKeyNumbers[BookCastlingNumbers + i];
  const Square ep = plies[ply].epSquare;
  if (ep != NoEpSquare && EnPassantCounts(ep)) key ^= bookKeyNumbers[BookEnPassantNumbers + FileOf(ep) - 1];
  if (sideToMove == White) key ^= bookKeyNumbers[BookWhiteToMoveNumber];
  return key;
}

bool BookMoveToMove(uint16_t code, Move& move) {
  const int toFile = code & 7, toRank = (code >> 3) & 7;
  const int fromFile = (code >> 6) & 7, fromRank = (code >> 9) & 7;
  const Square from = MakeSquare(fromFile + 1, fromRank + 1);
  Square to = MakeSquare(toFile + 1, toRank + 1);
  const PieceCode promotion = PromotionOf((code >> 12) & 7, sideToMove);
  // The king taking its own rook is castling: the king's move to the g or c file.
  const PieceCode mover = board[from];
  if ((mover & KingBit) && ColourOf(mover) == ColourOf(board[to]) && (board[to] & RookBit) && fromRank == toRank)
    to = MakeSquare(toFile > fromFile ? 7 : 3, toRank + 1);
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    if (list[i].from == from && list[i].to == to && list[i].promotion == promotion) {
      move = list[i];
      found = true;
    }
  }
  if (count > 0) FreeMoveList(list);
  return found;
}
