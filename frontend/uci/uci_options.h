// The UCI side's options: the list sent after "uci" and "setoption", over
// the engine's option table.
#pragma once

#include "frontend/engine_options.h"

// The "option" lines.
void SendOptions();
// setoption name NAME [value VALUE]: the value stored (or the error sent),
// and what the game has to follow.
OptionChange CommandSetOption(const char* p);
