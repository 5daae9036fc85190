// Legal move generation, evasions, the capture generator and the move lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/capture_gen.h"
#include "board/geometry.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "eval/piece_values.h"
#include "frontend/notation.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "tools/fen.h"

namespace {

const char* const Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

void Load(const char* fen) {
  std::string error;
  ASSERT_TRUE(SetupFen(fen, &error)) << fen << ": " << error;
}

// The start position as a new game places it (the slot order fixes the move order).
void LoadNewGame() { SetupStartPosition(); }

std::vector<Move> Collect(void (*generate)(Move*&, int&)) {
  Move* list = nullptr;
  int count = 0;
  generate(list, count);
  std::vector<Move> moves;
  if (count > 0) {
    moves.assign(list, list + count);
    FreeMoveList(list);
  }
  return moves;
}

std::vector<Move> Legal() { return Collect(GenerateMoves); }
std::vector<Move> Captures() { return Collect(GenerateCaptures); }

std::string Texts(const std::vector<Move>& moves) {
  std::string text;
  for (const Move& m : moves) text += (text.empty() ? "" : " ") + CoordinateText(m);
  return text;
}

bool Contains(const std::vector<Move>& moves, const char* coordinates) {
  for (const Move& m : moves)
    if (CoordinateText(m) == coordinates) return true;
  return false;
}

const Move* Find(const std::vector<Move>& moves, const char* coordinates) {
  for (const Move& m : moves)
    if (CoordinateText(m) == coordinates) return &m;
  return nullptr;
}

// Moves of one pawn, generated on their own.
std::vector<Move> PawnMoves(const char* square, void (*generate)(Square, Move*, int&)) {
  AnalyseChecksAndPins();
  static Move buffer[MoveBufferSize];
  int count = 0;
  generate(Sq(square), buffer, count);
  return std::vector<Move>(buffer, buffer + count);
}

TEST(GenerateMoves, StartPositionInSlotOrder) {
  LoadNewGame();
  EXPECT_EQ(Texts(Legal()),
            "b1c3 b1a3 g1h3 g1f3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4");
  const std::vector<Move> moves = Legal();
  EXPECT_EQ(Find(moves, "e2e4")->flags, DoublePush);
  EXPECT_EQ(Find(moves, "e2e3")->flags, QuietMove);
}

TEST(GenerateMoves, NegativeBestScoreRepeatsTheKingMoves) {
  LoadNewGame();
  bestScore = -0.5f;
  EXPECT_EQ(Legal().size(), 20u);  // the king has no move to repeat
  Load("7k/8/8/8/8/8/8/K7 w - -");
  bestScore = -1.0f;
  EXPECT_EQ(Texts(Legal()), "a1a2 a1b1 a1b2 a1a2 a1b1 a1b2");
  bestScore = std::nanf("");
  EXPECT_EQ(Texts(Legal()), "a1a2 a1b1 a1b2");
  // Four checkers: no moves, or the king's twice over after a bad score.
  Load("4r2k/7b/5n2/3p4/4K3/8/8/8 w - -");
  bestScore = 0.0f;
  EXPECT_EQ(Texts(Legal()), "");
  bestScore = -1.0f;
  EXPECT_EQ(Texts(Legal()), "e4f4 e4d4 e4f3 e4f4 e4d4 e4f3");
  bestScore = 0.0f;
}

TEST(GenerateMoves, PromotionsQueenKnightRookBishopPushesFirst) {
  Load("3r3k/4P3/8/8/8/8/8/K7 w - -");
  const std::vector<Move> moves = PawnMoves("e7", GeneratePawnMoves);
  EXPECT_EQ(Texts(moves), "e7e8q e7e8n e7e8r e7e8b e7d8q e7d8n e7d8r e7d8b");
  const PieceCode order[4] = {WhiteQueen, WhiteKnight, WhiteRook, WhiteBishop};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(moves[i].promotion, order[i % 4]);
    EXPECT_EQ(moves[i].flags, i < 4 ? Promotion : Capture | Promotion);
    EXPECT_EQ(moves[i].captured, i < 4 ? EmptySquare : BlackRook);
  }
}

struct PawnCase {
  const char* fen;
  const char* square;
  const char* moves;
};

