// The global position, its set-up and the whole-position check.
#include "board/position.h"

#include <cstring>

#include "board/castling.h"
#include "config/hash_keys.h"
#include "eval/piece_values.h"
#include "platform/platform.h"

// Keeps one position in two linked forms, by square (board, pieceIndex) and by piece (pieceList,
// pieceCount), along with king squares, sums and a key that are updated step by step. Set-up
// starts with ResetPosition, which leaves a consistent empty position. Pieces then go in through
// PutPiece, and the setters for side, rights and en-passant square change the state and the key
// together. PositionIsOk rebuilds the derived values from the board and lists and compares them
// with the stored ones.
THREAD_OWNED PieceCode board[BoardSize];
THREAD_OWNED PieceEntry pieceList[2][MaxPieces];
THREAD_OWNED uint8_t pieceCount[2];
// Slot of the piece on a square within its colour's list. The value means something only for an
// occupied square, so read board first: 0 is also a real slot.
THREAD_OWNED uint8_t pieceIndex[BoardSize];
THREAD_OWNED Square kingSquare[2];
THREAD_OWNED uint16_t officerSlots[2];
THREAD_OWNED int32_t material[2];
THREAD_OWNED int16_t positional[2];
THREAD_OWNED Colour sideToMove;
THREAD_OWNED uint16_t ply;
THREAD_OWNED uint16_t recordedMoves;
THREAD_OWNED Square lastTarget;
THREAD_OWNED PlyRecord plies[MaxPlies];

THREAD_OWNED Checker checkers[2];
THREAD_OWNED uint8_t checkCount;
THREAD_OWNED int16_t pinDirection[BoardSize];

static void NoteSumsOfPlacedPiece(PieceCode piece, Square square);

#ifndef NDEBUG
// One flag shared by all threads, unlike the state above. Reset and PutPiece keep the offset
// record whatever its value.
bool trackSumDrift = true;
#else
bool trackSumDrift = false;
#endif

// The addresses are those of the calling thread's own copy, so each thread has to call this for
// itself. The size of the last block depends on ply at the time of the call: at ply 0 it covers
// one record, at ply 10 eleven. Blocks fetched before further moves would therefore leave out the
// newest records.
void GetPositionBlocks(StateBlock* blocks) {
  const StateBlock all[PositionBlockCount] = {
      {board, sizeof board},
      {pieceList, sizeof pieceList},
      {pieceCount, sizeof pieceCount},
      {pieceIndex, sizeof pieceIndex},
      {kingSquare, sizeof kingSquare},
      {officerSlots, sizeof officerSlots},
      {material, sizeof material},
      {positional, sizeof positional},
      {&sideToMove, sizeof sideToMove},
      {&ply, sizeof ply},
      {&recordedMoves, sizeof recordedMoves},
      {&lastTarget, sizeof lastTarget},
      {plies, sizeof(PlyRecord) * (size_t(ply) + 1)},
  };
  for (int i = 0; i < PositionBlockCount; ++i) blocks[i] = all[i];
}

void CopyPositionBlocks(StateBlock* to, const StateBlock* from) {
  // The length comes from the source, because the receiving thread may stand at another ply and
  // its own plies block may be shorter or longer.
  for (int i = 0; i < PositionBlockCount; ++i) memcpy(to[i].address, from[i].address, from[i].bytes);
}

void ResetPosition() {
  for (int s = 0; s < BoardSize; ++s) board[s] = IsPlayingSquare(s) ? EmptySquare : OffBoard;
  memset(pieceIndex, 0, sizeof pieceIndex);
  memset(pieceList, 0, sizeof pieceList);
  memset(pinDirection, 0, sizeof pinDirection);
  memset(checkers, 0, sizeof checkers);
  checkCount = 0;
  pieceCount[Black] = pieceCount[White] = 0;
  officerSlots[Black] = officerSlots[White] = 0;
  kingSquare[Black] = kingSquare[White] = NoSquare;
  material[Black] = material[White] = 0;
  positional[Black] = positional[White] = 0;
  sideToMove = White;
  ply = 0;
  recordedMoves = 0;
  lastTarget = NoSquare;
  // Only record 0 is initialised; the records of later plies keep their old contents. The key
  // starts at zero because every later change is an exclusive-or into it.
  plies[0].key = HashKey{0, 0};
  plies[0].castling = 0;
  SetStandardCastling();
  plies[0].epSquare = NoEpSquare;
  plies[0].lastIrreversible = 0;
  plies[0].move = NoMove;
  memset(plies[0].moveText, 0, sizeof plies[0].moveText);
  plies[0].textPending = 0;
  // This comes last because RecordSumOffsets stores the current ply and positional sums, which
  // must already be reset. An empty board has no difference between kept and recomputed sums.
  const SumOffsets none = {{0, 0}, {0, 0}};
  RecordSumOffsets(none);
}

