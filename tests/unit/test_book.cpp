// The opening book: the format's position keys, reading a book, the choice
// by weight, and books that cannot be played from.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/book_key.h"
#include "search/book.h"
#include "unit/search_fixture.h"

namespace {

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string TestBook = std::string(TESTS_SOURCE_DIR) + "/book/small.bin";
const char* const DebianBook = "/usr/share/games/gnuchess/book.bin";

class BookTest : public SearchFixture {
 protected:
  void TearDown() override {
    CloseBook();
    SearchFixture::TearDown();
  }
  void PlayFromStart(const std::vector<const char*>& moves) {
    SetUpPosition(StartFen);
    for (const char* move : moves) Play(move);
  }
  // The book's moves here as "e2e4:17" words, in the file's order.
  static std::string ChoicesText() {
    BookChoice choices[MaxBookChoices];
    const int count = BookChoices(choices);
    std::string text;
    for (int i = 0; i < count; ++i)
      text += (i ? " " : "") + CoordinateText(choices[i].move) + ":" + std::to_string(choices[i].weight);
    return text;
  }
};

// The keys of the format's own examples: en-passant files count only where a
// pawn of the side to move could take, castling rights as they are lost.
TEST_F(BookTest, KeysOfKnownPositions) {
  struct Case {
    std::vector<const char*> moves;
    uint64_t key;
  };
  const Case cases[] = {
      {{}, 0x463b96181691fc9cULL},
      {{"e2e4"}, 0x823c9b50fd114196ULL},
      {{"e2e4", "d7d5"}, 0x0756b94461c50fb0ULL},
      {{"e2e4", "d7d5", "e4e5"}, 0x662fafb965db29d4ULL},
      {{"e2e4", "d7d5", "e4e5", "f7f5"}, 0x22a48b5a8e47ff78ULL},
      {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}, 0x652a607ca3f242c1ULL},
      {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00fdd303c946bdd9ULL},
      {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3c8123ea7b067637ULL},
      {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5c3f9b829b279560ULL},
  };
  for (const Case& c : cases) {
    PlayFromStart(c.moves);
    EXPECT_EQ(BookKey(), c.key) << c.moves.size() << " moves";
  }
}

// A book made by polyglot make-book from tests/book/games.pgn: the start
// position, castling written as the king taking its rook, an en-passant
// capture, and a position of several games (the moves of lost games have
// weight 0 and are not in the book).
TEST_F(BookTest, MovesOfTheTestBook) {
  ASSERT_TRUE(OpenBook(TestBook.c_str())) << BookProblemText(bookProblem);
  struct Case {
    std::vector<const char*> moves;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "e2e4:17 d2d4:2"},
      {{"e2e4", "g8f6", "e4e5", "d7d5"}, "e5d6:2 d2d4:2"},
      {{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6"}, "e1g1:2"},
      {{"e2e4", "e7e5"}, "g1f3:4 f2f4:2"},
      {{"h2h4"}, ""},
  };
  for (const Case& c : cases) {
    PlayFromStart(c.moves);
    EXPECT_EQ(ChoicesText(), c.expected) << c.moves.size() << " moves";
  }
  PlayFromStart({"e2e4", "g8f6", "e4e5", "d7d5"});
  BookChoice choices[MaxBookChoices];
  ASSERT_EQ(BookChoices(choices), 2);
  EXPECT_TRUE(choices[0].move.flags & EnPassant);
  PlayFromStart({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6"});
  ASSERT_EQ(BookChoices(choices), 1);
  EXPECT_TRUE(choices[0].move.flags & CastleKingSide);
}

TEST_F(BookTest, MovesOfDebiansBook) {
  FILE* file = fopen(DebianBook, "rb");
  if (file == nullptr) GTEST_SKIP() << DebianBook << " is not installed (Debian package gnuchess-book)";
  fclose(file);
  ASSERT_TRUE(OpenBook(DebianBook)) << BookProblemText(bookProblem);
  PlayFromStart({});
  const std::string text = ChoicesText();
  EXPECT_EQ(text.substr(0, text.find(" c2c4:3294") + 10), "e2e4:12135 d2d4:11257 g1f3:3745 c2c4:3294") << text;
  PlayFromStart({"e2e4", "c7c5"});
  EXPECT_NE(ChoicesText().find("g1f3:"), std::string::npos);
}

// A file that is no book is refused whole and nothing stays open.
TEST_F(BookTest, FilesThatAreNoBook) {
  const std::string dir = ::testing::TempDir();
  auto write = [&](const char* name, const std::string& bytes) {
    const std::string path = dir + name;
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
  };
  std::string entry(16, '\0');
  std::string later = entry, earlier = entry;
  later[0] = '\x02';
  earlier[0] = '\x01';
  struct Case {
    std::string path;
    BookProblem problem;
  };
  const Case cases[] = {
      {dir + "no-such-book.bin", BookMissing},
      {dir, BookMissing},
      {"/dev/null", BookMissing},
      {write("empty.bin", ""), BookEmpty},
      {write("ragged.bin", entry + "x"), BookBadSize},
      {write("unsorted.bin", later + earlier), BookUnsorted},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenBook(TestBook.c_str()));
    EXPECT_FALSE(OpenBook(c.path.c_str())) << c.path;
    EXPECT_EQ(bookProblem, c.problem) << c.path;
    EXPECT_FALSE(BookIsOpen());
    PlayFromStart({});
    EXPECT_EQ(ChoicesText(), "");
  }
}

// Each choice is as likely as its share of the weights over the whole range
// of draws.
TEST(BookChoice, PickByWeightSplitsTheDraws) {
  const BookChoice choices[3] = {{NoMove, 0, 1}, {NoMove, 0, 0}, {NoMove, 0, 3}};
  EXPECT_EQ(PickByWeight(choices, 3, 0), 0);
  EXPECT_EQ(PickByWeight(choices, 3, 0x3fffffffu), 0);
  EXPECT_EQ(PickByWeight(choices, 3, 0x40000000u), 2);
  EXPECT_EQ(PickByWeight(choices, 3, 0xffffffffu), 2);
}

}  // namespace
