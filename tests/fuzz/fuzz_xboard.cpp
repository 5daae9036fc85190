// libFuzzer target of the xboard command loop: arbitrary bytes as protocol
// lines, edit-mode lines, move words and the settings file, fed to the
// session of one engine process.
//
// Input layout: if the bytes contain the line "%%", everything before it is
// the settings file tarquen.ini and everything after it is the command
// input; otherwise there is no settings file and all bytes are commands.
// The commands run as XboardCommands has them: every search of the engine's
// move stops after one ply.  "analyze" stays as it is: with all input
// waiting, an analysis ends after its first iteration.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char separator[] = "\n%%\n";
  const uint8_t* commandStart = data;
  size_t commandSize = size;
  const void* found = nullptr;
  if (size >= 3 && memcmp(data, "%%\n", 3) == 0) {
    UseSettingsText(data, 0);
    commandStart = data + 3;
    commandSize = size - 3;
  } else if (size >= 4 && (found = memmem(data, size, separator, 4)) != nullptr) {
    const size_t settingsSize = size_t(static_cast<const uint8_t*>(found) - data);
    UseSettingsText(data, settingsSize);
    commandStart = data + settingsSize + 4;
    commandSize = size - settingsSize - 4;
  } else {
    UseNoSettingsFile();
  }
  RunEngineSession(XboardCommands(commandStart, commandSize));
  return 0;
}
