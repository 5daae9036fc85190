// The UCI side's game and the position in it.
#include "frontend/uci/uci_game.h"

#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/piece_values.h"
#include "frontend/frontend_state.h"
#include "frontend/play_choice.h"
#include "frontend/game_end.h"
#include "frontend/notation.h"
#include "frontend/startup.h"
#include "frontend/uci/uci_io.h"
#include "search/think.h"
#include "search/transposition.h"

namespace {

bool gameReady = false;
bool tableStale = false;  // Hash changed: the table is rebuilt before it is used again
FenPosition basePosition;
bool baseIsStart = true;  // the base is the start position: set up as a new game does
Move playedMoves[MaxGamePlies];
int playedCount = 0;
Move newMoves[MaxGamePlies];

// The settings echo and the errors of the last new game, not sent yet.
std::string preparationReport;

// A base position: the start position in the order of a new game's pieces
// (which fixes the order of the moves generated, and so the search, as on
// the xboard side), any other as its FEN gives it.
void SetUpBase(const FenPosition& fen, bool isStart) {
  if (isStart) {
    ResetPosition();
    SetupInitialPosition();
  } else {
    SetUpFenPosition(fen);
  }
}

// The current position again from its start and moves, with the piece
// values in force (material is summed when the pieces are placed).
void SetUpCurrentPosition() {
  ResetGameEndState();
  depthCap = DeepestSearch;
  SetPieceValues();
  SetUpBase(basePosition, baseIsStart);
  for (int i = 0; i < playedCount; ++i) MakeMove(playedMoves[i]);
}


// Room for the table of the GUI's Hash size; where there is none the table
// in use stays, and so does its size.
bool ReserveGuiTable() {
  if (guiHashBits == 0 || ReserveTranspositionTable(guiHashBits)) return true;
  SendFormatted("info string no memory for a table of %d MB; the table of %d MB stays\n",
                HashBitsToMegabytes(guiHashBits), HashBitsToMegabytes(TableBits()));
  guiHashBits = TableBits();
  return false;
}

}  // namespace

void PrepareGame() {
  ReadSettings(SettingsFileName);
  preparationReport = InfoStrings(ForwardAll);
  if (transpositionTable != nullptr) ReserveGuiTable();
  ApplyGuiOptions();
  StartGameChoices();
  PrepareEmptyGame();
  SetupInitialPosition();
  BuildPackingTables();
  ScaleTables();
  preparationReport += InfoStrings(ForwardErrors);
  gameInitialised = 1;
  forceMode = 1;  // the engine moves only when told to
  ReadFen(StartFen, basePosition, nullptr);
  baseIsStart = true;
  playedCount = 0;
  SetUpCurrentPosition();
  engineOutput.clear();
  tableStale = false;
  gameReady = true;
}

void SendPreparationReport() {
  Send(preparationReport.c_str());
  preparationReport.clear();
}

void EnsureGame() {
  if (!gameReady) {
    PrepareGame();
    SendPreparationReport();
    return;
  }
  if (tableStale) {
    tableStale = false;
    if (!ReserveGuiTable()) return;
    nrTtBits = guiHashBits;
    InitTranspositionTable();
    ForwardEngineOutput(ForwardErrors);
  }
}

void CommandPosition(const char* p) {
  char word[128];
  FenPosition fen;
  bool isStart = false;
  if (!NextWord(p, word, sizeof word)) {
    Send("info string position needs startpos or fen\n");
    return;
  }
  if (SameText(word, "startpos")) {
    ReadFen(StartFen, fen, nullptr);
    isStart = true;
  } else if (SameText(word, "fen")) {
    // The FEN is every word up to "moves".
    char text[256];
    size_t n = 0;
    const char* rest = p;
    while (NextWord(rest, word, sizeof word) && !SameText(word, "moves")) {
      size_t wordLength = strlen(word);
      if (n + wordLength + 2 > sizeof text) break;
      if (n > 0) text[n++] = ' ';
      memcpy(text + n, word, wordLength);
      n += wordLength;
      p = rest;
    }
    text[n] = '\0';
    const char* reason = "";
    if (!ReadFen(text, fen, &reason)) {
      SendFormatted("info string bad FEN (%s): %s\n", reason, text);
      return;
    }
  } else {
    SendFormatted("info string position needs startpos or fen, not %s\n", word);
    return;
  }
  if (NextWord(p, word, sizeof word) && !SameText(word, "moves")) {
    SendFormatted("info string position: expected moves, not %s\n", word);
    return;
  }

  EnsureGame();
  ResetGameEndState();
  depthCap = DeepestSearch;
  SetPieceValues();
  SetUpBase(fen, isStart);
  int count = 0;
  while (NextWord(p, word, sizeof word)) {
    Move move;
    if (ply + 1 >= MaxGamePlies) {
      SendFormatted("info string position: more than %d plies\n", MaxGamePlies - 1);
      SetUpCurrentPosition();
      return;
    }
    if (!FindCoordinateMove(word, move)) {
      SendFormatted("info string illegal move %s in position\n", word);
      SetUpCurrentPosition();
      return;
    }
    MakeMove(move);
    newMoves[count++] = move;
  }
  basePosition = fen;
  baseIsStart = isStart;
  memcpy(playedMoves, newMoves, sizeof(Move) * size_t(count));
  playedCount = count;
  engineOutput.clear();
}

void FollowOptionChange(OptionChange change) {
  switch (change) {
    case OptionClearHash:
      if (gameReady && !tableStale) {
        InitTranspositionTable();
        ForwardEngineOutput(ForwardErrors);
      }
      break;
    case OptionHash:
      if (gameReady && guiHashBits != TableBits()) tableStale = true;
      break;
    case OptionPieceValues:
      if (gameReady) SetUpCurrentPosition();
      engineOutput.clear();
      break;
    case OptionUnchanged:
      break;
  }
}

bool GameReady() { return gameReady; }

int GameMovesPlayed() {
  const int64_t moves = int64_t(basePosition.fullMoveNumber) - 1 + playedCount / 2;
  return int(moves < MaxGamePlies ? moves : MaxGamePlies);
}

void ResetUciGame() {
  preparationReport.clear();
  tableStale = false;
  gameReady = false;
  playedCount = 0;
}
