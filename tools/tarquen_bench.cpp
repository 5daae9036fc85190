// tarquen-bench: perft and search benchmarks of the engine.
#include <cstdio>
#include <cstring>

#include "tools/bench.h"

namespace {

// Keeps the table of subcommands, filled by registration objects before main runs; main then calls
// the one named by the first argument, or prints the usage and returns 2.
struct Entry {
  const char* name;
  const char* usage;
  BenchCommand command;
};

Entry entries[16];
// Initialised at compile time, so the count is valid whichever source file registers first.
int entryCount = 0;

}  // namespace

BenchRegistration::BenchRegistration(const char* name, const char* usage, BenchCommand command) {
  if (entryCount < 16) entries[entryCount++] = Entry{name, usage, command};
}

int main(int argc, char** argv) {
  if (argc >= 2) {
    for (int i = 0; i < entryCount; ++i)
      if (strcmp(argv[1], entries[i].name) == 0) return entries[i].command(argc - 2, argv + 2);
  }
  fprintf(stderr, "usage:\n");
  for (int i = 0; i < entryCount; ++i) fprintf(stderr, "  tarquen-bench %s %s\n", entries[i].name, entries[i].usage);
  return 2;
}
