// Making and unmaking moves: every incremental update, the game record, the
// castling incentive, and the whole-position check that guards them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "config/settings.h"
#include "eval/eval_tables.h"
#include "eval/piece_values.h"
#include "frontend/xboard/command_loop.h"
#include "support/test_support.h"
#include "tools/fen.h"

namespace {

// Both sides still hold all four castling rights here, and captures and castling are at hand at
// once, so several tests below start from this position.
const char* const Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// File and rank both count from 1: "e4" gives MakeSquare(5, 4). Only the first two characters are
// read, so a pointer into the middle of a move text such as "e1g1" + 2 works as well.
Square Sq(const char* name) { return MakeSquare(name[0] - 'a' + 1, name[1] - '0'); }

// The position, the engine's colour and the settings are globals shared by the tests. The fixture
// puts back three of them; the position itself is not restored, so each test has to call Load
// before it looks at the board.
class Moves : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTracking = trackSumDrift;
    savedEngineColour = engineColour;
    savedIncentive = settings.castlingIncentive;
    trackSumDrift = true;  // the sums are checked in release builds too
  }
  void TearDown() override {
    trackSumDrift = savedTracking;
    engineColour = savedEngineColour;
    settings.castlingIncentive = savedIncentive;
  }
  // A failed ASSERT_TRUE returns from this function only, so the calling test goes on after a
  // position that did not load. After a load the game stands at ply 0, which is why the tests read
  // plies[0] as the start.
  void Load(const char* fen) {
    std::string error;
    ASSERT_TRUE(SetupFen(fen, &error)) << fen << ": " << error;
  }
  bool savedTracking = false;
  Colour savedEngineColour = Black;
  int savedIncentive = 0;
};

// Copies the generated moves into a vector and frees the generator's list at once, so callers can
// make moves and generate again, even recursively, while they still walk their own copy. No legal
// move gives an empty vector.
std::vector<Move> Legal() {
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  std::vector<Move> moves;
  if (count > 0) {
    moves.assign(list, list + count);
    FreeMoveList(list);
  }
  return moves;
}

// Looks the move up among the legal ones, so the result carries the generator's flags and captured
// piece. A promotion needs its letter, as in "e7d8n". A miss is a non-fatal failure: the test
// continues with NoMove.
Move Find(const char* coordinates) {
  for (const Move& m : Legal())
    if (CoordinateText(m) == coordinates) return m;
  ADD_FAILURE() << "no legal move " << coordinates;
  return NoMove;
}

// The key from a scan of the board (not the piece lists).
HashKey KeyFromScratch() {
  // Only the pieces are scanned afresh. Rights, en-passant square and side to move are taken from
  // the current state, so a match shows that the key agrees with those fields, not that the fields
  // are right; the tests compare the fields separately.
  HashKey key = {0, 0};
  for (int s = 0; s < BoardSize; ++s)
    if (IsPlayingSquare(s) && board[s] != EmptySquare) XorKey(key, GetHashTable(board[s])[s]);
  const CastlingRights rights = plies[ply].castling;
  if (rights & WhiteKingSide) XorKey(key, castlingHashTable[White][0]);
  if (rights & WhiteQueenSide) XorKey(key, castlingHashTable[White][1]);
  if (rights & BlackKingSide) XorKey(key, castlingHashTable[Black][0]);
  if (rights & BlackQueenSide) XorKey(key, castlingHashTable[Black][1]);
  // The low four bits of a square are its file, so there is one key per file: square 69 gives 69 &
  // 15 = 5, the e file.
  if (plies[ply].epSquare != NoEpSquare) XorKey(key, enPassantHashTable[plies[ply].epSquare & 15]);
  // The side key is present only with Black to move, so each move toggles it and two moves cancel
  // it out.
  if (sideToMove == Black) XorKey(key, movedHash);
  return key;
}

int Value(PieceCode piece, const char* square) { return GetEvalTable(piece)[Sq(square)]; }

// The left operand is a copy, so a chain of keys can be written as one expression without changing
// the stored key it starts from.
HashKey operator^(HashKey a, const HashKey& b) {
  XorKey(a, b);
  return a;
}

