// The settings file reader: echo, messages, switches, resignation, hash size
// and hostile input.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#if defined(_WIN32)
#include <direct.h>
#else
#include <unistd.h>
#endif

#include "config/settings.h"
#include "search/transposition.h"
#include "support/test_support.h"

namespace {

// Checks how settings text turns into values, flags and printed lines, one entry at a time through
// ApplySetting or as a whole file through ReadSettings. What the reader sets is process-wide, so
// the fixture puts it back before and after each test. Content given to Read goes to a temporary
// file, is read with the output captured, and comes back as the bare echo, which a test compares
// before it looks at the variables. Entries take effect in the order they are read, and much of
// what one reading sets is still there for the next, so the order of the steps within a test
// matters.
class Settings : public ::testing::Test {
 protected:
  // The hash bits and the memory command flag are set by hand next to ResetSettings. The hash size
  // tests check whether a setting has changed them, so they need a known start.
  void SetUp() override {
    ResetSettings();
    nrTtBits = 0;
    memoryCommandEnabled = true;
  }
  // Restores the same state again, so that tests of other fixtures in this process do not inherit
  // values from here, then deletes the files the test has written.
  void TearDown() override {
    ResetSettings();
    nrTtBits = 0;
    memoryCommandEnabled = true;
    for (const std::string& f : files) remove(f.c_str());
  }

  // Writes a settings file and returns its path.
  std::string WriteFile(const std::string& content) {
    // The number of files written so far makes the name, so a test that reads twice uses "_0.ini"
    // and then "_1.ini". That only works because each path is added to the list below.
    const std::string path =
        ::testing::TempDir() + "tarquen_settings_" + std::to_string(files.size()) + ".ini";
    // Binary mode and fwrite with an explicit size keep the bytes as given, including NUL and line
    // ends, which the hostile input test depends on.
    FILE* f = fopen(path.c_str(), "wb");
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so cannot stand in
    // a function that returns a string.
    EXPECT_NE(f, nullptr);
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
    files.push_back(path);
    return path;
  }

  // Reads the content as a settings file; returns the lines printed between
  // the "found" and "done" lines (or everything when the frame is missing).
  std::string Read(const std::string& content) {
    const std::string path = WriteFile(content);
    OutputCapture capture;
    ReadSettings(path.c_str());
    const std::string head = "\n" + path + " found. Loading values....   \n\n";
    const std::string tail = "\ndone. \n\n";
    const std::string& text = capture.Text();
    // The size test keeps head and tail from sharing characters and the subtraction below from
    // wrapping round. A text that fails comes back whole behind a marker, so the comparison in the
    // test fails and shows what was printed.
    if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + tail.size() ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
      return "<unframed>" + text;
    return text.substr(head.size(), text.size() - head.size() - tail.size());
  }

