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
// Processor time the process has used, all its threads, in milliseconds.
int64_t ProcessorMilliseconds();
// Calendar time in whole seconds (low 32 bits).
uint32_t CalendarSeconds();
// End the process with a status.  Tests and the fuzz target may redirect it.
[[noreturn]] void EndProcess(int status);
extern void (*endProcessHook)(int status);

// Standard input's lines and the pending-input test.
#include "platform/input_queue.h"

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
