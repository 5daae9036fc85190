// Move texts, piece letters and the reader of the opponent's moves.
#include "frontend/notation.h"

#include <cstring>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "frontend/command_loop.h"
#include "frontend/platform.h"

char pieceLetters[256];
char captureSeparator = '-';
int castleInputConverted = 0;
int suppressMoveRequired = 0;

static const MoveText kingSideDigits = "  0-0  ";
static const MoveText queenSideDigits = " 0-0-0 ";
static const MoveText kingSideLetters = "  O-O  ";
static const MoveText queenSideLetters = " O-O-O ";
static const MoveText whiteKingSideSquares = " e1-g1 ";
static const MoveText blackKingSideSquares = " e8-g8 ";
static const MoveText whiteQueenSideSquares = " e1-c1 ";
static const MoveText blackQueenSideSquares = " e8-c8 ";

static void FillPieceLetters(bool blank) {
  memset(pieceLetters, '#', sizeof pieceLetters);
  static const PieceCode codes[12] = {WhitePawn, WhiteKnight, WhiteBishop, WhiteRook, WhiteQueen, WhiteKing,
                                      BlackPawn, BlackKnight, BlackBishop, BlackRook, BlackQueen, BlackKing};
  static const char letters[13] = "PNBRQKpnbrqk";
  for (int i = 0; i < 12; ++i) pieceLetters[codes[i]] = blank ? ' ' : letters[i];
}

void BuildPieceLetters() { FillPieceLetters(false); }

void SetCaptureSeparator() { captureSeparator = (engineColour == sideToMove && !forceMode) ? 'x' : '-'; }

static inline char RankDigit(Square s) { return char('0' + ((s >> 4) - 1)); }
static inline char FileLetter(Square s) { return char((s & 15) + 0x60); }

void WriteMoveText(const Move& move, char* text) {
  const bool engineMoves = engineColour == sideToMove;
  const char* castleText = nullptr;
  if (move.flags & CastleKingSide) {
    if (engineMoves)
      castleText = goReceived ? kingSideLetters : kingSideDigits;
    else if (goReceived)
      castleText = kingSideDigits;
    else
      castleText = engineColour == Black ? whiteKingSideSquares : blackKingSideSquares;
  } else if (move.flags & CastleQueenSide) {
    if (engineMoves)
      castleText = goReceived ? queenSideLetters : queenSideDigits;
    else if (goReceived)
      castleText = queenSideDigits;
    else
      castleText = engineColour == Black ? whiteQueenSideSquares : blackQueenSideSquares;
  }
  if (castleText != nullptr) {
    memcpy(text, castleText, MoveTextLength + 1);
    return;
  }
  const PieceCode piece = board[move.from];
  text[0] = (piece & PawnBit) ? ' ' : pieceLetters[piece | ColourBit];
  text[1] = FileLetter(move.from);
  text[2] = RankDigit(move.from);
  text[3] = move.captured != 0 ? captureSeparator : '-';
  text[4] = FileLetter(move.to);
  text[5] = RankDigit(move.to);
  text[6] = move.promotion != 0 ? pieceLetters[move.promotion | ColourBit] : ' ';
  text[7] = '\0';
}

// Kind bit named by a promotion letter of the opponent's word, 0 for none.
static PieceCode PromotionKind(char letter) {
  switch (letter) {
    case 'q': case 'Q': return QueenBit;
    case 'r': case 'R': return RookBit;
    case 'b': case 'B': return BishopBit;
    case 'n': case 'N': return KnightBit;
    default: return 0;
  }
}

static bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
static bool IsRank(char c) { return c >= '1' && c <= '8'; }

// A coordinate castling word for the side to move: the king's from and to squares.
static bool CastlingWord(const char* word, Square& from, Square& to) {
  const char* kingSide = sideToMove == White ? "e1g1" : "e8g8";
  const char* queenSide = sideToMove == White ? "e1c1" : "e8c8";
  if (strcmp(word, kingSide) != 0 && strcmp(word, queenSide) != 0) return false;
  from = MakeSquare(word[0] - 'a' + 1, word[1] - '0');
  to = MakeSquare(word[2] - 'a' + 1, word[3] - '0');
  return board[from] == (KingBit | sideToMove);
}

static void PlayParsedMove(const Move& move) {
  MakeMove(move);
  ++moveCount;
}

