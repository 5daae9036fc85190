// An opening book in the polyglot format.
#include "search/book.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "board/book_key.h"

BookProblem bookProblem = BookFine;

namespace {

constexpr int EntryBytes = 16;
constexpr int64_t MaxBookBytes = INT32_MAX;  // within the reach of fseek everywhere

FILE* bookFile = nullptr;
int64_t entryCount = 0;
char bookPath[1024] = "";

uint64_t ReadBigEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

bool ReadEntry(int64_t index, BookEntry& entry) {
  unsigned char bytes[EntryBytes];
  if (fseek(bookFile, long(index * EntryBytes), SEEK_SET) != 0) return false;
  if (fread(bytes, 1, EntryBytes, bookFile) != EntryBytes) return false;
  entry.key = ReadBigEndian(bytes, 8);
  entry.move = uint16_t(ReadBigEndian(bytes + 8, 2));
  entry.weight = uint16_t(ReadBigEndian(bytes + 10, 2));
  return true;
}

// The file's size in bytes, or -1 when it cannot be told.
int64_t FileBytes(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = ftell(file);
  rewind(file);
  return size;
}

// Every key at least the one before it: one pass over the file.
bool KeysAreSorted(FILE* file) {
  unsigned char bytes[EntryBytes * 256];
  uint64_t last = 0;
  size_t got;
  while ((got = fread(bytes, 1, sizeof bytes, file)) > 0) {
    for (size_t at = 0; at + EntryBytes <= got; at += EntryBytes) {
      const uint64_t key = ReadBigEndian(bytes + at, 8);
      if (key < last) return false;
      last = key;
    }
  }
  return true;
}

bool Fail(BookProblem problem, FILE* file) {
  if (file != nullptr) fclose(file);
  bookProblem = problem;
  return false;
}

}  // namespace

bool OpenBook(const char* path) {
  CloseBook();
  snprintf(bookPath, sizeof bookPath, "%s", path);
  // Only a plain file: a folder cannot be read, and a pipe or a device
  // (a name such as /dev/stdin) could hold the engine up for ever.
  struct stat status;
  if (path[0] == '\0' || stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return Fail(BookMissing, nullptr);
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return Fail(BookMissing, nullptr);
  const int64_t bytes = FileBytes(file);
  if (bytes < 0) return Fail(BookMissing, file);  // a folder, or nothing to read
  if (bytes == 0) return Fail(BookEmpty, file);
  if (bytes % EntryBytes != 0 || bytes > MaxBookBytes) return Fail(BookBadSize, file);
  if (!KeysAreSorted(file)) return Fail(BookUnsorted, file);
  bookFile = file;
  entryCount = bytes / EntryBytes;
  bookProblem = BookFine;
  return true;
}

void CloseBook() {
  if (bookFile != nullptr) fclose(bookFile);
  bookFile = nullptr;
  entryCount = 0;
}

bool BookIsOpen() { return bookFile != nullptr; }
const char* BookPath() { return bookPath; }

const char* BookProblemText(BookProblem problem) {
  switch (problem) {
    case BookFine: return "fine";
    case BookMissing: return "cannot be read";
    case BookEmpty: return "is empty";
    case BookBadSize: return "is no book: its size is no whole number of 16-byte entries";
    case BookUnsorted: return "is no book: its entries are not sorted by key";
  }
  return "";
}

int FindBookEntries(uint64_t key, BookEntry* entries, int capacity) {
  if (bookFile == nullptr) return 0;
  // The first entry whose key is not below key.
  int64_t low = 0, high = entryCount;
  BookEntry entry;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (!ReadEntry(middle, entry)) return 0;
    if (entry.key < key)
      low = middle + 1;
    else
      high = middle;
  }
  int count = 0;
  for (int64_t i = low; i < entryCount && count < capacity; ++i) {
    if (!ReadEntry(i, entry) || entry.key != key) break;
    entries[count++] = entry;
  }
  return count;
}

int BookChoices(BookChoice* choices) {
  BookEntry entries[MaxBookChoices];
  const int found = FindBookEntries(BookKey(), entries, MaxBookChoices);
  int count = 0;
  for (int i = 0; i < found; ++i) {
    Move move;
    if (!BookMoveToMove(entries[i].move, move)) continue;
    bool seen = false;  // the same move twice: its weights add up
    for (int k = 0; k < count && !seen; ++k) {
      if (SameMove(choices[k].move, move)) {
        choices[k].weight += entries[i].weight;
        seen = true;
      }
    }
    if (!seen) choices[count++] = {move, entries[i].move, entries[i].weight};
  }
  // Weight 0: the book's maker found the move not worth playing.
  int kept = 0;
  for (int k = 0; k < count; ++k)
    if (choices[k].weight > 0) choices[kept++] = choices[k];
  return kept;
}

int PickByWeight(const BookChoice* choices, int count, uint32_t draw) {
  uint64_t total = 0;
  for (int k = 0; k < count; ++k) total += choices[k].weight;
  if (total == 0) return 0;
  uint64_t point = (uint64_t(draw) * total) >> 32;
  for (int k = 0; k < count; ++k) {
    if (point < choices[k].weight) return k;
    point -= choices[k].weight;
  }
  return count - 1;
}