TEST_F(Moves, DoublePushSetsTheTargetAndTheReplyClearsIt) {
  Load(StartFen);
  const HashKey start = plies[0].key;
  MakeMove(Find("e2e4"));
  EXPECT_EQ(ply, 1);
  EXPECT_EQ(sideToMove, Black);
  EXPECT_EQ(lastTarget, Sq("e4"));
  EXPECT_EQ(plies[1].epSquare, 69);
  // This is the ply reached by the last pawn move or capture, not the ply it was made from: e2e4
  // is made at ply 0 and gives 1.
  EXPECT_EQ(plies[1].lastIrreversible, 1);
  EXPECT_EQ(plies[1].castling, 15);
  const HashKey afterE4 = start ^ pawnHashTable[White][Sq("e2")] ^ pawnHashTable[White][Sq("e4")] ^
                          enPassantHashTable[5] ^ movedHash;
  EXPECT_EQ(plies[1].key, afterE4);
  MakeMove(Find("g8f6"));
  EXPECT_EQ(plies[2].epSquare, NoEpSquare);
  EXPECT_EQ(plies[2].lastIrreversible, 1);  // a knight move is reversible
  // XOR undoes itself: the second enPassantHashTable[5] removes the one that e2e4 put in, and the
  // second movedHash returns the key to White's turn.
  EXPECT_EQ(plies[2].key, afterE4 ^ knightHashTable[Black][Sq("g8")] ^ knightHashTable[Black][Sq("f6")] ^
                              enPassantHashTable[5] ^ movedHash);
  EXPECT_EQ(plies[2].key, KeyFromScratch());
  UnmakeMove();
  EXPECT_EQ(lastTarget, Sq("e4"));
  UnmakeMove();
  EXPECT_EQ(lastTarget, NoSquare);
  EXPECT_EQ(plies[0].key, start);
}

struct RightsCase {
  const char* fen;
  const char* move;
  // The mask is 1 for White's king side, 2 for White's queen side, 4 and 8 for Black's. From 15,
  // a1b1 leaves 15 - 2 = 13 and e1e2 leaves 15 - 3 = 12. h1h8 loses the right of the rook that
  // moved and of the rook it took: 15 - 1 - 4 = 10.
  CastlingRights after;
};

TEST_F(Moves, CornerAndKingMovesClearTheirRightsAndKeys) {
  const char* both = "r3k2r/p7/8/8/8/8/P7/R3K2R w KQkq -";
  const char* black = "r3k2r/p7/8/8/8/8/P7/R3K2R b KQkq -";
  const RightsCase cases[] = {
      {both, "a2a3", 15},  {both, "a1b1", 13},  {both, "h1h2", 14},  {both, "e1e2", 12},
      {both, "e1g1", 12},  {both, "e1c1", 12},  {both, "h1h8", 10},  // a capture on a corner
      {black, "h8h1", 10}, {black, "a8b8", 7},  {black, "e8g8", 3},  {black, "e8d8", 3},
  };
  for (const RightsCase& c : cases) {
    Load(c.fen);
    MakeMove(Find(c.move));
    EXPECT_EQ(plies[1].castling, c.after) << c.fen << " " << c.move;
    EXPECT_EQ(plies[1].key, KeyFromScratch()) << c.fen << " " << c.move;
    UnmakeMove();
    // Rights are kept per ply, so going back to ply 0 must find the full mask there untouched.
    EXPECT_EQ(plies[0].castling, 15);
  }
}

// The bonus is what the castling side's positional sum gains beyond the table values; settingAfter
// is the incentive left in the settings once the move is made.
struct IncentiveCase {
  Colour engine;
  int incentive;
  const char* fen;
  const char* move;
  int bonus;
  int settingAfter;
};