  // Paths that TearDown removes. Its size also numbers the next file, so clearing it in mid-test
  // makes WriteFile start at 0 again.
  std::vector<std::string> files;
};

TEST_F(Settings, BuiltInValuesOfAFreshProcess) {
  EXPECT_EQ(settings.pawnValue, 80);
  EXPECT_EQ(settings.knightValue, 300);
  EXPECT_EQ(settings.bishopValue, 310);
  EXPECT_EQ(settings.rookValue, 500);
  EXPECT_EQ(settings.queenValue, 900);
  EXPECT_EQ(settings.kingValue, 3200);
  EXPECT_EQ(settings.pawnValueEndgame, 80);
  EXPECT_EQ(settings.bishopValueEndgame, 310);
  EXPECT_EQ(settings.kingValueEndgame, 3200);
  EXPECT_EQ(settings.useBig1, 1);
  // One sum checks that none of the other four keep methods is on beside big1.
  EXPECT_EQ(settings.useNew + settings.useBigAll + settings.useDeep + settings.useOld, 0);
  EXPECT_EQ(settings.castlingIncentive, 80);
  EXPECT_EQ(settings.resignCount, 3);
  EXPECT_EQ(resignThreshold, 900);
  // 76 lasts only until a settings file is looked for: ReadSettings clears the value to 0, whether
  // or not it finds the file.
  EXPECT_EQ(timeAdjust, 76);
}

// Mixes entries that print with entries that do not. The zeros for bishop_value and
// castling_incentive are stored without a line, no_such_key is skipped, and show_hash_stats prints
// "yes" for a 2. The resign_count and resign_score lines appear because use_resign comes before
// them in the file.
TEST_F(Settings, EchoOfASampleFile) {
  const std::string echo = Read(
      "tarquen settings, one entry per line\n"
      "*use_resign 1\n"
      "*pawn_value 100\n"
      "*bishop_value 0\n"
      "*Use_BigAll 1\n"
      "*show_hash_stats 2\n"
      "*castling_incentive 0\n"
      "*time_adjust 70\n"
      "*resign_count 3\n"
      "*resign_score 50\n"
      "*use_hashsize 22\n"
      "*no_such_key 5\n"
      "*king_value_endgame 3000\n"
      "*use_three_fold_rep 1\n");
  EXPECT_EQ(echo,
            "\n[tarquen] using resign selected\n"
            "\n[tarquen] pawn value   = 100\n"
            "\n[tarquen] hashtable keep method = bigall\n"
            "\n[tarquen] show hash stats       = yes\n"
            "\n[tarquen] time adjust  = 70 (default)\n"
            "\n[tarquen] resign count = 3 (default)\n"
            "\n[tarquen] resign score = -50\n"
            "\n[tarquen] using hashsize 22mb selected\n"
            "\n[tarquen] end king val   = 3000\n"
            "\n[tarquen] using 3-fold rep selected\n");
  EXPECT_EQ(settings.pawnValue, 100);
  EXPECT_EQ(settings.bishopValue, 0);
  EXPECT_EQ(settings.castlingIncentive, 0);
  EXPECT_EQ(settings.useBigAll, 1);
  EXPECT_EQ(settings.useBig1, 1);  // not named: keeps its value
  EXPECT_EQ(timeAdjust, 70);
  // The score is entered in tenths of the threshold's unit and echoed with a minus sign: 50 prints
  // as -50 and gives 50 * 10 = 500.
  EXPECT_EQ(resignThreshold, 500);
  EXPECT_EQ(nrTtBits, 20);
  EXPECT_EQ(resignOn, 1);
  EXPECT_EQ(threeFoldRepOn, 1);
}

// Each row ties a key to the variable it must change and to its exact line. The value 7 is
// non-zero, so a line is printed, and equals none of the defaults, so no line ends in "(default)".
// A new key of this plain kind needs a row here; keys with a range, a condition or a size table
// have tests of their own.
TEST_F(Settings, EveryKeyItsLineAndItsValue) {
  struct Case {
    const char* key;
    int* field;
    const char* line;  // for the value 7
  } cases[] = {
      {"pawn_value", &settings.pawnValue, "\n[tarquen] pawn value   = 7\n"},
      {"knight_value", &settings.knightValue, "\n[tarquen] knight value = 7\n"},
      {"bishop_value", &settings.bishopValue, "\n[tarquen] bishop value = 7\n"},
      {"rook_value", &settings.rookValue, "\n[tarquen] rook value   = 7\n"},
      {"queen_value", &settings.queenValue, "\n[tarquen] queen value  = 7\n"},
      {"king_value", &settings.kingValue, "\n[tarquen] king value   = 7\n"},
      {"Use_New", &settings.useNew, "\n[tarquen] hashtable keep method = new\n"},
      {"Use_Big1", &settings.useBig1, "\n[tarquen] hashtable keep method = big1\n"},
      {"Use_BigAll", &settings.useBigAll, "\n[tarquen] hashtable keep method = bigall\n"},
      {"Use_Deep", &settings.useDeep, "\n[tarquen] hashtable keep method = deep\n"},
      {"Use_Old", &settings.useOld, "\n[tarquen] hashtable keep method = old\n"},
      {"show_hash_stats", &settings.showHashStats, "\n[tarquen] show hash stats       = yes\n"},
      {"castling_incentive", &settings.castlingIncentive, "\n[tarquen] castle bonus = 7\n"},
      {"time_adjust", &timeAdjust, "\n[tarquen] time adjust  = 7\n"},
      {"pawn_value_endgame", &settings.pawnValueEndgame, "\n[tarquen] end pawn val   = 7\n"},
      {"knight_value_endgame", &settings.knightValueEndgame, "\n[tarquen] end knight val = 7\n"},
      {"bishop_value_endgame", &settings.bishopValueEndgame, "\n[tarquen] end bishop val = 7\n"},
      {"rook_value_endgame", &settings.rookValueEndgame, "\n[tarquen] end rook val   = 7\n"},
      {"queen_value_endgame", &settings.queenValueEndgame, "\n[tarquen] end queen val  = 7\n"},
      {"king_value_endgame", &settings.kingValueEndgame, "\n[tarquen] end king val   = 7\n"},
      {"use_bookthinker", &bookthinkerOn, "\n[tarquen] using bookthinker selected\n"},
      {"use_resign", &resignOn, "\n[tarquen] using resign selected\n"},
      {"use_draw_offer", &drawOfferOn, "\n[tarquen] using offer-drw selected\n"},
      {"use_insuf_draw", &insufDrawOn, "\n[tarquen] using insuf-drw selected\n"},
      {"use_three_fold_rep", &threeFoldRepOn, "\n[tarquen] using 3-fold rep selected\n"},
      {"use_fifty_move_rule", &fiftyMoveRuleOn, "\n[tarquen] using 50 move rule selected\n"},
  };
  for (const Case& c : cases) {
    // Every row starts from the built-in values, so an entry applied for an earlier row cannot
    // make a later one pass.
    ResetSettings();
    OutputCapture capture;
    ApplySetting(c.key, "7");
    EXPECT_EQ(capture.Text(), c.line) << c.key;
    // Value keys take the value; switches turn their flag on.
    const bool isSwitch = strncmp(c.key, "use_", 4) == 0;
    // The prefix test is case-sensitive on purpose: use_resign sets a flag to 1, while Use_New and
    // the other keep methods begin with a capital and store the 7 itself.
    EXPECT_EQ(*c.field, isSwitch ? 1 : 7) << c.key;
  }
}

// Settings are not reset between the keys, so the checks after the loop see all the zeros
// together. Most targets start at a non-zero built-in value, which makes a stored zero visible.
TEST_F(Settings, ValueZeroIsTakenWithoutALine) {
  for (const char* key : {"pawn_value", "bishop_value", "king_value_endgame", "castling_incentive", "resign_count",
                          "Use_Big1", "use_resign", "time_adjust", "use_hashsize", "resign_score"}) {
    OutputCapture capture;
    ApplySetting(key, "0");
    EXPECT_EQ(capture.Text(), "") << key;
  }
  EXPECT_EQ(settings.pawnValue, 0);
  EXPECT_EQ(settings.bishopValue, 0);
  EXPECT_EQ(settings.kingValueEndgame, 0);
  EXPECT_EQ(settings.castlingIncentive, 0);
  EXPECT_EQ(settings.resignCount, 0);
  EXPECT_EQ(settings.useBig1, 0);
  // Still the built-in threshold: use_resign was given as 0 before resign_score, so the score is
  // not taken.
  EXPECT_EQ(resignThreshold, 900);
  EXPECT_EQ(timeAdjust, 76);  // only a non-zero time_adjust changes it
  EXPECT_EQ(nrTtBits, 0);
}

// Each near miss differs in one way: case (use_new, PAWN_VALUE), a trailing character
// (pawn_value_) or a missing part (pawn). A single line of echo shows that only the exact Use_New
// was accepted.
TEST_F(Settings, KeysMatchExactlyWithCase) {
  EXPECT_EQ(Read("*use_new 1\n*PAWN_VALUE 5\n*pawn_value_ 5\n*pawn 5\n*Use_New 1\n"),
            "\n[tarquen] hashtable keep method = new\n");
  EXPECT_EQ(settings.pawnValue, 80);
  EXPECT_EQ(settings.useNew, 1);
}

TEST_F(Settings, AsteriskAnywhereStartsAnEntry) {
  // Text without '*' is a comment; a '*' inside it starts a key; the words may
  // be split over lines; a key named twice is applied twice.
  EXPECT_EQ(Read("pawn_value 999 is only a comment\n"
                 "a comment*knight_value 250 more comment\n"
                 "*\n  rook_value\n\t 450\n"
                 "*queen_value 800*queen_value 850\n"
                 "* queen_value 870\n"),
            "\n[tarquen] knight value = 250\n"
            "\n[tarquen] rook value   = 450\n"
            "\n[tarquen] queen value  = 800\n"
            "\n[tarquen] queen value  = 870\n");
  EXPECT_EQ(settings.pawnValue, 80);
  EXPECT_EQ(settings.knightValue, 250);
  EXPECT_EQ(settings.rookValue, 450);
  // The 850 is never applied. The value word after the first queen_value is "800*queen_value",
  // which is read as 800, so the asterisk inside it starts no entry and 850 is left over as plain
  // text. The last line then sets 870.
  EXPECT_EQ(settings.queenValue, 870);
}

TEST_F(Settings, MissingFileKeepsValuesAndClearsTimeAdjust) {
  OutputCapture capture;
  // 90 differs from the built-in 80, so the check below can tell a kept value from a reset one.
  // Its echo is cleared so that only the reader's message is compared.
  ApplySetting("pawn_value", "90");
  capture.Clear();
  ReadSettings("no_such_dir_for_tarquen/tarquen.ini");
  EXPECT_EQ(capture.Text(),
            "\nNo no_such_dir_for_tarquen/tarquen.ini file found - setting internal default values.\n\n");
  EXPECT_EQ(settings.pawnValue, 90);
  EXPECT_EQ(timeAdjust, 0);
}

TEST_F(Settings, MissingFileMessageNamesTarquenIni) {
  // The expected message below spells the name out, so the test stops here if the constant
  // changes.
  ASSERT_STREQ(SettingsFileName, "tarquen.ini");
  // Read from an empty directory of our own, so that no file of the caller is touched.
  const std::string dir = ::testing::TempDir() + "tarquen_settings_empty";
#if defined(_WIN32)
  _mkdir(dir.c_str());
#else
  mkdir(dir.c_str(), 0700);
#endif
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // ASSERT, so that a failed change of folder ends the test before it reads a file from the
  // caller's folder.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  OutputCapture capture;
  ReadSettings(SettingsFileName);
  // The working folder belongs to the whole process, so it is put back before the checks that
  // follow and before the empty folder is removed.
  EXPECT_EQ(chdir(previous), 0);
  rmdir(dir.c_str());
  EXPECT_EQ(capture.Text(), "\nNo tarquen.ini file found - setting internal default values.\n\n");
  EXPECT_EQ(timeAdjust, 0);
  EXPECT_EQ(settings.pawnValue, 80);
}

#if !defined(_WIN32)
// Without a file in the working folder the user's is read ($XDG_CONFIG_HOME,
// else $HOME/.config, each in its folder "tarquen"), and the line that
// announces it names it; the working folder's file comes first.
TEST_F(Settings, UsersFileWhereTheWorkingFolderHasNone) {
  const std::string base = ::testing::TempDir() + "tarquen_settings_search";
  const std::string work = base + "/work", xdg = base + "/xdg", home = base + "/home";
  // Parents come before their children, because mkdir creates only one level at a time.
  for (const std::string& dir : {base, work, xdg, xdg + "/tarquen", home, home + "/.config", home + "/.config/tarquen"})
    mkdir(dir.c_str(), 0700);
  // Records each path in the fixture's list, so TearDown still deletes the files if an ASSERT
  // below ends the test early. An ASSERT inside the lambda leaves only the lambda, not the test.
  const auto write = [&](const std::string& path, const char* text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
    files.push_back(path);
  };
  write(xdg + "/tarquen/tarquen.ini", "*pawn_value 91\n");
  write(home + "/.config/tarquen/tarquen.ini", "*pawn_value 92\n");
  const char* oldXdg = getenv("XDG_CONFIG_HOME");
  const char* oldHome = getenv("HOME");
  // The texts are copied because setenv and unsetenv may invalidate what getenv returned.
  // Afterwards the old pointers serve only to tell whether a variable was set at all.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(work.c_str()), 0);

  // Each file holds its own pawn value, 91, 92 or 93, so the value shows which one was read. The
  // row with a file in the working folder has to be last: once written, the file stays there and
  // would win in any later row.
  const struct {
    const char* xdg;  // null: unset
    bool workFile;
    std::string found;
    int pawn;
  } cases[] = {
      {xdg.c_str(), false, xdg + "/tarquen/tarquen.ini", 91},
      {nullptr, false, home + "/.config/tarquen/tarquen.ini", 92},
      {"", false, home + "/.config/tarquen/tarquen.ini", 92},  // empty counts as unset
      {xdg.c_str(), true, "tarquen.ini", 93},
  };
  setenv("HOME", home.c_str(), 1);
  for (const auto& c : cases) {
    if (c.xdg != nullptr)
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    if (c.workFile) write(work + "/tarquen.ini", "*pawn_value 93\n");
    OutputCapture capture;
    ReadSettings(SettingsFileName);
    const std::string head = "\n" + c.found + " found. Loading values....   \n\n";
    // Only the announcing line is compared here. It is needed beside the pawn value, since the
    // second and third rows both expect 92 and the value alone could be left from the row before.
    EXPECT_EQ(capture.Text().substr(0, head.size()), head);
    EXPECT_EQ(settings.pawnValue, c.pawn) << c.found;
  }
  // A path with a folder is read from there only.
  {
    // The working folder and the XDG folder both hold a tarquen.ini at this point, yet neither
    // replaces the named path.
    OutputCapture capture;
    ReadSettings("no_such_dir_for_tarquen/tarquen.ini");
    EXPECT_EQ(capture.Text(), "\nNo no_such_dir_for_tarquen/tarquen.ini file found - setting internal default values.\n\n");
  }

  EXPECT_EQ(chdir(previous), 0);
  // A variable that was not set before is unset again, not set to an empty text, so later code
  // finds the environment as it was.
  if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
  // Removed here and not left to TearDown, because rmdir takes only empty folders. The list is
  // cleared so that TearDown does not try the same paths again.
  for (const std::string& f : files) remove(f.c_str());
  files.clear();
  // The reverse of the order of creation: the deepest folders go first.
  for (const std::string& dir : {home + "/.config/tarquen", home + "/.config", home, xdg + "/tarquen", xdg, work, base})
    rmdir(dir.c_str());
}
#endif

// On some systems fopen opens a directory for reading without an error, so a successful open alone
// does not prove that there is a file to read.
TEST_F(Settings, DirectoryCountsAsMissing) {
  const std::string dir = ::testing::TempDir() + "tarquen_settings_dir.ini";
#if defined(_WIN32)
  _mkdir(dir.c_str());
#else
  mkdir(dir.c_str(), 0700);
#endif
  OutputCapture capture;
  ReadSettings(dir.c_str());
  EXPECT_EQ(capture.Text(), "\nNo " + dir + " file found - setting internal default values.\n\n");
  rmdir(dir.c_str());
}

TEST_F(Settings, EmptyFileIsFoundAndChangesNothing) {
  // An empty result means that the "found" and "done" lines were both printed with nothing between
  // them; otherwise Read would have returned its marker.
  EXPECT_EQ(Read(""), "");
  EXPECT_EQ(settings.pawnValue, 80);
  EXPECT_EQ(timeAdjust, 0);
}

// The second file does not name time_adjust, so the 55 of the first must not carry over. The
// clearing has to come before the entries are applied, or the 55 would be lost in its own reading.
TEST_F(Settings, TimeAdjustIsClearedByEveryReading) {
  EXPECT_EQ(Read("*time_adjust 55\n"), "\n[tarquen] time adjust  = 55\n");
  EXPECT_EQ(timeAdjust, 55);
  EXPECT_EQ(Read("*pawn_value 80\n"), "\n[tarquen] pawn value   = 80\n");
  EXPECT_EQ(timeAdjust, 0);
}

// The range is 0 to 5000. A number too large for an int ends at 5000, and -7 and a word without
// digits end at 0. Unlike most keys, a zero here prints its line. The last row follows one that
// left 0, so its 30 shows that a reading restores the built-in value when the file does not name
// the key.
TEST_F(Settings, MoveOverheadIsKeptWithinItsRangeAndResetByEveryReading) {
  const struct {
    const char* line;
    int overhead;
    const char* echo;
  } cases[] = {
      {"*move_overhead 50\n", 50, "\n[tarquen] move overhead = 50 ms\n"},
      {"*move_overhead 30\n", 30, "\n[tarquen] move overhead = 30 ms (default)\n"},
      {"*move_overhead 0\n", 0, "\n[tarquen] move overhead = 0 ms\n"},
      {"*move_overhead -7\n", 0, "\n[tarquen] move overhead = 0 ms\n"},
      {"*move_overhead 99999999999\n", 5000, "\n[tarquen] move overhead = 5000 ms\n"},
      {"*move_overhead x\n", 0, "\n[tarquen] move overhead = 0 ms\n"},
      {"*pawn_value 80\n", 30, "\n[tarquen] pawn value   = 80\n"},  // not in the file: built-in
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.line), c.echo) << c.line;
    EXPECT_EQ(settings.moveOverhead, c.overhead) << c.line;
  }
}

