// The EvalTable of the current phase and the positional sums of the board.
#include "eval/eval_tables.h"

#include <cstring>

#include "board/position.h"
#include "eval/piece_values.h"
#include "platform/platform.h"

void BuildEvalTables() {
  memset(evalTable, 0, sizeof evalTable);

  for (int s = 0; s < TableSquares; ++s) {
    if (!IsPlayingSquare(s)) continue;
    const int rank = RankOf(Square(s));
    for (int colour = 0; colour < 2; ++colour) {
      evalTable[KnightRow][colour][s] = knightTable[s];
      evalTable[BishopRow][colour][s] = bishopTable[s];
      evalTable[RookRow][colour][s] = rookTable[s];
      evalTable[QueenRow][colour][s] = queenTable[s];
    }
    // A pawn on its start rank carries 42 plus its table term, 6 less per rank advanced.
    if (!endgamePhase) {
      evalTable[KingRow][Black][s] = workingKingTable[s];
      evalTable[KingRow][White][s] = workingKingTable[s];
      evalTable[PawnRow][Black][s] = int16_t(workingPawnBaseTable[s] + 6 * rank);
      evalTable[PawnRow][White][s] = int16_t(workingPawnBaseTable[s] + 54 - 6 * rank);
    } else {
      evalTable[KingRow][Black][s] = workingKingEndgameTable[s];
      evalTable[KingRow][White][s] = workingKingEndgameTable[s];
      evalTable[PawnRow][White][s] = int16_t(workingWhitePawnEndgameTable[s] + 54 - 6 * rank);
      evalTable[PawnRow][Black][s] = int16_t(workingBlackPawnEndgameTable[s] + 6 * rank);
    }
  }
  ComputePositionalSums();
}

void ComputePositionalSums() {
  for (int colour = 0; colour < 2; ++colour) {
    int sum = 0;
    for (int i = 0; i < pieceCount[colour] && i < MaxPieces; ++i) {
      const int16_t* row = GetEvalTable(pieceList[colour][i].piece);
      if (row == nullptr) continue;  // reported by GetEvalTable; the piece adds nothing
      const Square s = pieceList[colour][i].square;
      if (s < TableSquares) sum += row[s];
    }
    positional[colour] = int16_t(sum);
  }
  // One empty line at every board clear and every search start.
  PrintText("\n");
}
