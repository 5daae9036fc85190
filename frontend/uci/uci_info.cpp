// The UCI side's info lines.
#include "frontend/uci/uci_info.h"

#include <string>

#include "board/move_text.h"
#include "board/position.h"
#include "eval/piece_values.h"
#include "frontend/uci/uci_io.h"
#include "frontend/uci/uci_options.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/transposition.h"

int64_t searchStartMs = 0;
uint16_t searchRootPly = 0;
int infoLinesSent = 0;

namespace {

constexpr int HashfullSample = 1000;
constexpr int64_t CurrentMoveAfterMs = 1000;

// The per mille of the first 1000 indices whose slot one is filled (a store
// fills an index's slot one before its slot two).
int HashfullPerMille() {
  if (transpositionTable == nullptr) return 0;
  const uint32_t indices = indexMask + 1;
  const uint32_t sample = indices < uint32_t(HashfullSample) ? indices : uint32_t(HashfullSample);
  uint32_t filled = 0;
  for (uint32_t i = 0; i < sample; ++i)
    if (SlotFilled(TableSlot(i, 0))) ++filled;
  return int(filled * 1000 / sample);
}

}  // namespace

uint32_t SearchedNodes() { return searchStats.nodes - searchStats.nodeCredit + HelperNodes(); }

void SendInfoLine(int depth, Score value, const PathMove* variation, int lineNumber) {
  // A playing level searches more lines than the GUI asked for to choose
  // among them; the GUI is shown its own number of lines.
  if (lineNumber > multiPvOption) return;
  ++infoLinesSent;
  int64_t elapsed = ClockMilliseconds() - searchStartMs;
  if (elapsed < 0) elapsed = 0;
  const uint32_t nodes = SearchedNodes();
  const uint64_t nps = uint64_t(nodes) * 1000 / uint64_t(elapsed > 0 ? elapsed : 1);
  const uint16_t deepest = deepestPly > HelperDeepestPly() ? deepestPly : HelperDeepestPly();
  const int selectiveDepth = deepest > searchRootPly ? deepest - searchRootPly : depth;
  std::string text = "info depth " + std::to_string(depth) + " seldepth " + std::to_string(selectiveDepth);
  if (multiPvOption > 1) text += " multipv " + std::to_string(lineNumber);
  if (value >= MateBound && value <= MateValue) {
    text += " score mate " + std::to_string((MateValue - value + 1) / 2);
  } else if (value <= -MateBound && value >= -MateValue) {
    text += " score mate -" + std::to_string((MateValue + value + 1) / 2);
  } else {
    // Centipawns: the engine counts in its own pawn value (80 by default).
    const int pawn = pieceValue[WhitePawn] > 0 ? pieceValue[WhitePawn] : 100;
    text += " score cp " + std::to_string(int(value) * 100 / pawn);
  }
  text += " nodes " + std::to_string(nodes) + " nps " + std::to_string(nps) + " time " + std::to_string(elapsed) +
          " hashfull " + std::to_string(HashfullPerMille()) + " pv";
  for (const PathMove* node = variation; node != nullptr; node = node->next) {
    char move[8];
    WriteCoordinateMove(node->move, move);
    text += ' ';
    text += move;
  }
  text += '\n';
  Send(text.c_str());
}

void SendCurrentMove(int depth, const Move& move, int number) {
  if (ClockMilliseconds() - searchStartMs < CurrentMoveAfterMs) return;
  char text[8];
  WriteCoordinateMove(move, text);
  SendFormatted("info depth %d currmove %s currmovenumber %d\n", depth, text, number);
}
