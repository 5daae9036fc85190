// Making and unmaking moves with every incremental update: board, piece
// lists, material, positional sums, key, rights, en-passant target.
#include "board/make_move.h"

#include <cassert>

#include "board/castling.h"
#include "board/geometry.h"
#include "board/move_text.h"
#include "config/hash_keys.h"
#include "config/settings.h"
#include "eval/piece_values.h"

namespace {

constexpr Square A1 = MakeSquare(1, 1), D1 = MakeSquare(4, 1), F1 = MakeSquare(6, 1), H1 = MakeSquare(8, 1);
constexpr Square A8 = MakeSquare(1, 8), D8 = MakeSquare(4, 8), F8 = MakeSquare(6, 8), H8 = MakeSquare(8, 8);

// The reports of a code without a kind bit, out of line: no valid position
// has one, and the calls would cost every move registers kept for them.
[[gnu::cold, gnu::noinline]] void ReportKeyOfKindless(PieceCode piece) { GetHashTable(piece); }
[[gnu::cold, gnu::noinline]] int ReportValueOfKindless(PieceCode piece) {
  GetEvalTable(piece);
  return 0;
}

// The rows of the evaluation and key tables of each piece code by its kind
// and colour, found with one load instead of the kind's lookup and the
// rows' arithmetic; null for a code without a kind bit.  The frame's bit is
// no kind bit, so the low seven bits of a code choose its rows.
struct PieceRows {
  const int16_t* eval[128];
  const HashKey* key[128];
};
constexpr PieceRows BuildPieceRows() {
  PieceRows rows{};
  for (int code = 0; code < 128; ++code) {
    const int kind = pieceKindTable.kind[code];
    if (kind < 0) continue;
    rows.eval[code] = evalTable[kind][code & ColourBit];
    rows.key[code] = keyTablesByKind[kind][code & ColourBit];
  }
  return rows;
}
constexpr PieceRows pieceRows = BuildPieceRows();

// Key of a piece on a square; a code without a kind bit is reported by
// GetHashTable and has the key 0, which leaves a key unchanged.  Returned by
// value: the steps of a move that may run out of line (the profile places
// the rare ones apart) then never take the move's key by its address, which
// would keep it in memory for every move.
inline HashKey PieceKey(PieceCode piece, Square square) {
  const HashKey* const row = pieceRows.key[piece & 127];
  if (__builtin_expect(row == nullptr, 0)) {
    ReportKeyOfKindless(piece);
    return HashKey{0, 0};
  }
  return row[square];
}

// Table value of a piece on a square; a code without a kind bit is reported
// by GetEvalTable and counts 0.
inline int EvalValue(PieceCode piece, Square square) {
  const int16_t* const row = pieceRows.eval[piece & 127];
  if (__builtin_expect(row == nullptr, 0)) return ReportValueOfKindless(piece);
  return row[square];
}

// The keys of the rights in lost, to come out of the key (rare: only moves
// that lose a right).  Returned rather than applied through a reference, so
// that the caller's key can stay in a register.
[[gnu::noinline]] HashKey LostRightsKeys(CastlingRights lost) {
  HashKey keys = {0, 0};
  if (lost & WhiteKingSide) XorKey(keys, castlingHashTable[White][0]);
  if (lost & WhiteQueenSide) XorKey(keys, castlingHashTable[White][1]);
  if (lost & BlackKingSide) XorKey(keys, castlingHashTable[Black][0]);
  if (lost & BlackQueenSide) XorKey(keys, castlingHashTable[Black][1]);
  return keys;
}

// The last slot of the colour's list fills the hole left by the piece on square.
inline void RemoveFromList(int colour, Square square) {
  const uint8_t slot = pieceIndex[square];
  const uint8_t last = uint8_t(--pieceCount[colour]);
  pieceList[colour][slot] = pieceList[colour][last];
  pieceIndex[pieceList[colour][slot].square] = slot;
  // The bit of the last slot moves into the hole (nothing moves when the
  // hole is the last slot itself).
  const unsigned officers = officerSlots[colour] & ~(1u << slot);
  const unsigned moved = (officers >> last) & 1u;
  officerSlots[colour] = uint16_t((officers & ~(1u << last)) | (moved << slot));
}

inline void AddToList(int colour, Square square, PieceCode piece) {
  const uint8_t slot = pieceCount[colour]++;
  pieceList[colour][slot].square = square;
  pieceList[colour][slot].piece = piece;
  pieceIndex[square] = slot;
  officerSlots[colour] = uint16_t(officerSlots[colour] | (unsigned(IsOfficer(piece)) << slot));
}

// King and rook leave their squares together and then take the new ones,
// so that the squares may overlap in any way; their list slots go with them.
inline void SwapCastlingPieces(int colour, Square kingFrom, Square kingTo, Square rookFrom, Square rookTo) {
  const uint8_t kingSlot = pieceIndex[kingFrom], rookSlot = pieceIndex[rookFrom];
  const PieceCode king = board[kingFrom], rook = board[rookFrom];
  board[kingFrom] = EmptySquare;
  board[rookFrom] = EmptySquare;
  pieceIndex[kingFrom] = 0;
  pieceIndex[rookFrom] = 0;
  board[kingTo] = king;
  board[rookTo] = rook;
  pieceIndex[kingTo] = kingSlot;
  pieceIndex[rookTo] = rookSlot;
  pieceList[colour][kingSlot].square = kingTo;
  pieceList[colour][rookSlot].square = rookTo;
}

// The castling bonus of a move made now: while the engine plays Black the
// setting is raised to 200 first.  Search threads may raise it at the same
// time: the field is read and written whole.
inline int CastlingBonus() {
  if (engineColour == 0 && __atomic_load_n(&settings.castlingIncentive, __ATOMIC_RELAXED) != 200)
    __atomic_store_n(&settings.castlingIncentive, 200, __ATOMIC_RELAXED);
  return __atomic_load_n(&settings.castlingIncentive, __ATOMIC_RELAXED);
}

}  // namespace