// King side earns the whole incentive, queen side half of it, rounded towards zero: 75 gives 37
// and -75 gives -37. With the engine as Black the setting becomes 200 first, whichever side
// castles, so the bonus is 200 or 100 even from 80 or 30.
TEST_F(Moves, CastlingAddsTheIncentiveAndRaisesItWhileTheEnginePlaysBlack) {
  const char* white = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
  const char* black = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
  const IncentiveCase cases[] = {
      {White, 80, white, "e1g1", 80, 80},   {Black, 80, white, "e1g1", 200, 200},
      {White, 80, white, "e1c1", 40, 80},   {Black, 80, white, "e1c1", 100, 200},
      {White, 75, white, "e1c1", 37, 75},   {White, -75, white, "e1c1", -37, -75},
      {White, 80, black, "e8g8", 80, 80},   {Black, 30, black, "e8c8", 100, 200},
  };
  for (const IncentiveCase& c : cases) {
    Load(c.fen);
    engineColour = c.engine;
    settings.castlingIncentive = c.incentive;
    const int mover = sideToMove;
    const bool kingSide = std::string(c.move).substr(2) == "g1" || std::string(c.move).substr(2) == "g8";
    const char* kingFrom = mover == White ? "e1" : "e8";
    const char* kingTo = c.move + 2;
    const char* rookFrom = kingSide ? (mover == White ? "h1" : "h8") : (mover == White ? "a1" : "a8");
    const char* rookTo = kingSide ? (mover == White ? "f1" : "f8") : (mover == White ? "d1" : "d8");
    // A piece code is its type bit combined with the colour, so the same expression serves both
    // sides.
    const PieceCode king = PieceCode(KingBit | mover);
    const PieceCode rook = PieceCode(RookBit | mover);
    const int16_t before = positional[mover];
    const int16_t other = positional[1 - mover];
    MakeMove(Find(c.move));
    // For White's e1c1 at 80 the expected change is 40, plus the king's value on c1 less e1, plus
    // the rook's on d1 less a1.
    EXPECT_EQ(positional[mover] - before, c.bonus + Value(king, kingTo) - Value(king, kingFrom) + Value(rook, rookTo) -
                                              Value(rook, rookFrom))
        << c.move << " engine " << int(c.engine);
    EXPECT_EQ(positional[1 - mover], other);
    EXPECT_EQ(settings.castlingIncentive, c.settingAfter);
    EXPECT_EQ(board[Sq(rookTo)], rook);
    EXPECT_EQ(board[Sq(rookFrom)], EmptySquare);
    UnmakeMove();
    // The unmake has to take back exactly what was added. In the second row that is 200, although
    // the setting was 80 before the move.
    EXPECT_EQ(positional[mover], before) << c.move;
    EXPECT_EQ(board[Sq(rookFrom)], rook);
    EXPECT_EQ(board[Sq(kingFrom)], king);
  }
}