// Two variables stand behind such a switch: the setting takes the last value read, here 0, while
// the flag is only ever turned on. A later file therefore cannot switch the feature off.
TEST_F(Settings, SwitchesStayOnOnceSet) {
  Read("*use_insuf_draw 1\n*use_draw_offer 1\n");
  EXPECT_EQ(Read("*use_insuf_draw 0\n*use_draw_offer 0\n"), "");
  EXPECT_EQ(insufDrawOn, 1);
  EXPECT_EQ(drawOfferOn, 1);
  EXPECT_EQ(settings.useInsufDraw, 0);
}

TEST_F(Settings, ResignScoreNeedsUseResignReadNonZero) {
  // Before use_resign in a first reading: nothing.
  EXPECT_EQ(Read("*resign_score 50\n*resign_count 5\n*use_resign 1\n"), "\n[tarquen] using resign selected\n");
  EXPECT_EQ(resignThreshold, 900);
  EXPECT_EQ(settings.resignCount, 5);  // taken, only its line is held back

  // A later reading without use_resign relies on the last reading that named it.
  EXPECT_EQ(Read("*resign_score 900\n*resign_count 4\n"),
            "\n[tarquen] resign score = -900 (default)\n"
            "\n[tarquen] resign count = 4\n");
  // 900 * 10 = 9000. The "(default)" in the line belongs to a score of 900, not to the built-in
  // threshold, which is also 900 but in the finer unit.
  EXPECT_EQ(resignThreshold, 9000);
  EXPECT_EQ(settings.resignCount, 4);

  // use_resign 0 earlier in the same file switches the condition off again,
  // although resignation itself stays on.
  EXPECT_EQ(Read("*use_resign 0\n*resign_score 30\n"), "");
  // A score of 30 would have made this 300; the 9000 of the reading before shows that it was
  // ignored.
  EXPECT_EQ(resignThreshold, 9000);
  EXPECT_EQ(resignOn, 1);

  EXPECT_EQ(Read("*use_resign 1\n*resign_score 50\n"),
            "\n[tarquen] using resign selected\n"
            "\n[tarquen] resign score = -50\n");
  EXPECT_EQ(resignThreshold, 500);
}