// Appends the piece to its colour's list and updates material and the current ply's key, but not
// the positional sums, which must be computed separately once the pieces stand.
bool PutPiece(PieceCode piece, Square square) {
  const Colour c = ColourOf(piece);
  // The callers check the square and the count; a slip must still not run
  // past the piece list or put a piece on the frame.
  if (!IsPlayingSquare(square) || board[square] != EmptySquare || pieceCount[c] >= MaxPieces) return false;
  board[square] = piece;
  const uint8_t slot = pieceCount[c];
  pieceIndex[square] = slot;
  pieceList[c][slot].square = square;
  pieceList[c][slot].piece = piece;
  pieceCount[c] = uint8_t(slot + 1);
  // Bit number and slot number agree: after the eight back-rank pieces of the start position the
  // mask is 0xFF, and the pawns in slots 8 to 15 add nothing.
  officerSlots[c] = uint16_t(officerSlots[c] | (unsigned(IsOfficer(piece)) << slot));
  if (piece & KingBit) kingSquare[c] = square;
  material[c] += pieceValue[piece & 127];
  NoteSumsOfPlacedPiece(piece, square);
  const HashKey* keys = GetHashTable(piece);
  if (keys != nullptr) XorKey(plies[ply].key, keys[square]);
  return true;
}

void PlacePiece(PieceCode piece, Square square) {
  if (PutPiece(piece, square)) ScaleTables();
}

// Expects a freshly reset position: PutPiece refuses occupied squares, and the four castling keys
// are added without looking at the rights already held.
void SetupInitialPosition() {
  struct Placement {
    PieceCode piece;
    int file;
  };
  // Slot order: knights, bishops, rooks (a first), queen, king, then pawns a..h.
  static const Placement backRank[8] = {{KnightBit, 2}, {KnightBit, 7}, {BishopBit, 3}, {BishopBit, 6},
                                        {RookBit, 1},   {RookBit, 8},   {QueenBit, 4},  {KingBit, 5}};
  // The counter is a signed int on purpose. White is 1 and Black is 0, so the loop ends at -1,
  // which an unsigned Colour could never reach.
  for (int c = White; c >= Black; --c) {
    const int homeRank = c == White ? 1 : 8;
    const int pawnRank = c == White ? 2 : 7;
    for (const Placement& p : backRank) PutPiece(PieceCode(p.piece | c), MakeSquare(p.file, homeRank));
    for (int file = 1; file <= 8; ++file) PutPiece(PieceCode(PawnBit | c), MakeSquare(file, pawnRank));
  }
  ScaleTables();
  plies[ply].castling = AllCastlingRights;
  XorKey(plies[ply].key, castlingHashTable[White][0]);
  XorKey(plies[ply].key, castlingHashTable[White][1]);
  XorKey(plies[ply].key, castlingHashTable[Black][0]);
  XorKey(plies[ply].key, castlingHashTable[Black][1]);
}

void SetSideToMove(Colour side) {
  if (side == sideToMove) return;
  sideToMove = side;
  XorKey(plies[ply].key, movedHash);
}

void SetCastlingRights(CastlingRights rights) {
  static const struct {
    CastlingRights right;
    Colour colour;
    int side;  // 0 king side, 1 queen side
  } keys[4] = {{WhiteKingSide, White, 0}, {WhiteQueenSide, White, 1}, {BlackKingSide, Black, 0},
               {BlackQueenSide, Black, 1}};
  PlyRecord& here = plies[ply];
  // Only rights that differ are toggled in the key. Going from 15 to 5 gives a difference of 10,
  // so just the two queen-side keys are removed; setting the same rights again changes nothing.
  for (const auto& k : keys)
    if ((here.castling ^ rights) & k.right) XorKey(here.key, castlingHashTable[k.colour][k.side]);
  here.castling = rights;
}

