// The UCI side's searches: "go" with its limits and clock, the commands
// read while a search runs, and the bestmove.
#pragma once

// go [depth|nodes|mate|movetime|wtime|btime|winc|binc|movestogo N]
// [infinite] [perft D]: searches the current position and sends bestmove.
void CommandGo(const char* p);
// A command that came during a search, carried out after its bestmove:
// copied into line, true when there was one.
bool TakeDeferredLine();
// The end of the session (the allocation counters first when asked).
[[noreturn]] void EndSession(bool withCounters);

// Back to the state of a fresh process (used by tests).
void ResetUciSearch();
