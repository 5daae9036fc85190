// Attack detection and the check and pin analysis of the side to move.
#include "board/attacks.h"

#include "board/geometry.h"
#include "board/position.h"

namespace {

// First occupied square of a 0-terminated ray, or 0.
inline Square FirstOccupied(const Square* ray) {
  for (; *ray != NoSquare; ++ray)
    if (board[*ray] != EmptySquare) return *ray;
  return NoSquare;
}

inline bool IsPieceOf(PieceCode p, PieceCode kinds, int colour) { return (p & kinds) && (p & ColourBit) == colour; }

}  // namespace

namespace {

// What a piece can do to a square by their difference (unique on the
// 16-column board since files differ by at most 7): the kinds that reach it
// from there when the squares between are empty, and the step along the line
// between them (0 for a knight jump or no line).
struct AttackTable {
  uint8_t kinds[256];
  int8_t step[256];
  uint8_t kingRay[256];  // RayBit of the step on the lines of the sliders, 0 elsewhere
};

// Bit of the king's ray along a step: diagonal index i is bit i, orthogonal
// index i bit 4 + i (the order of diagonalOffsets and orthogonalOffsets).
constexpr unsigned RayBit(int step) {
  switch (step) {
    case 17: return 1u << 0;
    case 15: return 1u << 1;
    case -15: return 1u << 2;
    case -17: return 1u << 3;
    case 16: return 1u << 4;
    case -16: return 1u << 5;
    case 1: return 1u << 6;
    case -1: return 1u << 7;
    default: return 0;
  }
}

constexpr AttackTable BuildAttackTable() {
  AttackTable t{};
  for (int df = -7; df <= 7; ++df) {
    for (int dr = -7; dr <= 7; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int index = df + 16 * dr + 128;
      const int adf = df < 0 ? -df : df;
      const int adr = dr < 0 ? -dr : dr;
      const bool near = adf <= 1 && adr <= 1;
      if (df == 0 || dr == 0) {
        t.kinds[index] = uint8_t(RookOrQueen | (near ? KingBit : 0));
      } else if (adf == adr) {
        t.kinds[index] = uint8_t(BishopOrQueen | (near ? KingBit : 0));
      } else if ((adf == 1 && adr == 2) || (adf == 2 && adr == 1)) {
        t.kinds[index] = KnightBit;
        continue;
      } else {
        continue;
      }
      t.step[index] = int8_t((df > 0) - (df < 0) + 16 * ((dr > 0) - (dr < 0)));
      t.kingRay[index] = uint8_t(RayBit(t.step[index]));
    }
  }
  return t;
}

constexpr AttackTable attackTable = BuildAttackTable();

// The kinds that may attack some square next to a king, or two files beside it
// on its rank (the squares castling crosses), from a piece at this difference
// to the king: the union of the kinds of the differences to those squares.
// Only a superset matters, so the board's edges are ignored.
struct NearTable {
  uint8_t kinds[256];
};

constexpr NearTable BuildNearTable(const AttackTable& attacks) {
  NearTable t{};
  const int near[10] = {16, -16, 1, -1, 17, 15, -15, -17, 2, -2};
  for (int diff = -127; diff <= 127; ++diff) {
    uint8_t kinds = 0;
    for (int n : near) {
      const int index = n - diff + 128;  // from the piece to the square near the king
      if (index >= 0 && index < 256) kinds = uint8_t(kinds | attacks.kinds[index]);
    }
    t.kinds[diff + 128] = kinds;
  }
  return t;
}

constexpr NearTable nearTable = BuildNearTable(attackTable);

// What the analysis reads of a piece at a difference to the king, in one
// word: byte 0 the slider kinds on a line to the king, byte 1 the king's
// RayBit of that line, byte 2 the knight kind at a knight's distance, byte 3
// the kinds of nearTable.
struct KingFacts {
  uint32_t facts[256];
};
constexpr KingFacts BuildKingFacts(const AttackTable& attacks, const NearTable& near) {
  KingFacts t{};
  for (int i = 0; i < 256; ++i)
    t.facts[i] = uint32_t(attacks.kinds[i] & (BishopOrQueen | RookOrQueen)) | uint32_t(attacks.kingRay[i]) << 8 |
                 uint32_t(attacks.kinds[i] & KnightBit) << 16 | uint32_t(near.kinds[i]) << 24;
  return t;
}
constexpr KingFacts kingFacts = BuildKingFacts(attackTable, nearTable);

// Whether the piece of entry attacks square when the squares between are
// empty: by the difference for knights and kings (a king taken off the
// board attacks nothing), along the line for sliders.
inline bool PieceAttacks(const PieceEntry& entry, Square square) {
  const int diff = square - entry.square + 128;
  if (diff < 0 || diff > 255) return false;
  const PieceCode p = entry.piece;
  if (!(p & attackTable.kinds[diff])) return false;
  if (p & (KnightBit | KingBit)) return board[entry.square] == p;
  const int step = attackTable.step[diff];
  int s = entry.square + step;
  while (s != square && board[s] == EmptySquare) s += step;
  return s == square;
}

inline bool PawnAttacks(Square square, int a) {
  const PieceCode pawn = PieceCode(PawnBit | a);
  const Square* from = pawnCaptureTargets[1 - a][square];
  if (from[0] != NoSquare && board[from[0]] == pawn) return true;
  return from[1] != NoSquare && board[from[1]] == pawn;
}

}  // namespace

