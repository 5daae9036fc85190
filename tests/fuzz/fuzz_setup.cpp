// libFuzzer target of the set-up grammars: the first line of the input is a
// FEN, the lines after it are the lines of edit mode.
//
// The FEN goes three ways: to the FEN reader itself, whose accepted
// positions are set up and then must pass the whole-position check with
// every legal move made and taken back leaving the mover's king safe; as
// "position fen" (the rest of the line may hold "moves ...") to the UCI
// side, which searches it and counts its moves to two plies; and the same
// for the xboard side, whose edit mode then reads the other lines (".", the
// end of edit mode, where they leave it, and the lines after it are
// commands) and whose engine moves from the board set up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/position.h"
#include "fuzz/fuzz_session.h"

namespace {

void Fail(const char* what, const std::string& fen) {
  fprintf(stderr, "%s: %s\n", what, fen.c_str());
  abort();
}

// A position the reader accepted: consistent when set up, and every legal
// move keeps it so and leaves the mover's king out of check.
void CheckAcceptedPosition(const std::string& text) {
  FenPosition fen;
  const char* error = "";
  if (!ReadFen(text.c_str(), fen, &error)) return;
  SetUpFenPosition(fen);
  if (!PositionIsOk(true)) Fail("a position the FEN reader accepted fails its check", text);
  Move* list = nullptr;
  int count = 0;
  GenerateMoves(list, count);
  for (int i = 0; i < count; ++i) {
    const Colour mover = sideToMove;
    MakeMove(list[i]);
    if (IsAttacked(kingSquare[mover], 1 - mover)) Fail("a generated move leaves its king in check", text);
    if (!PositionIsOk(true)) Fail("a generated move spoils the position", text);
    UnmakeMove();
  }
  if (count > 0) FreeMoveList(list);
  if (!PositionIsOk(true)) Fail("the moves taken back leave another position", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* newline = static_cast<const uint8_t*>(memchr(data, '\n', size));
  const size_t fenLength = newline != nullptr ? size_t(newline - data) : size;
  const std::string fen(reinterpret_cast<const char*>(data), fenLength);
  const size_t restStart = newline != nullptr ? fenLength + 1 : size;
  UseNoSettingsFile();

  // The UCI session leaves a game prepared (keys, tables) for the reader's set-up.
  const uint8_t* fenLine = data;
  const std::string position = "position fen " + std::string(reinterpret_cast<const char*>(fenLine), fenLength);
  RunEngineSession(UciCommands(reinterpret_cast<const uint8_t*>(position.data()), position.size()) +
                   "go depth 1\ngo perft 2\n");
  if (fen.find('\0') == std::string::npos) CheckAcceptedPosition(fen);

  // Edit mode with the other lines; Black on move where the FEN says so.
  const bool blackToMove = fen.find(" b ") != std::string::npos;
  RunEngineSession(std::string("sd 1\nforce\n") + (blackToMove ? "a2a3\n" : "") + "edit\n#\n" +
                   XboardLines(data + restStart, size - restStart) + ".\nsd 1\ngo\n");
  return 0;
}
