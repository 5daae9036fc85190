// How the engine comes to its move in a game.
#include "frontend/play_choice.h"

#include <cstdio>
#include <cstring>

#include "config/settings.h"
#include "search/book.h"
#include "search/search_controls.h"
#include "search/strength.h"
#include "search/think.h"

namespace {

char noticeText[MaxBookPathLength + 128] = "";
bool noticePending = false;
char failedPath[MaxBookPathLength] = "";  // the last file that failed, told once
bool failedBefore = false;

// The xboard random mode, and whether the GUI has sent "random" at all.
bool randomMode = false;
bool randomModeSent = false;
// The seed of the games that do not vary.
constexpr uint64_t RepeatSeed = 0x7461727175656e00ULL;

// The book file of the settings opened (again where it changed); false when
// it does not open, with the notice of it the first time.
bool BookReady() {
  if (BookIsOpen() && strcmp(BookPath(), settings.bookFile) == 0) return true;
  if (failedBefore && strcmp(failedPath, settings.bookFile) == 0) return false;
  if (OpenBook(settings.bookFile)) {
    failedBefore = false;
    return true;
  }
  failedBefore = true;
  snprintf(failedPath, sizeof failedPath, "%s", settings.bookFile);
  snprintf(noticeText, sizeof noticeText, "book file %s %s; playing without a book",
           settings.bookFile[0] != '\0' ? settings.bookFile : "(none)", BookProblemText(bookProblem));
  noticePending = true;
  return false;
}

}  // namespace

void StartGameChoices() { SeedGameChoices(GamesVary() ? ClockSeed() : RepeatSeed); }

void ResetRandomMode() { randomMode = false; }

void ToggleRandomMode() {
  randomModeSent = true;
  randomMode = !randomMode;
  StartGameChoices();
}

bool GamesVary() { return randomMode || !randomModeSent; }

void ForgetRandomMode() {
  randomMode = false;
  randomModeSent = false;
}

bool LevelInForce() { return settings.limitStrength != 0; }

bool BookMove(Move& move) {
  if (settings.ownBook == 0 || !BookReady()) return false;
  BookChoice choices[MaxBookChoices];
  const int count = BookChoices(choices);
  if (count == 0) return false;
  move = choices[PickByWeight(choices, count, NextGameChoice())].move;
  return true;
}

void SearchForMove(int8_t depth, Move& move, Score& score) {
  if (!LevelInForce()) {
    Think(depth, move, score);
    return;
  }
  const PlayingLevel level = LevelForElo(settings.elo);
  const int savedLines = rootLineCount;
  if (rootLineCount < level.lines) rootLineCount = level.lines;
  iterationNodeLimit = level.nodes;
  Think(int8_t(depth < level.depth ? depth : level.depth), move, score);
  iterationNodeLimit = 0;
  rootLineCount = savedLines;
  if (move.from == 0 || keptLines.count <= 1) return;
  const int k = ChooseAmongLines(keptLines.values, keptLines.count, level.margin, settings.pawnValue, NextGameChoice());
  if (k == 0) return;
  move = keptLines.moves[k];
  score = keptLines.values[k];
  expectedReply = NoMove;
}

bool TakeBookNotice(char* text, size_t size) {
  if (!noticePending) return false;
  noticePending = false;
  snprintf(text, size, "%s", noticeText);
  return true;
}
