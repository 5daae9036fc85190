// Static evaluation with exact mate and stalemate recognition.
//
// Runs at every quiescence node, so it never generates moves: escapes from
// check and legal moves are looked for on the precomputed rays and stop at
// the first one found.
#include "eval/evaluate.h"

#include "board/attacks.h"
#include "board/castling.h"
#include "board/move_gen.h"
#include "board/geometry.h"
#include "search/transposition.h"

static inline bool IsOwn(PieceCode p, int side) { return p != EmptySquare && !(p & OffBoard) && (p & ColourBit) == side; }
static inline bool IsEnemy(PieceCode p, int side) { return p != EmptySquare && !(p & OffBoard) && (p & ColourBit) != side; }
// A piece pinned along pin may move along offset only when offset lies on its line.
static inline bool PinAllows(int16_t pin, int offset) { return pin == 0 || pin == offset || pin == -offset; }

// First occupied square of a ray, 0 when the ray meets nothing.
template <int Length>
static inline Square FirstOccupied(const Square (&ray)[Length]) {
  for (int i = 0; i < Length && ray[i] != 0; ++i)
    if (board[ray[i]] != EmptySquare) return ray[i];
  return 0;
}

// A piece of the side to move can reach target along a line: the first piece
// met from target in some direction is one of its sliders of the right kind,
// unpinned or pinned along that line.
static bool SliderReaches(Square target, int side) {
  for (int i = 0; i < 4; ++i) {
    const Square s = FirstOccupied(diagonalRays[target][i]);
    if (s != 0 && (board[s] & BishopOrQueen) && IsOwn(board[s], side) && PinAllows(pinDirection[s], diagonalOffsets[i]))
      return true;
  }
  for (int i = 0; i < 4; ++i) {
    const Square s = FirstOccupied(orthogonalRays[target][i]);
    if (s != 0 && (board[s] & RookOrQueen) && IsOwn(board[s], side) && PinAllows(pinDirection[s], orthogonalOffsets[i]))
      return true;
  }
  return false;
}

static bool UnpinnedKnightReaches(Square target, int side) {
  const PieceCode knight = PieceCode(KnightBit | side);
  for (int i = 0; i < 8 && knightTargets[target][i] != 0; ++i) {
    const Square s = knightTargets[target][i];
    if (board[s] == knight && pinDirection[s] == 0) return true;
  }
  return false;
}

bool KingHasMove(Square kingAt) {
  const int side = sideToMove;
  const int enemy = 1 - side;
  const int nrCheckers = checkCount < 2 ? checkCount : 2;
  const PieceCode king = board[kingAt];
  board[kingAt] = EmptySquare;  // squares behind the king on a checking line count as attacked

  bool found = false;
  for (int group = 0; group < 2 && !found; ++group) {
    for (int i = 0; i < 4 && !found; ++i) {
      const int offset = group == 0 ? orthogonalOffsets[i] : diagonalOffsets[i];
      const Square s = group == 0 ? orthogonalRays[kingAt][i][0] : diagonalRays[kingAt][i][0];
      if (s == 0) continue;
      const PieceCode target = board[s];
      bool onCheckLine = false, awayFromChecker = false;
      for (int c = 0; c < nrCheckers; ++c) {
        const int d = checkers[c].direction;
        if (d == 0) continue;
        if (offset == d) onCheckLine = true;
        if (offset == -d) awayFromChecker = true;
      }
      if (target == EmptySquare) {
        found = !onCheckLine && !awayFromChecker && !IsAttacked(s, enemy);
      } else if (IsEnemy(target, side)) {
        found = !awayFromChecker && !IsAttacked(s, enemy);
      }
    }
  }

  if (!found && checkCount == 0 && castlingGeometry.anywhere) {
    Move castlings[2];
    found = (side == White ? PutCastlingAnywhere<White>(kingAt, castlings) : PutCastlingAnywhere<Black>(kingAt, castlings)) !=
            castlings;
  } else if (!found && checkCount == 0) {
    const CastlingRights rights = plies[ply].castling;
    const int base = side == White ? MakeSquare(1, 1) : MakeSquare(1, 8);  // a1 or a8
    const CastlingRights kingSide = side == White ? WhiteKingSide : BlackKingSide;
    const CastlingRights queenSide = side == White ? WhiteQueenSide : BlackQueenSide;
    const Square b = Square(base + 1), c = Square(base + 2), d = Square(base + 3);
    const Square f = Square(base + 5), g = Square(base + 6);
    if ((rights & kingSide) && board[f] == EmptySquare && board[g] == EmptySquare && !IsAttacked(f, enemy) &&
        !IsAttacked(g, enemy))
      found = true;
    else if ((rights & queenSide) && board[d] == EmptySquare && board[c] == EmptySquare &&
             board[b] == EmptySquare && !IsAttacked(d, enemy) && !IsAttacked(c, enemy))
      found = true;
  }

  board[kingAt] = king;
  return found;
}

