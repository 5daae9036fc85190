// Reading and setting up positions in Forsyth-Edwards notation.
#include "board/fen.h"

#include <cstdio>
#include <cstring>

#include "board/castling.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "eval/piece_values.h"

// Turns position text into a checked FenPosition, loads such a record into the global position,
// and writes the global position back as text. ReadFen touches only the caller's record and
// neither reads nor changes the board, so a refused text leaves the current game as it was.
// SetUpFenPosition then takes a record that passed and rebuilds board, ply records, castling
// geometry and key from it. Both directions depend on chess960Rules or the shredder flag for the
// castling letters: the first chooses which letters are accepted, the second which are written.
const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

namespace {

// Returns false in each case, so that a reader can refuse and leave in one statement. A caller
// that does not want the reason passes a null error; the reasons handed in are string literals, so
// the pointer stays valid afterwards.
bool Refuse(const char** error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// EmptySquare doubles as the answer for an unknown letter, which ReadFen turns into a refusal.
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
  // A line end stops a field but is not skipped above, so the next call finds an empty field there
  // and returns false. When a field is too long, text stays in the middle of it, which lets
  // ReadFen tell an overlong clock from an absent one.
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
  // Six digits give 999999 at most, so the sum below cannot overflow an int. A sign or a blank is
  // refused as a non-digit.
  const size_t length = strlen(field);
  if (length == 0 || length > 6) return false;
  value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    value = value * 10 + (field[i] - '0');
  }
  return true;
}

// Gives the squares outside the 8 by 8 field the frame's code, so that the step loops of
// AttackedOnSquares need no edge tests of their own.
PieceCode At(const PieceCode* squares, int s) { return IsPlayingSquare(s) ? squares[s] : PieceCode(OffBoard); }

// Whether a piece of colour attacker attacks target on the board of the
// text, before any of it is set up.
bool AttackedOnSquares(const PieceCode* squares, int target, Colour attacker) {
  // One rank is 16 and one file is 1, so 14 is a rank up and two files left, and 33 two ranks up
  // and one file right.
  static const int knightSteps[8] = {14, 18, 31, 33, -14, -18, -31, -33};
  static const int kingSteps[8] = {1, 15, 16, 17, -1, -15, -16, -17};
  static const int diagonalSteps[4] = {15, 17, -15, -17};
  static const int straightSteps[4] = {1, 16, -1, -16};
  // The colour's value is also the colour bit of a piece code, so PawnBit | c is the full code of
  // the attacker's pawn.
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
      // The walk ends at the first piece or at OffBoard, so a piece in between shields the target.
      // OffBoard is ruled out below before its bits are read as those of a piece.
      int s = target + steps[k];
      while (At(squares, s) == EmptySquare) s += steps[k];
      const PieceCode p = At(squares, s);
      if (p != OffBoard && ColourOf(p) == c && (p & (slider | QueenBit))) return true;
    }
  }
  return false;
}