namespace {

// Game record: the text is written only for a move not yet recorded here.
template <bool WriteText>
inline void RecordMove(PlyRecord& before, const Move m, uint16_t next) {
  if (ply < recordedMoves && SameMove(before.move, m)) {
    ply = next;
    return;
  }
  if (WriteText) {
    SetCaptureSeparator();
    WriteMoveText(m, before.moveText);
    before.textPending = 0;
  } else {
    before.textMover = board[m.from];
    before.textContext = MoveTextContext();
    before.textPending = 1;
  }
  before.move = m;
  ply = next;
  recordedMoves = next;
}

// The captured piece leaves (o: its colour); returns its key.
inline HashKey TakeVictim(const Move m, int o, SumOffsets& offsets) {
  if (m.flags & EnPassant) {
    const Square v = pawnPushTargets[o][m.to].single;
    const PieceCode victim = board[v];
    material[o] -= pieceValue[victim & 127];
    board[v] = EmptySquare;
    RemoveFromList(o, v);
    positional[o] = int16_t(positional[o] - EvalValue(PieceCode(PawnBit | o), v));
    return PieceKey(PieceCode(PawnBit | o), v);
  }
  const PieceCode victim = board[m.to];
  material[o] -= pieceValue[victim & 127];
  RemoveFromList(o, m.to);
  positional[o] = int16_t(positional[o] - (EvalValue(victim, m.to) + 1));
  offsets.positional[o] = int16_t(offsets.positional[o] - 1);
  return PieceKey(victim, m.to);
}

// What a castling move changes beyond the king's own squares: the rook's
// keys and the bonus it earns.
struct CastlingChange {
  HashKey keys;
  int bonus;
};

// King and rook of a castling move go to their castled squares, from any
// squares (Chess960: either may already stand on its castled square, or on
// the other's), with the castling bonus.  The king's sums and key have been
// changed with the move's own squares.  Out of line (castling is rare), so
// the key and offsets come back by value: a reference would keep the
// caller's on the stack for every move.
[[gnu::noinline]] CastlingChange Castle(const Move m, int c) {
  const int side = (m.flags & CastleKingSide) ? 0 : 1;
  const Square rookFrom = castlingGeometry.rookHome[CastlingRightIndex(c, side)];
  const Square rookTo = CastledRookSquare(c, side);
  const PieceCode rook = PieceCode(RookBit | c);
  const int bonus = side == 0 ? CastlingBonus() : CastlingBonus() / 2;
  SwapCastlingPieces(c, m.from, m.to, rookFrom, rookTo);
  positional[c] = int16_t(positional[c] + bonus + EvalValue(rook, rookTo) - EvalValue(rook, rookFrom));
  CastlingChange change = {{0, 0}, bonus};
  XorKey(change.keys, PieceKey(rook, rookFrom));
  XorKey(change.keys, PieceKey(rook, rookTo));
  return change;
}

// The pawn becomes the promotion piece in its list slot; returns that piece
// (the caller changes the key).
inline PieceCode Promote(const Move m, int c, PieceCode pawn) {
  const PieceCode r = m.promotion;
  material[c] += pieceValue[r & 127] - pieceValue[pawn & 127];
  const uint8_t promoted = pieceIndex[m.from];
  pieceList[c][promoted].piece = r;
  officerSlots[c] = uint16_t((officerSlots[c] & ~(1u << promoted)) | (unsigned(IsOfficer(r)) << promoted));
  board[m.from] = r;
  positional[c] = int16_t(positional[c] + EvalValue(r, m.to) - EvalValue(pawn, m.to));
  return r;
}

// WriteText: the game's moves get their text at once; the searches' moves
// (and perft's) only note what it will be, since it is read only when a
// take-back prints a ply of the game.  Track: trackSumDrift is set, so the
// sums' offsets are measured and recorded (a copy of its own, so that the
// usual move carries none of that).  The move comes by value: the board is
// stored byte by byte, and a move read through a reference would be read
// again after every such store (a byte store may change any object).
template <bool WriteText, bool Track>
inline void PlayOnBoard(const Move m) {
  assert(ply + 1 < MaxPlies);
  // The drift of the move is added below whether or not it is recorded.
  SumOffsets offsets = {};
  if (Track) MeasureSumOffsets(offsets);

  const int c = sideToMove;
  const int o = 1 - c;
  const uint16_t p = ply;
  const uint16_t n = uint16_t(p + 1);
  PlyRecord& before = plies[p];
  PlyRecord& after = plies[n];

  lastTarget = m.to;

  RecordMove<WriteText>(before, m, n);

  CastlingRights rights = before.castling;
  HashKey key = before.key;
  const PieceCode piece = board[m.from];
  after.lastIrreversible = ((piece & PawnBit) || m.captured != EmptySquare) ? n : before.lastIrreversible;

  positional[c] = int16_t(positional[c] + EvalValue(piece, m.to) - EvalValue(piece, m.from));
  XorKey(key, PieceKey(piece, m.from));
  XorKey(key, PieceKey(piece, m.to));

  // Rights lost by moves from or onto a corner, and both of the mover's by
  // a king move.
  CastlingRights kept = CastlingRights(rights & castlingGeometry.kept[m.from] & castlingGeometry.kept[m.to]);
  if (piece & KingBit) {
    kingSquare[c] = m.to;
    kept = CastlingRights(kept & (c == White ? ~(WhiteKingSide | WhiteQueenSide) : ~(BlackKingSide | BlackQueenSide)));
  }
  if (kept != rights) {
    XorKey(key, LostRightsKeys(CastlingRights(rights ^ kept)));
    rights = kept;
  }

  if (m.flags & (EnPassant | Capture)) XorKey(key, TakeVictim(m, o, offsets));
  if (__builtin_expect(m.flags & (CastleKingSide | CastleQueenSide), 0)) {
    const CastlingChange change = Castle(m, c);
    XorKey(key, change.keys);
    offsets.positional[c] = int16_t(offsets.positional[c] + change.bonus);
  } else {
    PieceCode arriving = piece;
    if (m.flags & Promotion) {
      arriving = Promote(m, c, piece);
      XorKey(key, PieceKey(arriving, m.to));
      XorKey(key, PieceKey(piece, m.to));
    }
    board[m.to] = arriving;
    board[m.from] = EmptySquare;
    const uint8_t slot = pieceIndex[m.from];
    pieceIndex[m.to] = slot;
    pieceList[c][slot].square = m.to;
    pieceIndex[m.from] = 0;
  }

  if (m.flags & DoublePush) {
    after.epSquare = pawnPushTargets[c][m.from].single;
    XorKey(key, enPassantHashTable[FileOf(m.from)]);
  } else {
    after.epSquare = NoEpSquare;
  }
  if (before.epSquare != NoEpSquare) XorKey(key, enPassantHashTable[FileOf(before.epSquare)]);

  XorKey(key, movedHash);
  after.key = key;
  after.castling = rights;
  sideToMove = Colour(o);

  if (Track)
    RecordSumOffsets(offsets);
  else
    ForgetSumOffsets();
  assert(PositionIsOk(true));
}

template <bool Track>
void TakeBack();

}  // namespace