// Each size is checked with its own number of bits, as the bits do not follow the megabytes in
// order: 22 gives 20 bits and 32 gives 19. Choosing a supported size also turns the memory command
// off, so both variables are set afresh for every row.
TEST_F(Settings, HashSizeMapping) {
  const struct {
    int megabytes, bits;
  } cases[] = {{3, 16}, {6, 17}, {12, 18}, {22, 20}, {32, 19}, {82, 22}, {164, 23}};
  for (const auto& c : cases) {
    nrTtBits = 0;
    memoryCommandEnabled = true;
    OutputCapture capture;
    ApplySetting("use_hashsize", std::to_string(c.megabytes).c_str());
    EXPECT_EQ(capture.Text(), "\n[tarquen] using hashsize " + std::to_string(c.megabytes) + "mb selected\n");
    EXPECT_EQ(nrTtBits, c.bits) << c.megabytes;
    EXPECT_FALSE(memoryCommandEnabled);
  }
}

TEST_F(Settings, UnsupportedHashSizeChangesNothing) {
  // -3 and 33 lie next to supported input: the sign must not be dropped to give 3, and 33 must not
  // be rounded to 32.
  for (const char* value : {"5", "-3", "33"}) {
    // 18 is not the 19 bits that a size of 32 gives, so finding 18 afterwards shows that the
    // variable was left alone.
    nrTtBits = 18;
    memoryCommandEnabled = true;
    OutputCapture capture;
    ApplySetting("use_hashsize", value);
    EXPECT_EQ(capture.Text(), std::string("\n[tarquen] using hashsize ") + value +
                                  "mb selected\n"
                                  "[tarquen] hash size selected not supported\n"
                                  "[tarquen] using default 32mb hash size\n");
    EXPECT_EQ(nrTtBits, 18);
    EXPECT_TRUE(memoryCommandEnabled);
  }
}