// Positions set up in edit mode have no castling rights, but the GUI knows
// them: castling it sends is played when king and rook stand on their
// squares and the generator finds the castling legal once the right is given.
static bool PlayUnrecordedCastling(Square from, Square to) {
  const bool kingSide = to > from;
  const CastlingRights right = sideToMove == White ? (kingSide ? WhiteKingSide : WhiteQueenSide)
                                                   : (kingSide ? BlackKingSide : BlackQueenSide);
  PlyRecord& record = plies[ply];
  if (record.castling & right) return false;  // the right exists, so the generator has judged it
  const Square rookSquare = Square(kingSide ? from + 3 : from - 4);
  if (board[rookSquare] != PieceCode(RookBit | sideToMove)) return false;
  const HashKey rightKey = castlingHashTable[sideToMove][kingSide ? 0 : 1];
  record.castling |= right;
  XorKey(record.key, rightKey);
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  Move castle = NoMove;
  for (int i = 0; i < count; ++i) {
    if ((list[i].flags & (CastleKingSide | CastleQueenSide)) && list[i].from == from && list[i].to == to)
      castle = list[i];
  }
  if (count > 0) FreeMoveList(list);
  if (castle.from != 0) PlayParsedMove(castle);
  // The position before the move keeps the rights it had.
  record.castling &= CastlingRights(~right);
  XorKey(record.key, rightKey);
  return castle.from != 0;
}

void ParseMove(char* word) {
  FillPieceLetters(true);

  size_t length = strnlen(word, sizeof wordBuffer - 1);
  word[length] = '\0';

  // What the GUI really asked for: a promotion piece, or castling written as
  // the king's move.  The rewritten word below drops this information.
  PieceCode wantedPromotion = 0;
  if (length == 5 && IsFile(word[0]) && IsRank(word[1]) && IsFile(word[2]) && IsRank(word[3]))
    wantedPromotion = PromotionKind(word[4]);
  if (length == 6 && word[2] == '-' && IsFile(word[0]) && IsRank(word[1]) && IsFile(word[3]) && IsRank(word[4]))
    wantedPromotion = PromotionKind(word[5]);
  Square castleFrom = 0, castleTo = 0;
  const bool castling = CastlingWord(word, castleFrom, castleTo);

  bool rewritten = false;
  if (length == 0) {
    // In force mode an empty word would match the first legal move.
    if (!forceMode && suppressMoveRequired) {
      suppressMoveRequired = 0;
    } else {
      PrintText("Error: (move required)\n");
    }
    BuildPieceLetters();
    return;
  }
  if (strchr(word, '-') != nullptr) {
    // Already in dash form (e2-e4, O-O, e7-e8q).
    if (length >= 6 && PromotionKind(word[5]) != 0) word[5] = '\0';
    rewritten = true;
  }
  if (!rewritten && (engineColour == sideToMove || goReceived || forceMode) && !castleInputConverted) {
    const CastlingRights rights = plies[ply].castling;
    const bool kingSideRight = rights & (sideToMove == White ? WhiteKingSide : BlackKingSide);
    const bool queenSideRight = rights & (sideToMove == White ? WhiteQueenSide : BlackQueenSide);
    if ((strcmp(word, "e8g8") == 0 || strcmp(word, "e1g1") == 0) && kingSideRight) {
      strcpy(word, "0-0");
      castleInputConverted = 1;
      rewritten = true;
    } else if ((strcmp(word, "e8c8") == 0 || strcmp(word, "e1c1") == 0) && queenSideRight) {
      strcpy(word, "0-0-0");
      castleInputConverted = 1;
      rewritten = true;
    }
  }
  if (!rewritten) {
    // e2e4 -> e2-e4; a promotion letter is dropped.
    char plain[6];
    size_t n = 0;
    for (size_t i = 0; i < 2 && i < length; ++i) plain[n++] = word[i];
    if (length >= 2) {
      plain[n++] = '-';
      for (size_t i = 2; i < 4 && i < length; ++i) plain[n++] = word[i];
    }
    plain[n] = '\0';
    memcpy(word, plain, n + 1);
  }

  if (ply >= MaxGamePlies) {
    // The per-ply stack also has to hold the search below this game.
    Print("Error (game too long): %s\n", word);
    BuildPieceLetters();
    return;
  }

  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  const Move* chosen = nullptr;
  if (castling) {
    for (int i = 0; i < count && chosen == nullptr; ++i) {
      if ((list[i].flags & (CastleKingSide | CastleQueenSide)) && list[i].from == castleFrom &&
          list[i].to == castleTo)
        chosen = &list[i];
    }
  }
  // A king's two-square word never stands for the other castling.
  const size_t wordLength = strlen(word);
  for (int i = 0; i < count && chosen == nullptr && !castling; ++i) {
    const Move& move = list[i];
    if (wantedPromotion != 0 && (move.flags & Promotion) && (move.promotion & ~ColourBit) != wantedPromotion)
      continue;
    SetCaptureSeparator();
    MoveText text;
    WriteMoveText(move, text);
    const char* rest = text;
    while (*rest == ' ') ++rest;
    if (strlen(rest) >= wordLength && strncmp(rest, word, wordLength) == 0) chosen = &move;
  }
  if (chosen != nullptr) {
    const Move move = *chosen;
    FreeMoveList(list);
    list = nullptr;
    PlayParsedMove(move);
  } else {
    if (count > 0) FreeMoveList(list);
    if (!castling || !PlayUnrecordedCastling(castleFrom, castleTo)) Print("Error (ambiguous move): %s\n", word);
  }
  BuildPieceLetters();
}
