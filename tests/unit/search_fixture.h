// Shared set-up of the search tests: a position from FEN, a small empty table.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/position.h"
#include "config/settings.h"
#include "eval/eval_tables.h"
#include "eval/piece_values.h"
#include "frontend/xboard/command_loop.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/think.h"
#include "search/transposition.h"
#include "search/variation.h"
#include "support/test_support.h"
#include "tools/fen.h"

class SearchFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeVariation(slot);
    slot = nullptr;
    EXPECT_EQ(allocatedPathMoves, 0);
    EXPECT_EQ(allocatedMoveLists, 0);
    threeFoldRepOn = 0;
    fiftyMoveRuleOn = 0;
    stopSearch = 0;
    nrTtBits = 0;
  }

  // A fresh game in the position: the table empty, the search rooted here.
  void SetUpPosition(const char* fen) {
    OutputCapture quiet;
    ResetSettings();
    nrTtBits = 12;
    InitTranspositionTable();
    std::string error;
    ASSERT_TRUE(SetupFen(fen, &error)) << error;
    engineColour = sideToMove;
    ScaleTables();
    BuildEvalTables();
    ClearHistory();
    startPly = ply;
    searchStats = SearchStatistics{};
    stopSearch = 0;
    generatorCalls = 0;
    movesGenerated = 0;
    allocatedPathMoves = 0;
    allocatedMoveLists = 0;
  }

  // The legal move with this coordinate text (e2e4, e7e8n).
  static Move FindMove(const char* coordinates) {
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    Move found = NoMove;
    for (int i = 0; i < count; ++i)
      if (CoordinateText(list[i]) == coordinates) found = list[i];
    if (count > 0) FreeMoveList(list);
    EXPECT_NE(found.from, 0) << coordinates;
    return found;
  }
  static void Play(const char* coordinates) { MakeMove(FindMove(coordinates)); }

  // A line of one node holding the move.
  static PathMove* Line(const Move& move) {
    PathMove* node = NewPathMove();
    node->move = move;
    snprintf(node->text, sizeof node->text, "%-7s", CoordinateText(move).c_str());
    return node;
  }

  static int Length(const PathMove* line) {
    int n = 0;
    for (; line != nullptr; line = line->next) ++n;
    return n;
  }

  PathMove* slot = nullptr;
};