// An optional single sign is followed by digits up to the first other character, and a text
// without digits there gives 0. So "12abc" is 12, "--5" stops at the second sign and "0x20" stops
// at the x. Numbers outside the int range end at its nearest limit.
TEST_F(Settings, NumbersAreParsedLikeSignedDecimals) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"120", 120},   {"+35", 35},        {"-40", -40},      {"12abc", 12},
      {"abc", 0},     {"--5", 0},         {"0x20", 0},       {"2147483647", INT_MAX},
      {"2147483648", INT_MAX}, {"99999999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN}, {"-99999999999999999999999999", INT_MIN},
  };
  OutputCapture capture;
  for (const auto& c : cases) {
    ApplySetting("knight_value", c.text);
    EXPECT_EQ(settings.knightValue, c.value) << c.text;
  }
}

TEST_F(Settings, HugeResignScoreSaturates) {
  OutputCapture capture;
  // Needed first, because without a non-zero use_resign the score would be ignored.
  ApplySetting("use_resign", "1");
  ApplySetting("resign_score", "999999999");
  // 999999999 * 10 does not fit in an int, so the product has to be limited and not merely the
  // parsed number.
  EXPECT_EQ(resignThreshold, INT_MAX);
  // The lowest threshold is the lowest whose negation the resignation rule
  // can compare with.
  ApplySetting("resign_score", "-999999999");
  // One above INT_MIN, whose negation does not fit in an int.
  EXPECT_EQ(resignThreshold, -INT_MAX);
}