TEST_F(Moves, CaptureCostsTheVictimOneMorePointEnPassantDoesNot) {
  Load("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
  int16_t black = positional[Black];
  int16_t white = positional[White];
  int32_t blackMaterial = material[Black];
  MakeMove(Find("e4d5"));
  // The victim's side loses the pawn's table value and one point more, so after a capture the sum
  // is no longer the plain total of the table values. The unmake must return that point too.
  EXPECT_EQ(positional[Black], black - (Value(BlackPawn, "d5") + 1));
  EXPECT_EQ(positional[White], white + Value(WhitePawn, "d5") - Value(WhitePawn, "e4"));
  EXPECT_EQ(material[Black], blackMaterial - pieceValue[BlackPawn]);
  EXPECT_EQ(pieceCount[Black], 1);
  UnmakeMove();
  EXPECT_EQ(positional[Black], black);
  EXPECT_EQ(positional[White], white);
  EXPECT_EQ(material[Black], blackMaterial);
  EXPECT_EQ(board[Sq("d5")], BlackPawn);

  Load("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  black = positional[Black];
  blackMaterial = material[Black];
  const Move ep = Find("e5d6");
  EXPECT_EQ(ep.flags, EnPassant | Capture);
  MakeMove(ep);
  // The victim stands on d5, not on the target square d6, so d5's table value is what Black loses,
  // here without the extra point.
  EXPECT_EQ(positional[Black], black - Value(BlackPawn, "d5"));
  EXPECT_EQ(material[Black], blackMaterial - pieceValue[BlackPawn]);
  EXPECT_EQ(board[Sq("d5")], EmptySquare);
  EXPECT_EQ(board[Sq("d6")], WhitePawn);
  EXPECT_EQ(plies[1].key, KeyFromScratch());
  UnmakeMove();
  EXPECT_EQ(positional[Black], black);
  EXPECT_EQ(board[Sq("d5")], BlackPawn);
  EXPECT_EQ(board[Sq("d6")], EmptySquare);
}

TEST_F(Moves, PromotionCaptureToAKnight) {
  Load("3r3k/4P3/8/8/8/8/8/K7 w - -");
  const HashKey start = plies[0].key;
  const int32_t white = material[White];
  const int32_t black = material[Black];
  const int16_t whitePositional = positional[White];
  const Move m = Find("e7d8n");
  EXPECT_EQ(m.flags, Capture | Promotion);
  MakeMove(m);
  EXPECT_EQ(material[White], white + pieceValue[WhiteKnight] - pieceValue[WhitePawn]);
  EXPECT_EQ(material[Black], black - pieceValue[BlackRook]);
  // The pawn's value leaves with e7 and the knight's arrives with d8; no pawn value for d8 may
  // enter the sum. The key below likewise has no pawn on d8.
  EXPECT_EQ(positional[White], whitePositional + Value(WhiteKnight, "d8") - Value(WhitePawn, "e7"));
  EXPECT_EQ(board[Sq("d8")], WhiteKnight);
  EXPECT_EQ(board[Sq("e7")], EmptySquare);
  EXPECT_EQ(plies[1].key, start ^ pawnHashTable[White][Sq("e7")] ^ knightHashTable[White][Sq("d8")] ^
                              rookHashTable[Black][Sq("d8")] ^ movedHash);
  UnmakeMove();
  EXPECT_EQ(board[Sq("e7")], WhitePawn);
  EXPECT_EQ(board[Sq("d8")], BlackRook);
  EXPECT_EQ(material[White], white);
  EXPECT_EQ(positional[White], whitePositional);
}

// Everything of the position but the slot order, the record and recordedMoves.
struct Snapshot {
  std::vector<PieceCode> squares;
  std::vector<std::pair<Square, PieceCode>> pieces[2];
  Square kings[2];
  int32_t materials[2];
  int16_t positionals[2];
  Colour side;
  uint16_t plyNow;
  Square target;
  HashKey key;
  CastlingRights rights;
  Square ep;
  uint16_t irreversible;

  static Snapshot Take() {
    Snapshot s;
    // The whole array is copied, the frame around the playing squares included, so a stray write
    // outside the board shows up as a difference too.
    s.squares.assign(board, board + BoardSize);
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < pieceCount[c]; ++i) s.pieces[c].emplace_back(pieceList[c][i].square, pieceList[c][i].piece);
      // Unmaking may put a piece back into another slot of the list. Sorting by square and piece
      // makes two lists with the same pieces compare equal.
      std::sort(s.pieces[c].begin(), s.pieces[c].end());
      s.kings[c] = kingSquare[c];
      s.materials[c] = material[c];
      s.positionals[c] = positional[c];
    }
    s.side = sideToMove;
    s.plyNow = ply;
    s.target = lastTarget;
    s.key = plies[ply].key;
    s.rights = plies[ply].castling;
    s.ep = plies[ply].epSquare;
    s.irreversible = plies[ply].lastIrreversible;
    return s;
  }
  bool operator==(const Snapshot& o) const {
    return squares == o.squares && pieces[0] == o.pieces[0] && pieces[1] == o.pieces[1] && kings[0] == o.kings[0] &&
           kings[1] == o.kings[1] && materials[0] == o.materials[0] && materials[1] == o.materials[1] &&
           positionals[0] == o.positionals[0] && positionals[1] == o.positionals[1] && side == o.side &&
           plyNow == o.plyNow && target == o.target && key == o.key && rights == o.rights && ep == o.ep &&
           irreversible == o.irreversible;
  }
};