TEST(GeneratePawnMoves, PinsPushesAndBlockedPawns) {
  const PawnCase cases[] = {
      {"7k/8/8/8/8/2b1n3/3P4/4K3 w - -", "d2", "d2c3"},             // diagonal pin: only along it
      {"3r3k/8/8/8/8/2b1b3/3P4/3K4 w - -", "d2", "d2d3 d2d4"},      // file pin: pushes only
      {"7k/8/8/8/8/3n4/3P4/3K4 w - -", "d2", ""},                   // blocked: no double step either
      {"7k/8/8/8/3n4/8/3P4/3K4 w - -", "d2", "d2d3"},
      {"7k/8/8/8/8/8/3P4/2bK4 w - -", "d2", "d2d3 d2d4"},           // nothing behind to pin it
      {"4k3/3p4/4P3/8/8/8/8/4K3 b - -", "d7", "d7d6 d7d5 d7e6"},    // Black: down-right before down-left
      {"4k3/8/8/8/8/8/1p6/R3K3 b - -", "b2", "b2b1q b2b1n b2b1r b2b1b b2a1q b2a1n b2a1r b2a1b"},
  };
  for (const PawnCase& c : cases) {
    Load(c.fen);
    EXPECT_EQ(Texts(PawnMoves(c.square, GeneratePawnMoves)), c.moves) << c.fen;
  }
}

struct PresenceCase {
  const char* fen;
  const char* move;
  bool present;
};

TEST(GenerateMoves, EnPassantThatUncoversTheKingsRank) {
  const PresenceCase cases[] = {
      {"7k/8/8/KPp4r/8/8/8/8 w - c6", "b5c6", false},
      {"7k/8/7r/KPp5/8/8/8/8 w - c6", "b5c6", true},
      {"7k/8/8/KPp3q1/8/8/8/8 w - c6", "b5c6", false},
      {"7k/8/8/KPpN3r/8/8/8/8 w - c6", "b5c6", true},   // another piece still shields the king
      {"8/8/8/8/kpP4R/8/8/7K b - c3", "b4c3", false},
      {"8/8/8/8/kpP5/7R/8/7K b - c3", "b4c3", true},
  };
  for (const PresenceCase& c : cases) {
    Load(c.fen);
    const std::vector<Move> moves = Legal();
    EXPECT_EQ(Contains(moves, c.move), c.present) << c.fen;
    if (c.present) {
      EXPECT_EQ(Find(moves, c.move)->flags, EnPassant | Capture) << c.fen;
      EXPECT_EQ(Find(moves, c.move)->captured, sideToMove == White ? BlackPawn : WhitePawn) << c.fen;
    }
  }
}

struct CastlingCase {
  const char* fen;
  const char* castlings;  // the castling moves generated, king side first
};

TEST(GenerateKingMoves, CastlingNeedsEmptyAndUnattackedSquares) {
  const CastlingCase cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1 e1c1"},
      {"4kr2/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"},   // f1 attacked
      {"4k1r1/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"},  // g1 attacked
      {"4k3/8/8/8/8/8/8/R3K1NR w KQ -", "e1c1"},   // g1 occupied
      {"4k3/8/8/8/8/8/8/R3KB1R w KQ -", "e1c1"},   // f1 occupied
      {"3rk3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1"},   // d1 attacked
      {"2r1k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1"},  // c1 attacked
      {"1r2k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1 e1c1"},  // only b1 attacked: allowed
      {"4k3/8/8/8/8/8/8/RN2K2R w KQ -", "e1g1"},   // b1 occupied
      {"4k3/8/8/8/8/8/8/R2QK2R w KQ -", "e1g1"},   // d1 occupied
      {"4k2r/8/8/8/8/8/8/R3K2R w KQ -", "e1g1 e1c1"},  // the rook's own square may be attacked
      {"4r1k1/8/8/8/8/8/8/R3K2R w KQ -", ""},      // never out of check
      {"4k3/8/8/8/8/8/8/R3K2R w K -", "e1g1"},
      {"4k3/8/8/8/8/8/8/R3K2R w - -", ""},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq -", "e8g8 e8c8"},
      {"r3k2r/8/8/8/8/8/8/4K1R1 b kq -", "e8c8"},
      {"r3k2r/8/8/8/8/8/8/2R1K3 b kq -", "e8g8"},
  };
  for (const CastlingCase& c : cases) {
    Load(c.fen);
    std::vector<Move> castlings;
    for (const Move& m : Legal())
      if (m.flags & (CastleKingSide | CastleQueenSide)) castlings.push_back(m);
    EXPECT_EQ(Texts(castlings), c.castlings) << c.fen;
    for (const Move& m : castlings) {
      EXPECT_EQ(m.flags, (m.to & 15) == 7 ? CastleKingSide : CastleQueenSide) << c.fen;
      EXPECT_EQ(m.captured | m.promotion, 0) << c.fen;
    }
  }
}

struct ListCase {
  const char* fen;
  const char* moves;  // the whole list, in generation order
};

