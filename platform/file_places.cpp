// Where the engine's files may be besides the working folder.
#include "platform/file_places.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#if defined(_WIN32)
const char PathSeparator = '\\';
#else
const char PathSeparator = '/';
#endif

// The value of an environment variable, empty when unset.
static std::string Environment(const char* name) {
  const char* value = getenv(name);
  // A null pointer must not reach the std::string constructor; callers cannot tell an unset
  // variable from one set to nothing.
  return value != nullptr ? std::string(value) : std::string();
}

std::string UserConfigFolder() {
#if defined(_WIN32)
  return Environment("APPDATA");
#else
  const std::string xdg = Environment("XDG_CONFIG_HOME");
  if (!xdg.empty()) return xdg;
  const std::string home = Environment("HOME");
  // Without HOME the result stays empty, not "/.config" at the root of the file system.
  return home.empty() ? home : home + "/.config";
#endif
}

std::string ExecutableFolder() {
  char path[4096];
#if defined(_WIN32)
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A path too long for the buffer is cut and reported with the buffer's size, so that length
  // counts as failure.
  if (length == 0 || length >= sizeof path) return std::string();
  std::string program(path, length);
  const size_t end = program.find_last_of("\\/");
#else
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts silently and adds no '\0': a full buffer may be a cut path, and the string below
  // needs the length.
  if (length <= 0 || size_t(length) >= sizeof path) return std::string();
  std::string program(path, size_t(length));
  const size_t end = program.rfind('/');
#endif
  if (end == std::string::npos) return std::string();
  return program.substr(0, end);
}
