// An opening book in the polyglot format: a file of 16-byte entries sorted
// by position key, each big-endian: key (8 bytes), move (2), weight (2),
// learning data (4).
#pragma once

#include <cstdint>

#include "board/types.h"

struct BookEntry {
  uint64_t key;
  uint16_t move;
  uint16_t weight;
};

// Why the last OpenBook failed.
enum BookProblem { BookFine, BookMissing, BookEmpty, BookBadSize, BookUnsorted };

// Opens the book at path (closing the one open before) and checks that it is
// a whole number of entries, at least one, sorted by key.  False, with no
// book open, when it is not; bookProblem says why.
bool OpenBook(const char* path);
void CloseBook();
bool BookIsOpen();
// The path of the open book, or of the last one that failed.
const char* BookPath();
extern BookProblem bookProblem;
// Words for a problem ("not found", "is not a book: its size is no whole number of entries").
const char* BookProblemText(BookProblem problem);

// The entries of key in the open book, in the file's order, at most capacity
// of them; their number.
int FindBookEntries(uint64_t key, BookEntry* entries, int capacity);

// The legal moves the open book gives the current position, each with its
// weight (moves the position does not have are left out, as are moves of
// weight 0); their number.
struct BookChoice {
  Move move;
  uint16_t code;
  uint32_t weight;
};
constexpr int MaxBookChoices = 64;
int BookChoices(BookChoice* choices);
// One of the choices, each as likely as its share of the weights, by the
// draw (any 32-bit number).
int PickByWeight(const BookChoice* choices, int count, uint32_t draw);
