// Move ordering: the comparison rules, the root sort and the lazy heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "board/position.h"
#include "search/ordering.h"

namespace {

constexpr Square Sq(int file, int rank) { return MakeSquare(file, rank); }

// The unique largest key's index found by a plain scan (-1 on a tie), as the
// heap's first pick must be and ComputeOrderKeys must return (count >= 1).
int UniqueLargestKey(const uint64_t* keys, int count) {
  int best = 0;
  bool unique = true;
  for (int i = 1; i < count; ++i) {
    if (keys[i] > keys[best]) {
      best = i;
      unique = true;
    } else if (keys[i] == keys[best]) {
      unique = false;
    }
  }
  return unique ? best : -1;
}

class OrderingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosition();
    ClearHistory();
    sideToMove = White;
    lastTarget = 0;
  }
  // The comparison reads only the mover's code from the board.
  static Move Quiet(PieceCode mover, Square from, Square to) {
    board[from] = mover;
    return Move{from, to, 0, 0, QuietMove};
  }
  static Move Take(PieceCode mover, Square from, Square to, PieceCode victim) {
    board[from] = mover;
    board[to] = victim;
    return Move{from, to, victim, 0, Capture};
  }
};

TEST_F(OrderingTest, RulesInOrder) {
  lastTarget = Sq(5, 4);  // the opponent's knight just took on e4
  Move recapture = Take(WhiteKing, Sq(5, 3), Sq(5, 4), BlackKnight);
  Move promotion = Move{Sq(1, 7), Sq(1, 8), 0, WhiteQueen, Promotion};
  board[Sq(1, 7)] = WhitePawn;
  Move rookPromotion = Move{Sq(2, 7), Sq(2, 8), 0, WhiteRook, Promotion};
  board[Sq(2, 7)] = WhitePawn;
  Move pawnTakesQueen = Take(WhitePawn, Sq(3, 4), Sq(4, 5), BlackQueen);
  Move rookTakesQueen = Take(WhiteRook, Sq(4, 1), Sq(4, 5), BlackQueen);
  Move knightTakesRook = Take(WhiteKnight, Sq(7, 1), Sq(8, 3), BlackRook);
  Move knightMove = Quiet(WhiteKnight, Sq(2, 1), Sq(3, 3));
  Move bishopMove = Quiet(WhiteBishop, Sq(6, 1), Sq(5, 2));

  struct Case {
    const char* what;
    Move first, second;
  };
  const Case cases[] = {
      {"recapture on e4 before a queen promotion", recapture, promotion},
      {"queen promotion before rook promotion", promotion, rookPromotion},
      {"promotion before capture of a queen", rookPromotion, pawnTakesQueen},
      {"pawn takes queen before rook takes queen", pawnTakesQueen, rookTakesQueen},
      {"capture of a queen before capture of a rook", rookTakesQueen, knightTakesRook},
      {"capture before quiet move", knightTakesRook, knightMove},
      {"knight before bishop", knightMove, bishopMove},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(CompareMoves(c.first, c.second)) << c.what;
    EXPECT_FALSE(CompareMoves(c.second, c.first)) << c.what;
  }
  EXPECT_FALSE(CompareMoves(knightMove, knightMove));
}

TEST_F(OrderingTest, RecapturesSkipPromotionAndVictimRules) {
  lastTarget = Sq(1, 8);
  board[Sq(2, 7)] = WhitePawn;
  board[Sq(1, 8)] = BlackRook;
  Move toQueen = Move{Sq(2, 7), Sq(1, 8), BlackRook, WhiteQueen, Capture | Promotion};
  Move toKnight = Move{Sq(2, 7), Sq(1, 8), BlackRook, WhiteKnight, Capture | Promotion};
  EXPECT_FALSE(CompareMoves(toQueen, toKnight));
  EXPECT_FALSE(CompareMoves(toKnight, toQueen));
  // Away from lastTarget the promotion rule decides.
  lastTarget = Sq(8, 8);
  EXPECT_TRUE(CompareMoves(toQueen, toKnight));
}

TEST_F(OrderingTest, HistoryBreaksTheLastTie) {
  Move a = Quiet(WhiteKnight, Sq(2, 1), Sq(3, 3));
  Move b = Quiet(WhiteKnight, Sq(7, 1), Sq(6, 3));
  EXPECT_FALSE(CompareMoves(a, b));
  EXPECT_FALSE(CompareMoves(b, a));
  historyTable[White][b.from][b.to] = 8;
  EXPECT_TRUE(CompareMoves(b, a));
  historyTable[Black][a.from][a.to] = 100;  // the other colour's counters do not count
  EXPECT_TRUE(CompareMoves(b, a));
}

// A list of moves with a strict order: captures of different victims by
// different movers, and quiet moves told apart by history.
std::vector<Move> OrderedMoves(int count) {
  const PieceCode victims[] = {BlackQueen, BlackRook, BlackBishop, BlackKnight, BlackPawn};
  const PieceCode movers[] = {WhitePawn, WhiteKnight, WhiteBishop, WhiteRook, WhiteQueen, WhiteKing};
  std::vector<Move> moves;
  for (int i = 0; i < count; ++i) {
    Square from = Sq(1 + i % 8, 1 + i / 8 % 8), to = Sq(1 + (i + 3) % 8, 1 + (i / 8 + 4) % 8);
    if (i < 30) {
      board[from] = movers[i % 6];
      moves.push_back(Move{from, to, victims[i / 6], 0, Capture});
    } else {
      board[from] = WhiteKnight;
      moves.push_back(Move{from, to, 0, 0, QuietMove});
    }
  }
  // Quiet moves: history decides; squares repeat, so set counters after placing.
  for (int i = 30; i < count; ++i) historyTable[White][moves[i].from][moves[i].to] = uint16_t(1000 - i);
  return moves;
}