bool CanInterpose(const Checker& checker) {
  const int side = sideToMove;
  const int forward = side == White ? 16 : -16;
  const int startRank = side == White ? 2 : 7;
  const PieceCode pawn = PieceCode(PawnBit | side);
  const int direction = checker.direction;
  if (direction == 0) return false;

  Square s = Square(kingSquare[side] + direction);
  for (int steps = 0; steps < 7 && s != checker.square && IsPlayingSquare(s); ++steps, s = Square(s + direction)) {
    // A pawn advancing onto the square, one step or a double step from its start rank.
    const int behind = s - forward;
    if (behind > 0 && behind < BoardSize) {
      if (board[behind] == pawn) {
        if (PinAllows(pinDirection[behind], 16)) return true;
      } else if (board[behind] == EmptySquare) {
        const int twoBehind = behind - forward;
        if (twoBehind > 0 && twoBehind < BoardSize && board[twoBehind] == pawn && RankOf(Square(twoBehind)) == startRank &&
            PinAllows(pinDirection[twoBehind], 16))
          return true;
      }
    }
    if (UnpinnedKnightReaches(s, side)) return true;
    if (SliderReaches(s, side)) return true;
  }
  return false;
}

// An escape from a single check other than by interposing or a king move:
// capturing the checker with a pawn (also en passant), a knight or a slider.
static bool CheckerCanBeCaptured(const Checker& checker) {
  const int side = sideToMove;
  const Square target = checker.square;
  const PieceCode pawn = PieceCode(PawnBit | side);

  // Pawns attacking the checker sit on the enemy's capture targets of its square.
  for (int i = 0; i < 2; ++i) {
    const Square s = pawnCaptureTargets[1 - side][target][i];
    if (s != 0 && board[s] == pawn && PinAllows(pinDirection[s], target - s)) return true;
  }

  // The checker is the pawn that has just stepped two squares past the en-passant square.
  const Square epSquare = plies[ply].epSquare;
  if (epSquare != NoEpSquare && epSquare == target + (side == White ? 16 : -16)) {
    const Square left = Square(target - 1), right = Square(target + 1);
    if (board[left] == pawn && pinDirection[left] == 0) return true;
    if (board[right] == pawn && pinDirection[right] == 0) return true;
  }

  if (UnpinnedKnightReaches(target, side)) return true;
  return SliderReaches(target, side);
}

// The en-passant capture from from onto epSquare leaves the own king safe
// along its rank: with both pawns lifted, the first piece met on each side of
// the king is no enemy rook or queen.
static bool EnPassantKeepsRankSafe(Square from, Square epSquare) {
  const int side = sideToMove;
  const Square victim = Square(epSquare - (side == White ? 16 : -16));
  const PieceCode mover = board[from], captured = board[victim];
  board[from] = EmptySquare;
  board[victim] = EmptySquare;
  const Square k = kingSquare[side];
  bool safe = true;
  for (int i = 2; i < 4; ++i) {  // orthogonal directions +1 and -1
    const Square s = FirstOccupied(orthogonalRays[k][i]);
    if (s != 0 && (board[s] & RookOrQueen) && IsEnemy(board[s], side)) safe = false;
  }
  board[from] = mover;
  board[victim] = captured;
  return safe;
}

static bool PawnHasMove(Square s, int side, int16_t pin) {
  if (PinAllows(pin, 16) && board[pawnPushTargets[side][s].single] == EmptySquare) return true;
  const Square epSquare = plies[ply].epSquare;
  for (int i = 0; i < 2; ++i) {
    const Square t = pawnCaptureTargets[side][s][i];
    if (t == 0 || !PinAllows(pin, t - s)) continue;
    if (IsEnemy(board[t], side)) return true;
    if (t == epSquare && EnPassantKeepsRankSafe(s, t)) return true;
  }
  return false;
}

// A legal move of a piece other than the king (KingHasMove answers for it),
// pinned along pin (0 when free).
static bool PieceHasMove(const PieceEntry& entry, int side, int16_t pin) {
  const PieceCode p = entry.piece;
  const Square s = entry.square;
  if (p & PawnBit) return PawnHasMove(s, side, pin);
  if (p & KnightBit) {
    if (pin != 0) return false;
    for (int i = 0; i < 8 && knightTargets[s][i] != 0; ++i)
      if (!IsOwn(board[knightTargets[s][i]], side)) return true;
    return false;
  }
  if (p & BishopOrQueen) {
    for (int i = 0; i < 4; ++i) {
      const Square t = diagonalRays[s][i][0];
      if (t != 0 && PinAllows(pin, diagonalOffsets[i]) && !IsOwn(board[t], side)) return true;
    }
  }
  if (p & RookOrQueen) {
    for (int i = 0; i < 4; ++i) {
      const Square t = orthogonalRays[s][i][0];
      if (t != 0 && PinAllows(pin, orthogonalOffsets[i]) && !IsOwn(board[t], side)) return true;
    }
  }
  return false;
}