bool IsAttacked(Square square, int attacker) {
  if (square >= BoardSize || board[square] == OffBoard) return false;  // the missing king of an edited position
  const int a = attacker == 1 ? 1 : 0;
  if (PawnAttacks(square, a)) return true;
  // Every other attacker from the attacker's piece list (its pawns skipped):
  // knights and kings by their distance, sliders when the squares between
  // are empty.
  for (unsigned m = officerSlots[a]; m != 0; m &= m - 1)
    if (PieceAttacks(pieceList[a][__builtin_ctz(m)], square)) return true;
  return false;
}

void NearAttackers::Collect(Square kingAt, int attacker) {
  const int a = attacker == 1 ? 1 : 0;
  uint32_t near = 0;
  for (unsigned m = officerSlots[a]; m != 0; m &= m - 1) {
    const int i = __builtin_ctz(m);
    const int diff = pieceList[a][i].square - kingAt + 128;
    if (diff >= 0 && diff <= 255 && (pieceList[a][i].piece & nearTable.kinds[diff])) near |= 1u << i;
  }
  slots = near;
  collected = true;
  king = kingAt;
}

bool NearAttackers::Attacks(Square square, int attacker) const {
  const int a = attacker == 1 ? 1 : 0;
  if (PawnAttacks(square, a)) return true;
  for (uint32_t m = slots; m != 0; m &= m - 1)
    if (PieceAttacks(pieceList[a][__builtin_ctz(m)], square)) return true;
  return false;
}

THREAD_OWNED NearAttackers analysedNearAttackers;

namespace {

// What the enemy's pieces other than pawns say about the king: the rays of
// the king that hold a slider of their kind (RayBit), whether a knight
// stands a jump away (knightNear not 0), and the slots of the pieces that
// may attack a square next to the king (near; a caller that leaves it
// unread does not pay for it, the scan being inline).
struct KingScan {
  unsigned lines;
  unsigned knightNear;
  uint32_t near;
};

inline KingScan ScanEnemyPieces(Square king, int o) {
  KingScan scan = {0, 0, 0};
  for (unsigned m = officerSlots[o]; m != 0; m &= m - 1) {
    const int i = __builtin_ctz(m);
    const int diff = pieceList[o][i].square - king + 128;
    if (diff < 0 || diff > 255) continue;
    const unsigned p = pieceList[o][i].piece;
    const uint32_t facts = kingFacts.facts[diff];
    scan.lines |= (p & facts & 0xff) != 0 ? (facts >> 8) & 0xff : 0u;
    scan.knightNear |= p & (facts >> 16) & 0xff;
    scan.near |= uint32_t((p & (facts >> 24)) != 0) << i;
  }
  return scan;
}

}  // namespace

unsigned ArrivalLines(Square square, int colour) {
  const KingScan scan = ScanEnemyPieces(square, colour);
  return scan.lines | (scan.knightNear != 0 ? 0x100u : 0u);
}

