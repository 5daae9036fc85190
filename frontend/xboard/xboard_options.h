// The engine's options on the xboard side: the option features of the
// handshake and "option NAME=VALUE".
#pragma once

// One "feature option=..." line for each of the engine's options, with the
// values in force after a reading of the settings file (read here without
// acting on it: the first new game reads it for real).
void PrintOptionFeatures();
// "option NAME[=VALUE]" from inputLine: the option set as the UCI side's
// setoption sets it, or an Error line.
void CommandOption();
