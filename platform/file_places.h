// Where the engine's files may be besides the working folder: the user's
// configuration folder and the folder of the program itself.
#pragma once

#include <string>

// The separator of the parts of a path ('\\' on Windows, '/' elsewhere).
extern const char PathSeparator;

// The user's configuration folder: %APPDATA% on Windows; elsewhere
// $XDG_CONFIG_HOME, or $HOME/.config without it.  Empty when the
// environment names none.
std::string UserConfigFolder();
// The folder that holds the running program, without a separator at its
// end; empty when the system does not say.
std::string ExecutableFolder();
