// The 7-character text of a move, written when the move is made and
// recorded, and the piece letters it uses.
#include "board/move_text.h"

#include <cstring>

#include "board/castling.h"
#include "board/position.h"
#include "eval/piece_values.h"

// Writes moves as text in two forms: a fixed seven-character text kept in the ply records, and the
// short coordinate form of the protocol. The seven-character text depends on the mover and on
// modes that change between moves, so these are packed into a context byte when the move is made.
// A record can then be left pending and RecordedMoveText fills it in later with the same result.
// The letter table is not part of that context, so FillPieceLetters writes the pending texts
// before it changes the table.
char pieceLetters[256];
THREAD_OWNED char captureSeparator = '-';
int forceMode = 1;
int goReceived = 0;
CastlingNotation castlingNotation = CastleAsKingMove;

static const MoveText kingSideDigits = "  0-0  ";
static const MoveText queenSideDigits = " 0-0-0 ";
static const MoveText kingSideLetters = "  O-O  ";
static const MoveText queenSideLetters = " O-O-O ";
static const MoveText whiteKingSideSquares = " e1-g1 ";
static const MoveText blackKingSideSquares = " e8-g8 ";
static const MoveText whiteQueenSideSquares = " e1-c1 ";
static const MoveText blackQueenSideSquares = " e8-c8 ";

void FillPieceLetters(bool blank) {
  // Texts still to be written keep the letters they were made with.  A record
  // from recordedMoves on is written afresh before it is used again, so only
  // those below it can still be read.
  for (int p = 0; p < recordedMoves; ++p) RecordedMoveText(p);
  // Any code other than the twelve pieces, the empty square included, reads as '#'.
  memset(pieceLetters, '#', sizeof pieceLetters);
  static const PieceCode codes[12] = {WhitePawn, WhiteKnight, WhiteBishop, WhiteRook, WhiteQueen, WhiteKing,
                                      BlackPawn, BlackKnight, BlackBishop, BlackRook, BlackQueen, BlackKing};
  static const char letters[13] = "PNBRQKpnbrqk";
  for (int i = 0; i < 12; ++i) pieceLetters[codes[i]] = blank ? ' ' : letters[i];
}

void BuildPieceLetters() { FillPieceLetters(false); }

void SetCaptureSeparator() { captureSeparator = (engineColour == sideToMove && !forceMode) ? 'x' : '-'; }

// A rank spans 16 squares and the file is the low four bits: square 37 gives 37 >> 4 = 2, less 1,
// so '1', and file 5 gives 'e', together e1.
static inline char RankDigit(Square s) { return char('0' + ((s >> 4) - 1)); }
static inline char FileLetter(Square s) { return char((s & 15) + 0x60); }

void WriteCoordinateMove(const Move& move, char* text) {
  static const char promotionLetters[] = "qrbn";
  static const PieceCode promotionKinds[] = {QueenBit, RookBit, BishopBit, KnightBit};
  const MoveFlags castling = MoveFlags(move.flags & (CastleKingSide | CastleQueenSide));
  if (castling != 0 && castlingNotation == CastleAsLetters) {
    strcpy(text, castling == CastleKingSide ? "O-O" : "O-O-O");
    return;
  }
  Square to = move.to;
  if (castling != 0 && castlingNotation == CastleAsKingTakesRook) {
    // The colour is read from the king's rank, so the result does not depend on whose turn it is.
    const int colour = RankOf(move.from) == 1 ? White : Black;
    to = castlingGeometry.rookHome[CastlingRightIndex(colour, castling == CastleKingSide ? 0 : 1)];
  }
  int n = 0;
  text[n++] = FileLetter(move.from);
  text[n++] = RankDigit(move.from);
  text[n++] = FileLetter(to);
  text[n++] = RankDigit(to);
  for (int i = 0; i < 4; ++i)
    if (move.promotion != 0 && (move.promotion & promotionKinds[i])) text[n++] = promotionLetters[i];
  text[n] = '\0';
}

// The modes of a text written now, with captures written with 'x' or not.
static uint8_t TextContextNow(bool captureX) {
  // With the engine playing Black and to move, "go" received and captureX set, this gives 1 + 2 +
  // 4 + 8 = 15.
  return uint8_t((engineColour == sideToMove ? TextEngineMoves : 0) | (engineColour == Black ? TextEngineBlack : 0) |
                 (goReceived ? TextGoReceived : 0) | (captureX ? TextCaptureX : 0));
}

uint8_t MoveTextContext() { return TextContextNow(engineColour == sideToMove && !forceMode); }

// Call this before the move is made, since the mover is read from its from square. Unlike
// MoveTextContext it uses the separator as last set.
void WriteMoveText(const Move& move, char* text) {
  WriteMoveTextAs(move, board[move.from], TextContextNow(captureSeparator == 'x'), text);
}

void WriteMoveTextAs(const Move& move, PieceCode mover, uint8_t context, char* text) {
  const bool engineMoves = (context & TextEngineMoves) != 0;
  const bool go = (context & TextGoReceived) != 0;
  const bool engineBlack = (context & TextEngineBlack) != 0;
  const char* castleText = nullptr;
  // When the opponent castles before "go", the squares are those of the colour the engine does not
  // play, hence White's when the engine is Black.
  if (move.flags & CastleKingSide) {
    if (engineMoves)
      castleText = go ? kingSideLetters : kingSideDigits;
    else if (go)
      castleText = kingSideDigits;
    else
      castleText = engineBlack ? whiteKingSideSquares : blackKingSideSquares;
  } else if (move.flags & CastleQueenSide) {
    if (engineMoves)
      castleText = go ? queenSideLetters : queenSideDigits;
    else if (go)
      castleText = queenSideDigits;
    else
      castleText = engineBlack ? whiteQueenSideSquares : blackQueenSideSquares;
  }
  if (castleText != nullptr) {
    memcpy(text, castleText, MoveTextLength + 1);
    // Chess960's king castles from any file: the squares are its own.
    if (castleText[1] == 'e' && chess960Rules) {
      // Only the squares form has 'e' at index 1; its digits sit where an ordinary move has them,
      // so they can be overwritten in place.
      text[1] = FileLetter(move.from);
      text[2] = RankDigit(move.from);
      text[4] = FileLetter(move.to);
      text[5] = RankDigit(move.to);
    }
    return;
  }
  // Setting the colour bit selects White's entry, so both sides get capitals: a knight move reads
  // "Ng1-f3 ", a pawn move " e2-e4 ".
  text[0] = (mover & PawnBit) ? ' ' : pieceLetters[mover | ColourBit];
  text[1] = FileLetter(move.from);
  text[2] = RankDigit(move.from);
  text[3] = move.captured != 0 && (context & TextCaptureX) ? 'x' : '-';
  text[4] = FileLetter(move.to);
  text[5] = RankDigit(move.to);
  text[6] = move.promotion != 0 ? pieceLetters[move.promotion | ColourBit] : ' ';
  text[7] = '\0';
}

const char* LetterCastlingText(const Move& move) {
  if (move.flags & CastleKingSide) return kingSideLetters;
  if (move.flags & CastleQueenSide) return queenSideLetters;
  return nullptr;
}

// The saved mover is needed because the board has moved on since. The result points into the
// record, so it changes when that ply is recorded again.
const char* RecordedMoveText(int p) {
  PlyRecord& record = plies[p];
  if (record.textPending) {
    WriteMoveTextAs(record.move, record.textMover, record.textContext, record.moveText);
    record.textPending = 0;
  }
  return record.moveText;
}
