// The 7-character text of a move, written when the move is made and
// recorded, and the piece letters it uses.
#include "board/move_text.h"

#include <cstring>

#include "board/position.h"
#include "eval/piece_values.h"

char pieceLetters[256];
char captureSeparator = '-';
int forceMode = 1;
int goReceived = 0;

static const MoveText kingSideDigits = "  0-0  ";
static const MoveText queenSideDigits = " 0-0-0 ";
static const MoveText kingSideLetters = "  O-O  ";
static const MoveText queenSideLetters = " O-O-O ";
static const MoveText whiteKingSideSquares = " e1-g1 ";
static const MoveText blackKingSideSquares = " e8-g8 ";
static const MoveText whiteQueenSideSquares = " e1-c1 ";
static const MoveText blackQueenSideSquares = " e8-c8 ";

void FillPieceLetters(bool blank) {
  memset(pieceLetters, '#', sizeof pieceLetters);
  static const PieceCode codes[12] = {WhitePawn, WhiteKnight, WhiteBishop, WhiteRook, WhiteQueen, WhiteKing,
                                      BlackPawn, BlackKnight, BlackBishop, BlackRook, BlackQueen, BlackKing};
  static const char letters[13] = "PNBRQKpnbrqk";
  for (int i = 0; i < 12; ++i) pieceLetters[codes[i]] = blank ? ' ' : letters[i];
}

void BuildPieceLetters() { FillPieceLetters(false); }

void SetCaptureSeparator() { captureSeparator = (engineColour == sideToMove && !forceMode) ? 'x' : '-'; }

static inline char RankDigit(Square s) { return char('0' + ((s >> 4) - 1)); }
static inline char FileLetter(Square s) { return char((s & 15) + 0x60); }

void WriteCoordinateMove(const Move& move, char* text) {
  static const char promotionLetters[] = "qrbn";
  static const PieceCode promotionKinds[] = {QueenBit, RookBit, BishopBit, KnightBit};
  int n = 0;
  text[n++] = FileLetter(move.from);
  text[n++] = RankDigit(move.from);
  text[n++] = FileLetter(move.to);
  text[n++] = RankDigit(move.to);
  for (int i = 0; i < 4; ++i)
    if (move.promotion != 0 && (move.promotion & promotionKinds[i])) text[n++] = promotionLetters[i];
  text[n] = '\0';
}

void WriteMoveText(const Move& move, char* text) {
  const bool engineMoves = engineColour == sideToMove;
  const char* castleText = nullptr;
  if (move.flags & CastleKingSide) {
    if (engineMoves)
      castleText = goReceived ? kingSideLetters : kingSideDigits;
    else if (goReceived)
      castleText = kingSideDigits;
    else
      castleText = engineColour == Black ? whiteKingSideSquares : blackKingSideSquares;
  } else if (move.flags & CastleQueenSide) {
    if (engineMoves)
      castleText = goReceived ? queenSideLetters : queenSideDigits;
    else if (goReceived)
      castleText = queenSideDigits;
    else
      castleText = engineColour == Black ? whiteQueenSideSquares : blackQueenSideSquares;
  }
  if (castleText != nullptr) {
    memcpy(text, castleText, MoveTextLength + 1);
    return;
  }
  const PieceCode piece = board[move.from];
  text[0] = (piece & PawnBit) ? ' ' : pieceLetters[piece | ColourBit];
  text[1] = FileLetter(move.from);
  text[2] = RankDigit(move.from);
  text[3] = move.captured != 0 ? captureSeparator : '-';
  text[4] = FileLetter(move.to);
  text[5] = RankDigit(move.to);
  text[6] = move.promotion != 0 ? pieceLetters[move.promotion | ColourBit] : ' ';
  text[7] = '\0';
}