void MakeMove(const Move& m) {
  if (trackSumDrift)
    PlayOnBoard<true, true>(m);
  else
    PlayOnBoard<true, false>(m);
}

void MakeMoveDeferringText(const Move& m) {
  if (trackSumDrift)
    PlayOnBoard<false, true>(m);
  else
    PlayOnBoard<false, false>(m);
}

void UnmakeMove() {
  if (trackSumDrift)
    TakeBack<true>();
  else
    TakeBack<false>();
}

namespace {

// King and rook of a castling move back on their squares, with the
// castling bonus and the king's sums (a castling move captures nothing);
// returns the bonus taken off.
[[gnu::cold, gnu::noinline]] int TakeBackCastling(const Move m, int c) {
  const int side = (m.flags & CastleKingSide) ? 0 : 1;
  const Square rookHome = castlingGeometry.rookHome[CastlingRightIndex(c, side)];
  const Square rookAt = CastledRookSquare(c, side);
  const PieceCode rook = PieceCode(RookBit | c);
  const PieceCode king = PieceCode(KingBit | c);
  const int bonus = side == 0 ? settings.castlingIncentive : settings.castlingIncentive / 2;
  positional[c] = int16_t(positional[c] - (bonus + EvalValue(rook, rookAt) - EvalValue(rook, rookHome)));
  positional[c] = int16_t(positional[c] - (EvalValue(king, m.to) - EvalValue(king, m.from)));
  SwapCastlingPieces(c, m.to, m.from, rookAt, rookHome);
  kingSquare[c] = m.from;
  return bonus;
}

template <bool Track>
void TakeBack() {
  assert(ply > 0);
  // The drift of the move is added below whether or not it is recorded.
  SumOffsets offsets = {};
  if (Track) MeasureSumOffsets(offsets);

  const uint16_t p = uint16_t(ply - 1);
  ply = p;
  lastTarget = p > 0 ? plies[p - 1].move.to : NoSquare;
  const int c = 1 - sideToMove;
  const int o = 1 - c;
  sideToMove = Colour(c);
  const Move m = plies[p].move;

  if (__builtin_expect(m.flags & (CastleKingSide | CastleQueenSide), 0)) {
    offsets.positional[c] = int16_t(offsets.positional[c] - TakeBackCastling(m, c));
    if (Track)
      RecordSumOffsets(offsets);
    else
      ForgetSumOffsets();
    assert(PositionIsOk(true));
    return;
  }

  // The piece goes back.
  const uint8_t slot = pieceIndex[m.to];
  pieceList[c][slot].square = m.from;
  pieceIndex[m.from] = slot;
  board[m.from] = board[m.to];
  board[m.to] = EmptySquare;
  pieceIndex[m.to] = 0;
  PieceCode piece = board[m.from];
  if (piece & KingBit) kingSquare[c] = m.from;

  if (m.flags & Promotion) {
    const PieceCode pawn = PieceCode(PawnBit | c);
    material[c] += pieceValue[pawn] - pieceValue[piece & 127];
    board[m.from] = pawn;
    pieceList[c][slot].piece = pawn;
    officerSlots[c] = uint16_t(officerSlots[c] & ~(1u << slot));
    positional[c] = int16_t(positional[c] - (EvalValue(piece, m.to) - EvalValue(pawn, m.to)));
    piece = pawn;
  }

  if (m.flags & EnPassant) {
    const Square v = pawnPushTargets[o][m.to].single;
    material[o] += pieceValue[m.captured & 127];
    AddToList(o, v, m.captured);
    board[v] = m.captured;
    positional[o] = int16_t(positional[o] + EvalValue(PieceCode(PawnBit | o), v));
  } else if (m.flags & Capture) {
    material[o] += pieceValue[m.captured & 127];
    AddToList(o, m.to, m.captured);
    board[m.to] = m.captured;
    positional[o] = int16_t(positional[o] + EvalValue(m.captured, m.to) + 1);
    offsets.positional[o] = int16_t(offsets.positional[o] + 1);
  }

  positional[c] = int16_t(positional[c] - (EvalValue(piece, m.to) - EvalValue(piece, m.from)));

  if (Track)
    RecordSumOffsets(offsets);
  else
    ForgetSumOffsets();
  assert(PositionIsOk(true));
}

}  // namespace
