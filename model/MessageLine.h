#pragma once
// A line of the embedded message as the data file keeps it: up to 15
// characters get a NUL and blanks after them; 16 characters are stored as
// they are. The message page and the text form of a configuration store a
// typed line through here.
#include <string>
#include <string_view>

#include "model/FixedText.h"

namespace tq {

inline constexpr int kMessageLineLength = 16;

inline FixedText<kMessageLineLength> MessageLineValue(std::string_view text) {
  if (text.size() > kMessageLineLength - 1) return FixedText<kMessageLineLength>(text);
  std::string line(text);
  line.push_back('\0');
  return FixedText<kMessageLineLength>(line);  // padded with blanks
}

}  // namespace tq
