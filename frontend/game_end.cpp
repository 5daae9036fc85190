// Game-end rules: endgame test, material census, resignation, draw claims and offers.
#include "frontend/game_end.h"

#include "board/move_text.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/piece_values.h"
#include "frontend/frontend_state.h"
#include "platform/platform.h"
#include "search/think.h"

// Decides when a game is over or drawish, from the material, the search score and the game's
// history. EndgameTest and MaterialCensus set flags that the later steps read:
// insufficientMaterial feeds ApplyDrawClaims, while drawAcceptable and futilePosition steer the
// offers and the answer to an opponent's offer. A resignation or claim prints its result, switches
// the engine to force mode and returns true so that the caller can stop.
int resignCounter = 0;
int insufficientMaterial = 0;
int drawAcceptable = 0;
int futilePosition = 0;
int futileAnnounced = 0;

static const uint32_t EndgameMaterial = 5000;
// Counted in single moves of either side, so 100 is fifty moves by each.
static const int FiftyMovePlies = 100;

void ResetGameEndState() {
  resignCounter = 0;
  insufficientMaterial = 0;
  drawAcceptable = 0;
  futilePosition = 0;
  futileAnnounced = 0;
  sideHasBareKing[0] = sideHasBareKing[1] = 0;
  sideHasOnlyPawns[0] = sideHasOnlyPawns[1] = 0;
  endgamePhase = 0;
}

// Works as a latch: once set, endgamePhase stays set here until ResetGameEndState clears it. Both
// sides must be at or below the limit, so 5000 against 4900 qualifies and 5100 against 0 does not.
void EndgameTest() {
  if (endgamePhase || analyzeMode) return;
  if (uint32_t(material[White]) <= EndgameMaterial && uint32_t(material[Black]) <= EndgameMaterial) {
    endgamePhase = 1;
    PrintText("\n[Tarquen] endgame reached\n");
  }
}

void MaterialCensus() {
  enum { Pawns, Knights, Bishops, Rooks, Queens, Kinds };
  int count[2][Kinds] = {};
  for (int rank = 1; rank <= 8; ++rank) {
    for (int file = 1; file <= 8; ++file) {
      const PieceCode piece = board[MakeSquare(file, rank)];
      if (piece == EmptySquare || (piece & OffBoard)) continue;
      const Colour colour = ColourOf(piece);
      // A king matches none of these kinds, so the counts and the total below leave both kings
      // out.
      if (piece & PawnBit) ++count[colour][Pawns];
      else if (piece & KnightBit) ++count[colour][Knights];
      else if (piece & BishopBit) ++count[colour][Bishops];
      else if (piece & RookBit) ++count[colour][Rooks];
      else if (piece & QueenBit) ++count[colour][Queens];
    }
  }
  // The material as it stands now: a take-back can bring pieces back.
  int total = 0;
  for (int colour = 0; colour < 2; ++colour) {
    const int pieces = count[colour][Knights] + count[colour][Bishops] + count[colour][Rooks] + count[colour][Queens];
    sideHasBareKing[colour] = pieces + count[colour][Pawns] == 0;
    sideHasOnlyPawns[colour] = count[colour][Pawns] > 0 && pieces == 0;
    total += pieces + count[colour][Pawns];
  }
  insufficientMaterial = 0;
  if (insufDrawOn && endgamePhase) {
    const int minors = count[White][Knights] + count[White][Bishops] + count[Black][Knights] + count[Black][Bishops];
    // Bare kings, or a single knight or bishop on the whole board. A lone pawn, rook or queen
    // gives total 1 but minors 0 and does not count.
    if (total == 0 || (total == 1 && minors == 1)) insufficientMaterial = 1;
  }
  if (total == 2) {
    if (count[White][Rooks] + count[Black][Rooks] == 2 || count[White][Rooks] + count[Black][Bishops] == 2 ||
        count[White][Knights] + count[Black][Knights] == 2 || count[White][Knights] == 2 ||
        count[Black][Knights] == 2) {
      drawAcceptable = 1;
      futilePosition = 1;
    }
  }
  SetPieceValues();
  ScaleTables();
}