TEST(GenerateMoves, CheckEvasionsInTheirOrder) {
  const ListCase cases[] = {
      // Knight check: captures of the knight (pawn, bishop), then king moves.
      {"4k3/8/8/8/8/5n2/4BPP1/R3K2R w KQ -", "g2f3 e2f3 e1f1 e1d1"},
      // Every kind captures a checking knight but the pinned bishop on e4.
      {"4r2k/3R4/8/8/1N2B3/3n2Q1/2P5/4KB2 w - -", "c2d3 b4d3 f1d3 d7d3 g3d3 e1e2 e1d1 e1d2"},
      // Rook check on the file: blocks nearest the king first; the pawn on d2 can do nothing.
      {"4r2k/8/8/R7/8/2N5/3P4/4K3 w - -", "c3e2 c3e4 a5e5 e1f1 e1d1 e1f2"},
      // Bishop check: a single and a double pawn step block it.
      {"7k/8/1b6/8/8/8/3PP3/6K1 w - -", "e2e3 d2d4 g1g2 g1h1 g1f1 g1h2"},
      // A checker on h8 taken by the g7 pawn promotes four ways.
      {"k6r/6P1/8/8/8/8/8/7K w - -", "g7h8q g7h8n g7h8r g7h8b h1g1 h1g2"},
      // Double check: king moves only.
      {"4k3/8/8/8/1B6/5n2/8/4K2r w - -", "e1e2 e1f2"},
      // The king does not step back along the checking rook's line.
      {"4r2k/8/8/8/4K3/8/8/8 w - -", "e4f4 e4d4 e4f5 e4d5 e4f3 e4d3"},
  };
  for (const ListCase& c : cases) {
    Load(c.fen);
    EXPECT_EQ(Texts(Legal()), c.moves) << c.fen;
  }
  Load("4k3/8/8/8/8/5n2/4BPP1/R3K2R w KQ -");
  EXPECT_EQ(Legal()[2].flags, QuietMove);
  Load("7k/8/1b6/8/8/8/3PP3/6K1 w - -");
  EXPECT_EQ(Legal()[0].flags, QuietMove);
  EXPECT_EQ(Legal()[1].flags, DoublePush);
}

TEST(GenerateCheckerCaptures, EnPassantOfTheCheckingPawnRightNeighbourFirst) {
  Load("7k/3p4/8/2P1P3/4K3/8/8/8 b - -");
  const std::vector<Move> reply = Legal();
  ASSERT_NE(Find(reply, "d7d5"), nullptr);
  MakeMove(*Find(reply, "d7d5"));
  AnalyseChecksAndPins();
  ASSERT_EQ(checkCount, 1);
  const std::vector<Move> moves = Legal();
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(CoordinateText(moves[0]), "e5d6");
  EXPECT_EQ(CoordinateText(moves[1]), "c5d6");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(moves[i].flags, 0x18);
    EXPECT_EQ(moves[i].captured, BlackPawn);
  }
  UnmakeMove();
}

TEST(GenerateMoves, NoLegalMoveAllocatesNothing) {
  const char* positions[] = {"7k/5Q2/6K1/8/8/8/8/8 b - -", "6rk/5Npp/8/8/8/8/8/K7 b - -"};
  for (const char* fen : positions) {
    Load(fen);
    const uint16_t before = allocatedMoveLists;
    const uint32_t calls = generatorCalls;
    Move sentinel;
    Move* list = &sentinel;
    int count = -1;
    GenerateMoves(list, count);
    EXPECT_EQ(count, 0) << fen;
    EXPECT_EQ(list, &sentinel) << fen;
    EXPECT_EQ(allocatedMoveLists, before) << fen;
    EXPECT_EQ(generatorCalls, calls + 1) << fen;
  }
}

// More moves than the 200 a list was once sized for, and 15 queens.
TEST(GenerateMoves, ComposedPositionsDoNotOverflowTheBuffer) {
  Load("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - -");
  EXPECT_EQ(Legal().size(), 218u);
  Load("Q4Q1K/2Q4Q/4Q3/1Q5Q/3Q3Q/Q5Q1/2QQ2pp/1Q3Qbk w - -");
  const std::vector<Move> once = Legal();
  EXPECT_EQ(once.size(), 236u);
  int kingMoves = 0;
  for (const Move& m : once) kingMoves += m.from == kingSquare[White];
  ASSERT_GT(kingMoves, 0);
  bestScore = -1.0f;
  const std::vector<Move> twice = Legal();
  bestScore = 0.0f;
  ASSERT_EQ(twice.size(), once.size() + size_t(kingMoves));
  for (size_t i = once.size(); i < twice.size(); ++i) EXPECT_EQ(twice[i].from, kingSquare[White]);
}

