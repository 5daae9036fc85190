// tarquen-bench book FILE [MOVE...]: the book's moves for the position after
// the moves from the start, with their weights, as the engine reads them.
#include <string>

#include "board/book_key.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "platform/platform.h"
#include "search/book.h"
#include "tools/bench.h"
#include "tools/fen.h"

namespace {

// Prints the book's choices for a position reached from the start by moves in coordinate form.
// BookCommand opens the book, sets up the start position and passes each argument to
// PlayCoordinateMove, which compares the text with the generated moves and makes the one that
// matches. The moves are not unmade, so each argument is read in the position the earlier ones led
// to.
bool PlayCoordinateMove(const char* text) {
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  bool played = false;
  for (int i = 0; i < count && !played; ++i) {
    if (CoordinateText(list[i]) != text) continue;
    MakeMove(list[i]);
    played = true;
  }
  if (count > 0) FreeMoveList(list);
  return played;
}

int BookCommand(int argc, char** argv) {
  if (argc < 1) {
    PrintText("usage: tarquen-bench book FILE [MOVE...]\n");
    return 2;
  }
  if (!OpenBook(argv[0])) {
    Print("ERROR: book file %s %s\n", argv[0], BookProblemText(bookProblem));
    return 1;
  }
  SetupStartPosition();
  for (int i = 1; i < argc; ++i) {
    if (!PlayCoordinateMove(argv[i])) {
      Print("ERROR: %s is no legal move here\n", argv[i]);
      return 2;
    }
  }
  BookChoice choices[MaxBookChoices];
  const int count = BookChoices(choices);
  uint64_t total = 0;
  for (int i = 0; i < count; ++i) total += choices[i].weight;
  Print("key %016llx, %d moves\n", (unsigned long long)BookKey(), count);
  // Weights of 30 and 10 print as 75.0% and 25.0%. With no choices the loop does not run, so a
  // total of 0 from an empty list is never a divisor.
  for (int i = 0; i < count; ++i)
    Print("%-6s weight %5u  %5.1f%%\n", CoordinateText(choices[i].move).c_str(), choices[i].weight,
          100.0 * choices[i].weight / double(total));
  CloseBook();
  return 0;
}

}  // namespace

REGISTER_BENCH_COMMAND("book", "FILE [MOVE...]", BookCommand);
