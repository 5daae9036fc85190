// Standard input's queue of lines: reads as fgets does, the pending test,
// peeking, the end of input, and a reader that fills it from another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/input_queue.h"

namespace {

class InputQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputQueue();
    commandInput = stdin;
  }
  void TearDown() override { ResetInputQueue(); }

  static void Feed(const std::string& bytes) { QueueInputBytes(bytes.data(), bytes.size()); }
  static std::string Read(size_t size) {
    std::vector<char> out(size);
    const size_t n = ReadInputLine(out.data(), size);
    EXPECT_EQ(out[n], '\0');
    return std::string(out.data(), n);
  }
  // Every read until the end of input.
  static std::vector<std::string> ReadAll(size_t size) {
    std::vector<std::string> parts;
    for (std::string part; !(part = Read(size)).empty();) parts.push_back(part);
    EXPECT_EQ(Read(size), "");  // the end stays the end
    return parts;
  }
};

// The queue and any other stream read alike, as fgets does: up to the line
// end or size - 1 bytes, a zero byte kept, the last line without its end.
TEST_F(InputQueueTest, ReadsAsFgets) {
  const std::string input = std::string("new\n\nab") + '\0' + "cd\nlast";
  using Parts = std::vector<std::string>;
  const struct {
    size_t size;
    Parts parts;
  } cases[] = {
      {256, {"new\n", "\n", std::string("ab") + '\0' + "cd\n", "last"}},
      {4, {"new", "\n", "\n", std::string("ab") + '\0', "cd\n", "las", "t"}},
      {2, {"n", "e", "w", "\n", "\n", "a", "b", std::string(1, '\0'), "c", "d", "\n", "l", "a", "s", "t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    ResetInputQueue();
    Feed(input);
    QueueInputEnd();
    EXPECT_EQ(ReadAll(c.size), c.parts);
    std::string data = input;
    FILE* file = fmemopen(&data[0], data.size(), "r");
    ASSERT_NE(file, nullptr);
    commandInput = file;
    EXPECT_EQ(ReadAll(c.size), c.parts);
    commandInput = stdin;
    fclose(file);
  }
}

TEST_F(InputQueueTest, LongLineInParts) {
  Feed(std::string(300, 'a') + "\nb\n");
  EXPECT_EQ(Read(256), std::string(255, 'a'));
  EXPECT_TRUE(InputPending());
  EXPECT_EQ(Read(256), std::string(45, 'a') + "\n");
  EXPECT_EQ(Read(256), "b\n");
  EXPECT_FALSE(InputPending());
}

// Only a whole line, or the end, counts as pending; peeking takes nothing.
TEST_F(InputQueueTest, PendingAndPeek) {
  char peeked[16];
  EXPECT_FALSE(InputPending());
  EXPECT_FALSE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_STREQ(peeked, "");
  Feed("usermo");
  EXPECT_FALSE(InputPending());
  EXPECT_FALSE(PeekWholeLine(peeked, sizeof peeked));
  Feed("ve e2e4\ngo\n");
  EXPECT_TRUE(InputPending());
  ASSERT_TRUE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_STREQ(peeked, "usermove e2e4\n");
  EXPECT_FALSE(PeekWholeLine(peeked, 5));  // longer than that room
  EXPECT_STREQ(peeked, "");
  EXPECT_EQ(Read(sizeof peeked), "usermove e2e4\n");
  ASSERT_TRUE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_STREQ(peeked, "go\n");
  EXPECT_EQ(Read(sizeof peeked), "go\n");
  EXPECT_FALSE(InputPending());
  // The last line without its line end is there once the input has ended,
  // and the end itself is pending input.
  Feed("quit");
  EXPECT_FALSE(InputPending());
  QueueInputEnd();
  EXPECT_TRUE(InputPending());
  ASSERT_TRUE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_STREQ(peeked, "quit");
  EXPECT_EQ(Read(sizeof peeked), "quit");
  EXPECT_TRUE(InputPending());
  EXPECT_FALSE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_EQ(Read(sizeof peeked), "");
}

// Whole lines: a long line is read to its end, its start kept and the rest
// dropped, so that nothing of it starts another line; a line whose
// characters just fit loses only its line end.  The queue and any other
// stream alike.
TEST_F(InputQueueTest, WholeLines) {
  const std::string input = "go\n" + std::string(7, 'a') + "\n" + std::string(8, 'b') + "\n" + std::string(600, 'c') +
                            "quit\n" + std::string(20, 'd');
  struct Line {
    std::string kept;
    bool ended, cut;
  };
  const std::vector<Line> expected = {{"go\n", true, false},
                                      {"aaaaaaa\n", true, false},
                                      {"bbbbbbbb", true, false},
                                      {"cccccccc", true, true},
                                      {"dddddddd", false, true}};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::string data = input;
    FILE* file = nullptr;
    if (pass == 0) {
      ResetInputQueue();
      Feed(input);
      QueueInputEnd();
    } else {
      file = fmemopen(&data[0], data.size(), "r");
      ASSERT_NE(file, nullptr);
      commandInput = file;
    }
    char out[9];
    for (const Line& line : expected) {
      const LineRead read = ReadWholeLine(out, sizeof out);
      EXPECT_EQ(std::string(out, read.length), line.kept);
      EXPECT_EQ(read.ended, line.ended);
      EXPECT_EQ(read.cut, line.cut);
    }
    const LineRead end = ReadWholeLine(out, sizeof out);
    EXPECT_EQ(end.length, 0u);
    EXPECT_FALSE(end.ended || end.cut);
    commandInput = stdin;
    if (file != nullptr) fclose(file);
  }
}

// A peek shows a line only when a read of that room takes it whole.
TEST_F(InputQueueTest, PeekShowsOnlyLinesThatFit) {
  char peeked[9];
  Feed(std::string(8, 'b') + "\n" + std::string(9, 'c') + "\n");
  ASSERT_TRUE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_STREQ(peeked, "bbbbbbbb");
  ReadWholeLine(peeked, sizeof peeked);
  EXPECT_TRUE(InputPending());
  EXPECT_FALSE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_TRUE(ReadWholeLine(peeked, sizeof peeked).cut);
  // A long line still arriving is no line yet; once the queue is full of
  // it, it is pending input but never one to peek at.
  Feed(std::string(size_t(1) << 16, 'x'));
  EXPECT_TRUE(InputPending());
  EXPECT_FALSE(PeekWholeLine(peeked, sizeof peeked));
}

TEST_F(InputQueueTest, OtherStreamsAreReadDirectly) {
  Feed("queued\n");
  std::string data = "from file\n";
  FILE* file = fmemopen(&data[0], data.size(), "r");
  ASSERT_NE(file, nullptr);
  commandInput = file;
  char peeked[16];
  EXPECT_FALSE(InputPending());
  EXPECT_FALSE(PeekWholeLine(peeked, sizeof peeked));
  EXPECT_EQ(Read(64), "from file\n");
  EXPECT_EQ(Read(64), "");
  commandInput = stdin;
  fclose(file);
  EXPECT_EQ(Read(64), "queued\n");
}

// A writer on another thread, in small pieces and in more than the queue
// holds at once: the reads wait for each line and lose no byte.
TEST_F(InputQueueTest, WriterOnAnotherThread) {
  std::string expected;
  for (int i = 0; i < 4000; ++i) expected += "line " + std::to_string(i) + std::string(size_t(i % 97), '.') + "\n";
  expected += std::string(200000, 'z') + "\n";
  std::thread writer([&expected] {
    for (size_t at = 0; at < expected.size(); at += 777)
      QueueInputBytes(expected.data() + at, std::min<size_t>(777, expected.size() - at));
    QueueInputEnd();
  });
  std::string got;
  for (;;) {
    const std::string part = Read(256);
    if (part.empty()) break;
    got += part;
  }
  writer.join();
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

}  // namespace
