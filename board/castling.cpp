// The squares of the castling pieces and the rights each square's moves keep.
#include "board/castling.h"

bool chess960Rules = false;
CastlingGeometry castlingGeometry;

namespace {

constexpr Square StandardRookHome[4] = {MakeSquare(8, 1), MakeSquare(1, 1), MakeSquare(8, 8), MakeSquare(1, 8)};
Square kingHome[2] = {MakeSquare(5, 8), MakeSquare(5, 1)};

void BuildKeptRights() {
  CastlingGeometry& g = castlingGeometry;
  for (int s = 0; s < TableSquares; ++s) g.kept[s] = AllCastlingRights;
  g.anywhere = kingHome[White] != MakeSquare(5, 1) || kingHome[Black] != MakeSquare(5, 8);
  for (int i = 0; i < 4; ++i) {
    g.kept[g.rookHome[i]] = CastlingRights(g.kept[g.rookHome[i]] & ~(1 << i));
    if (g.rookHome[i] != StandardRookHome[i]) g.anywhere = true;
  }
}

// The standard geometry before any position is set up.
const bool standardBuilt = (SetStandardCastling(), true);

}  // namespace

void SetStandardCastling() {
  for (int i = 0; i < 4; ++i) castlingGeometry.rookHome[i] = StandardRookHome[i];
  kingHome[White] = MakeSquare(5, 1);
  kingHome[Black] = MakeSquare(5, 8);
  BuildKeptRights();
}

void SetCastlingRook(int colour, int side, Square rook, Square king) {
  castlingGeometry.rookHome[CastlingRightIndex(colour, side)] = rook;
  kingHome[colour] = king;
  BuildKeptRights();
}
