// "undo" and "remove": taking plies back with their messages.
#include "frontend/take_back.h"

#include "board/make_move.h"
#include "board/position.h"
#include "frontend/platform.h"

// The decimal number at the start of text, reduced to 16 bits; 0 when none.
static int16_t PliesRequested(const char* text) {
  const char* p = text;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + uint32_t(*p - '0');  // wraps, never overflows
  if (negative) value = 0u - value;
  return int16_t(uint16_t(value & 0xFFFF));
}

void TakeBack(const char* text) {
  if (ply == 0) {
    PrintText("ERROR: no moves to take back\n");
    return;
  }
  int plyCount = text[0] == '\0' ? 1 : PliesRequested(text);
  if (plyCount > ply) plyCount = ply;
  for (; plyCount > 0; --plyCount) {
    const int p = ply;
    if ((sideToMove == White && p % 2 == 0) || (sideToMove == Black && p % 2 == 1)) {
      Print("Undoing move %d.", (p - 1) / 2 + 1);
      if ((p - 1) % 2 == 1) PrintText("..");
    } else {
      Print("Undoing move %d.", p / 2 + 1);
      if (p % 2 == 1) PrintText("..");
    }
    Print("%s\n", plies[p - 1].moveText);
    UnmakeMove();
  }
}