// Walks the move tree to the given depth and compares the position before and after each make and
// unmake. The count in made covers the moves of all levels.
void MakeUnmakeEverywhere(int depth, int& made) {
  for (const Move& m : Legal()) {
    const Snapshot before = Snapshot::Take();
    MakeMove(m);
    ++made;
    ASSERT_TRUE(PositionIsOk(true)) << CoordinateText(m);
    ASSERT_EQ(plies[ply].key, KeyFromScratch()) << CoordinateText(m);
    if (depth > 1) MakeUnmakeEverywhere(depth - 1, made);
    // A fatal assertion leaves only the call it happened in. Without this test the outer levels
    // would go on unmaking from a position the failed level left half way.
    if (::testing::Test::HasFatalFailure()) return;
    UnmakeMove();
    ASSERT_TRUE(PositionIsOk(true)) << CoordinateText(m);
    ASSERT_TRUE(Snapshot::Take() == before) << "unmaking " << CoordinateText(m);
  }
}

TEST_F(Moves, UnmakeRestoresEveryField) {
  const char* positions[] = {
      Kiwipete,
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
  };
  int made = 0;
  for (const char* fen : positions) {
    Load(fen);
    // With the engine as White, castling leaves the incentive setting alone, so the walk does not
    // change it from one position to the next.
    engineColour = White;
    MakeUnmakeEverywhere(2, made);
    ASSERT_FALSE(HasFatalFailure()) << fen;
  }
  // A floor on the count keeps the test from passing on a generator that returns few moves or
  // none.
  EXPECT_GT(made, 4000);
}

// Long random games: every position passes the check, the last irreversible
// ply follows the pawn moves and captures, and unmaking the whole game gives
// the start back.
TEST_F(Moves, RandomGamesThereAndBack) {
  // The fixed seed makes every run play the same games, so a failure can be repeated from the game
  // and ply in its message.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the choice is taken from the
    // upper half.
    return (seed >> 16) % range;
  };
  int made = 0;
  for (int game = 0; game < 40; ++game) {
    Load(game % 2 == 0 ? StartFen : Kiwipete);
    // Odd games start from Kiwipete and the colour changes every two games, so each start position
    // is played with the engine on either side.
    engineColour = Colour(game % 4 < 2 ? White : Black);
    const Snapshot start = Snapshot::Take();
    int lastIrreversible = 0;
    while (ply < 300) {
      const std::vector<Move> moves = Legal();
      if (moves.empty()) break;
      const Move m = moves[next(uint32_t(moves.size()))];
      // This has to be read before MakeMove, which empties the from square. Castling does not
      // count as irreversible here, even though it gives up rights.
      const bool irreversible = (board[m.from] & PawnBit) || m.captured != EmptySquare;
      MakeMove(m);
      ++made;
      if (irreversible) lastIrreversible = ply;
      ASSERT_TRUE(PositionIsOk(true)) << "game " << game << " ply " << ply;
      ASSERT_EQ(plies[ply].key, KeyFromScratch()) << "game " << game << " ply " << ply;
      ASSERT_EQ(plies[ply].lastIrreversible, lastIrreversible) << "game " << game << " ply " << ply;
    }
    while (ply > 0) {
      UnmakeMove();
      ASSERT_TRUE(PositionIsOk(true)) << "game " << game << " back at ply " << ply;
    }
    ASSERT_TRUE(Snapshot::Take() == start) << "game " << game;
  }
  EXPECT_GT(made, 5000);
}

TEST_F(Moves, TheRecordOfAPlyIsWrittenOnlyForANewMove) {
  Load(StartFen);
  const Move e4 = Find("e2e4");
  MakeMove(e4);
  EXPECT_STREQ(plies[0].moveText, " e2-e4 ");
  EXPECT_TRUE(SameMove(plies[0].move, e4));
  EXPECT_EQ(recordedMoves, 1);
  MakeMove(Find("e7e5"));
  EXPECT_EQ(recordedMoves, 2);
  UnmakeMove();
  UnmakeMove();
  EXPECT_EQ(recordedMoves, 2);  // unmaking keeps the record
  // A marker in place of the text shows whether MakeMove writes it: making the recorded move again
  // must leave it alone.
  strcpy(plies[0].moveText, "XXXXXXX");
  MakeMove(e4);
  EXPECT_STREQ(plies[0].moveText, "XXXXXXX");
  EXPECT_EQ(recordedMoves, 2);
  // The record holds e2e4 and e7e5. The new move replaces the second entry, so the count stays at
  // 2; d2d4 at ply 0 further down drops everything after it and leaves 1.
  MakeMove(Find("d7d5"));  // a different move at ply 1 ends the record there
  EXPECT_EQ(recordedMoves, 2);
  EXPECT_STREQ(plies[1].moveText, " d7-d5 ");
  UnmakeMove();
  UnmakeMove();
  MakeMove(Find("d2d4"));
  EXPECT_STREQ(plies[0].moveText, " d2-d4 ");
  EXPECT_EQ(recordedMoves, 1);
}

