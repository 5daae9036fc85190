// FEN reader of the bench tool and the tests.
#include "tools/fen.h"

#include <cstring>

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "eval/piece_values.h"
#include "frontend/notation.h"
#include "frontend/platform.h"

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

namespace {

bool Refuse(std::string* error, const char* reason) {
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

// Next blank-separated field of the text.
std::string NextField(const char*& text) {
  while (*text == ' ' || *text == '\t') ++text;
  const char* start = text;
  while (*text != '\0' && *text != ' ' && *text != '\t') ++text;
  return std::string(start, size_t(text - start));
}

// Keys from the fixed seed, empty board, geometry, letters and piece values;
// the set-up's empty line and any message are kept back unless something
// went wrong.
struct QuietSetup {
  std::string output;
  std::string* previous;
  QuietSetup() : previous(outputCapture) {
    outputCapture = &output;
    useFixedKeySeed = true;
    InitHashKeys();
    CheckHashKeys();
    ResetPosition();
    BuildGeometry();
    BuildPieceLetters();
    SetPieceValues();
  }
  ~QuietSetup() {
    BuildEvalTables();
    bestScore = 0.0f;
    outputCapture = previous;
    if (output.find_first_not_of('\n') != std::string::npos) PrintText(output.c_str());
  }
};

}  // namespace

void SetupStartPosition() {
  QuietSetup setup;
  SetupInitialPosition();
}

bool SetupFen(const char* fen, std::string* error) {
  const char* text = fen;
  const std::string placement = NextField(text);
  const std::string side = NextField(text);
  const std::string castling = NextField(text);
  const std::string enPassant = NextField(text);

  // Placement, rank 8 first.
  PieceCode squares[BoardSize] = {};
  int pieces[2] = {0, 0};
  int kings[2] = {0, 0};
  int rank = 8;
  int file = 1;
  for (char ch : placement) {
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
      if ((piece & PawnBit) && (rank == 1 || rank == 8)) return Refuse(error, "pawn on the first or last rank");
      squares[MakeSquare(file, rank)] = piece;
      ++pieces[ColourOf(piece)];
      if (piece & KingBit) ++kings[ColourOf(piece)];
      ++file;
    }
  }
  if (rank != 1 || file != 9) return Refuse(error, "piece placement does not cover eight ranks");
  if (kings[White] != 1 || kings[Black] != 1) return Refuse(error, "each side needs exactly one king");
  if (pieces[White] > MaxPieces || pieces[Black] > MaxPieces) return Refuse(error, "more than 16 pieces of a colour");
  if (side != "w" && side != "b") return Refuse(error, "side to move must be w or b");
  const Colour toMove = side == "w" ? White : Black;

  CastlingRights rights = 0;
  if (castling != "-") {
    for (char ch : castling) {
      const char* letters = "KQkq";
      const char* at = ch != '\0' ? strchr(letters, ch) : nullptr;
      if (at == nullptr) return Refuse(error, "bad castling field");
      rights = CastlingRights(rights | (1 << (at - letters)));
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
    if ((rights & h.right) && (squares[h.king] != h.kingCode || squares[h.rook] != h.rookCode))
      return Refuse(error, "castling right without its king and rook at home");

  Square epSquare = NoEpSquare;
  if (enPassant != "-" && !enPassant.empty()) {
    if (enPassant.size() != 2 || enPassant[0] < 'a' || enPassant[0] > 'h' || enPassant[1] < '1' || enPassant[1] > '8')
      return Refuse(error, "bad en-passant square");
    epSquare = MakeSquare(enPassant[0] - 'a' + 1, enPassant[1] - '0');
    const int epRank = toMove == White ? 6 : 3;
    const int forward = toMove == White ? -16 : 16;  // towards the pawn that passed
    const PieceCode passed = toMove == White ? BlackPawn : WhitePawn;
    if (RankOf(epSquare) != epRank || squares[epSquare] != EmptySquare || squares[epSquare - forward] != EmptySquare ||
        squares[epSquare + forward] != passed)
      return Refuse(error, "en-passant square without the pawn that passed it");
  }

  {
    QuietSetup setup;
    for (int r = 8; r >= 1; --r)
      for (int f = 1; f <= 8; ++f)
        if (squares[MakeSquare(f, r)] != EmptySquare) PlacePiece(squares[MakeSquare(f, r)], MakeSquare(f, r));
    plies[0].castling = rights;
    if (rights & WhiteKingSide) XorKey(plies[0].key, castlingHashTable[White][0]);
    if (rights & WhiteQueenSide) XorKey(plies[0].key, castlingHashTable[White][1]);
    if (rights & BlackKingSide) XorKey(plies[0].key, castlingHashTable[Black][0]);
    if (rights & BlackQueenSide) XorKey(plies[0].key, castlingHashTable[Black][1]);
    plies[0].epSquare = epSquare;
    if (epSquare != NoEpSquare) XorKey(plies[0].key, enPassantHashTable[FileOf(epSquare)]);
    sideToMove = toMove;
  }

  if (IsAttacked(kingSquare[1 - toMove], toMove)) return Refuse(error, "the side not to move is in check");
  return true;
}

std::string CoordinateText(const Move& move) {
  std::string text;
  text += char('a' + FileOf(move.from) - 1);
  text += char('0' + RankOf(move.from));
  text += char('a' + FileOf(move.to) - 1);
  text += char('0' + RankOf(move.to));
  if (move.promotion & QueenBit) text += 'q';
  if (move.promotion & RookBit) text += 'r';
  if (move.promotion & BishopBit) text += 'b';
  if (move.promotion & KnightBit) text += 'n';
  return text;
}
