// The fuzz sessions' rewriting of UCI input: a perft depth the engine takes
// above 2 becomes 2 however it is written, so that no run spends minutes
// counting leaves; depths the engine refuses stay as they are.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "fuzz/fuzz_session.h"

namespace {

std::string Rewritten(const char* line) {
  const std::string commands = UciCommands(reinterpret_cast<const uint8_t*>(line), strlen(line));
  return commands.substr(strlen("uci\n"));
}

TEST(FuzzSession, PerftDepthsAboveTwoBecomeTwo) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"go perft 3", "go perft 2 depth 1"},
      {"go perft 10", "go perft 2 depth 1"},
      {"go perft 010", "go perft 2 depth 1"},
      {"go perft +0004", "go perft 2 depth 1"},
      {"go perft 0000000000000000000000007", "go perft 2 depth 1"},
      {"go PERFT\t05", "go PERFT\t2 depth 1"},
      {"go perft 2", "go perft 2 depth 1"},
      {"go perft 0", "go perft 0 depth 1"},
      {"go perft 11", "go perft 11 depth 1"},
      {"go perft 0100", "go perft 0100 depth 1"},
      {"go perft -3", "go perft -3 depth 1"},
      {"go depth 3", "go depth 3 depth 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rewritten(c.line), std::string(c.expected) + "\n") << c.line;
}

}  // namespace
