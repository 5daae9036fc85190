// The command loop's test fixture: a fresh front end, and lines fed to the loop
// with what it printed captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "config/settings.h"
#include "frontend/frontend_state.h"
#include "frontend/session.h"
#include "frontend/startup.h"
#include "frontend/xboard/command_loop.h"
#include "search/transposition.h"
#include "support/test_support.h"

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrontEndState();
    ResetSettings();
    nrTtBits = 0;
    memoryCommandEnabled = true;
    xboardMode = 1;  // no prompts in the captured output
    // The commands work on the board as each test leaves it; the start state
    // (a game prepared by the first command that acts on it) has tests of its own.
    gameInitialised = 1;
  }
  void TearDown() override { commandInput = stdin; }

  // Feeds the lines to the loop until their end; returns what it printed.
  std::string Run(const std::string& input) {
    std::string data = input;
    FILE* in = fmemopen(&data[0], data.size(), "r");
    commandInput = in;
    OutputCapture capture;
    EXPECT_EQ(CommandLoop(), 1);
    fclose(in);
    commandInput = stdin;
    return capture.Text();
  }
};