namespace {

// The king's lines by the difference of two squares (+128): the step from
// the king towards the other square and the sliders that pin along it; no
// step off the lines.
struct LineTable {
  int8_t step[256];
  uint8_t pinners[256];
};

constexpr LineTable BuildLineTable() {
  LineTable t{};
  for (int df = -7; df <= 7; ++df) {
    for (int dr = -7; dr <= 7; ++dr) {
      const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
      if ((df == 0 && dr == 0) || (df != 0 && dr != 0 && adf != adr)) continue;
      const int index = df + 16 * dr + 128;
      t.step[index] = int8_t((df > 0) - (df < 0) + 16 * ((dr > 0) - (dr < 0)));
      t.pinners[index] = (df == 0 || dr == 0) ? RookOrQueen : BishopOrQueen;
    }
  }
  return t;
}

constexpr LineTable lineTable = BuildLineTable();

}  // namespace

// The pin AnalyseChecksAndPins records for the side to move's piece on s:
// the step from the king towards it when the squares between are empty and
// the first piece behind it is an enemy slider of that line.
static inline int16_t PinOf(Square s, Square king, int side) {
  const int index = s - king + 128;
  const int step = lineTable.step[index];
  if (step == 0) return 0;
  for (int t = king + step; t != s; t += step)
    if (board[t] != EmptySquare) return 0;
  int t = s + step;
  while (board[t] == EmptySquare) t += step;
  const PieceCode p = board[t];
  return ((p & lineTable.pinners[index]) && (p & ColourBit) != side && !(p & OffBoard)) ? int16_t(step) : 0;
}

// True when the side to move, its king on the board, is not in check and a
// piece other than the king has a legal move: the position then scores its
// material, which is all a stand-pat cut needs.  False says nothing.
static bool PlainPositionWithoutAnalysis(int side) {
  const Square king = kingSquare[side];
  if (king >= BoardSize || board[king] != PieceCode(KingBit | side) || KingIsChecked(king, side)) return false;
  const int pieces = pieceCount[side] < MaxPieces ? pieceCount[side] : MaxPieces;
  for (int i = 0; i < pieces; ++i) {
    const PieceEntry& entry = pieceList[side][i];
    if (!(entry.piece & KingBit) && PieceHasMove(entry, side, PinOf(entry.square, king, side))) return true;
  }
  return false;
}

// The stalemate test: the king is asked last, its squares need attack tests,
// and almost always another piece has a move.
bool SideToMoveHasMove() {
  const int side = sideToMove;
  const int pieces = pieceCount[side] < MaxPieces ? pieceCount[side] : MaxPieces;
  bool hasMove = false;
  for (int i = 0; i < pieces && !hasMove; ++i)
    if (!(pieceList[side][i].piece & KingBit))
      hasMove = PieceHasMove(pieceList[side][i], side, pinDirection[pieceList[side][i].square]);
  for (int i = 0; i < pieces && !hasMove; ++i)
    if (pieceList[side][i].piece & KingBit) hasMove = KingHasMove(pieceList[side][i].square);
  return hasMove;
}

Score Evaluate(int8_t probeDraft, Score probeValue, uint8_t probeFlag, uint32_t probeExtra, Score standPatAt,
               bool* stalemateOpen) {
  // probe
  if (probeDraft == -2) {
    ProbeResult entry;
    if (ProbeTable(entry)) {
      probeDraft = entry.draft;
      probeValue = entry.value;
      probeFlag = entry.flag;
      probeExtra = entry.nodeCount;
    } else {
      probeDraft = -1;
    }
  }

  // The material score with the stored bound: the value unless the side to
  // move is in check or has no move.
  const int side = sideToMove;
  Score score = Score(int32_t(material[side]) + positional[side] - material[1 - side] - positional[1 - side]);
  if (probeDraft != -1) {
    if (probeFlag == Exact)
      score = probeValue;
    else if (probeFlag == UpperBound && probeValue < score)
      score = probeValue;
    else if (probeFlag == LowerBound && probeValue > score)
      score = probeValue;
  }
  auto plainValue = [&]() {
    if (probeDraft != -1 && keepMethod == KeepBigAll) {
      searchStats.nodeCredit += probeExtra;
      searchStats.nodes += probeExtra;
    }
    return score;
  };

  // A value the caller stands pat on needs no check and pin records.
  if (score >= standPatAt && PlainPositionWithoutAnalysis(side)) return plainValue();

  AnalyseChecksAndPins();
  const Score mated = Score(int(ply) - int(startPly) - MateValue);

  // in check: any way out forbids standing pat
  if (checkCount == 1) {
    const Checker& checker = checkers[0];
    if (CheckerCanBeCaptured(checker)) return -Infinity;
    if (checker.direction != 0 && checker.square != kingSquare[side] + checker.direction && CanInterpose(checker))
      return -Infinity;
    if (KingHasMove(kingSquare[side])) return -Infinity;
    return mated;
  }
  if (checkCount >= 2) return KingHasMove(kingSquare[side]) ? Score(-Infinity) : mated;

  // A value below standPatAt is followed by the captures: a position with
  // one is no stalemate, so the caller makes the test only without one.  A
  // node credit of the entry (kept with the value) is not left open.
  if (stalemateOpen != nullptr && score < standPatAt && !(probeDraft != -1 && keepMethod == KeepBigAll)) {
    *stalemateOpen = true;
    return score;
  }
  if (!SideToMoveHasMove()) return 0;
  return plainValue();
}
