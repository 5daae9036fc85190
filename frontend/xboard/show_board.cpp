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
  PrintText("\n+--------------------------+\n");
  for (int rank = 8; rank >= 1; --rank) {
    char row[3 * 8 + 8];
    int n = 0;
    for (int file = 1; file <= 8; ++file) {
      const char frame = (file + rank) % 2 == 1 ? ':' : ' ';
      const PieceCode piece = board[MakeSquare(file, rank)];
      row[n++] = frame;
      row[n++] = piece != EmptySquare ? pieceLetters[piece] : frame;
      row[n++] = frame;
    }
    row[n] = '\0';
    Print("%d |%s|\n", rank, row);
  }
  PrintText("+--------------------------+\n");
  PrintText("    A  B  C  D  E  F  G  H\n");
}
