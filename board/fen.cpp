// Reading and setting up positions in Forsyth-Edwards notation.
#include "board/fen.h"

#include <cstring>

#include "board/position.h"
#include "config/hash_keys.h"

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

namespace {

bool Refuse(const char** error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

PieceCode PieceFromLetter(char letter) {
  switch (letter) {
    case 'P': return WhitePawn;
    case 'N': return WhiteKnight;
    case 'B': return WhiteBishop;
    case 'R': return WhiteRook;
    case 'Q': return WhiteQueen;
    case 'K': return WhiteKing;
    case 'p': return BlackPawn;
    case 'n': return BlackKnight;
    case 'b': return BlackBishop;
    case 'r': return BlackRook;
    case 'q': return BlackQueen;
    case 'k': return BlackKing;
    default: return EmptySquare;
  }
}

// The next blank-separated field into out (at most size - 1 characters);
// false when the text has no more fields or the field is too long.
bool NextField(const char*& text, char* out, size_t size) {
  while (*text == ' ' || *text == '\t') ++text;
  size_t n = 0;
  while (*text != '\0' && *text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
    if (n + 1 >= size) return false;
    out[n++] = *text++;
  }
  out[n] = '\0';
  return n > 0;
}

// A number field: digits only, at most six of them.
bool NumberField(const char* field, int& value) {
  const size_t length = strlen(field);
  if (length == 0 || length > 6) return false;
  value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    value = value * 10 + (field[i] - '0');
  }
  return true;
}

PieceCode At(const PieceCode* squares, int s) { return IsPlayingSquare(s) ? squares[s] : PieceCode(OffBoard); }

// Whether a piece of colour attacker attacks target on the board of the
// text, before any of it is set up.
bool AttackedOnSquares(const PieceCode* squares, int target, Colour attacker) {
  static const int knightSteps[8] = {14, 18, 31, 33, -14, -18, -31, -33};
  static const int kingSteps[8] = {1, 15, 16, 17, -1, -15, -16, -17};
  static const int diagonalSteps[4] = {15, 17, -15, -17};
  static const int straightSteps[4] = {1, 16, -1, -16};
  const PieceCode c = attacker;
  const int pawnFrom = attacker == White ? -16 : 16;  // a pawn attacks from one rank behind
  if (At(squares, target + pawnFrom - 1) == (PawnBit | c) || At(squares, target + pawnFrom + 1) == (PawnBit | c))
    return true;
  for (int step : knightSteps)
    if (At(squares, target + step) == (KnightBit | c)) return true;
  for (int step : kingSteps)
    if (At(squares, target + step) == (KingBit | c)) return true;
  for (int pass = 0; pass < 2; ++pass) {
    const int* steps = pass == 0 ? diagonalSteps : straightSteps;
    const PieceCode slider = pass == 0 ? BishopBit : RookBit;
    for (int k = 0; k < 4; ++k) {
      int s = target + steps[k];
      while (At(squares, s) == EmptySquare) s += steps[k];
      const PieceCode p = At(squares, s);
      if (p != OffBoard && ColourOf(p) == c && (p & (slider | QueenBit))) return true;
    }
  }
  return false;
}

}  // namespace

const char* PiecesProblem(const PieceCode* squares) {
  int pieces[2] = {0, 0};
  int kings[2] = {0, 0};
  for (int rank = 1; rank <= 8; ++rank) {
    for (int file = 1; file <= 8; ++file) {
      const PieceCode piece = squares[MakeSquare(file, rank)];
      if (piece == EmptySquare) continue;
      if ((piece & PawnBit) && (rank == 1 || rank == 8)) return "pawn on the first or last rank";
      ++pieces[ColourOf(piece)];
      if (piece & KingBit) ++kings[ColourOf(piece)];
    }
  }
  if (kings[White] != 1 || kings[Black] != 1) return "each side needs exactly one king";
  if (pieces[White] > MaxPieces || pieces[Black] > MaxPieces) return "more than 16 pieces of a colour";
  return nullptr;
}

bool SideNotToMoveInCheck(const PieceCode* squares, Colour sideToMove) {
  const PieceCode otherKing = PieceCode(KingBit | (1 - sideToMove));
  for (int s = 0; s < BoardSize; ++s)
    if (IsPlayingSquare(s) && squares[s] == otherKing) return AttackedOnSquares(squares, s, sideToMove);
  return false;
}