// Works out the rights from the board alone and returns them without storing them;
// SetCastlingRights puts them into the ply record and the key. In Chess960 mode it also registers
// the squares of each right through SetCastlingRook.
CastlingRights HomeSquareCastlingRights() {
  CastlingRights rights = 0;
  for (int c = White; c >= Black; --c) {
    const int homeRank = c == White ? 1 : 8;
    const PieceCode rook = PieceCode(RookBit | c);
    if (chess960Rules) {
      // Chess960: the outermost rook on each side of a king on its back rank.
      const Square king = kingSquare[c];
      if (king == NoSquare || RankOf(king) != homeRank || board[king] != PieceCode(KingBit | c)) continue;
      for (int side = 0; side < 2; ++side) {
        const int step = side == 0 ? -1 : 1;
        // Scans from the board edge towards the king, so the first rook met is the outermost one.
        // With the king on g1, the king side looks at file 8 only and the queen side at files 1 to
        // 6.
        for (int file = side == 0 ? 8 : 1; file != FileOf(king); file += step) {
          if (board[MakeSquare(file, homeRank)] != rook) continue;
          SetCastlingRook(c, side, MakeSquare(file, homeRank), king);
          rights |= CastlingRightBit(c, side);
          break;
        }
      }
      continue;
    }
    if (board[MakeSquare(5, homeRank)] != PieceCode(KingBit | c)) continue;
    if (board[MakeSquare(8, homeRank)] == rook) rights |= c == White ? WhiteKingSide : BlackKingSide;
    if (board[MakeSquare(1, homeRank)] == rook) rights |= c == White ? WhiteQueenSide : BlackQueenSide;
  }
  return rights;
}

void SetEnPassantSquare(Square target) {
  PlyRecord& here = plies[ply];
  // The old file's key has to come out before epSquare is overwritten, since the file is read from
  // it. The key depends on the file alone, not on the rank.
  if (here.epSquare != NoEpSquare) XorKey(here.key, enPassantHashTable[FileOf(here.epSquare)]);
  here.epSquare = target;
  if (target != NoEpSquare) XorKey(here.key, enPassantHashTable[FileOf(target)]);
}

bool DoubleStepPossibleThrough(Square target) {
  if (!IsPlayingSquare(target)) return false;
  // The enemy pawn stepped from its start rank over target.
  const int forward = sideToMove == White ? -16 : 16;  // the enemy's direction of play
  const int targetRank = sideToMove == White ? 6 : 3;
  const PieceCode enemyPawn = sideToMove == White ? BlackPawn : WhitePawn;
  // With White to move and target e6 (117), forward is -16: the start square is e7 (133) and the
  // pawn must stand on e5 (101). The rank test comes first and keeps both neighbours on the board.
  return RankOf(target) == targetRank && board[target] == EmptySquare && board[target - forward] == EmptySquare &&
         board[target + forward] == enemyPawn;
}

// ---------------------------------------------------------------------------
// Whole-position check

namespace {

// The offsets hold for one ply only. seenPositional keeps the positional sums as they were at
// recording time, so that SumsAreOk can tell whether they have been changed since.
struct SumRecord {
  bool valid;
  uint16_t ply;
  SumOffsets offsets;
  int16_t seenPositional[2];
};

THREAD_OWNED SumRecord sumRecord;

// Copies of the value tables the recorded offsets were measured with; a
// change of piece values or evaluation tables invalidates the record.
THREAD_OWNED uint16_t recordedPieceValues[128];
THREAD_OWNED int16_t recordedEvalTable[6][2][TableSquares];
static_assert(sizeof recordedEvalTable == sizeof evalTable, "a copy of the evaluation table");

bool ValueTablesChanged() {
  return memcmp(recordedPieceValues, pieceValue, sizeof recordedPieceValues) != 0 ||
         memcmp(recordedEvalTable, evalTable, sizeof recordedEvalTable) != 0;
}

bool ValidPieceCode(PieceCode p) {
  if (p == EmptySquare || (p & OffBoard)) return false;
  const int kinds = p & 0x7e;
  // Clearing the lowest set bit leaves zero only for a single kind bit. For 0x28, 0x28 & 0x27
  // gives 0x20, so a bishop-and-queen mix is refused; a bare colour bit fails the first test.
  return kinds != 0 && (kinds & (kinds - 1)) == 0;
}

bool Fail(const char* what) {
  Print("ERROR: position check failed: %s\n", what);
  return false;
}

void RecomputeSums(int32_t recomputedMaterial[2], int16_t recomputedPositional[2]) {
  for (int c = 0; c < 2; ++c) {
    int32_t m = 0;
    int p = 0;
    // The bounds on slot and square keep the table reads in range even when the lists are damaged,
    // since MeasureSumOffsets can be called without the structural checks of PositionIsOk.
    for (int i = 0; i < pieceCount[c] && i < MaxPieces; ++i) {
      const PieceEntry& e = pieceList[c][i];
      m += pieceValue[e.piece & 127];
      const int kind = PieceKind(e.piece);
      if (kind >= 0 && e.square < TableSquares) p += evalTable[kind][c][e.square];
    }
    recomputedMaterial[c] = m;
    recomputedPositional[c] = int16_t(p);
  }
}

}  // namespace