// A search's move records its text only when it is read: what it reads then
// must be what MakeMove would have written at once, in every front-end mode,
// also after the modes or the piece letters changed in between.
TEST_F(Moves, DeferredTextReadsAsTheTextWrittenAtOnce) {
  const int savedForce = forceMode, savedGo = goReceived;
  const char* const positions[] = {Kiwipete, "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R b KQkq -"};
  int checked = 0;
  for (const char* fen : positions) {
    // The three bits run through all eight combinations: bit 0 is force mode, bit 1 the go flag,
    // bit 2 whether the engine has the side to move.
    for (int modes = 0; modes < 8; ++modes) {
      Load(fen);
      forceMode = modes & 1;
      goReceived = (modes >> 1) & 1;
      engineColour = (modes & 4) ? sideToMove : Colour(1 - sideToMove);
      const std::vector<Move> moves = Legal();
      for (const Move& m : moves) {
        // Making and unmaking a different move first puts that one into the record of this ply.
        // Otherwise m would already be recorded there, and making it would write no new text to
        // compare. The position needs at least two legal moves for this.
        const Move& other = SameMove(moves[0], m) ? moves[1] : moves[0];
        MakeMove(m);
        const std::string atOnce = plies[ply - 1].moveText;
        UnmakeMove();
        // Deferred, as a new record of this ply; read after the modes changed.
        MakeMove(other);
        UnmakeMove();
        MakeMoveDeferringText(m);
        UnmakeMove();
        // Flipping both modes between the move and the reading shows that the text depends on the
        // modes at the time of the move. They are flipped back below, so that the next round
        // starts from the same combination.
        forceMode ^= 1;
        goReceived ^= 1;
        EXPECT_EQ(std::string(RecordedMoveText(ply)), atOnce) << fen << " modes " << modes;
        forceMode ^= 1;
        goReceived ^= 1;
        // Deferred again, then the letters are blanked (as the move reader does).
        MakeMove(other);
        UnmakeMove();
        MakeMoveDeferringText(m);
        UnmakeMove();
        FillPieceLetters(true);
        EXPECT_EQ(std::string(RecordedMoveText(ply)), atOnce) << fen << " modes " << modes;
        // The letters must be rebuilt before the next move is made, since its text has to be
        // compared with one written with the normal letters.
        BuildPieceLetters();
        // The game then makes the move the search left recorded: the text stays.
        MakeMove(other);
        UnmakeMove();
        MakeMoveDeferringText(m);
        UnmakeMove();
        forceMode ^= 1;
        // The record already holds m, so this MakeMove must keep the deferred text, even though
        // force mode now differs. The move stands on the board here, so its record is at ply - 1.
        MakeMove(m);
        forceMode ^= 1;
        EXPECT_EQ(std::string(RecordedMoveText(ply - 1)), atOnce) << fen << " modes " << modes;
        UnmakeMove();
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 300);
  forceMode = savedForce;
  goReceived = savedGo;
}

TEST_F(Moves, DeliberateDriftIsAcceptedByThePositionCheck) {
  Load(Kiwipete);
  engineColour = Black;  // castling bonus of 200
  MakeMove(Find("e1g1"));
  // The pawn taken on g2 costs White its table value and one point more, so White's sum now
  // carries both kinds of drift, the castling bonus and the capture point.
  MakeMove(Find("h3g2"));  // a capture
  EXPECT_TRUE(PositionIsOk(true));
  {
    OutputCapture quiet;
    // Recomputing in mid-game changes the sums under moves that are still to be unmade; the check
    // has to accept the position now and after those unmakes.
    ComputePositionalSums();  // as every search start does
  }
  EXPECT_TRUE(PositionIsOk(true));
  settings.pawnValue = 95;  // new piece values; material keeps the old ones
  SetPieceValues();
  EXPECT_TRUE(PositionIsOk(true));
  MakeMove(Find("a2a3"));
  MakeMove(Find("g2f1q"));
  EXPECT_TRUE(PositionIsOk(true));
  // Takes back all four moves, two of them made before the sums and the piece values changed and
  // two after.
  for (int i = 0; i < 4; ++i) UnmakeMove();
  EXPECT_TRUE(PositionIsOk(true));
  // The piece values are derived from the settings, so they are set again after the reset;
  // otherwise later tests would run with a pawn value of 95.
  ResetSettings();
  SetPieceValues();
}

// Each case breaks one field, expects the check to fail with its message, and restores the state
// by hand, as no unmake could repair it. A case that changes some other global needs its own
// restoring line in the loop.
TEST_F(Moves, ThePositionCheckCatchesCorruption) {
  struct Corruption {
    const char* what;
    std::function<void()> apply;
  };
  // The cases are chosen to break one link at a time. After the two moves below, e4 and e6 both
  // hold white pawns, so swapping their indices leaves board and material right. A mask of 16 lies
  // outside 0 to 15, while & 7 gives a valid mask that the key no longer matches.
  const Corruption corruptions[] = {
      {"piece on the board missing from the list", [] { board[Sq("a3")] = WhiteKnight; }},
      {"piece index", [] { std::swap(pieceIndex[Sq("e6")], pieceIndex[Sq("e4")]); }},
      {"king square", [] { kingSquare[Black] = Sq("d8"); }},
      {"material", [] { material[Black] -= 1; }},
      {"positional sum", [] { positional[White] += 1; }},
      {"key", [] { plies[ply].key.high ^= 4; }},
      {"castling rights", [] { plies[ply].castling = 16; }},
      {"rights without their key", [] { plies[ply].castling &= 7; }},
      {"en-passant square", [] { plies[ply].epSquare = Sq("a3"); }},
      {"frame", [] { board[Sq("a1") - 1] = EmptySquare; }},
      {"side to move", [] { sideToMove = 2; }},
      {"piece count", [] { pieceCount[White] += 1; }},
      {"officer slots", [] { officerSlots[White] ^= 1u << pieceIndex[Sq("a2")]; }},  // a pawn's slot
  };
  Load(Kiwipete);
  MakeMove(Find("d5e6"));  // a capture, so the sums carry drift
  MakeMove(Find("b4b3"));
  ASSERT_TRUE(PositionIsOk(true));
  const Snapshot good = Snapshot::Take();
  // The snapshot holds neither the piece indices, the piece count nor the officer slots, so these
  // are saved on their own.
  uint8_t savedIndex[BoardSize];
  memcpy(savedIndex, pieceIndex, sizeof savedIndex);
  PieceCode savedBoard[BoardSize];
  memcpy(savedBoard, board, sizeof savedBoard);
  const PlyRecord savedPly = plies[ply];
  const uint8_t savedCount = pieceCount[White];
  const uint16_t savedOfficers = officerSlots[White];
  for (const Corruption& c : corruptions) {
    c.apply();
    {
      // The capture takes in the expected error message, so that it can be searched, and ends with
      // this block before the state is restored.
      OutputCapture output;
      EXPECT_FALSE(PositionIsOk(true)) << c.what;
      EXPECT_NE(output.Text().find("ERROR: position check failed"), std::string::npos) << c.what;
    }
    memcpy(board, savedBoard, sizeof savedBoard);
    memcpy(pieceIndex, savedIndex, sizeof savedIndex);
    plies[ply] = savedPly;
    kingSquare[Black] = good.kings[Black];
    material[Black] = good.materials[Black];
    positional[White] = good.positionals[White];
    sideToMove = good.side;
    pieceCount[White] = savedCount;
    officerSlots[White] = savedOfficers;
    // Proves the repair complete before the next case, so that a later failure of the check comes
    // from that case's own change alone.
    ASSERT_TRUE(PositionIsOk(true)) << "restoring after " << c.what;
  }
}

}  // namespace
