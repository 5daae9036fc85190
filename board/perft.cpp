// Perft leaf counts.
#include "board/perft.h"

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"

uint64_t CountLeaves(int depth) {
  // The last ply is counted without writing its moves.
  if (depth == 1) return uint64_t(CountLegalMoves());
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  if (count == 0) return 0;
  uint64_t leaves = 0;
  for (int i = 0; i < count; ++i) {
    MakeMoveDeferringText(list[i]);
    leaves += CountLeaves(depth - 1);
    UnmakeMove();
  }
  FreeMoveList(list);
  return leaves;
}
