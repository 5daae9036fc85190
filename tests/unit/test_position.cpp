// The reset position, the initial set-up and PlacePiece.
#include <gtest/gtest.h>

#include "board/geometry.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "eval/piece_values.h"
#include "support/test_support.h"
#include "tools/fen.h"

namespace {

// Checks that the parts of a position agree after a reset, the initial set-up, single placements
// and the reading of a FEN. The board array, the piece lists with their pieceIndex back
// references, the king squares, the material and the hash key in plies[0] describe the same pieces
// in different ways, and all are globals shared by the tests. Expected values are worked out here
// from the tables or written as literals, and PositionIsOk then adds its own check of the whole.
Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

class Position : public ::testing::Test {
 protected:
  void SetUp() override {
    OutputCapture quiet;
    // Set before InitHashKeys so that it is in force when the keys are made. The piece values also
    // have to be there before any piece is placed, because placing one adds its value to the
    // material.
    useFixedKeySeed = true;
    InitHashKeys();
    ResetPosition();
    BuildGeometry();
    SetPieceValues();
  }
};

TEST_F(Position, ResetLeavesAnEmptyFramedBoard) {
  SetupInitialPosition();
  // Dirties fields that the set-up leaves at their reset values, so one that ResetPosition missed
  // would show below instead of being zero by luck.
  ply = 3;
  recordedMoves = 3;
  lastTarget = Sq("e4");
  sideToMove = Black;
  plies[0].epSquare = Sq("e3");
  plies[0].lastIrreversible = 2;
  ResetPosition();
  for (int s = 0; s < BoardSize; ++s) {
    EXPECT_EQ(board[s], IsPlayingSquare(s) ? EmptySquare : OffBoard) << s;
    // The index is pinned only on playing squares; the frame holds no pieces, so its entries are
    // left open.
    if (IsPlayingSquare(s)) {
      EXPECT_EQ(pieceIndex[s], 0) << s;
    }
  }
  EXPECT_EQ(pieceCount[White] + pieceCount[Black], 0);
  EXPECT_EQ(kingSquare[White] + kingSquare[Black], 0);
  EXPECT_EQ(material[White] + material[Black], 0);
  EXPECT_EQ(positional[White] + positional[Black], 0);
  EXPECT_EQ(sideToMove, White);
  EXPECT_EQ(ply + recordedMoves + lastTarget, 0);
  EXPECT_EQ(plies[0].key, (HashKey{0, 0}));
  EXPECT_EQ(plies[0].castling, 0);
  EXPECT_EQ(plies[0].epSquare, NoEpSquare);
  EXPECT_EQ(plies[0].lastIrreversible, 0);
  EXPECT_TRUE(PositionIsOk(true));
}

TEST_F(Position, InitialSetupInItsSlotOrder) {
  SetupInitialPosition();
  EXPECT_EQ(pieceCount[White], 16);
  EXPECT_EQ(pieceCount[Black], 16);
  // Squares step by 1 per file and 16 per rank: e1 is 37, and e8, seven ranks up, is 37 + 7 * 16 =
  // 149.
  EXPECT_EQ(kingSquare[White], 37);
  EXPECT_EQ(kingSquare[Black], 149);
  EXPECT_EQ(board[0], OffBoard);
  EXPECT_EQ(board[191], OffBoard);
  // 15 has all four castling bits set. Square 1 below lies in the frame, as a1 is 33, so it cannot
  // be confused with a real en-passant target.
  EXPECT_EQ(plies[0].castling, 15);
  EXPECT_EQ(plies[0].epSquare, 1);
  const int32_t expected = 8 * pieceValue[WhitePawn] + 2 * pieceValue[WhiteKnight] + 2 * pieceValue[WhiteBishop] +
                           2 * pieceValue[WhiteRook] + pieceValue[WhiteQueen] + pieceValue[WhiteKing];
  EXPECT_EQ(material[White], expected);
  EXPECT_EQ(material[Black], expected);
  EXPECT_EQ(expected, 6980);  // with the built-in values

  struct Slot {
    int index;
    const char* square;
    PieceCode piece;
  };
  // The order inside the list is pinned and not just its contents: knights, bishops, rooks, queen,
  // king, then the pawns from the a-file to the h-file. The samples from Black's list follow the
  // same order.
  const Slot white[] = {{0, "b1", WhiteKnight}, {1, "g1", WhiteKnight}, {2, "c1", WhiteBishop}, {3, "f1", WhiteBishop},
                        {4, "a1", WhiteRook},   {5, "h1", WhiteRook},   {6, "d1", WhiteQueen},  {7, "e1", WhiteKing},
                        {8, "a2", WhitePawn},   {15, "h2", WhitePawn}};
  for (const Slot& s : white) {
    EXPECT_EQ(pieceList[White][s.index].square, Sq(s.square)) << s.index;
    EXPECT_EQ(pieceList[White][s.index].piece, s.piece) << s.index;
  }
  EXPECT_EQ(pieceList[Black][4].square, Sq("a8"));
  EXPECT_EQ(pieceList[Black][4].piece, BlackRook);
  EXPECT_EQ(pieceList[Black][7].piece, BlackKing);
  EXPECT_EQ(pieceList[Black][15].square, Sq("h7"));

  // Rebuilds the key from nothing: one entry per piece and one per castling right. Nothing goes in
  // for en passant or the side to move, as there is no target and White moves first.
  HashKey key = {0, 0};
  for (int s = 0; s < BoardSize; ++s)
    if (IsPlayingSquare(s) && board[s] != EmptySquare) XorKey(key, GetHashTable(board[s])[s]);
  XorKey(key, castlingHashTable[White][0]);
  XorKey(key, castlingHashTable[White][1]);
  XorKey(key, castlingHashTable[Black][0]);
  XorKey(key, castlingHashTable[Black][1]);
  EXPECT_EQ(plies[0].key, key);
  EXPECT_TRUE(PositionIsOk(true));
}

TEST_F(Position, PlacedPiecesOnlyAddTheirKeysAndValues) {
  PlacePiece(WhiteKing, Sq("e1"));
  PlacePiece(BlackKing, Sq("e8"));
  // Kings on their home squares do not bring castling rights with them; placement leaves rights
  // and target alone.
  EXPECT_EQ(plies[0].castling, 0);
  EXPECT_EQ(plies[0].epSquare, NoEpSquare);
  HashKey key = kingHashTable[White][Sq("e1")];
  XorKey(key, kingHashTable[Black][Sq("e8")]);
  EXPECT_EQ(plies[0].key, key);
  EXPECT_EQ(material[White], pieceValue[WhiteKing]);
  EXPECT_EQ(positional[White], 0);  // the sums wait for the next recomputation
  // Slots are counted per colour: the Black king gets 0 although the White king was placed before
  // it, and the Black queen then gets 1.
  EXPECT_EQ(pieceIndex[Sq("e8")], 0);
  PlacePiece(BlackQueen, Sq("d8"));
  EXPECT_EQ(pieceIndex[Sq("d8")], 1);
  EXPECT_EQ(pieceList[Black][1].square, Sq("d8"));
  EXPECT_TRUE(PositionIsOk(true));
}

TEST_F(Position, PlacePieceNeverOverrunsTheListOrTheFrame) {
  PlacePiece(WhiteKing, Sq("a1"));
  // A refused call has to leave count and board as they were, so a1 keeps its king. h8 + 1 below
  // is the frame square beside the last file.
  PlacePiece(WhiteQueen, Sq("a1"));  // occupied
  PlacePiece(WhiteQueen, 0);         // off the board
  PlacePiece(WhiteQueen, Sq("h8") + 1);
  EXPECT_EQ(pieceCount[White], 1);
  EXPECT_EQ(board[Sq("a1")], WhiteKing);
  // Sixteen queens on top of the king would make seventeen pieces. The inner loop runs over the
  // ranks (a2, a3, b2 and so on), so h3 comes last and finds the list full.
  for (int file = 1; file <= 8; ++file)
    for (int rank = 2; rank <= 3; ++rank) PlacePiece(WhiteQueen, MakeSquare(file, rank));
  EXPECT_EQ(pieceCount[White], 16);
  EXPECT_EQ(board[MakeSquare(8, 3)], EmptySquare);  // the seventeenth is refused
  EXPECT_EQ(pieceCount[Black], 0);
  // Passes although Black has no king, so PositionIsOk does not replace the king count that
  // SetupFen makes.
  EXPECT_TRUE(PositionIsOk(true));
}

// The FEN reader of the tests and the bench tool refuses what the generators
// cannot work on, and keeps rights, target and side of what it accepts.
TEST(SetupFen, RefusesUnusablePositions) {
  // An empty reason marks a position that must be accepted, with the error text left empty too.
  struct Case {
    const char* fen;
    const char* reason;
  };
  // Some rows are a small step from a usable position: 4k4 covers 4 + 1 + 4 = 9 squares, and for
  // the target e6 the pawn on e5 is White's, not a Black one that passed it. In the last row the
  // Black king also stands in check on the a-file with White to move, so the piece count has to be
  // tested before the check.
  const Case refused[] = {
      {"8/8/8/8/8/8/8/8 w - -", "each side needs exactly one king"},
      {"4k3/8/8/8/8/8/8/3KK3 w - -", "each side needs exactly one king"},
      {"4k3/8/8/8/8/8/8/4K3 x - -", "side to move must be w or b"},
      {"4k3/8/8/8/8/8/8/4K3/8 w - -", "bad rank in the piece placement"},
      {"4k3/8/8/8/8/8/8 w - -", "piece placement does not cover eight ranks"},
      {"4k4/8/8/8/8/8/8/4K3 w - -", "rank longer than eight squares"},
      {"4k3/8/8/8/8/8/8/4K2X w - -", "unknown piece letter"},
      {"4k2P/8/8/8/8/8/8/4K3 w - -", "pawn on the first or last rank"},
      {"4k3/8/8/8/8/8/8/4Q1K1 w - -", "the side not to move is in check"},
      {"4k3/8/8/8/8/8/8/4K3 w K -", "castling right without its king and rook at home"},
      {"4k2r/8/8/8/8/8/8/4K3 w k -", ""},
      {"4k3/8/8/8/8/8/8/4K3 w KX -", "bad castling field"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - e6", "en-passant square without the pawn that passed it"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d9", "bad en-passant square"},
      {"QQQQQQQQ/QQQQQQQQ/Q7/8/8/8/8/k3K3 w - -", "more than 16 pieces of a colour"},
  };
  for (const Case& c : refused) {
    std::string error;
    const bool accepted = SetupFen(c.fen, &error);
    EXPECT_EQ(accepted, c.reason[0] == '\0') << c.fen;
    EXPECT_EQ(error, c.reason) << c.fen;
  }
  // The error pointer may be left out. The White pawn on d4 has passed d3, and both rights have
  // king and rook at home: e1 with h1, e8 with a8. A failure ends the test, since the lines below
  // read the position.
  ASSERT_TRUE(SetupFen("r3k3/8/8/8/3Pp3/8/8/4K2R b Kq d3"));
  EXPECT_EQ(sideToMove, Black);
  EXPECT_EQ(ply, 0);
  EXPECT_EQ(plies[0].castling, WhiteKingSide | BlackQueenSide);
  EXPECT_EQ(plies[0].epSquare, Sq("d3"));
  EXPECT_TRUE(PositionIsOk(true));  // rights, target and movedHash (Black to move) in the key
}

}  // namespace
