// The board diagram printed after each engine move and after edit mode.
#include "frontend/xboard/show_board.h"

#include "board/position.h"
#include "frontend/notation.h"
#include "platform/platform.h"

void ShowBoard() {
  const PlyRecord& record = plies[ply];
  Print("%s\t", sideToMove == White ? "WTM" : "BTM");
  if (record.epSquare != NoEpSquare) {
    char square[8];
    square[0] = char('a' - 1 + FileOf(record.epSquare));
    square[1] = char('0' + RankOf(record.epSquare));
    square[2] = '\0';
    Print("%s\t", square);
  }
  if (record.castling & WhiteKingSide) PrintText("WS ");
  if (record.castling & WhiteQueenSide) PrintText("WL ");
  if (record.castling & BlackKingSide) PrintText("BS ");
  if (record.castling & BlackQueenSide) PrintText("BL ");
  const int whiteSum = positional[White], blackSum = positional[Black];
  Print("%ld%c%d %ld%c%d", long(material[White]), whiteSum >= 0 ? '+' : '-', whiteSum >= 0 ? whiteSum : -whiteSum,
        long(material[Black]), blackSum >= 0 ? '+' : '-', blackSum >= 0 ? blackSum : -blackSum);
  Print("\t(%lx,%lx)", static_cast<unsigned long>(record.key.low), static_cast<unsigned long>(record.key.high));
  // The diagram goes out as one text, not as a formatted print per rank.
  char diagram[2 * 29 + 8 * 32 + 30];
  int n = 0;
  const auto append = [&diagram, &n](const char* text) {
    while (*text != '\0') diagram[n++] = *text++;
  };
  append("\n+--------------------------+\n");
  for (int rank = 8; rank >= 1; --rank) {
    diagram[n++] = char('0' + rank);
    append(" |");
    const int rowStart = n;
    for (int file = 1; file <= 8; ++file) {
      const char frame = (file + rank) % 2 == 1 ? ':' : ' ';
      const PieceCode piece = board[MakeSquare(file, rank)];
      diagram[n++] = frame;
      diagram[n++] = piece != EmptySquare ? pieceLetters[piece] : frame;
      diagram[n++] = frame;
    }
    // A square without a letter ends its row, as the row's text did.
    for (int i = rowStart; i < n; ++i)
      if (diagram[i] == '\0') n = i;
    append("|\n");
  }
  append("+--------------------------+\n");
  append("    A  B  C  D  E  F  G  H\n");
  diagram[n] = '\0';
  PrintText(diagram);
}