bool IsBestFirst(const std::vector<Move>& moves) {
  for (size_t i = 1; i < moves.size(); ++i)
    if (CompareMoves(moves[i], moves[i - 1])) return false;
  return true;
}

TEST_F(OrderingTest, SortMovesPutsTheBestFirst) {
  std::mt19937 random(7);
  for (int count : {1, 2, 3, 4, 7, 30, 45}) {
    ClearHistory();
    std::vector<Move> moves = OrderedMoves(count);
    for (int round = 0; round < 20; ++round) {
      std::shuffle(moves.begin(), moves.end(), random);
      std::vector<Move> sorted = moves;
      SortMoves(sorted.data(), count);
      EXPECT_TRUE(IsBestFirst(sorted)) << count;
    }
  }
}

// The picking loop of the searches: heap built from count / 2 - 1 down to 1,
// entry 0 sifted at each pick, the last entry moved up after the pick.
TEST_F(OrderingTest, PickingLoopYieldsMovesBestFirst) {
  std::mt19937 random(11);
  for (int count : {1, 2, 3, 4, 5, 8, 30, 45}) {
    ClearHistory();
    std::vector<Move> moves = OrderedMoves(count);
    for (int round = 0; round < 20; ++round) {
      std::shuffle(moves.begin(), moves.end(), random);
      std::vector<Move> heap = moves, picked;
      for (int k = count / 2 - 1; k >= 1; --k) SiftBest(heap.data(), k, count - 1);
      for (int last = count - 1; last >= 0; --last) {
        if (last > 0) SiftBest(heap.data(), 0, last);
        picked.push_back(heap[0]);
        if (last > 0) heap[0] = heap[last];
      }
      ASSERT_EQ(picked.size(), size_t(count));
      EXPECT_TRUE(IsBestFirst(picked)) << count;
    }
  }
}

// The quiescence search plays a move whose key no other move has before it
// builds the heap: the heap must pick exactly that move first.
TEST_F(OrderingTest, UniqueLargestKeyIsTheHeapsFirstPick) {
  std::mt19937 random(13);
  for (int count : {1, 2, 3, 5, 8, 20}) {
    for (int round = 0; round < 50; ++round) {
      std::vector<Move> list;
      std::vector<uint64_t> keys;
      for (int i = 0; i < count; ++i) {
        list.push_back(Move{Square(i), Square(i), 0, 0, QuietMove});
        keys.push_back(random() % 4);  // small keys: many ties
      }
      const int unique = UniqueLargestKey(keys.data(), count);
      const uint64_t largest = *std::max_element(keys.begin(), keys.end());
      EXPECT_EQ(unique < 0, std::count(keys.begin(), keys.end(), largest) > 1);
      keys.push_back(0);  // the sift reads the key after the last
      for (int k = count / 2 - 1; k >= 1; --k) SiftBestByKey(list.data(), keys.data(), k, count - 1);
      if (count > 1) SiftBestByKey(list.data(), keys.data(), 0, count - 1);
      if (unique >= 0) {
        EXPECT_EQ(list[0].from, Square(unique));
      }
    }
  }
}

}  // namespace

namespace {

// The keys order the moves exactly as the comparison does, recaptures,
// promotions, victims, movers and history among them, and the index the
// keying returns is the unique largest key's (or -1 on a tie).
TEST_F(OrderingTest, OrderKeysAgreeWithTheComparison) {
  std::mt19937 random(17);
  const PieceCode victims[] = {0, BlackPawn, BlackKnight, BlackRook, BlackQueen};
  const PieceCode promotions[] = {0, 0, 0, WhiteKnight, WhiteQueen};
  const PieceCode movers[] = {WhitePawn, WhiteKnight, WhiteBishop, WhiteQueen};
  for (int round = 0; round < 200; ++round) {
    ResetPosition();
    ClearHistory();
    lastTarget = Sq(4, 5);
    const int count = 1 + int(random() % 12);
    std::vector<Move> list;
    for (int i = 0; i < count; ++i) {
      // Few squares and values, so that ties and recaptures are common.
      const Square from = Sq(1 + int(random() % 3), 2);
      const Square to = Sq(3 + int(random() % 3), 5);
      board[from] = movers[random() % 4];
      const PieceCode victim = victims[random() % 5];
      const PieceCode promotion = promotions[random() % 5];
      const MoveFlags flags = MoveFlags((victim ? Capture : 0) | (promotion ? Promotion : 0));
      list.push_back(Move{from, to, victim, promotion, flags});
      historyTable[White][from][to] = uint16_t(random() % 3);
    }
    std::vector<uint64_t> keys(count + 1, 7);
    const int top = ComputeOrderKeys(list.data(), count, keys.data());
    EXPECT_EQ(keys[count], 0u);
    EXPECT_EQ(top, UniqueLargestKey(keys.data(), count));
    for (int a = 0; a < count; ++a)
      for (int b = 0; b < count; ++b)
        ASSERT_EQ(CompareMoves(list[a], list[b]), keys[a] > keys[b]) << round << " " << a << " " << b;
  }
}

}  // namespace
