// The root moves an analysis leaves out.
#include "frontend/xboard/excluded_moves.h"

#include <cstring>

#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/position.h"
#include "frontend/frontend_state.h"
#include "frontend/notation.h"
#include "frontend/xboard/command_words.h"
#include "platform/platform.h"
#include "search/search_controls.h"

namespace {

// Keeps the list of excluded root moves and turns it into the search's root filter. CommandExclude
// changes the list, and FilterExcludedMoves writes the legal moves not on it to rootMoveFilter.
// Both first drop a list that belongs to another position, told by the key and ply stored with it.
Move excluded[MoveBufferSize];
int excludedCount = 0;
// The position the exclusions were given in.
HashKey excludedKey = {0, 0};
uint32_t excludedPly = 0;

bool Listed(const Move& move) {
  for (int i = 0; i < excludedCount; ++i)
    if (SameMove(excluded[i], move)) return true;
  return false;
}

// Exclusions given in another position are no more.
void ForgetOtherPositions() {
  if (excludedCount == 0) return;
  // The ply counts too: a position that comes again later in the game starts without exclusions.
  if (!(excludedKey == plies[ply].key) || excludedPly != ply) excludedCount = 0;
}

void Exclude(const Move& move) {
  // A move is listed once, so a single Include is enough to bring it back.
  if (Listed(move) || excludedCount >= MoveBufferSize) return;
  excluded[excludedCount++] = move;
  excludedKey = plies[ply].key;
  excludedPly = ply;
}

void Include(const Move& move) {
  for (int i = 0; i < excludedCount; ++i) {
    if (!SameMove(excluded[i], move)) continue;
    // The last entry fills the gap, as order does not matter: A, B, C without A becomes C, B.
    excluded[i] = excluded[--excludedCount];
    return;
  }
}

// Every legal move excluded.
void ExcludeAll() {
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  for (int i = 0; i < count; ++i) Exclude(list[i]);
  if (count > 0) FreeMoveList(list);
}

}  // namespace

void CommandExclude(bool exclude) {
  char command[sizeof inputLine];
  CopyCommandLine(command, sizeof command);
  char word[64];
  if (!ScanWord(AfterFirstWord(command), word, sizeof word)) {
    Print("Error (move required): %s\n", command);
    return;
  }
  // This must come before any change: Exclude stamps the whole list with the current position,
  // which would make old entries count here.
  ForgetOtherPositions();
  if (strcmp(word, "all") == 0) {
    if (exclude)
      ExcludeAll();
    else
      excludedCount = 0;
    return;
  }
  Move move;
  if (!FindCoordinateMove(word, move)) {
    Print("Error (no legal move): %s\n", command);
    return;
  }
  if (exclude)
    Exclude(move);
  else
    Include(move);
}

bool FilterExcludedMoves() {
  ForgetOtherPositions();
  rootMoveFilterCount = 0;
  if (excludedCount == 0) return true;
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  for (int i = 0; i < count; ++i)
    if (!Listed(list[i])) rootMoveFilter[rootMoveFilterCount++] = list[i];
  if (count > 0) FreeMoveList(list);
  // An empty filter alone is ambiguous, so the result tells the cases apart: with 20 legal moves
  // all excluded it is false.
  return rootMoveFilterCount > 0 || count == 0;
}

void ClearExcludedMoves() { excludedCount = 0; }