bool ReadFen(const char* text, FenPosition& fen, const char** error) {
  char placement[96], side[8], castling[8], enPassant[8], halfMoves[8], fullMoves[8];
  if (!NextField(text, placement, sizeof placement)) return Refuse(error, "no piece placement");
  if (!NextField(text, side, sizeof side)) return Refuse(error, "side to move must be w or b");
  if (!NextField(text, castling, sizeof castling)) return Refuse(error, "bad castling field");
  if (!NextField(text, enPassant, sizeof enPassant)) return Refuse(error, "bad en-passant square");
  const bool hasHalfMoves = NextField(text, halfMoves, sizeof halfMoves);
  const bool hasFullMoves = hasHalfMoves && NextField(text, fullMoves, sizeof fullMoves);
  char extra[8];
  if (hasFullMoves && NextField(text, extra, sizeof extra)) return Refuse(error, "text after the move number");
  if (!hasHalfMoves && *text != '\0') return Refuse(error, "bad half-move clock");

  memset(fen.squares, 0, sizeof fen.squares);
  // Placement, rank 8 first.
  int rank = 8;
  int file = 1;
  for (const char* p = placement; *p != '\0'; ++p) {
    const char ch = *p;
    if (ch == '/') {
      if (file != 9 || rank == 1) return Refuse(error, "bad rank in the piece placement");
      --rank;
      file = 1;
    } else if (ch >= '1' && ch <= '8') {
      file += ch - '0';
      if (file > 9) return Refuse(error, "rank longer than eight squares");
    } else {
      const PieceCode piece = PieceFromLetter(ch);
      if (piece == EmptySquare) return Refuse(error, "unknown piece letter");
      if (file > 8) return Refuse(error, "rank longer than eight squares");
      fen.squares[MakeSquare(file, rank)] = piece;
      ++file;
    }
  }
  if (rank != 1 || file != 9) return Refuse(error, "piece placement does not cover eight ranks");
  if (const char* problem = PiecesProblem(fen.squares)) return Refuse(error, problem);
  if (strcmp(side, "w") != 0 && strcmp(side, "b") != 0) return Refuse(error, "side to move must be w or b");
  fen.sideToMove = side[0] == 'w' ? White : Black;

  fen.castling = 0;
  if (strcmp(castling, "-") != 0) {
    for (const char* p = castling; *p != '\0'; ++p) {
      static const char letters[] = "KQkq";
      const char* at = strchr(letters, *p);
      if (at == nullptr) return Refuse(error, "bad castling field");
      fen.castling = CastlingRights(fen.castling | (1 << (at - letters)));
    }
  }
  struct Home {
    CastlingRights right;
    Square king, rook;
    PieceCode kingCode, rookCode;
  };
  static const Home homes[4] = {{WhiteKingSide, MakeSquare(5, 1), MakeSquare(8, 1), WhiteKing, WhiteRook},
                                {WhiteQueenSide, MakeSquare(5, 1), MakeSquare(1, 1), WhiteKing, WhiteRook},
                                {BlackKingSide, MakeSquare(5, 8), MakeSquare(8, 8), BlackKing, BlackRook},
                                {BlackQueenSide, MakeSquare(5, 8), MakeSquare(1, 8), BlackKing, BlackRook}};
  for (const Home& h : homes)
    if ((fen.castling & h.right) && (fen.squares[h.king] != h.kingCode || fen.squares[h.rook] != h.rookCode))
      return Refuse(error, "castling right without its king and rook at home");

  fen.epSquare = NoEpSquare;
  if (strcmp(enPassant, "-") != 0) {
    if (strlen(enPassant) != 2 || enPassant[0] < 'a' || enPassant[0] > 'h' || enPassant[1] < '1' ||
        enPassant[1] > '8')
      return Refuse(error, "bad en-passant square");
    const Square ep = MakeSquare(enPassant[0] - 'a' + 1, enPassant[1] - '0');
    const int epRank = fen.sideToMove == White ? 6 : 3;
    const int forward = fen.sideToMove == White ? -16 : 16;  // towards the pawn that passed
    const PieceCode passed = fen.sideToMove == White ? BlackPawn : WhitePawn;
    if (RankOf(ep) != epRank || fen.squares[ep] != EmptySquare || fen.squares[ep - forward] != EmptySquare ||
        fen.squares[ep + forward] != passed)
      return Refuse(error, "en-passant square without the pawn that passed it");
    fen.epSquare = ep;
  }

  fen.halfMoveClock = 0;
  fen.fullMoveNumber = 1;
  if (hasHalfMoves && !NumberField(halfMoves, fen.halfMoveClock)) return Refuse(error, "bad half-move clock");
  if (hasFullMoves && (!NumberField(fullMoves, fen.fullMoveNumber) || fen.fullMoveNumber < 1))
    return Refuse(error, "bad move number");

  if (SideNotToMoveInCheck(fen.squares, fen.sideToMove)) return Refuse(error, "the side not to move is in check");
  return true;
}

void SetUpFenPosition(const FenPosition& fen) {
  ResetPosition();
  int rootPly = fen.halfMoveClock < MaxRememberedHalfMoves ? fen.halfMoveClock : MaxRememberedHalfMoves;
  for (int p = 1; p <= rootPly; ++p) plies[p] = plies[0];
  ply = uint16_t(rootPly);
  recordedMoves = uint16_t(rootPly);
  const SumOffsets none = {{0, 0}, {0, 0}};
  RecordSumOffsets(none);

  for (int r = 8; r >= 1; --r)
    for (int f = 1; f <= 8; ++f)
      if (fen.squares[MakeSquare(f, r)] != EmptySquare) PlacePiece(fen.squares[MakeSquare(f, r)], MakeSquare(f, r));
  PlyRecord& root = plies[ply];
  root.castling = fen.castling;
  if (fen.castling & WhiteKingSide) XorKey(root.key, castlingHashTable[White][0]);
  if (fen.castling & WhiteQueenSide) XorKey(root.key, castlingHashTable[White][1]);
  if (fen.castling & BlackKingSide) XorKey(root.key, castlingHashTable[Black][0]);
  if (fen.castling & BlackQueenSide) XorKey(root.key, castlingHashTable[Black][1]);
  root.epSquare = fen.epSquare;
  if (fen.epSquare != NoEpSquare) XorKey(root.key, enPassantHashTable[FileOf(fen.epSquare)]);
  SetSideToMove(fen.sideToMove);
}
