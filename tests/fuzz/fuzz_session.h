// What the fuzz targets share: one engine session, as a fresh process runs
// it, on commands queued as its standard input, with its settings file held
// in memory, and the rewriting of input lines that keeps every search short.
//
// The commands reach the engine as standard input, queued whole with their
// end before the session starts, so that the pending-input test sees them
// and the end of input ends a search as it does in the real engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The settings file of the sessions that follow: these bytes (read by the
// engine's own reader from a memory stream), or no file at all.
void UseSettingsText(const uint8_t* data, size_t size);
void UseNoSettingsFile();

// One session of a fresh process on the commands: the session's entry (the
// xboard command loop, which hands the process to the UCI side when the
// first word is "uci") until the end of input or "quit".  Returns what the
// engine printed.  Aborts where the session leaves a move list or a path
// move allocated or helper threads running, and, unless the caller looks
// for it itself, where a search refused a move of the table.
const std::string& RunEngineSession(const std::string& commands, bool refusedTableMovesAbort = true);
// The line in which a search of the output refused a move of the table
// (the position's key met an entry stored for another position), or empty.
std::string RefusedTableMove(const std::string& output);

// The commands of an xboard session from input lines: the first line "sd 1"
// prepares the game, as any first game command does, with a one-ply limit,
// and "sd 1" comes again after each line whose command resets the depth
// ("new", "sd", "analyze"), so that every search of the engine's move stops
// after one ply whatever its clock; the clock commands stay in force.
// "memory 1" follows a "memory" and "option Hash=1" an option Hash, and a
// "cores" line is "cores 1" and an option Threads line's value 1: the table
// stays at its smallest size and the search on one thread (a helper stops
// only at its next clock check, thousands of nodes on).  The lines are cut as the xboard
// side reads them: pieces of at most 255 bytes.
std::string XboardCommands(const uint8_t* data, size_t size);
// The same lines without the first "sd 1", for a session that prepares its
// game itself.
std::string XboardLines(const uint8_t* data, size_t size);

// The commands of a UCI session: "uci", then the input lines, with " depth 1"
// after every "go" (a later word of a go wins; the line cut at a zero byte,
// where the engine's reading ends) and a perft depth above 2 made 2; a
// "ponderhit" and a "stop" after a go that ponders; after a "setoption"
// line that names Hash, the table goes back to its smallest size, so that
// no table of gigabytes is cleared, and so does Threads to one thread.
std::string UciCommands(const uint8_t* data, size_t size);

// The part of LLVMFuzzerInitialize that every target shares.
void PrepareFuzzing();
