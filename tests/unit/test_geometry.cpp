// Geometry tables: knight targets, rays and pawn targets.
#include <gtest/gtest.h>

#include <vector>

#include "board/geometry.h"
#include "board/position.h"

namespace {

// Checks the tables that BuildGeometry fills against targets written out by hand, then sweeps the
// tables for stray entries. The fixture resets the position and rebuilds the tables before each
// test; two tests also read the board at square 0 and expect the frame there. Square names become
// table indices, and lists are compared in order, since the order of the entries is part of what
// is tested. NoSquare ends a list or marks a missing target.
Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

// Takes the row by reference so that N is its real length. Reading stops at the first NoSquare or
// after N entries, so a full row such as d4's needs no terminator.
template <typename Entry, size_t N>
std::vector<Square> Listed(const Entry (&entries)[N]) {
  std::vector<Square> squares;
  for (size_t i = 0; i < N && entries[i] != NoSquare; ++i) squares.push_back(entries[i]);
  return squares;
}

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosition();
    BuildGeometry();
  }
};

TEST_F(Geometry, KnightTargetsCompactedInOffsetOrder) {
  EXPECT_EQ(Listed(knightTargets[Sq("a1")]), (std::vector<Square>{Sq("b3"), Sq("c2")}));
  EXPECT_EQ(knightTargets[Sq("a1")][2], NoSquare);
  // d4 has all eight, in the order of the offsets, with no terminator.
  EXPECT_EQ(Listed(knightTargets[Sq("d4")]), (std::vector<Square>{Sq("e6"), Sq("c6"), Sq("e2"), Sq("c2"), Sq("f5"),
                                                                   Sq("f3"), Sq("b5"), Sq("b3")}));
  EXPECT_EQ(Listed(knightTargets[Sq("h8")]), (std::vector<Square>{Sq("g6"), Sq("f7")}));
}

// The generators' padded knight table: the same targets in the same order,
// then square 0, whose board byte is the frame's.
TEST_F(Geometry, PaddedKnightStepsMatchTheKnightTargets) {
  for (int s = 0; s < TableSquares; ++s) {
    if (!IsPlayingSquare(s)) continue;
    // All eight entries are compared, so the two tables must also agree past the last target,
    // which for a1 means indices 2 to 7.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(knightSteps.targets[s][k], knightTargets[s][k]) << s << " " << k;
  }
  EXPECT_EQ(board[knightSteps.targets[Sq("a1")][7]], OffBoard);
}

TEST_F(Geometry, RaysRunToTheEdgeInDistanceOrder) {
  EXPECT_EQ(Listed(diagonalRays[Sq("a1")][0]), (std::vector<Square>{Sq("b2"), Sq("c3"), Sq("d4"), Sq("e5"), Sq("f6"),
                                                                     Sq("g7"), Sq("h8")}));
  // From a1 only diagonal 0 leads onto the board, so the other three must begin with the
  // terminator.
  for (int d = 1; d < 4; ++d) EXPECT_EQ(diagonalRays[Sq("a1")][d][0], NoSquare) << d;
  EXPECT_EQ(orthogonalRays[Sq("h1")][2][0], NoSquare);
  EXPECT_EQ(Listed(orthogonalRays[Sq("h1")][3]), (std::vector<Square>{Sq("g1"), Sq("f1"), Sq("e1"), Sq("d1"), Sq("c1"),
                                                                       Sq("b1"), Sq("a1")}));
  EXPECT_EQ(Listed(orthogonalRays[Sq("e4")][0]), (std::vector<Square>{Sq("e5"), Sq("e6"), Sq("e7"), Sq("e8")}));
  EXPECT_EQ(Listed(diagonalRays[Sq("e4")][3]), (std::vector<Square>{Sq("d3"), Sq("c2"), Sq("b1")}));
}

TEST_F(Geometry, PawnPushTargets) {
  EXPECT_EQ(pawnPushTargets[White][Sq("e2")].single, Sq("e3"));
  EXPECT_EQ(pawnPushTargets[White][Sq("e2")].twoSteps, Sq("e4"));
  EXPECT_EQ(pawnPushTargets[White][Sq("e3")].single, Sq("e4"));
  // A double step exists only from the starting rank, so e3 has a single step and nothing more.
  EXPECT_EQ(pawnPushTargets[White][Sq("e3")].twoSteps, NoSquare);
  EXPECT_EQ(pawnPushTargets[Black][Sq("e7")].single, Sq("e6"));
  EXPECT_EQ(pawnPushTargets[Black][Sq("e7")].twoSteps, Sq("e5"));
  // The double target of 0 holds OffBoard, so no double step can come of it.
  EXPECT_EQ(board[NoSquare], OffBoard);
}

TEST_F(Geometry, PawnCaptureTargets) {
  // Unlike the knight targets, these two slots are not compacted: slot 0 is the capture towards
  // the h-file and slot 1 the one towards the a-file, for both colours. On h2 slot 0 is empty
  // while slot 1 holds g3, so an empty first slot does not end the row.
  EXPECT_EQ(pawnCaptureTargets[White][Sq("a2")][0], Sq("b3"));
  EXPECT_EQ(pawnCaptureTargets[White][Sq("a2")][1], NoSquare);
  EXPECT_EQ(pawnCaptureTargets[White][Sq("h2")][0], NoSquare);
  EXPECT_EQ(pawnCaptureTargets[White][Sq("h2")][1], Sq("g3"));
  EXPECT_EQ(pawnCaptureTargets[Black][Sq("e5")][0], Sq("f4"));
  EXPECT_EQ(pawnCaptureTargets[Black][Sq("e5")][1], Sq("d4"));
  for (int file = 1; file <= 8; ++file) {
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(pawnCaptureTargets[White][MakeSquare(file, 8)][k], NoSquare);
      EXPECT_EQ(pawnCaptureTargets[Black][MakeSquare(file, 1)][k], NoSquare);
    }
  }
}

// Scans stop at 0, so a stray entry off the board or in an off-board row would
// send the generators onto the frame.
TEST_F(Geometry, EveryEntryIsAPlayingSquareAndOffBoardRowsAreEmpty) {
  auto check = [](int s, Square t) {
    if (!IsPlayingSquare(s)) {
      EXPECT_EQ(t, NoSquare) << s;
    } else if (t != NoSquare) {
      EXPECT_TRUE(IsPlayingSquare(t)) << s;
    }
  };
  for (int s = 0; s < TableSquares; ++s) {
    for (int k = 0; k < 8; ++k) check(s, knightTargets[s][k]);
    for (int d = 0; d < 4; ++d) {
      // A ray has at most seven squares, so these loops also reach the entries behind the
      // terminator.
      for (int n = 0; n < 13; ++n) check(s, diagonalRays[s][d][n]);
      for (int n = 0; n < 14; ++n) check(s, orthogonalRays[s][d][n]);
    }
    for (int c = 0; c < 2; ++c) {
      for (int k = 0; k < 2; ++k) check(s, pawnCaptureTargets[c][s][k]);
      if (!IsPlayingSquare(s)) {
        EXPECT_EQ(pawnPushTargets[c][s].single, NoSquare) << s;
      }
    }
  }
}

}  // namespace
