// The settings file "tarquen.ini": 36 keys read at every new game.
#include "config/settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_places.h"
#include "platform/platform.h"

const char* const SettingsFileName = "tarquen.ini";

static const SettingValues builtInSettings = {
    0,                             // use_bookthinker
    0,                             // use_resign
    80, 300, 310, 500, 900, 3200,  // middle-game piece values
    0,  1,   0,   0,   0,          // Use_New, Use_Big1, Use_BigAll, Use_Deep, Use_Old
    0,                             // show_hash_stats
    80,                            // castling_incentive
    0,                             // use_draw_offer
    0,                             // use_hashsize
    76,                            // time_adjust, until the first reading
    3,                             // resign_count
    90,                            // resign_score: resignThreshold / 10
    80, 300, 310, 500, 900, 3200,  // endgame piece values
    0,                             // use_insuf_draw
    0,                             // use_three_fold_rep
    0,                             // use_fifty_move_rule
    0,                             // threads
    DefaultMoveOverheadMs,         // move_overhead
    0,                             // limit_strength
    DefaultPlayingElo,             // elo
    0,                             // own_book
    "/usr/share/games/gnuchess/book.bin",  // book_file
};

SettingValues settings = builtInSettings;
std::string debugLogSetting;

int bookthinkerOn = 0;
int resignOn = 0;
int drawOfferOn = 0;
int insufDrawOn = 0;
int threeFoldRepOn = 0;
int fiftyMoveRuleOn = 0;

int timeAdjust = 76;
int resignThreshold = 900;
int nrTtBits = 0;
bool memoryCommandEnabled = true;
FILE* (*openSettingsFileHook)(const char* fileName) = nullptr;

// Word buffers of the reader: longer words are cut to these lengths.
static constexpr int MaxKeyLength = 123;
static constexpr int MaxValueLength = 3999;