TEST_F(Settings, OverlongWordsAndNonTextBytes) {
  const std::string longKey = "pawn_value" + std::string(200, 'x');
  const std::string keyAtLimit = std::string(123, 'k');
  const std::string longNumber = std::string(5000, '9');
  const std::string longValue = "77" + std::string(5000, 'z');
  std::string content = "*" + longKey + " 5\n";
  content += "*" + keyAtLimit + " 6\n";
  content += "*rook_value " + longNumber + "\n";
  content += "*knight_value " + longValue + "\n";
  // The length is given because a string built from the bare literal would end at the NUL. The
  // word does not count as pawn_value, although a C string comparison would stop at the NUL and
  // find them equal.
  content += std::string("*pawn_value\0junk 9\n", 19);            // NUL inside the key
  // The literal is split so that the zeros after the NUL do not become part of its octal escape.
  // The value is 8, not 800.
  content += std::string("*queen_value 8\0" "00\n", 18);          // NUL ends the number
  // The split before the 3 keeps it out of the hex escape. The value word begins with a byte that
  // is no digit, so it gives 0, which is stored without a line.
  content += "\x80\xff\x01\x7f*bishop_value \xfe" "3\n";           // bytes that are not text
  // The file ends before a value, so the entry is dropped and the king keeps 3200.
  content += "*king_value";                                        // no value before the end
  EXPECT_EQ(Read(content),
            "\n[tarquen] rook value   = 2147483647\n"
            "\n[tarquen] knight value = 77\n"
            "\n[tarquen] queen value  = 8\n");
  EXPECT_EQ(settings.pawnValue, 80);
  EXPECT_EQ(settings.rookValue, INT_MAX);
  EXPECT_EQ(settings.knightValue, 77);
  EXPECT_EQ(settings.queenValue, 8);
  EXPECT_EQ(settings.bishopValue, 0);
  EXPECT_EQ(settings.kingValue, 3200);
}

