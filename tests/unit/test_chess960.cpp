// Chess960: castling from any files, its FEN forms, the start positions by
// number and the protocol's texts of castling.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "board/castling.h"
#include "board/fen.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/perft.h"
#include "board/position.h"
#include "tools/fen.h"

namespace {

// The rules of Chess960 for one test, off again after it.
class Chess960Test : public ::testing::Test {
 protected:
  void SetUp() override { chess960Rules = true; }
  void TearDown() override {
    chess960Rules = false;
    castlingNotation = CastleAsKingMove;
  }
  // The position of fen set up under the rules in force; fails the test when refused.
  void SetUp960(const char* fen) {
    std::string error;
    ASSERT_TRUE(SetupFen(fen, &error)) << fen << ": " << error;
  }
  // The moves of the side to move as the protocol writes them.
  std::set<std::string> MoveTexts() {
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    std::set<std::string> texts;
    for (int i = 0; i < count; ++i) {
      char text[8];
      WriteCoordinateMove(list[i], text);
      texts.insert(text);
    }
    if (count > 0) FreeMoveList(list);
    return texts;
  }
};

struct PerftRow {
  const char* name;
  const char* fen;
  int depth;
  uint64_t nodes;
};

// Counts from Stockfish's "go perft" with UCI_Chess960 on (tools/perft960.py
// checks these positions and more to depth 5).  The middlegames keep both
// sides' rights on both wings; their starts have the king or a rook on its
// castled square, or king and rook that swap squares in castling.
const PerftRow perftRows[] = {
    {"start position 321", "bnrbqkrn/pppppppp/8/8/8/8/PPPPPPPP/BNRBQKRN w GCgc - 0 1", 3, 8860},
    {"start position 928", "bbrkrnqn/pppppppp/8/8/8/8/PPPPPPPP/BBRKRNQN w ECec - 0 1", 3, 8908},
    {"start position 746", "rknnbbqr/pppppppp/8/8/8/8/PPPPPPPP/RKNNBBQR w HAha - 0 1", 3, 8992},
    {"start position 271", "nrknqrbb/pppppppp/8/8/8/8/PPPPPPPP/NRKNQRBB w FBfb - 0 1", 3, 7837},
    {"start position 97", "bqnbrnkr/pppppppp/8/8/8/8/PPPPPPPP/BQNBRNKR w HEhe - 0 1", 3, 9048},
    {"start position 772", "qbbrknrn/pppppppp/8/8/8/8/PPPPPPPP/QBBRKNRN w GDgd - 0 1", 3, 7782},
    {"start position 803", "brkqnrnb/pppppppp/8/8/8/8/PPPPPPPP/BRKQNRNB w FBfb - 0 1", 3, 8894},
    {"start position 320", "bbnrqkrn/pppppppp/8/8/8/8/PPPPPPPP/BBNRQKRN w GDgd - 0 1", 3, 8912},
    {"start position 348", "nbrkqrbn/pppppppp/8/8/8/8/PPPPPPPP/NBRKQRBN w FCfc - 0 1", 3, 7685},
    {"start position 846", "rknrqbbn/pppppppp/8/8/8/8/PPPPPPPP/RKNRQBBN w DAda - 0 1", 3, 7801},
    {"from 435 (king and rook swap (O-O))", "brnnqkr1/1pp1pp1p/6p1/p2p4/1P6/2NP3P/P1P1PPP1/bRN1QKRB w GBgb - 0 7", 3, 18287},
    {"from 872 (king and rook swap (O-O-O))", "qbrkbrn1/2p1p1p1/6np/pp1p1N2/3P1p1P/8/PPP2PP1/QBRKBRN1 w FCfc - 2 10", 3, 17268},
    {"from 763 (king b, rook a)", "rkn1brqb/1p2pppp/p1p5/2P3n1/3pP3/2N4P/PP1PNPP1/RK2BRQB w FAfa - 0 7", 3, 12252},
    {"from 716 (king on c)", "r1k1nnbr/ppb2ppB/8/2p5/1Np2p2/4P3/PP1NQ1PP/R1K3BR w HAha - 0 10", 3, 51789},
    {"from 104 (king on g)", "qb1rb1kr/p1pppp2/3n2pp/1pn5/4P1P1/2P4P/PP1P1P1N/QB1RB1KR b HDhd - 0 7", 3, 20640},
    {"from 272 (rook on d)", "b1nrk1rq/pp1pp2n/2p2p2/P3b1pp/4Q1P1/1PP5/B2PPP1P/B1NRKNR1 b GDgd - 2 7", 3, 27987},
    {"from 283 (rook on f)", "nrk1br1q/pppp2b1/6pp/2n1pp2/4PPP1/P2P1Q1P/1PP5/NRKNBR1B b FBfb - 2 9", 3, 24155},
    {"from 80 (king and rook swap (O-O))", "bbnnrkrq/1ppp2pp/p7/4pp2/P4P2/7N/1PPPP1PP/BBN1RKRQ w GEge - 0 5", 3, 12692},
    {"from 303 (king and rook swap (O-O-O))", "qnrkrnbb/1p2pp1p/p7/2Bp2p1/2P5/3P1P2/PP1NP1PP/Q1RKRN1B b ECec - 0 5", 3, 29677},
    {"from 767 (king b, rook a)", "rk2rqbb/pppppp2/1nn4p/N5p1/1P6/P2N4/2PPPPPP/RK2RQBB b EAea - 3 6", 3, 25468},
    {"from 349 (king on c)", "nrkb1r1n/1ppp2pp/5p2/p2bp2B/2PqP3/1P6/P4PPP/NRK1QRBN w FBfb - 3 9", 3, 30281},
    {"from 386 (king on g)", "bqrnn1kr/1pp1p1b1/p5pp/3p4/1PP5/3BP1P1/PN1P1P1P/B1R1N1KR b HChc - 1 7", 3, 24445},
    {"from 66 (rook on d)", "b2rk1qr/1pnp1p1p/pn1b2p1/1N2p3/PP1B4/1N3P2/2P1P1PP/3RKBQR w HDhd - 1 10", 3, 35090},
    {"from 92 (rook on f)", "nb1rkrbq/p1p1pppp/3n4/1p1p4/P6P/1P4P1/2PPPP2/NBNRKRBQ b FDfd - 0 5", 3, 14824},
    {"from 27 (king and rook swap (O-O))", "n1nrbkrb/1p1p1p2/q5pp/p1p1p3/4P3/1N1P1PPP/PPP5/1QNRBKRB b GDgd - 2 9", 3, 24103},
    {"from 800 (king and rook swap (O-O-O))", "1brkq1rn/p2n1p1p/2pp4/1B1bp3/4P1p1/P1P3PP/1P1P1P2/B1RKQNRN b GCgc - 0 9", 3, 25508},
    {"from 731 (king b, rook a)", "rk1q2rb/1pp1ppn1/1n4p1/B2p3p/b1PPP3/1N3Q1P/PP3PPN/RK4RB w GAga - 0 10", 3, 47657},
    {"from 850 (king on c)", "brk1rbnq/pnp1pp2/3p4/6pp/4P3/1P3PP1/P1PP3P/BRKNRBN1 b EBeb - 0 5", 3, 30756},
    {"from 36 (king on g)", "nb3rkr/ppp2ppp/4n3/3ppb2/1q3PP1/2PPP2P/8/NBBNQRKR b HFhf - 0 9", 3, 50748},
    {"from 198 (rook on d)", "qnbrk2r/p1pp1npp/5p2/1PP1p3/P4PP1/3P4/4P2P/QNBRKBNR b HDhd - 0 9", 3, 29900},
    {"from 339 (rook on f)", "bnrkqr1b/ppppp3/6p1/8/3P1pnp/2Q1P2N/PPPN1PPP/B1RK1R1B w FCfc - 2 8", 3, 32507},
    {"from 443 (king and rook swap (O-O))", "rnnqbkrb/4pppp/pp6/2pp4/6PP/PP3B2/2PPPP2/RNNQBKR1 b GAga - 1 5", 3, 15995},
    {"from 223 (king and rook swap (O-O-O))", "nqrknrbb/p1ppp1pp/1p3p2/8/P2PP2P/8/1PP2PP1/NQRKNRBB w FCfc - 0 5", 3, 10528},
    {"from 750 (king b, rook a)", "rk2qb1r/pp1p1np1/3n3p/2p1Pp2/8/P2PP3/NPP2QPP/RK1N1BBR b HAha - 0 8", 3, 20942},
};

TEST_F(Chess960Test, PerftOfStartsAndMiddlegamesEqualsTheReferenceCounts) {
  for (const PerftRow& row : perftRows) {
    SetUp960(row.fen);
    // Debug builds check the whole position after every make and unmake.
    EXPECT_EQ(CountLeaves(row.depth), row.nodes) << row.name << ": " << row.fen;
    EXPECT_TRUE(PositionIsOk(true)) << row.name;
  }
}

TEST_F(Chess960Test, CastlingRulesOfTheSpecialSquares) {
  castlingNotation = CastleAsKingTakesRook;
  struct Case {
    const char* what;
    const char* fen;
    const char* castling;  // the castling moves expected, king takes rook
  } cases[] = {
      // The rook on b1 shields the king on c1 from the rook on a1: after
      // O-O-O it stands on d1 and the king, which stays, would be in check.
      {"rook shields the king that stays", "4k3/8/8/8/8/8/8/rRK4R w HB - 0 1", "c1h1"},
      {"king stays, rook from b1 to d1", "4k3/8/8/8/8/8/8/1RK4R w HB - 0 1", "c1b1 c1h1"},
      {"king and rook swap on f1 and g1", "4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1"},
      {"a piece on the rook's castled square", "4k3/8/8/8/8/8/8/R3KN1R w HA - 0 1", "e1a1"},
      {"a piece on a square the king passes", "4k3/8/8/8/8/8/8/RK1B3R w HA - 0 1", ""},
      {"the square the king crosses is attacked", "4k3/8/8/8/8/8/5r2/1K5R w H - 0 1", ""},
      {"Black: king stays on g8, rook stays on d8", "3r2kr/8/8/8/8/8/8/4K3 b hd - 0 1", "g8d8 g8h8"},
  };
  for (const Case& c : cases) {
    SetUp960(c.fen);
    std::set<std::string> wanted;
    std::istringstream words(c.castling);
    for (std::string word; words >> word;) wanted.insert(word);
    std::set<std::string> found;
    const int colour = sideToMove;
    for (const std::string& text : MoveTexts()) {
      const Square from = MakeSquare(text[0] - 'a' + 1, text[1] - '0');
      const Square to = MakeSquare(text[2] - 'a' + 1, text[3] - '0');
      if (from == kingSquare[colour] && board[to] == PieceCode(RookBit | colour)) found.insert(text);
    }
    EXPECT_EQ(found, wanted) << c.what;
  }
}

}  // namespace

