// The engine's entry: a console program driven over standard input and output.
#include "eval/piece_values.h"
#include "frontend/session.h"
#include "frontend/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  engineColour = Black;
  MakeStreamsUnbuffered();
  InstallInterruptHandler();
  StartInputReader();
  ReadCommandLine(argc, argv);
  PrintBanner();
  RunSession();
  ShowAllocationCounts();
  return 0;
}