// Signed decimal: optional white space and sign, then digits up to the first
// other character; no digits gives 0.  Saturates at the int range.
static int ParseSettingValue(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t magnitude = 0;
  while (*p >= '0' && *p <= '9') {
    if (magnitude <= int64_t(INT_MAX) + 1) magnitude = magnitude * 10 + (*p - '0');
    ++p;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return int(value);
}

static int ClampToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

static void PrintDefaultMark(bool isDefault) { PrintText(isDefault ? " (default)\n" : "\n"); }

static void ApplyHashSize(int v) {
  settings.useHashsize = v;
  if (v == 0) return;
  Print("\n[tarquen] using hashsize %dmb selected\n", v);
  int bits = 0;
  switch (v) {
    case 3: bits = 16; break;
    case 6: bits = 17; break;
    case 12: bits = 18; break;
    case 22: bits = 20; break;
    case 32: bits = 19; break;
    case 82: bits = 22; break;
    case 164: bits = 23; break;
    default:
      PrintText("[tarquen] hash size selected not supported\n");
      PrintText("[tarquen] using default 32mb hash size\n");
      return;
  }
  nrTtBits = bits;
  memoryCommandEnabled = false;
}

// A value key: stores v (also 0) and prints its line for a value other than 0.
static void ApplyValue(int& field, int v, const char* format) {
  field = v;
  if (v != 0) Print(format, v);
}

// A switch: stores v; a non-zero v turns the flag on for good.
static void ApplySwitch(int& field, int& flag, int v, const char* message) {
  field = v;
  if (v != 0) {
    flag = 1;
    PrintText(message);
  }
}

// A keep-method or statistics key: stores v and prints its line when set.
static void ApplyMarker(int& field, int v, const char* message) {
  field = v;
  if (v != 0) PrintText(message);
}

void SetBookFile(const char* path) {
  const size_t length = strlen(path);
  if (length >= sizeof settings.bookFile) {
    Print("\n[tarquen] book file name too long (over %d characters): %.32s...\n", MaxBookPathLength - 1, path);
    return;
  }
  memcpy(settings.bookFile, path, length + 1);
}

void ApplySetting(const char* key, const char* valueText) {
  if (key == nullptr) return;
  const int v = ParseSettingValue(valueText != nullptr ? valueText : "");
  if (strcmp(key, "use_bookthinker") == 0) {
    ApplySwitch(settings.useBookthinker, bookthinkerOn, v, "\n[tarquen] using bookthinker selected\n");
  } else if (strcmp(key, "use_resign") == 0) {
    ApplySwitch(settings.useResign, resignOn, v, "\n[tarquen] using resign selected\n");
  } else if (strcmp(key, "pawn_value") == 0) {
    ApplyValue(settings.pawnValue, v, "\n[tarquen] pawn value   = %d\n");
  } else if (strcmp(key, "knight_value") == 0) {
    ApplyValue(settings.knightValue, v, "\n[tarquen] knight value = %d\n");
  } else if (strcmp(key, "bishop_value") == 0) {
    ApplyValue(settings.bishopValue, v, "\n[tarquen] bishop value = %d\n");
  } else if (strcmp(key, "rook_value") == 0) {
    ApplyValue(settings.rookValue, v, "\n[tarquen] rook value   = %d\n");
  } else if (strcmp(key, "queen_value") == 0) {
    ApplyValue(settings.queenValue, v, "\n[tarquen] queen value  = %d\n");
  } else if (strcmp(key, "king_value") == 0) {
    ApplyValue(settings.kingValue, v, "\n[tarquen] king value   = %d\n");
  } else if (strcmp(key, "Use_New") == 0) {
    ApplyMarker(settings.useNew, v, "\n[tarquen] hashtable keep method = new\n");
  } else if (strcmp(key, "Use_Big1") == 0) {
    ApplyMarker(settings.useBig1, v, "\n[tarquen] hashtable keep method = big1\n");
  } else if (strcmp(key, "Use_BigAll") == 0) {
    ApplyMarker(settings.useBigAll, v, "\n[tarquen] hashtable keep method = bigall\n");
  } else if (strcmp(key, "Use_Deep") == 0) {
    ApplyMarker(settings.useDeep, v, "\n[tarquen] hashtable keep method = deep\n");
  } else if (strcmp(key, "Use_Old") == 0) {
    ApplyMarker(settings.useOld, v, "\n[tarquen] hashtable keep method = old\n");
  } else if (strcmp(key, "show_hash_stats") == 0) {
    ApplyMarker(settings.showHashStats, v, "\n[tarquen] show hash stats       = yes\n");
  } else if (strcmp(key, "castling_incentive") == 0) {
    ApplyValue(settings.castlingIncentive, v, "\n[tarquen] castle bonus = %d\n");
  } else if (strcmp(key, "use_draw_offer") == 0) {
    ApplySwitch(settings.useDrawOffer, drawOfferOn, v, "\n[tarquen] using offer-drw selected\n");
  } else if (strcmp(key, "use_hashsize") == 0) {
    ApplyHashSize(v);
  } else if (strcmp(key, "time_adjust") == 0) {
    settings.timeAdjustValue = v;
    if (v != 0) {
      timeAdjust = v;
      Print("\n[tarquen] time adjust  = %d", v);
      PrintDefaultMark(v == ShippedTimeAdjust);
    }
  } else if (strcmp(key, "resign_count") == 0) {
    settings.resignCount = v;
    if (v != 0 && settings.useResign != 0) {
      Print("\n[tarquen] resign count = %d", v);
      PrintDefaultMark(v == 3);
    }
  } else if (strcmp(key, "resign_score") == 0) {
    if (v != 0 && settings.useResign != 0) {
      settings.resignScore = v;
      // The resignation rule compares scores with the threshold's negation,
      // which the lowest int has none of.
      resignThreshold = std::max(ClampToInt(int64_t(v) * 10), -INT_MAX);
      Print("\n[tarquen] resign score = -%d", v);
      PrintDefaultMark(v == 900);
    }
  } else if (strcmp(key, "pawn_value_endgame") == 0) {
    ApplyValue(settings.pawnValueEndgame, v, "\n[tarquen] end pawn val   = %d\n");
  } else if (strcmp(key, "knight_value_endgame") == 0) {
    ApplyValue(settings.knightValueEndgame, v, "\n[tarquen] end knight val = %d\n");
  } else if (strcmp(key, "bishop_value_endgame") == 0) {
    ApplyValue(settings.bishopValueEndgame, v, "\n[tarquen] end bishop val = %d\n");
  } else if (strcmp(key, "rook_value_endgame") == 0) {
    ApplyValue(settings.rookValueEndgame, v, "\n[tarquen] end rook val   = %d\n");
  } else if (strcmp(key, "queen_value_endgame") == 0) {
    ApplyValue(settings.queenValueEndgame, v, "\n[tarquen] end queen val  = %d\n");
  } else if (strcmp(key, "king_value_endgame") == 0) {
    ApplyValue(settings.kingValueEndgame, v, "\n[tarquen] end king val   = %d\n");
  } else if (strcmp(key, "use_insuf_draw") == 0) {
    ApplySwitch(settings.useInsufDraw, insufDrawOn, v, "\n[tarquen] using insuf-drw selected\n");
  } else if (strcmp(key, "use_three_fold_rep") == 0) {
    ApplySwitch(settings.useThreeFoldRep, threeFoldRepOn, v, "\n[tarquen] using 3-fold rep selected\n");
  } else if (strcmp(key, "use_fifty_move_rule") == 0) {
    ApplySwitch(settings.useFiftyMoveRule, fiftyMoveRuleOn, v, "\n[tarquen] using 50 move rule selected\n");
  } else if (strcmp(key, "threads") == 0) {
    ApplyValue(settings.threads, v, "\n[tarquen] search threads = %d\n");
  } else if (strcmp(key, "move_overhead") == 0) {
    settings.moveOverhead = v < 0 ? 0 : v > MaxMoveOverheadMs ? MaxMoveOverheadMs : v;
    Print("\n[tarquen] move overhead = %d ms", settings.moveOverhead);
    PrintDefaultMark(settings.moveOverhead == DefaultMoveOverheadMs);
  } else if (strcmp(key, "debug_log_file") == 0) {
    debugLogSetting = valueText;
    Print("\n[tarquen] debug log file = %s\n", valueText);
  } else if (strcmp(key, "limit_strength") == 0) {
    settings.limitStrength = v != 0 ? 1 : 0;
    Print("\n[tarquen] limit strength = %s\n", v != 0 ? "yes" : "no");
  } else if (strcmp(key, "elo") == 0) {
    settings.elo = v < MinPlayingElo ? MinPlayingElo : v > MaxPlayingElo ? MaxPlayingElo : v;
    Print("\n[tarquen] elo = %d\n", settings.elo);
  } else if (strcmp(key, "own_book") == 0) {
    settings.ownBook = v != 0 ? 1 : 0;
    Print("\n[tarquen] own book = %s\n", v != 0 ? "yes" : "no");
  } else if (strcmp(key, "book_file") == 0) {
    SetBookFile(valueText != nullptr ? valueText : "");
    Print("\n[tarquen] book file = %s\n", settings.bookFile);
  }
  // Any other key is ignored without a message.
}

static bool IsWordSeparator(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one white-space-separated word, skipping white space before it, and
// keeps at most capacity characters of it (the rest of the word is read and
// dropped).  Sets hasNul when the word holds a NUL byte.  False at end of file.
static bool ReadWord(FILE* file, char* word, int capacity, bool& hasNul) {
  int c = getc(file);
  while (c != EOF && IsWordSeparator(c)) c = getc(file);
  if (c == EOF) return false;
  int length = 0;
  hasNul = false;
  while (c != EOF && !IsWordSeparator(c)) {
    if (c == 0) hasNul = true;
    if (length < capacity) word[length++] = char(c);
    c = getc(file);
  }
  word[length] = '\0';
  return true;
}

// The file opened for reading, or null when it is missing or unreadable.
static FILE* OpenForReading(const char* name) {
  FILE* file = fopen(name, "r");
  if (file == nullptr) return nullptr;
  // A directory opens on some systems but cannot be read: it counts as missing.
  const int first = getc(file);
  if (first == EOF && ferror(file)) {
    fclose(file);
    return nullptr;
  }
  if (first != EOF) ungetc(first, file);
  return file;
}

// A settings file of the given plain name outside the working folder: the
// user's (in the folder "tarquen" of the user's configuration folder), then
// the one installed with the program (share/tarquen beside the folder of the
// program, so that any installation prefix works).  Its path goes to path.
static FILE* OpenElsewhere(const char* name, std::string& path) {
  const std::string user = UserConfigFolder();
  if (!user.empty()) {
    path = user + PathSeparator + "tarquen" + PathSeparator + name;
    if (FILE* file = OpenForReading(path.c_str())) return file;
  }
  const std::string program = ExecutableFolder();
  if (!program.empty()) {
    const size_t parentEnd = program.find_last_of(PathSeparator == '/' ? "/" : "\\/");
    const std::string prefix = parentEnd != std::string::npos ? program.substr(0, parentEnd) : program + PathSeparator + "..";
    path = prefix + PathSeparator + "share" + PathSeparator + "tarquen" + PathSeparator + name;
    if (FILE* file = OpenForReading(path.c_str())) return file;
  }
  return nullptr;
}
int TimeAdjustInForce() { return timeAdjust != 0 ? timeAdjust : ShippedTimeAdjust; }

void ReadSettings(const char* fileName) {
  timeAdjust = 0;
  settings.timeAdjustValue = 0;
  settings.moveOverhead = DefaultMoveOverheadMs;
  debugLogSetting.clear();

  FILE* file = openSettingsFileHook != nullptr ? openSettingsFileHook(fileName) : OpenForReading(fileName);
  std::string elsewhere;
  // Without the working folder's file: the user's, then the installed one.
  if (file == nullptr && openSettingsFileHook == nullptr && strpbrk(fileName, "/\\") == nullptr)
    file = OpenElsewhere(fileName, elsewhere);
  if (file == nullptr) {
    Print("\nNo %s file found - setting internal default values.\n\n", fileName);
    return;
  }
  Print("\n%s found. Loading values....   \n\n", elsewhere.empty() ? fileName : elsewhere.c_str());

  static char key[MaxKeyLength + 1];
  static char value[MaxValueLength + 1];
  int c;
  while ((c = getc(file)) != EOF) {
    if (c != '*') continue;
    bool keyHasNul = false, valueHasNul = false;
    if (!ReadWord(file, key, MaxKeyLength, keyHasNul)) break;
    if (!ReadWord(file, value, MaxValueLength, valueHasNul)) break;
    // A key with a NUL byte in it names none of the keys.
    if (!keyHasNul) ApplySetting(key, value);
  }
  PrintText("\ndone. \n\n");
  fclose(file);
}

SettingsState SaveSettingsState() {
  return {settings,     debugLogSetting, {bookthinkerOn, resignOn, drawOfferOn, insufDrawOn, threeFoldRepOn, fiftyMoveRuleOn},
          timeAdjust,   resignThreshold, nrTtBits, memoryCommandEnabled};
}

void RestoreSettingsState(const SettingsState& state) {
  settings = state.values;
  debugLogSetting = state.debugLog;
  int* const switches[6] = {&bookthinkerOn, &resignOn, &drawOfferOn, &insufDrawOn, &threeFoldRepOn, &fiftyMoveRuleOn};
  for (int i = 0; i < 6; ++i) *switches[i] = state.switches[i];
  timeAdjust = state.timeAdjust;
  resignThreshold = state.resignThreshold;
  nrTtBits = state.nrTtBits;
  memoryCommandEnabled = state.memoryCommandEnabled;
}

void ResetSettings() {
  settings = builtInSettings;
  debugLogSetting.clear();
  bookthinkerOn = 0;
  resignOn = 0;
  drawOfferOn = 0;
  insufDrawOn = 0;
  threeFoldRepOn = 0;
  fiftyMoveRuleOn = 0;
  timeAdjust = 76;
  resignThreshold = 900;
}