TEST(GenerateCaptures, CapturesAndPromotionsOnly) {
  const ListCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", ""},
      {"r3k3/1P6/8/8/8/8/8/4K3 w - -", "b7b8q b7b8n b7b8r b7b8b b7a8q b7a8n b7a8r b7a8b"},
      // The king takes the loose knight, not the one the bishop guards.
      {"4k3/8/8/8/7b/8/3n1n2/4K3 w - -", "e1d2"},
      // A bishop pinned on a diagonal takes only its pinner; on a file nothing.
      {"7k/8/8/8/1b6/4n3/3B4/4K3 w - -", "d2b4"},
      {"4r2k/8/8/8/8/3p1p2/4B3/4K3 w - -", ""},
      // A promotion push is listed even when blocked diagonally, not when blocked ahead.
      {"1n2k3/P7/8/8/8/8/8/4K3 w - -", "a7a8q a7a8n a7a8r a7a8b a7b8q a7b8n a7b8r a7b8b"},
      {"n3k3/P7/8/8/8/8/8/4K3 w - -", ""},
      // In check every evasion counts, quiet ones too.
      {"4r2k/8/8/R7/8/2N5/3P4/4K3 w - -", "c3e2 c3e4 a5e5 e1f1 e1d1 e1f2"},
  };
  for (const ListCase& c : cases) {
    Load(c.fen);
    AnalyseChecksAndPins();
    EXPECT_EQ(Texts(Captures()), c.moves) << c.fen;
  }
}

TEST(GenerateCaptures, ReportsMoreThanTwoCheckers) {
  Load("4r2k/7b/5n2/3p4/4K3/8/8/8 w - -");
  AnalyseChecksAndPins();
  OutputCapture output;
  const uint16_t before = allocatedMoveLists;
  EXPECT_TRUE(Captures().empty());
  EXPECT_EQ(output.Text(), "Error (times in check): 4\n");
  EXPECT_TRUE(Legal().empty());
  EXPECT_EQ(allocatedMoveLists, before);
}

// Walks the tree and compares the two generators at every node.
void CompareGenerators(int depth, int& nodes, int& inCheck) {
  const std::vector<Move> all = Legal();  // also analyses checks and pins
  const bool checked = checkCount > 0;
  const std::vector<Move> captures = Captures();
  std::vector<Move> expected;
  for (const Move& m : all)
    if (checked || (m.flags & (Capture | Promotion))) expected.push_back(m);
  ++nodes;
  inCheck += checked;
  ASSERT_EQ(Texts(captures), Texts(expected)) << "after " << plies[ply > 0 ? ply - 1 : 0].moveText;
  for (size_t i = 0; i < captures.size(); ++i) ASSERT_TRUE(SameMove(captures[i], expected[i]));
  if (depth == 0) return;
  for (const Move& m : all) {
    MakeMove(m);
    CompareGenerators(depth - 1, nodes, inCheck);
    UnmakeMove();
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(GenerateCaptures, EqualsTheCapturesOfGenerateMovesOrAllEvasions) {
  struct Walk {
    const char* fen;
    int depth;
  };
  const Walk walks[] = {
      {StartFen, 3},
      {Kiwipete, 2},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},
      {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 2},
  };
  int nodes = 0;
  int inCheck = 0;
  for (const Walk& w : walks) {
    Load(w.fen);
    CompareGenerators(w.depth, nodes, inCheck);
    ASSERT_FALSE(HasFatalFailure()) << w.fen;
  }
  EXPECT_GT(inCheck, 100) << "the walk must reach positions in check";
  EXPECT_GT(nodes, 10000);
}

TEST(MoveLists, RecycledAndCounted) {
  LoadNewGame();
  const uint16_t before = allocatedMoveLists;
  Move* first = nullptr;
  int count = 0;
  GenerateMoves(first, count);
  EXPECT_EQ(allocatedMoveLists, before + 1);
  FreeMoveList(first);
  EXPECT_EQ(allocatedMoveLists, before);
  Move* second = nullptr;
  GenerateCaptures(second, count);  // the start position has none
  EXPECT_EQ(allocatedMoveLists, before);
  GenerateMoves(second, count);
  EXPECT_EQ(second, first);  // the freed block comes back
  Move* big = AllocateMoveList(MoveBufferSize * 3);
  big[MoveBufferSize * 3 - 1] = NoMove;
  EXPECT_EQ(allocatedMoveLists, before + 2);
  FreeMoveList(big);
  FreeMoveList(second);
  EXPECT_EQ(allocatedMoveLists, before);
}

void* FailingAllocator(size_t) { return nullptr; }
void ShowCapturedAndExit(int) {
  fputs(outputCapture != nullptr ? outputCapture->c_str() : "", stderr);
}

TEST(MoveListsDeathTest, ExhaustedHeapEndsTheProcessWithAnError) {
  LoadNewGame();
  ReleaseMoveListPool();
  EXPECT_EXIT(
      {
        std::string text;
        outputCapture = &text;
        endProcessHook = ShowCapturedAndExit;
        moveListAllocator = FailingAllocator;
        Move* list = nullptr;
        int count = 0;
        GenerateMoves(list, count);
      },
      ::testing::ExitedWithCode(1), "ERROR: malloc van ptr mislukt\n");
}

}  // namespace