bool ApplyResignation() {
  if (!resignOn || analyzeMode) return false;
  // The bad scores must come in a row: one score at or above the negative threshold starts the
  // count again.
  if (searchScore >= -resignThreshold) {
    resignCounter = 0;
    return false;
  }
  // With a resignCount of 0 this branch is taken at once, so the engine never resigns. It also
  // clears a count left at its limit by an earlier resignation.
  if (resignCounter >= settings.resignCount) {
    resignCounter = 0;
    return false;
  }
  Print("[tarquen] score is %d | concede score is -%d\n", searchScore, resignThreshold);
  if (icsMode) Print("tellics whisper [tarquen] score is %d | concede score is -%d\n", searchScore, resignThreshold);
  ++resignCounter;
  // With resignCount 3, the first two bad scores print their lines and play goes on; the third
  // resigns.
  if (resignCounter != settings.resignCount) return false;
  PrintText(engineColour == White ? "0-1 {White resigns}\n" : "1-0 {Black resigns}\n");
  PrintText("resign\n");
  if (icsMode) PrintText("tellics say I resign\n");
  // Must follow the result line above, which still needs the colour the engine was playing.
  engineColour = Black;
  forceMode = 1;
  return true;
}

// Occurrences of the current position in the game, counting only positions
// since the last pawn move or capture with the same side to move.
static int RepetitionsOfCurrentPosition() {
  const HashKey key = plies[ply].key;
  const int oldest = plies[ply].lastIrreversible;
  int occurrences = 1;
  // Steps of two keep the same side to move. At ply 8 with oldest 0 it looks at plies 6, 4, 2 and
  // 0; matches at 4 and 0 make three occurrences with the current one.
  for (int earlier = int(ply) - 2; earlier >= oldest; earlier -= 2) {
    if (plies[earlier].key == key) ++occurrences;
  }
  return occurrences;
}

// The claims are checked against the game itself, so a GUI that verifies
// them never sees a false one.
bool ApplyDrawClaims() {
  const char* claim = nullptr;
  if (insufficientMaterial && insufDrawOn)
    claim = "1/2-1/2 {Draw by insufficient material}\n";
  else if (threeFoldRepOn && RepetitionsOfCurrentPosition() >= 3)
    claim = "1/2-1/2 {Draw by three-fold repetition}\n";
  else if (fiftyMoveRuleOn && int(ply) - int(plies[ply].lastIrreversible) >= FiftyMovePlies)
    claim = "1/2-1/2 {Draw by fifty move rule}\n";
  if (claim == nullptr) return false;
  PrintText(claim);
  PrintText("game is a draw\n");
  engineColour = Black;
  forceMode = 1;
  return true;
}

static void OfferDraw() {
  PrintText("\noffer draw\n");
  if (icsMode) PrintText("tellics say offer draw\n");
}

void ApplyDrawOffers() {
  if (!drawOfferOn || analyzeMode) return;
  // Setting drawAcceptable after the offer keeps it from being repeated on the next call.
  if (moveCount >= 240 && searchScore <= 0 && !drawAcceptable) {
    OfferDraw();
    drawAcceptable = 1;
  } else if (futilePosition && !futileAnnounced) {
    PrintText("\n[Tarquen] futile position\n");
    OfferDraw();
    futileAnnounced = 1;
  }
  if (moveCount == 300 || moveCount == 320 || moveCount == 340 || moveCount == 360 || moveCount == 380)
    drawAcceptable = 0;
}

// Agreement is given by offering a draw in return; no game state changes here. A score of -300
// agrees, while -299 declines unless drawAcceptable is set.
void AnswerDrawOffer() {
  if (drawAcceptable || searchScore <= -300) {
    OfferDraw();
    return;
  }
  PrintText("\ndraw offer declined!\n");
  PrintText("Tarquen is still optimistic about it's chances\n");
  PrintText("to win!\n");
  if (icsMode) {
    PrintText("tellics say draw offer declined!\n");
    PrintText("tellics say still optimistic about my chances\n");
  }
}
