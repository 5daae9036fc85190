// The settings file "tarquen.ini": 31 keys read at every new game.
#pragma once

#include <cstdint>
#include <cstdio>

extern const char* const SettingsFileName;  // "tarquen.ini"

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
};
extern SettingValues settings;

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
// Where set (the fuzz targets), ReadSettings takes the settings file from
// this instead of the file system: the stream of the file's bytes, or null
// for no file anywhere.  The bytes are parsed as those of a file on disk.
extern FILE* (*openSettingsFileHook)(const char* fileName);
void ApplySetting(const char* key, const char* valueText);
// Back to the built-in values of a fresh process (used by tests).
void ResetSettings();
