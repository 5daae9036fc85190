// Move texts, piece letters and the reader of the opponent's moves.
#include "frontend/notation.h"

#include <cstring>

#include "board/castling.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/position.h"
#include "frontend/frontend_state.h"
#include "platform/platform.h"
#include "search/think.h"

int suppressMoveRequired = 0;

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

// The castling a word asks for, by its kind: "O-O" and "O-O-O" (letters or
// digits, with a check sign or not), or the king of the side to move making
// its two-square step from its home square ("e1g1", "e8-c8") outside
// Chess960.  0 for none.
static MoveFlags CastlingKind(const char* word) {
  char plain[8];
  size_t n = 0;
  for (const char* p = word; *p != '\0'; ++p) {
    if (*p == '-') continue;
    if ((*p == '+' || *p == '#') && p[1] == '\0') break;
    if (n + 1 >= sizeof plain) return 0;
    plain[n++] = *p;
  }
  plain[n] = '\0';
  if (strcmp(plain, "OO") == 0 || strcmp(plain, "00") == 0) return CastleKingSide;
  if (strcmp(plain, "OOO") == 0 || strcmp(plain, "000") == 0) return CastleQueenSide;
  // In Chess960 a king's step of two files is no castling.
  if (chess960Rules) return 0;
  if (n != 4 || plain[0] != 'e' || plain[1] != plain[3] || (plain[2] != 'g' && plain[2] != 'c')) return 0;
  const char homeRank = sideToMove == White ? '1' : '8';
  if (plain[1] != homeRank) return 0;
  if (board[MakeSquare(5, homeRank - '0')] != PieceCode(KingBit | sideToMove)) return 0;
  return plain[2] == 'g' ? CastleKingSide : CastleQueenSide;
}

static void PlayParsedMove(const Move& move) {
  MakeMove(move);
  ++moveCount;
}

bool LooksLikeMove(const char* word) {
  if (CastlingKind(word) != 0) return true;
  const char* p = word;
  if (*p != '\0' && strchr("KQRBN", *p) != nullptr) ++p;
  if (!IsFile(p[0]) || !IsRank(p[1])) return false;
  for (p += 2; *p != '\0'; ++p)
    if (strchr("abcdefgh12345678qrbnQRBNx=+#-", *p) == nullptr) return false;
  return strlen(word) <= 8;
}

// A refused move: a word written as a move first gets the protocol's
// rejection with the word as the GUI sent it, so that the GUI takes the move
// back; then the engine's own line.
static void RefuseMove(const char* received, const char* reported) {
  if (LooksLikeMove(received)) Print("Illegal move: %s\n", received);
  Print("Error (ambiguous move): %s\n", reported);
}

// The first legal move whose text starts with word (castling by its kind
// only, a promotion to the piece asked for).
static bool FindLegalMove(const char* word, MoveFlags castling, PieceCode wantedPromotion, Move& found) {
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  const Move* chosen = nullptr;
  const size_t wordLength = strlen(word);
  for (int i = 0; i < count && chosen == nullptr; ++i) {
    const Move& move = list[i];
    const MoveFlags kind = MoveFlags(move.flags & (CastleKingSide | CastleQueenSide));
    if (castling != 0 || kind != 0) {
      if (kind != 0 && kind == castling) chosen = &move;
      continue;
    }
    if (wantedPromotion != 0 && (move.flags & Promotion) && (move.promotion & ~ColourBit) != wantedPromotion)
      continue;
    SetCaptureSeparator();
    MoveText text;
    WriteMoveText(move, text);
    const char* rest = text;
    while (*rest == ' ') ++rest;
    // The first letters first: most moves' texts differ from the word there.
    if (wordLength != 0 && rest[0] != word[0]) continue;
    if (strlen(rest) >= wordLength && strncmp(rest, word, wordLength) == 0) chosen = &move;
  }
  if (chosen != nullptr) found = *chosen;
  if (count > 0) FreeMoveList(list);
  return chosen != nullptr;
}

void ParseMove(char* word) {
  FillPieceLetters(true);

  size_t length = strnlen(word, sizeof wordBuffer - 1);
  word[length] = '\0';
  char received[256];
  memcpy(received, word, length + 1);

  // What the GUI really asked for: a promotion piece, or castling.  The
  // rewritten word below drops this information.
  PieceCode wantedPromotion = 0;
  if (length == 5 && IsFile(word[0]) && IsRank(word[1]) && IsFile(word[2]) && IsRank(word[3]))
    wantedPromotion = PromotionKind(word[4]);
  if (length == 6 && word[2] == '-' && IsFile(word[0]) && IsRank(word[1]) && IsFile(word[3]) && IsRank(word[4]))
    wantedPromotion = PromotionKind(word[5]);
  const MoveFlags castling = length > 0 ? CastlingKind(word) : 0;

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
  if (castling == 0) {
    if (strchr(word, '-') != nullptr) {
      // Already in dash form (e2-e4, e7-e8q).
      if (length >= 6 && PromotionKind(word[5]) != 0) word[5] = '\0';
    } else {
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
  }

  if (ply >= MaxGamePlies) {
    // The per-ply stack also has to hold the search below this game.
    Print("Error (game too long): %s\n", word);
    BuildPieceLetters();
    return;
  }

  Move move;
  bool found = FindLegalMove(word, castling, wantedPromotion, move);
  // The first move after edit mode may be an en-passant capture: the set-up
  // position does not tell whether the enemy pawn has just made its double
  // step, so where the board allows it, it has.
  if (!found && positionEdited && ply == 0 && plies[ply].epSquare == NoEpSquare && strlen(word) == 5 &&
      word[2] == '-' && IsFile(word[3]) && IsRank(word[4])) {
    const Square target = MakeSquare(word[3] - 'a' + 1, word[4] - '0');
    if (DoubleStepPossibleThrough(target)) {
      SetEnPassantSquare(target);
      found = FindLegalMove(word, castling, wantedPromotion, move) && (move.flags & EnPassant);
      if (!found) SetEnPassantSquare(NoEpSquare);
    }
  }
  if (found) {
    PlayParsedMove(move);
  } else {
    RefuseMove(received, word);
  }
  BuildPieceLetters();
}

bool FindCoordinateMove(const char* word, Move& found) {
  char wanted[8];
  size_t length = strlen(word);
  if (length < 4 || length > 5) return false;
  for (size_t i = 0; i <= length; ++i) wanted[i] = word[i] >= 'A' && word[i] <= 'Z' ? char(word[i] - 'A' + 'a') : word[i];
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  bool matched = false;
  for (int i = 0; i < count && !matched; ++i) {
    char text[8];
    WriteCoordinateMove(list[i], text);
    if (strcmp(text, wanted) == 0) {
      found = list[i];
      matched = true;
    }
  }
  if (count > 0) FreeMoveList(list);
  return matched;
}
