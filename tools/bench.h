// Subcommands of tarquen-bench register themselves here.
#pragma once

// Lets a source file add its subcommand to the bench tool by defining a static object whose
// constructor registers it.
typedef int (*BenchCommand)(int argc, char** argv);

struct BenchRegistration {
  BenchRegistration(const char* name, const char* usage, BenchCommand command);
};

#define REGISTER_BENCH_COMMAND(name, usage, function) \
  static BenchRegistration function##Registration(name, usage, function)