bool KingIsChecked(Square king, int side) {
  const int o = 1 - side;
  const PieceCode pawn = PieceCode(PawnBit | o);
  for (int n = 0; n < 2; ++n) {
    const Square t = pawnCaptureTargets[side][king][n];
    if (t != NoSquare && board[t] == pawn) return true;
  }
  // As in the analysis, only the rays with an enemy slider of their kind
  // are walked, and a knight a jump away checks (its square is one of the
  // king's knight squares).
  const KingScan scan = ScanEnemyPieces(king, o);
  if (scan.knightNear) return true;
  // The frame stops every walk: it is no slider.
  for (unsigned lines = scan.lines; lines != 0; lines &= lines - 1) {
    const int line = __builtin_ctz(lines);
    const int step = line < 4 ? diagonalOffsets[line] : orthogonalOffsets[line - 4];
    const PieceCode sliders = line < 4 ? BishopOrQueen : RookOrQueen;
    int t = king + step;
    while (board[t] == EmptySquare) t += step;
    if ((board[t] & sliders) && (board[t] & ColourBit) == o) return true;
  }
  return false;
}

namespace {

// The squares the last analysis pinned (one per ray of the king at most):
// pinDirection is 0 everywhere else, so the next analysis clears only these.
THREAD_OWNED Square pinnedSquares[8];
THREAD_OWNED int pinnedCount = 0;

inline void AddChecker(Square s, int16_t direction) {
  // Only two records exist; a third checker (edited positions) is counted only.
  if (checkCount < 2) {
    checkers[checkCount].square = s;
    checkers[checkCount].direction = direction;
  }
  ++checkCount;
}

// One ray of the king: a pin of the first own piece, or a check.
template <int Length>
inline void ScanKingRay(const Square (*rays)[4][Length], Square k, int i, int16_t offset, PieceCode sliders,
                        int c) {
  const Square s = FirstOccupied(rays[k][i]);
  if (s == NoSquare) return;
  const PieceCode p = board[s];
  if ((p & ColourBit) == c) {
    const Square t = FirstOccupied(rays[s][i]);
    if (t != NoSquare && IsPieceOf(board[t], sliders, 1 - c)) {
      pinDirection[s] = offset;
      pinnedSquares[pinnedCount++] = s;
    }
  } else if (p & sliders) {
    AddChecker(s, offset);
  }
}

}  // namespace

void AnalyseChecksAndPins() {
  const int c = sideToMove;
  const Square k = kingSquare[c];
  for (int i = 0; i < pinnedCount; ++i) pinDirection[pinnedSquares[i]] = 0;
  pinnedCount = 0;
  checkers[0].direction = 0;
  checkers[1].direction = 0;
  checkCount = 0;
  // Only a line with an enemy slider of its kind on it can hold a pin or a
  // check, so the other rays of the king are not walked.
  // Knights are looked for around the king only when one stands at a
  // knight's distance.
  // The same scan collects the enemy pieces that may attack the squares
  // around the king, for the tests of its steps.
  const KingScan scan = ScanEnemyPieces(k, 1 - c);
  const unsigned lines = scan.lines;
  analysedNearAttackers.slots = scan.near;
  analysedNearAttackers.collected = true;
  analysedNearAttackers.king = k;
  for (int i = 0; i < 4 && lines != 0; ++i) {
    if (lines & (1u << i)) ScanKingRay(diagonalRays, k, i, diagonalOffsets[i], BishopOrQueen, c);
    if (lines & (1u << (4 + i))) ScanKingRay(orthogonalRays, k, i, orthogonalOffsets[i], RookOrQueen, c);
  }
  if (scan.knightNear) {
    const PieceCode knight = PieceCode(KnightBit | (1 - c));
    for (int n = 0; n < 8; ++n) {
      const Square t = knightTargets[k][n];
      if (t == NoSquare) break;
      if (board[t] == knight) AddChecker(t, 0);
    }
  }
  const PieceCode pawn = PieceCode(PawnBit | (1 - c));
  for (int n = 0; n < 2; ++n) {
    const Square t = pawnCaptureTargets[c][k][n];
    if (t != NoSquare && board[t] == pawn) AddChecker(t, 0);
  }
}
