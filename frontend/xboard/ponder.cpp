// Thinking on the opponent's time on the xboard side.
#include "frontend/xboard/ponder.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/position.h"
#include "frontend/xboard/command_words.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/think.h"
#include "search/time_control.h"

int ponderEnabled = 0;
PonderedMove pondered = {false, {0, 0}, NoMove, 0};

namespace {

constexpr int32_t PonderBudget = INT32_MAX;

const PonderHooks* ponderHooks = nullptr;
char expectedText[8];      // the reply as the GUI writes it (e7e5, e7e8q, e8g8)
int64_t ponderStart = 0;   // clock milliseconds
bool moveCame = false;
bool limitsBack = false;   // the engine's own limits are in force again
int32_t ownBudget = 0;
int32_t ownHardLimit = 0;
char* hitBuffer = nullptr;
size_t hitSize = 0;
int postedThinking = 0;    // the thinking output switch, held while a search for nothing ends

// Think has read the lifted limits at its start; from the first poll on
// the engine's own ones are back, so that clock lines plan with them.
void RestoreOwnLimits() {
  if (limitsBack) return;
  timeBudget = ownBudget;
  hardTimeLimit = ownHardLimit;
  limitsBack = true;
}

// The expected move came: the search goes on as the engine's own.
void TakeExpectedMove() {
  ReadWholeLine(hitBuffer, hitSize);
  moveCame = true;
  ponderHint = nullptr;
  ponderHooks->planMoveTime();
  const int64_t left = int64_t(timeBudget) - (ClockMilliseconds() - ponderStart);
  RestartSearchClock(int32_t(left > 0 ? left : 0), hardTimeLimit == HardLimitIsBudget ? timeBudget : hardTimeLimit);
}

// Called by the search at its clock checks while it ponders.
void PollWhilePondering() {
  RestoreOwnLimits();
  if (moveCame) return;
  char text[512];
  // A line is taken here only where the command loop would read it whole.
  const size_t room = hitSize < sizeof text ? hitSize : sizeof text;
  while (InputPending()) {
    // The end of input, or a line longer than that: the search ends.
    if (!PeekWholeLine(text, room)) break;
    if (FirstWordIs(text, "time", false) || FirstWordIs(text, "otim", false)) {
      ReadWholeLine(text, room);
      ponderHooks->clockLine(text);
      continue;
    }
    if (FirstWordIs(text, expectedText, true)) {
      TakeExpectedMove();
      return;
    }
    break;  // another move or command: the ponder search was for nothing
  }
  if (InputPending()) {
    // The search was for nothing: it ends without showing more lines.
    stopSearch = 1;
    searchAborted = 1;
    postThinking = 0;
  }
}

bool SideToMoveHasMove() {
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  if (count > 0) FreeMoveList(list);
  return count > 0;
}

}  // namespace

bool PonderOnReply(const Move& reply, const PonderHooks& hooks, char* hitLine, size_t size) {
  pondered.valid = false;
  // Only standard input is watched while the search runs; nothing is
  // searched either when a line waits already.
  if (commandInput != stdin || InputPending()) return false;
  WriteCoordinateMove(reply, expectedText);
  MoveText hint;
  SetCaptureSeparator();
  WriteMoveText(reply, hint);
  if (const char* castling = LetterCastlingText(reply)) memcpy(hint, castling, MoveTextLength + 1);
  MakeMove(reply);
  if (!SideToMoveHasMove()) {
    UnmakeMove();
    return false;
  }
  ponderHooks = &hooks;
  hitBuffer = hitLine;
  hitSize = size;
  moveCame = false;
  limitsBack = false;
  ownBudget = timeBudget;
  ownHardLimit = hardTimeLimit;
  const int savedDepthCap = depthCap;
  timeBudget = PonderBudget;
  hardTimeLimit = HardLimitIsBudget;
  ponderStart = ClockMilliseconds();
  ponderHint = hint;
  postedThinking = postThinking;
  searchPollHook = PollWhilePondering;
  Move best = NoMove;
  Score score = 0;
  Think(int8_t(searchDepth), best, score);
  searchPollHook = nullptr;
  ponderHint = nullptr;
  postThinking = postedThinking;
  RestoreOwnLimits();
  if (!moveCame) depthCap = savedDepthCap;
  if (moveCame && best.from != 0) pondered = {true, plies[ply].key, best, score};
  UnmakeMove();
  return moveCame;
}
