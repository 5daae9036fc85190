// Standard input, read by one reader thread into a queue of lines.
//
// The engine itself stays on one thread: the reader thread only copies what
// arrives on standard input into a fixed ring of bytes, and the command loops
// and the search take their lines and their pending-input test from it.  So
// the test is right on pipes, consoles and files alike, and a line that is
// still arriving is not taken for one that is there.
#pragma once

#include <cstddef>
#include <cstdio>

// The input stream of the command loops and edit mode (stdin by default).
// Standard input goes through the queue; any other stream (tests, the fuzz
// target) is read directly.
extern FILE* commandInput;

// Starts the reader thread on standard input; later calls do nothing.  The
// reads below start it themselves when they first need it.
void StartInputReader();

// The next line of commandInput as fgets reads it: at most size - 1 bytes, up
// to and including the line end, then a zero.  Returns the number of bytes
// stored; 0 at the end of input, when nothing was left to read.  Waits for
// the line while none is there.
size_t ReadInputLine(char* out, size_t size);
// Where set (the fuzz targets), called at the start of every ReadInputLine,
// between the commands and the lines of edit mode: the harness checks the
// engine's state there.
extern void (*lineReadHook)();

// One line read to its end, however long: what ReadWholeLine stored of it.
struct LineRead {
  size_t length;  // bytes in out, the line end among them where it had room
  bool ended;     // the line ended with '\n' (not with the end of input)
  bool cut;       // characters past the room were dropped
};
// The next line of commandInput, read to its end: the first size - 1 bytes
// of it, with its line end where that still fits, and a zero go into out;
// the rest of the line is dropped.  So a long line is one line, never the
// start of the next one.  length 0 at the end of input (and for a size
// below 2).  Waits for the line while none is there.
LineRead ReadWholeLine(char* out, size_t size);

// True when a whole line, or the end, of standard input is waiting to be
// read (also when the queue is full of one longer line).  Only standard
// input is watched; any other commandInput gives false.
bool InputPending();

// Copies the line that the next ReadWholeLine(out, size) would return,
// without taking it, and returns true when the whole of it is waiting and it
// has room there (its characters at most size - 1); false (out empty) when
// no whole line of standard input is waiting yet, for a longer line, at the
// end of input, and for any other commandInput.
bool PeekWholeLine(char* out, size_t size);

// The reader's side of the queue: bytes that arrived, and the end of input.
// Tests feed the queue through them (with no reader thread running).  The
// queue holds 64 KiB; QueueInputBytes waits while it is full, so a caller
// with no reader of the queue beside it feeds at most that much at once.
void QueueInputBytes(const char* bytes, size_t length);
void QueueInputEnd();
// Empties the queue and forgets its end; from then on standard input is
// read from the queue without a reader thread (tests only: they feed it).
void ResetInputQueue();
