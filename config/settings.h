// The settings file "tarquen.ini": 36 keys read at every new game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

extern const char* const SettingsFileName;  // "tarquen.ini"

// The playing strengths that a limit of strength offers, and the one it
// plays without a setting.
constexpr int MinPlayingElo = 990;
constexpr int MaxPlayingElo = 1700;
constexpr int DefaultPlayingElo = 1400;
constexpr int MaxBookPathLength = 1024;

// Value of every key, as last read (built-in values before any reading).
struct SettingValues {
  int useBookthinker;
  int useResign;
  int pawnValue, knightValue, bishopValue, rookValue, queenValue, kingValue;
  int useNew, useBig1, useBigAll, useDeep, useOld;
  int showHashStats;
  int castlingIncentive;
  int useDrawOffer;
  int useHashsize;
  int timeAdjustValue;
  int resignCount;
  int resignScore;
  int pawnValueEndgame, knightValueEndgame, bishopValueEndgame, rookValueEndgame, queenValueEndgame,
      kingValueEndgame;
  int useInsufDraw;
  int useThreeFoldRep;
  int useFiftyMoveRule;
  int threads;  // search threads, 0: not set
  int moveOverhead;  // milliseconds, 0 to MaxMoveOverheadMs
  int limitStrength;  // limit_strength: play at the level of elo
  int elo;            // elo: the playing strength asked for, within MinPlayingElo to MaxPlayingElo
  int ownBook;        // own_book: play the moves of bookFile while it has some
  // book_file: a book in the polyglot format; without a setting the one of
  // Debian's GNU Chess book package
  char bookFile[MaxBookPathLength];
};
extern SettingValues settings;
// debug_log_file: the file of the debug log (one word), empty for none;
// every reading starts from none.
extern std::string debugLogSetting;

// Switches: only ever set by a reading, never cleared.
extern int bookthinkerOn;
extern int resignOn;
extern int drawOfferOn;
extern int insufDrawOn;
extern int threeFoldRepOn;
extern int fiftyMoveRuleOn;

extern int timeAdjust;       // time-control percentage used by "time": 76 at start, 0 after a reading
// The clock share where no settings file sets time_adjust, on both protocols:
// the value of the shipped settings file (examples/tarquen.ini).
constexpr int ShippedTimeAdjust = 70;
// timeAdjust, or ShippedTimeAdjust where no settings file set it.
int TimeAdjustInForce();

// What a move costs beyond the engine's own thinking (the GUI, the pipe, the
// system), in milliseconds: move_overhead, reset to the built-in value by
// every reading; a value outside 0 to MaxMoveOverheadMs counts as the nearest.
constexpr int DefaultMoveOverheadMs = 30;
constexpr int MaxMoveOverheadMs = 5000;
extern int resignThreshold;  // 900 until a settings file changes it

// Index bits of the transposition table, from the command line, the setting
// use_hashsize or "memory"; 0 lets InitTranspositionTable choose its default
// (19).  "memory" may change it only while memoryCommandEnabled is set.
extern int nrTtBits;
extern bool memoryCommandEnabled;

void ReadSettings(const char* fileName);
// Everything a reading changes, to look at a settings file's values without
// acting on them (the xboard side's option features come before its first
// new game): saved before the reading and put back after it.
struct SettingsState {
  SettingValues values;
  std::string debugLog;
  int switches[6];
  int timeAdjust, resignThreshold, nrTtBits;
  bool memoryCommandEnabled;
};
SettingsState SaveSettingsState();
void RestoreSettingsState(const SettingsState& state);
// Where set (the fuzz targets), ReadSettings takes the settings file from
// this instead of the file system: the stream of the file's bytes, or null
// for no file anywhere.  The bytes are parsed as those of a file on disk.
extern FILE* (*openSettingsFileHook)(const char* fileName);
void ApplySetting(const char* key, const char* valueText);
// The book file's name, kept unless it is too long for the setting (which is said).
void SetBookFile(const char* path);
// Back to the built-in values of a fresh process (used by tests).
void ResetSettings();
