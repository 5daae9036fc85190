// The engine's session: the protocol the first command word chooses.
#include "frontend/session.h"

#include "frontend/frontend_state.h"
#include "frontend/uci/uci.h"
#include "frontend/xboard/command_loop.h"
#include "platform/debug_log.h"

int RunSession() {
  enterUciSession = UciLoop;
  return CommandLoop();
}

void ResetFrontEndState() {
  ResetXboardState();
  ResetUciState();
  ResetDebugLog();
  enterUciSession = UciLoop;
}
