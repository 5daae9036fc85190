// "undo" and "remove": taking plies back with their messages.
#include "frontend/xboard/take_back.h"

#include <climits>
#include <cstdint>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position.h"
#include "platform/platform.h"

// The decimal number at the start of text, clamped to 32 bits and then
// reduced to 16 bits; 0 when there is none.
static int16_t PliesRequested(const char* text) {
  const char* p = text;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value <= int64_t(INT32_MAX) + 1) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return int16_t(uint16_t(uint32_t(int32_t(value)) & 0xFFFF));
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
    Print("%s\n", RecordedMoveText(p - 1));
    UnmakeMove();
  }
}