void MeasureSumOffsets(SumOffsets& offsets) {
  int32_t m[2];
  int16_t p[2];
  RecomputeSums(m, p);
  for (int c = 0; c < 2; ++c) {
    // The sign is kept minus recomputed: a positional sum of 120 against a table total of 121
    // gives -1.
    offsets.material[c] = material[c] - m[c];
    offsets.positional[c] = int16_t(positional[c] - p[c]);
  }
}

// A placed piece adds to material and to the recomputation alike; the
// positional sum is left alone, so its offset drops by the piece's value.
static void NoteSumsOfPlacedPiece(PieceCode piece, Square square) {
  SumRecord& r = sumRecord;
  // A record for another ply is left alone; SumsAreOk will not compare against it but takes a new
  // baseline.
  if (!r.valid || r.ply != ply) return;
  const int kind = PieceKind(piece);
  if (kind >= 0 && square < TableSquares)
    r.offsets.positional[ColourOf(piece)] =
        int16_t(r.offsets.positional[ColourOf(piece)] - evalTable[kind][ColourOf(piece)][square]);
}

void RecordSumOffsets(const SumOffsets& offsets) {
  sumRecord.valid = true;
  sumRecord.ply = ply;
  sumRecord.offsets = offsets;
  for (int c = 0; c < 2; ++c) sumRecord.seenPositional[c] = positional[c];
  // The tables are copied only when they differ from the saved ones, so repeated recording costs a
  // comparison and no writes.
  if (ValueTablesChanged()) {
    memcpy(recordedPieceValues, pieceValue, sizeof recordedPieceValues);
    memcpy(recordedEvalTable, evalTable, sizeof recordedEvalTable);
  }
}

// After this, PutPiece no longer adjusts the offsets, and the next check accepts the current sums
// as its baseline.
void ForgetSumOffsets() { sumRecord.valid = false; }

// The sums against the offsets recorded by the last move or set-up step.
// Material changes only through the board's own operations; the positional
// sums may also have been recomputed from scratch in between (then they must
// be exact).  A change of the value tables starts a new baseline.
static bool SumsAreOk(bool positionalToo) {
  SumOffsets now;
  MeasureSumOffsets(now);
  const SumRecord& r = sumRecord;
  // Without a usable record there is nothing to compare with, so the present offsets are recorded
  // and the check passes.
  if (!r.valid || r.ply != ply || ValueTablesChanged()) {
    RecordSumOffsets(now);
    return true;
  }
  for (int c = 0; c < 2; ++c) {
    if (now.material[c] != r.offsets.material[c]) return Fail("material differs from its recomputation");
    if (!positionalToo) continue;
    // An unchanged sum must still show its recorded offset. A sum that differs from the one seen
    // is taken as recomputed from scratch, and its offset must be exactly zero.
    const int16_t expected = positional[c] == r.seenPositional[c] ? r.offsets.positional[c] : int16_t(0);
    if (now.positional[c] != expected) return Fail("positional sum differs from its recomputation");
  }
  // Recording again makes a sum recomputed in between the new reference. A material-only check
  // leaves the record untouched, as it has not verified the positional part.
  if (positionalToo) RecordSumOffsets(now);
  return true;
}

