// FEN positions for the bench tool and the tests, set up as a fresh game.
#include "tools/fen.h"

#include "board/fen.h"
#include "board/geometry.h"
#include "board/move_gen.h"
#include "board/move_text.h"
#include "board/position.h"
#include "config/hash_keys.h"
#include "eval/eval_tables.h"
#include "eval/piece_values.h"
#include "platform/platform.h"

namespace {

// Keys from the fixed seed, empty board, geometry, letters and piece values;
// the set-up's empty line and any message are kept back unless something
// went wrong.
struct QuietSetup {
  std::string output;
  std::string* previous;
  QuietSetup() : previous(outputCapture) {
    outputCapture = &output;
    useFixedKeySeed = true;
    InitHashKeys();
    CheckHashKeys();
    ResetPosition();
    BuildGeometry();
    BuildPieceLetters();
    SetPieceValues();
  }
  ~QuietSetup() {
    BuildEvalTables();
    bestScore = 0.0f;
    outputCapture = previous;
    if (output.find_first_not_of('\n') != std::string::npos) PrintText(output.c_str());
  }
};

}  // namespace

void SetupStartPosition() {
  QuietSetup setup;
  SetupInitialPosition();
}

bool SetupFen(const char* fen, std::string* error) {
  FenPosition position;
  const char* reason = "";
  if (!ReadFen(fen, position, &reason)) {
    if (error != nullptr) *error = reason;
    return false;
  }
  // The tools' positions start at ply 0 whatever their half-move clock, so
  // that the bench signature does not depend on it.
  position.halfMoveClock = 0;
  QuietSetup setup;
  SetUpFenPosition(position);
  return true;
}

std::string CoordinateText(const Move& move) {
  std::string text;
  text += char('a' + FileOf(move.from) - 1);
  text += char('0' + RankOf(move.from));
  text += char('a' + FileOf(move.to) - 1);
  text += char('0' + RankOf(move.to));
  if (move.promotion & QueenBit) text += 'q';
  if (move.promotion & RookBit) text += 'r';
  if (move.promotion & BishopBit) text += 'b';
  if (move.promotion & KnightBit) text += 'n';
  return text;
}