TEST_F(Settings, ValueWordIsCutAtItsBuffer) {
  // Only the first 3999 characters of a value are kept: a number beyond them is lost.
  EXPECT_EQ(Read("*rook_value " + std::string(3999, '0') + "42\n"), "");
  EXPECT_EQ(settings.rookValue, 0);
  // 3997 zeros and the two digits make exactly 3999 characters, so the whole number is kept. With
  // 3999 zeros, as above, the 42 falls outside and the value is 0, which prints nothing.
  EXPECT_EQ(Read("*rook_value " + std::string(3997, '0') + "42\n"), "\n[tarquen] rook value   = 42\n");
}

// The example file documents the built-in values: reading it changes
// nothing but the clock share, which it sets for play under a GUI.
TEST_F(Settings, ExampleFileHoldsTheBuiltInValuesAndTheClockShare) {
  std::string path = __FILE__;
  // Cuts the source path before "tests/unit/" and appends the example's place, so
  // "/src/tests/unit/test_settings.cpp" leads to "/src/examples/tarquen.ini". If the compiler was
  // given a relative path, the test must run from the folder that path starts in.
  path = path.substr(0, path.rfind("tests/unit/")) + "examples/tarquen.ini";
  const SettingValues before = settings;
  const int bitsBefore = nrTtBits;
  OutputCapture capture;
  ReadSettings(path.c_str());
  EXPECT_EQ(capture.Text(), "\n" + path + " found. Loading values....   \n\n"
            "\n[tarquen] pawn value   = 80\n"
            "\n[tarquen] knight value = 300\n"
            "\n[tarquen] bishop value = 310\n"
            "\n[tarquen] rook value   = 500\n"
            "\n[tarquen] queen value  = 900\n"
            "\n[tarquen] king value   = 3200\n"
            "\n[tarquen] hashtable keep method = big1\n"
            "\n[tarquen] castle bonus = 80\n"
            "\n[tarquen] time adjust  = 70 (default)\n"
            "\n[tarquen] move overhead = 30 ms (default)\n"
            "\n[tarquen] end pawn val   = 80\n"
            "\n[tarquen] end knight val = 300\n"
            "\n[tarquen] end bishop val = 310\n"
            "\n[tarquen] end rook val   = 500\n"
            "\n[tarquen] end queen val  = 900\n"
            "\n[tarquen] end king val   = 3200\n"
            "\ndone. \n\n");
  SettingValues expected = before;
  // The one field that may differ. It is the value as stored in the settings, separate from the
  // timeAdjust variable that the other tests check.
  expected.timeAdjustValue = 70;
  // Comparing the bytes covers all the fields at once, including those that print no line. A
  // built-in value that changes must therefore change in the example file as well.
  EXPECT_EQ(memcmp(&settings, &expected, sizeof settings), 0);
  EXPECT_EQ(nrTtBits, bitsBefore);
  EXPECT_EQ(resignThreshold, 900);
  EXPECT_EQ(bookthinkerOn + resignOn + drawOfferOn + insufDrawOn + threeFoldRepOn + fiftyMoveRuleOn, 0);
}

}  // namespace
