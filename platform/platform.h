// Everything that differs by platform, and the engine's single output path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Unbuffered standard input and output.
void MakeStreamsUnbuffered();
// Install the interrupt handler that only reinstalls itself.
void InstallInterruptHandler();
// Wall clock: seconds * 1000 + milliseconds of the current second.
int64_t ClockMilliseconds();
// Wall clock in seconds with a millisecond fraction.
double ClockSeconds();
// Calendar time in whole seconds (low 32 bits).
uint32_t CalendarSeconds();
// End the process with a status.  Tests and the fuzz target may redirect it.
[[noreturn]] void EndProcess(int status);
extern void (*endProcessHook)(int status);

// The input stream of the command loop and edit mode (stdin by default).
extern FILE* commandInput;
// True when a line (or the end) of standard input is waiting to be read.
// Only standard input is watched; any other commandInput gives false.
bool InputPending();

// Formatted output.  Goes to standard output as one write, or into the open
// output block, or into the capture string when a test has set one.
void Print(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void PrintText(const char* text);
// Everything printed between BeginOutputBlock and EndOutputBlock reaches
// standard output as one single write.
void BeginOutputBlock();
void EndOutputBlock();
extern std::string* outputCapture;
