// Edit mode: the GUI sets up a position piece by piece.
#include "frontend/xboard/edit_position.h"

#include <cstring>

#include "board/fen.h"
#include "board/position.h"
#include "frontend/frontend_state.h"
#include "frontend/startup.h"
#include "frontend/xboard/command_words.h"
#include "frontend/xboard/show_board.h"
#include "platform/platform.h"
#include "search/think.h"

// Builds a position from the GUI's lines, one piece each, on a board emptied first. EditPosition
// puts the current colour in front of each piece line and hands the text to PlacePieceFromText,
// which places the piece or prints an error. Castling rights and the side to move are settled
// after the last piece, before the board is shown and SetUpImpossible judges it. All three
// functions share setUpOverfilled.
static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

void EditPosition() {
  positionEdited = 1;
  setUpOverfilled = 0;
  PrepareEmptyGame();
  Colour colour = White;
  char line[256];
  for (;;) {
    const LineRead read = ReadWholeLine(line, sizeof line);
    if (read.length == 0) break;
    if (read.cut) {
      PrintLongLineError(line, read.length);
      continue;
    }
    const char first = line[0];
    if (first == '.') break;
    if (first == '#') continue;  // the board is already empty
    if (first == 'c') {
      colour = colour == White ? Black : White;
      continue;
    }
    // The test for '\0' is needed because strchr also finds the terminator. Lines that fit no
    // pattern are skipped without an answer.
    if (first != '\0' && strchr("BKNPQR", first) != nullptr && line[1] >= 'a' && line[1] <= 'h' && line[2] >= '1' &&
        line[2] <= '8') {
      const char text[5] = {colour == White ? 'W' : 'B', first, line[1], line[2], '\0'};
      PlacePieceFromText(text);
    }
  }
  // A king and a rook on their home squares may castle, as the GUI assumes.
  if (!castlingDisabled) SetCastlingRights(HomeSquareCastlingRights());
  if (blackStartsSetup) SetSideToMove(Black);
  ShowBoard();
  // The protocol's answer to a board no game can reach; the engine plays
  // and analyses nothing from it.
  if (SetUpImpossible()) PrintText("tellusererror Illegal position\n");
}

bool SetUpImpossible() {
  // A refused extra piece never reaches the board, so only the flag still tells of it.
  return setUpOverfilled || PiecesProblem(board) != nullptr || SideNotToMoveInCheck(board, sideToMove);
}

void PlacePieceFromText(const char* text) {
  const size_t length = strnlen(text, 8);
  Colour colour;
  switch (Lower(text[0])) {
    case 'w': colour = White; break;
    case 'b': colour = Black; break;
    default:
      Print("ERROR: Unknown color in piece '%s'\n", text);
      return;
  }
  PieceCode kind = PawnBit;
  char fileChar = 0, rankChar = 0;
  // Three characters are a pawn without its letter: "we4" is a white pawn on e4.
  if (length == 3) {
    fileChar = text[1];
    rankChar = text[2];
  } else {
    switch (Lower(text[1])) {
      case 'b': kind = BishopBit; break;
      case 'k': kind = KingBit; break;
      case 'n': kind = KnightBit; break;
      case 'p': kind = PawnBit; break;
      case 'q': kind = QueenBit; break;
      case 'r': kind = RookBit; break;
      default:
        Print("ERROR: unknown piece in piece '%s'\n", text);
        return;
    }
    if (length >= 4) {
      fileChar = text[2];
      rankChar = text[3];
    }
  }
  // A rank takes 16 squares: e4 gives 52 * 16 + 101 - 848 = 85, so rank 85 / 16 - 1 = 4 and file
  // 85 & 15 = 5. Characters left at 0 wrap to 64688, whose rank is refused below.
  const uint16_t square = uint16_t(rankChar * 16 + Lower(fileChar) - 848);
  const int rank = square / 16 - 1;
  const int file = square & 15;
  // The ranges are tested first, so that board is indexed only with a square on it.
  if (rank < 1 || rank > 8 || file < 1 || file > 8 || board[square] != EmptySquare) {
    Print("ERROR: wrong square in piece '%s'\n", text);
    return;
  }
  // The piece lists hold sixteen pieces a side and one king.
  if (pieceCount[colour] >= MaxPieces) {
    Print("ERROR: too many pieces in piece '%s'\n", text);
    setUpOverfilled = 1;
    return;
  }
  if (kind == KingBit && kingSquare[colour] != NoSquare && board[kingSquare[colour]] == (KingBit | colour)) {
    Print("ERROR: second king in piece '%s'\n", text);
    setUpOverfilled = 1;
    return;
  }
  PlacePiece(PieceCode(kind | colour), square);
}
