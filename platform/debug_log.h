// The debug log: every line the engine reads and every line it writes, each
// with the time of day, in a file a user can send when a GUI misbehaves.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Writes the log to the file at path from now on (appended to it, so that a
// GUI that starts the engine for every game keeps every game in one file);
// an empty path ends the log.  The lines that came before the first choice
// of a log (the handshake before the settings file is read) are written
// first.  False when the file cannot be opened: there is no log then.
bool UseDebugLog(const std::string& path);
// The file of the log in force, empty for none.
const std::string& DebugLogPath();
// The first choice of a log has been made (a settings file was read): the
// lines of the start are no longer kept for a log opened later.
void StopKeepingEarlyLines();

// A line read (with or without its line end), and text written to standard
// output (any part of a line; the log writes each line once it is whole).
void LogInputLine(const char* text, size_t length, bool cut);
void LogOutput(const char* text, size_t length);

// Where set (the fuzz targets), the log's file is opened with this instead
// of the file system: the stream to write to, or null for a file that cannot
// be opened.
extern FILE* (*openDebugLogHook)(const char* path);

// Back to a fresh process: no log, the early lines kept (used by tests).
void ResetDebugLog();
