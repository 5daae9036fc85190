// The engine's options on the xboard side: the option features of the
// handshake and "option NAME=VALUE".
#pragma once

#include <cstddef>

// One "feature option=..." line for each of the engine's options, with the
// values in force after a reading of the settings file (read here without
// acting on it: the first new game reads it for real).
void PrintOptionFeatures();
// The option an "option NAME[=VALUE]" line names (the line without its line
// end): the name, from the first character after the blanks that follow the
// first word up to the "=" or the end, without the blanks before the "=",
// goes into name (at most size - 1 characters).  Returns where the value
// begins, after the "="; nullptr when the line has no "=".
const char* ReadOptionName(const char* command, char* name, size_t size);
// "option NAME[=VALUE]" from inputLine: the option set as the UCI side's
// setoption sets it, or an Error line.
void CommandOption();
