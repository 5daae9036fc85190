// Helpers shared by the unit tests.
#pragma once

#include <string>

#include "board/types.h"

// Captures everything the engine prints while alive.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  const std::string& Text() const { return text; }
  void Clear() { text.clear(); }

 private:
  std::string text;
  std::string* previous;
};