namespace {

TEST_F(Chess960Test, StartPositionsByNumber) {
  char fen[MaxFenLength + 1];
  struct Known {
    int number;
    const char* fen;
  } known[] = {
      {0, "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1"},
      {518, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1"},
      {959, "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1"},
  };
  for (const Known& k : known) {
    ASSERT_TRUE(Chess960StartFen(k.number, fen));
    EXPECT_STREQ(fen, k.fen);
  }
  EXPECT_FALSE(Chess960StartFen(-1, fen));
  EXPECT_FALSE(Chess960StartFen(960, fen));
  // Every number a different back rank: bishops on both colours, the king
  // between the rooks, and a position the reader takes.
  std::set<std::string> ranks;
  for (int n = 0; n < 960; ++n) {
    ASSERT_TRUE(Chess960StartFen(n, fen));
    const std::string rank = std::string(fen).substr(35, 8);
    ranks.insert(rank);
    const size_t b1 = rank.find('B'), b2 = rank.rfind('B');
    EXPECT_NE(b1 % 2, b2 % 2) << n << " " << rank;
    EXPECT_LT(rank.find('R'), rank.find('K')) << n;
    EXPECT_GT(rank.rfind('R'), rank.find('K')) << n;
    SetUp960(fen);
  }
  EXPECT_EQ(ranks.size(), 960u);
}

TEST_F(Chess960Test, CastlingFieldsReadAndWritten) {
  struct Case {
    const char* fen;
    const char* shredder;  // written back, castling by files
    const char* xfen;      // written back, K and Q for the outermost rooks
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "HAha", "KQkq"},
      {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", "HFhf", "KQkq"},
      // X-FEN: K is the outermost rook; the inner one is named by its file.
      {"4k3/8/8/8/8/8/8/R2K1RR1 w KQ - 0 1", "GA", "KQ"},
      {"4k3/8/8/8/8/8/8/R2K1RR1 w FA - 0 1", "FA", "FQ"},
      {"1r2k1r1/8/8/8/8/8/8/4K3 b gb - 5 20", "gb", "kq"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "-", "-"},
  };
  for (const Case& c : cases) {
    SetUp960(c.fen);
    char text[MaxFenLength + 1];
    WriteFen(text, 1, true);
    const std::string shredder = text;
    WriteFen(text, 1, false);
    const std::string xfen = text;
    EXPECT_EQ(shredder.substr(shredder.find(' ', shredder.find(' ') + 1) + 1).substr(0, strlen(c.shredder)),
              c.shredder)
        << c.fen;
    EXPECT_EQ(xfen.substr(xfen.find(' ', xfen.find(' ') + 1) + 1).substr(0, strlen(c.xfen)), c.xfen) << c.fen;
    // What is written reads back as the same position.
    SetUp960(shredder.c_str());
    WriteFen(text, 1, true);
    EXPECT_EQ(std::string(text), shredder);
  }
}

TEST_F(Chess960Test, CastlingFieldsRefused) {
  struct Case {
    bool rules;
    const char* fen;
    const char* reason;
  } cases[] = {
      // Outside Chess960 only KQkq with king and rooks at home.
      {false, "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", "bad castling field"},
      {false, "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1",
       "castling right without its king and rook at home"},
      {true, "4k3/8/8/8/8/8/8/R2K3R w G - 0 1", "castling right without its king and rook at home"},
      {true, "4k3/8/8/8/8/8/8/R2K3R w D - 0 1", "castling right without its king and rook at home"},
      {true, "4k3/8/8/8/8/8/3K4/R6R w K - 0 1", "castling right without its king and rook at home"},
      {true, "4k3/8/8/8/8/8/8/R2KR2R w EH - 0 1", "two rooks for one castling right"},
      {true, "4k3/8/8/8/8/8/8/R2K3R w X - 0 1", "bad castling field"},
  };
  for (const Case& c : cases) {
    chess960Rules = c.rules;
    FenPosition fen;
    const char* reason = "";
    EXPECT_FALSE(ReadFen(c.fen, fen, &reason)) << c.fen;
    EXPECT_STREQ(reason, c.reason) << c.fen;
  }
}

TEST_F(Chess960Test, CastlingTextsOfEachNotation) {
  SetUp960("r3k2r/8/8/8/8/8/8/1R2K1R1 w GB - 0 1");
  struct Case {
    CastlingNotation notation;
    const char* kingSide;
    const char* queenSide;
  } cases[] = {
      {CastleAsKingMove, "e1g1", "e1c1"},
      {CastleAsKingTakesRook, "e1g1", "e1b1"},
      {CastleAsLetters, "O-O", "O-O-O"},
  };
  for (const Case& c : cases) {
    castlingNotation = c.notation;
    const std::set<std::string> texts = MoveTexts();
    EXPECT_EQ(texts.count(c.kingSide), 1u) << c.kingSide;
    EXPECT_EQ(texts.count(c.queenSide), 1u) << c.queenSide;
  }
}

}  // namespace
