// The fuzz sessions' rewriting of input: a perft depth the engine takes
// above 2 becomes 2 however it is written, so that no run spends minutes
// counting leaves (depths the engine refuses stay as they are); the lines
// that reset the depth, ask for a table or threads, or ponder get the lines
// that keep the session short, and only those lines.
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

struct Rewriting {
  const char* line;
  const char* expected;
};

TEST(FuzzSession, LinesThatWouldLengthenASessionAreFollowedOrCapped) {
  const Rewriting xboard[] = {
      {"new", "new\nsd 1\n"},
      {"  sd 5", "  sd 5\nsd 1\n"},
      {"analyze\r", "analyze\r\nsd 1\n"},
      {"memory 9999", "memory 9999\nmemory 1\n"},
      {"cores 64", "cores 1\n"},
      {"\tcores 64 2", "\tcores 1\n"},
      {"option Threads=2", "option Threads=1\n"},
      {"option  threads \t=64 x", "option  threads \t=1\n"},
      {"option Threads", "option Threads\n"},
      {"option Hash=4096", "option Hash=4096\noption Hash=1\n"},
      {"option HASH =9", "option HASH =9\noption Hash=1\n"},
      {"option Clear Hash", "option Clear Hash\n"},
      {"option MultiPV=3", "option MultiPV=3\n"},
      {"newx", "newx\n"},
      {"s", "s\n"},
      {"New", "New\n"},
      {"e2e4", "e2e4\n"},
  };
  for (const Rewriting& c : xboard)
    EXPECT_EQ(XboardLines(reinterpret_cast<const uint8_t*>(c.line), strlen(c.line)), c.expected) << c.line;
  const Rewriting uci[] = {
      {"go ponder", "go ponder depth 1\nponderhit\nstop\n"},
      {"go wtime 100", "go wtime 100 depth 1\n"},
      {"setoption name HASH value 4096", "setoption name HASH value 4096\nsetoption name Hash value 1\n"},
      {"setoption name Threads value 8", "setoption name Threads value 8\nsetoption name Threads value 1\n"},
      {"setoption name MultiPV value 3", "setoption name MultiPV value 3\n"},
      {"gox ponder", "gox ponder\n"},
      {"position startpos moves e2e4", "position startpos moves e2e4\n"},
  };
  for (const Rewriting& c : uci) EXPECT_EQ(Rewritten(c.line), c.expected) << c.line;
}

}  // namespace