// KQkq: the kings on e1 and e8, the rooks on the corners.
bool ReadStandardCastling(const char* field, FenPosition& fen, const char** error) {
  fen.castling = 0;
  for (Square& rook : fen.castlingRook) rook = NoSquare;
  if (strcmp(field, "-") != 0) {
    for (const char* p = field; *p != '\0'; ++p) {
      static const char letters[] = "KQkq";
      // The place in "KQkq" is the number of the right's bit: K 0, Q 1, k 2, q 3, so "Kq" gives 1
      // | 8 = 9. A repeated letter sets the same bit again and does no harm.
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
  // The homes stand in the order of the right bits, so i also indexes castlingRook. Rights that
  // are not held keep NoSquare there.
  for (int i = 0; i < 4; ++i) {
    const Home& h = homes[i];
    if (!(fen.castling & h.right)) continue;
    if (fen.squares[h.king] != h.kingCode || fen.squares[h.rook] != h.rookCode)
      return Refuse(error, "castling right without its king and rook at home");
    fen.castlingRook[i] = h.rook;
  }
  return true;
}

// The king's file on colour's back rank, 0 when it stands elsewhere.
int BackRankKingFile(const PieceCode* squares, int colour) {
  const int rank = colour == White ? 1 : 8;
  for (int file = 1; file <= 8; ++file)
    if (squares[MakeSquare(file, rank)] == PieceCode(KingBit | colour)) return file;
  return 0;
}

// The outermost rook of colour on its back rank on side (0: beyond the
// king's file towards h, 1: towards a) of kingFile; 0 when there is none.
int OutermostRookFile(const PieceCode* squares, int colour, int side, int kingFile) {
  const int rank = colour == White ? 1 : 8;
  const int step = side == 0 ? -1 : 1;
  // Walks from the edge towards the king and stops at his file, so kingFile must be 1 to 8; a 0
  // would never be met going down from h in time. With the king on e and rooks on f and h, side 0
  // gives 8, the h rook.
  for (int file = side == 0 ? 8 : 1; file != kingFile; file += step)
    if (squares[MakeSquare(file, rank)] == PieceCode(RookBit | colour)) return file;
  return 0;
}

// Chess960: K and Q for the outermost rooks, file letters for any rook of
// the back rank; the side of a right is the side of the king its rook is on.
bool ReadCastlingAnywhere(const char* field, FenPosition& fen, const char** error) {
  fen.castling = 0;
  for (Square& rook : fen.castlingRook) rook = NoSquare;
  if (strcmp(field, "-") == 0) return true;
  for (const char* p = field; *p != '\0'; ++p) {
    // Upper case means White and the rest Black; a character that is no letter also lands here as
    // Black and is refused by the letter test below.
    const int colour = (*p >= 'A' && *p <= 'Z') ? White : Black;
    const char letter = char(colour == White ? *p - 'A' + 'a' : *p);
    const int kingFile = BackRankKingFile(fen.squares, colour);
    if (letter != 'k' && letter != 'q' && (letter < 'a' || letter > 'h')) return Refuse(error, "bad castling field");
    // Has to come before the rook search, which needs a real king file to stop at.
    if (kingFile == 0) return Refuse(error, "castling right without its king and rook at home");
    int side, rookFile;
    if (letter == 'k' || letter == 'q') {
      side = letter == 'k' ? 0 : 1;
      rookFile = OutermostRookFile(fen.squares, colour, side, kingFile);
    } else {
      rookFile = letter - 'a' + 1;
      // With the king on e, 'c' gives file 3 and so side 1, 'g' gives file 7 and side 0. A file
      // without a rook of the colour is turned into 0 and refused below.
      side = rookFile > kingFile ? 0 : 1;
      if (fen.squares[MakeSquare(rookFile, colour == White ? 1 : 8)] != PieceCode(RookBit | colour)) rookFile = 0;
    }
    if (rookFile == 0 || rookFile == kingFile) return Refuse(error, "castling right without its king and rook at home");
    const Square rook = MakeSquare(rookFile, colour == White ? 1 : 8);
    const int index = CastlingRightIndex(colour, side);
    // Naming the same rook twice, as "KH" does when the outermost rook is on h, is accepted. "HG"
    // with the king on e names two rooks for one right and is refused.
    if ((fen.castling & (1 << index)) && fen.castlingRook[index] != rook)
      return Refuse(error, "two rooks for one castling right");
    fen.castling = CastlingRights(fen.castling | (1 << index));
    fen.castlingRook[index] = rook;
  }
  return true;
}

}  // namespace

// Returns null when the placement is acceptable, otherwise the first problem met. The count of
// pieces includes king and pawns, and the array is indexed by MakeSquare like the board.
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

// Takes the side to move as the attacker and looks for the other side's king. It answers for the
// first such king found and gives false when there is none, so ReadFen relies on PiecesProblem
// having run before.
bool SideNotToMoveInCheck(const PieceCode* squares, Colour sideToMove) {
  const PieceCode otherKing = PieceCode(KingBit | (1 - sideToMove));
  for (int s = 0; s < BoardSize; ++s)
    if (IsPlayingSquare(s) && squares[s] == otherKing) return AttackedOnSquares(squares, s, sideToMove);
  return false;
}

bool ReadFen(const char* text, FenPosition& fen, const char** error) {
  // Each buffer holds one character less than its size: 95 for the placement and 7 for the others.
  // A longer field makes NextField fail.
  char placement[96], side[8], castling[8], enPassant[8], halfMoves[8], fullMoves[8];
  if (!NextField(text, placement, sizeof placement)) return Refuse(error, "no piece placement");
  if (!NextField(text, side, sizeof side)) return Refuse(error, "side to move must be w or b");
  if (!NextField(text, castling, sizeof castling)) return Refuse(error, "bad castling field");
  if (!NextField(text, enPassant, sizeof enPassant)) return Refuse(error, "bad en-passant square");
  const bool hasHalfMoves = NextField(text, halfMoves, sizeof halfMoves);
  const bool hasFullMoves = hasHalfMoves && NextField(text, fullMoves, sizeof fullMoves);
  char extra[8];
  if (hasFullMoves && NextField(text, extra, sizeof extra)) return Refuse(error, "text after the move number");
  // Without this a clock too long for its buffer would pass as one left out, since NextField
  // returns false for both.
  if (!hasHalfMoves && *text != '\0') return Refuse(error, "bad half-move clock");

  // Squares the placement skips with a digit are not written, so zero has to mean EmptySquare.
  // From here on a refusal leaves fen partly filled; it is usable only after true.
  memset(fen.squares, 0, sizeof fen.squares);
  // Placement, rank 8 first.
  int rank = 8;
  // The file of the next square, 9 once the rank is full. For "4P3" it goes from 1 to 5, the pawn
  // lands on e, and 6 plus 3 gives 9.
  int file = 1;
  for (const char* p = placement; *p != '\0'; ++p) {
    const char ch = *p;
    if (ch == '/') {
      // A slash is valid only after a full rank, and not after rank 1, which would open a ninth
      // rank.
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
  // Run before the castling field and the check test, which both count on one king for each side.
  if (const char* problem = PiecesProblem(fen.squares)) return Refuse(error, problem);
  if (strcmp(side, "w") != 0 && strcmp(side, "b") != 0) return Refuse(error, "side to move must be w or b");
  fen.sideToMove = side[0] == 'w' ? White : Black;

  if (!(chess960Rules ? ReadCastlingAnywhere(castling, fen, error) : ReadStandardCastling(castling, fen, error)))
    return false;

  fen.epSquare = NoEpSquare;
  if (strcmp(enPassant, "-") != 0) {
    if (strlen(enPassant) != 2 || enPassant[0] < 'a' || enPassant[0] > 'h' || enPassant[1] < '1' ||
        enPassant[1] > '8')
      return Refuse(error, "bad en-passant square");
    const Square ep = MakeSquare(enPassant[0] - 'a' + 1, enPassant[1] - '0');
    // With White to move and e6 given, Black's pawn must be on e5, and both e6 and e7, which it
    // crossed and left, must be empty. Whether a pawn can actually capture there is not asked.
    const int epRank = fen.sideToMove == White ? 6 : 3;
    const int forward = fen.sideToMove == White ? -16 : 16;  // towards the pawn that passed
    const PieceCode passed = fen.sideToMove == White ? BlackPawn : WhitePawn;
    if (RankOf(ep) != epRank || fen.squares[ep] != EmptySquare || fen.squares[ep - forward] != EmptySquare ||
        fen.squares[ep + forward] != passed)
      return Refuse(error, "en-passant square without the pawn that passed it");
    fen.epSquare = ep;
  }

  // The two counters may be absent, and then these values stand. A move number of 0 is refused, a
  // clock of 0 is not.
  fen.halfMoveClock = 0;
  fen.fullMoveNumber = 1;
  if (hasHalfMoves && !NumberField(halfMoves, fen.halfMoveClock)) return Refuse(error, "bad half-move clock");
  if (hasFullMoves && (!NumberField(fullMoves, fen.fullMoveNumber) || fen.fullMoveNumber < 1))
    return Refuse(error, "bad move number");

  if (SideNotToMoveInCheck(fen.squares, fen.sideToMove)) return Refuse(error, "the side not to move is in check");
  return true;
}

void SetUpFenPosition(const FenPosition& fen) {
  // The reset comes first because what follows builds on plies[0] and on an empty board.
  ResetPosition();
  // The position starts at a ply equal to the clock, as if that many reversible half-moves had
  // been played, since WriteFen takes the clock from ply minus lastIrreversible. A clock of 12
  // fills records 1 to 12 with copies of record 0. Clocks above MaxRememberedHalfMoves are cut to
  // it.
  int rootPly = fen.halfMoveClock < MaxRememberedHalfMoves ? fen.halfMoveClock : MaxRememberedHalfMoves;
  for (int p = 1; p <= rootPly; ++p) plies[p] = plies[0];
  ply = uint16_t(rootPly);
  recordedMoves = uint16_t(rootPly);
  const SumOffsets none = {{0, 0}, {0, 0}};
  RecordSumOffsets(none);

  bool placed = false;
  for (int r = 8; r >= 1; --r)
    for (int f = 1; f <= 8; ++f)
      if (fen.squares[MakeSquare(f, r)] != EmptySquare && PutPiece(fen.squares[MakeSquare(f, r)], MakeSquare(f, r)))
        placed = true;
  // Done once after the last piece rather than for each one, and only if some PutPiece call
  // returned true.
  if (placed) ScaleTables();
  // Needs the pieces placed, as kingSquare is read here. Index i splits into colour and side: 3 is
  // Black with side 1, the queen side.
  for (int i = 0; i < 4; ++i)
    if (fen.castling & (1 << i))
      SetCastlingRook(i < 2 ? White : Black, i & 1, fen.castlingRook[i], kingSquare[i < 2 ? White : Black]);
  PlyRecord& root = plies[ply];
  // The rights and the key must change together, or the key would describe other rights than the
  // record holds.
  root.castling = fen.castling;
  if (fen.castling & WhiteKingSide) XorKey(root.key, castlingHashTable[White][0]);
  if (fen.castling & WhiteQueenSide) XorKey(root.key, castlingHashTable[White][1]);
  if (fen.castling & BlackKingSide) XorKey(root.key, castlingHashTable[Black][0]);
  if (fen.castling & BlackQueenSide) XorKey(root.key, castlingHashTable[Black][1]);
  root.epSquare = fen.epSquare;
  // The file enters this key whenever the square is set, while BookKey also wants a pawn of the
  // side to move beside the passed pawn.
  if (fen.epSquare != NoEpSquare) XorKey(root.key, enPassantHashTable[FileOf(fen.epSquare)]);
  SetSideToMove(fen.sideToMove);
}

namespace {

char PieceLetter(PieceCode piece) {
  // The order must match the numbering of PieceKind, whose result indexes this string.
  static const char letters[] = "pnbrqk";
  const int kind = PieceKind(piece);
  if (kind < 0) return '?';
  return (piece & ColourBit) ? char(letters[kind] - 'a' + 'A') : letters[kind];
}

// The castling field: White's rights, then Black's, king side first.
int WriteCastlingField(char* out, bool shredder) {
  // Writes at most four letters and no terminator; the caller adds the returned length and
  // continues from there.
  int n = 0;
  const CastlingRights rights = plies[ply].castling;
  // Counts down because White is 1 and Black 0, which puts White's letters first.
  for (int colour = White; colour >= Black; --colour) {
    const int kingFile = FileOf(kingSquare[colour]);
    for (int side = 0; side < 2; ++side) {
      const int index = CastlingRightIndex(colour, side);
      if (!(rights & (1 << index))) continue;
      const int rookFile = FileOf(castlingGeometry.rookHome[index]);
      char letter;
      // K or Q is used only when it would be read back as the same rook. With the king on e, rooks
      // on f and h and the right on the f rook, the outermost is h, so the letter is F. With
      // shredder set the file letter is written in each case.
      if (!shredder && OutermostRookFile(board, colour, side, kingFile) == rookFile)
        letter = side == 0 ? 'k' : 'q';
      else
        letter = char('a' + rookFile - 1);
      out[n++] = colour == White ? char(letter - 'a' + 'A') : letter;
    }
  }
  if (n == 0) out[n++] = '-';
  return n;
}

}  // namespace

// The buffer must hold MaxFenLength + 1 characters, since the bounds given to snprintf are worked
// out from that size. The move number comes from the caller because the position set up from a
// record does not keep it.
void WriteFen(char* text, int fullMoveNumber, bool shredder) {
  int n = 0;
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 1; file <= 8; ++file) {
      const PieceCode piece = board[MakeSquare(file, rank)];
      if (piece == EmptySquare) {
        ++empty;
        continue;
      }
      if (empty > 0) text[n++] = char('0' + empty);
      empty = 0;
      text[n++] = PieceLetter(piece);
    }
    // Writes the run of empty squares that reaches the h file; an empty rank gives 8, so a run is
    // one digit.
    if (empty > 0) text[n++] = char('0' + empty);
    if (rank > 1) text[n++] = '/';
  }
  text[n++] = ' ';
  text[n++] = sideToMove == White ? 'w' : 'b';
  text[n++] = ' ';
  n += WriteCastlingField(text + n, shredder);
  const Square ep = plies[ply].epSquare;
  if (ep == NoEpSquare)
    n += snprintf(text + n, size_t(MaxFenLength + 1 - n), " -");
  else
    n += snprintf(text + n, size_t(MaxFenLength + 1 - n), " %c%d", char('a' + FileOf(ep) - 1), RankOf(ep));
  const int halfMoves = ply - plies[ply].lastIrreversible;
  snprintf(text + n, size_t(MaxFenLength + 1 - n), " %d %d", halfMoves, fullMoveNumber);
}

bool Chess960StartFen(int number, char* text) {
  // The 960 numbers are 4 * 4 * 6 * 10: two bishop squares, a queen file and a knight pair. The
  // divisions below peel these off in turn and leave n at 9 or less for the knight table.
  if (number < 0 || number > 959) return false;
  char rank[9] = "........";
  // The n-th empty file of the back rank (from a) takes piece.
  auto placeOnEmpty = [&rank](int nth, char piece) {
    // nth counts from 0 and goes down only on empty files, as the right side of && is skipped on
    // taken ones.
    for (int file = 0; file < 8; ++file)
      if (rank[file] == '.' && nth-- == 0) {
        rank[file] = piece;
        return;
      }
  };
  int n = number;
  // For 518, 518 % 4 = 2 puts a bishop on f, then 129 % 4 = 1 one on c, and 32 % 6 = 2 the queen
  // on the third empty file, d. The remaining 5 picks knights {1, 3}, b and g, which gives
  // RNBQKBNR.
  rank[2 * (n % 4) + 1] = 'B';  // the bishop of the light squares: b, d, f or h
  n /= 4;
  rank[2 * (n % 4)] = 'B';  // of the dark squares: a, c, e or g
  n /= 4;
  placeOnEmpty(n % 6, 'Q');
  n /= 6;
  // The knights on two of the five files left, by the numbering's table.
  static const int knights[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  // The higher index goes first: placing the lower knight first would use up an empty file and
  // shift the other one along.
  placeOnEmpty(knights[n][1], 'N');
  placeOnEmpty(knights[n][0], 'N');
  // Three files are left, and filling them from a in the order rook, king, rook puts the king
  // between his rooks.
  placeOnEmpty(0, 'R');
  placeOnEmpty(0, 'K');
  placeOnEmpty(0, 'R');
  int rookFiles[2], rooks = 0;
  // Files are met in rising order, so rookFiles[1] is the king-side rook and is written first
  // below.
  for (int file = 0; file < 8; ++file)
    if (rank[file] == 'R') rookFiles[rooks++] = file;
  char lower[9];
  for (int file = 0; file < 8; ++file) lower[file] = char(rank[file] - 'A' + 'a');
  lower[8] = '\0';
  // The rights are given as file letters, "HAha" for number 518. ReadFen accepts these only while
  // chess960Rules is set, as the standard reader knows just K, Q, k and q.
  snprintf(text, MaxFenLength + 1, "%s/pppppppp/8/8/8/8/PPPPPPPP/%s w %c%c%c%c - 0 1", lower, rank,
           char('A' + rookFiles[1]), char('A' + rookFiles[0]), char('a' + rookFiles[1]), char('a' + rookFiles[0]));
  return true;
}
