// The UCI session: the handshake and the loop that reads the GUI's commands
// and hands each to its part (options, position, search).
#include "frontend/uci/uci.h"

#include <cstring>

#include "board/move_text.h"
#include "frontend/frontend_state.h"
#include "frontend/uci/uci_game.h"
#include "frontend/uci/uci_info.h"
#include "frontend/uci/uci_io.h"
#include "frontend/uci/uci_options.h"
#include "frontend/uci/uci_search.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/think.h"

int uciMode = 0;

namespace {

void CommandUci() {
  SendFormatted("id name Tarquen %s\n", EngineVersion);
  Send("id author Ostrel\n");
  if (!GameReady()) PrepareGame();
  SendOptions();
  Send("uciok\n");
  SendPreparationReport();
}

void HandleLine() {
  const char* p = nullptr;
  char word[64];
  if (!CommandWord(p, word, sizeof word)) return;
  if (strcmp(word, "uci") == 0) {
    CommandUci();
  } else if (strcmp(word, "isready") == 0) {
    EnsureGame();
    Send("readyok\n");
  } else if (strcmp(word, "ucinewgame") == 0) {
    PrepareGame();
    SendPreparationReport();
  } else if (strcmp(word, "setoption") == 0) {
    FollowOptionChange(CommandSetOption(p));
  } else if (strcmp(word, "position") == 0) {
    CommandPosition(p);
  } else if (strcmp(word, "go") == 0) {
    CommandGo(p);
  } else if (strcmp(word, "stop") == 0 || strcmp(word, "ponderhit") == 0 || strcmp(word, "debug") == 0 ||
             strcmp(word, "register") == 0) {
    // no search is running; nothing to register
  } else if (strcmp(word, "quit") == 0) {
    EndSession(false);
  } else {
    SendFormatted("info string unknown command: %s\n", word);
  }
}

}  // namespace

void UciLoop() {
  uciMode = 1;
  uciOutput = outputCapture;
  outputCapture = &engineOutput;
  thinkingLineHook = SendInfoLine;
  rootMoveHook = SendCurrentMove;
  // The xboard side's last score stays 0, so the king's moves are listed once.
  bestScore = 0.0f;
  forceMode = 1;
  Send("\n");  // ends the banner's prompt line
  CommandUci();
  for (;;) {
    if (!TakeDeferredLine() && !ReadLine()) EndSession(true);
    HandleLine();
  }
}

void ResetUciState() {
  uciMode = 0;
  ResetUciIo();
  ResetEngineOptions();
  ResetUciGame();
  ResetUciSearch();
  thinkingLineHook = nullptr;
  rootMoveHook = nullptr;
  searchPollHook = nullptr;
}