// Stops at the first failure, printing its reason. The order matters: later steps index through
// lists and squares that earlier ones have verified. A position without kings can pass, as set-up
// may be incomplete.
bool PositionIsOk(bool positionalToo) {
  // Board frame and piece codes.
  int occupied[2] = {0, 0};
  int kings[2] = {0, 0};
  for (int s = 0; s < BoardSize; ++s) {
    const PieceCode p = board[s];
    if (!IsPlayingSquare(s)) {
      if (p != OffBoard) return Fail("frame square not off the board");
      continue;
    }
    if (p == EmptySquare) continue;
    if (!ValidPieceCode(p)) return Fail("bad piece code on the board");
    const Colour c = ColourOf(p);
    ++occupied[c];
    if (p & KingBit) ++kings[c];
    if (pieceIndex[s] >= pieceCount[c]) return Fail("piece index beyond the piece list");
    const PieceEntry& e = pieceList[c][pieceIndex[s]];
    if (e.square != s || e.piece != p) return Fail("board and piece list disagree");
  }

  // Piece lists against the board.
  for (int c = 0; c < 2; ++c) {
    if (pieceCount[c] > MaxPieces) return Fail("too many pieces");
    // Together with the two-way comparison of squares and slots, equal counts rule out pieces
    // listed twice or missing from the list.
    if (occupied[c] != pieceCount[c]) return Fail("piece count differs from the board");
    for (int i = 0; i < pieceCount[c]; ++i) {
      const PieceEntry& e = pieceList[c][i];
      if (!IsPlayingSquare(e.square)) return Fail("piece list entry off the board");
      if (ColourOf(e.piece) != c) return Fail("piece in the wrong colour's list");
      if (board[e.square] != e.piece || pieceIndex[e.square] != i) return Fail("piece list and board disagree");
    }
    unsigned officers = 0;
    for (int i = 0; i < pieceCount[c]; ++i) officers |= unsigned(IsOfficer(pieceList[c][i].piece)) << i;
    // The whole mask is compared, so a bit left set beyond the piece count also fails.
    if (officerSlots[c] != officers) return Fail("officer slots differ from the piece list");
    if (kings[c] > 0 && !IsPlayingSquare(kingSquare[c])) return Fail("king square off the board");
    if (kings[c] > 0 && board[kingSquare[c]] != (KingBit | c)) return Fail("king square without its king");
  }

  // Game state.
  if (sideToMove > 1) return Fail("bad side to move");
  // Must precede the use of plies[ply] below, which would otherwise read past the stack.
  if (ply >= MaxPlies) return Fail("ply beyond the stack");
  if (recordedMoves < ply) return Fail("game record shorter than the ply");
  const PlyRecord& here = plies[ply];
  if (here.castling > AllCastlingRights) return Fail("bad castling rights");
  if (here.lastIrreversible > ply) return Fail("last irreversible ply in the future");
  if (here.epSquare != NoEpSquare) {
    // The target lies behind a pawn of the side that just moved.
    const int rank = sideToMove == White ? 6 : 3;
    const PieceCode pawn = sideToMove == White ? BlackPawn : WhitePawn;
    // For White to move and target e6 (117) the pawn belongs on e5 (101). The square is only used
    // as an index after the target's rank has been checked.
    const int pawnSquare = sideToMove == White ? here.epSquare - 16 : here.epSquare + 16;
    if (!IsPlayingSquare(here.epSquare) || RankOf(here.epSquare) != rank) return Fail("bad en-passant square");
    if (board[here.epSquare] != EmptySquare || board[pawnSquare] != pawn) return Fail("en-passant square without its pawn");
  }

  // Key from scratch: pieces, rights, en-passant file, and movedHash when
  // Black is to move, however the position was reached.
  HashKey key = {0, 0};
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < pieceCount[c]; ++i) {
      const PieceEntry& e = pieceList[c][i];
      XorKey(key, GetHashTable(e.piece)[e.square]);
    }
  }
  if (here.castling & WhiteKingSide) XorKey(key, castlingHashTable[White][0]);
  if (here.castling & WhiteQueenSide) XorKey(key, castlingHashTable[White][1]);
  if (here.castling & BlackKingSide) XorKey(key, castlingHashTable[Black][0]);
  if (here.castling & BlackQueenSide) XorKey(key, castlingHashTable[Black][1]);
  if (here.epSquare != NoEpSquare) XorKey(key, enPassantHashTable[FileOf(here.epSquare)]);
  if (sideToMove == Black) XorKey(key, movedHash);
  if (!(key == here.key)) return Fail("key differs from its recomputation");

  // The sums come last because they are recomputed from the piece lists, which have by now been
  // matched with the board.
  return SumsAreOk(positionalToo);
}
