/*
 * Maps a language number to its file name, and reads or writes the four raw bytes of the binary
 * Setting.ini.
 */
#include "AppSettings.h"

#include <fstream>

namespace tq {

std::string LanguageFileFor(int languageNumber) {
  // Any number but kChinese, such as 0 or 3, gives the English file.
  return languageNumber == kChinese ? "chinese.ini" : "english.ini";
}

std::array<std::uint8_t, 4> ReadSettingFile(const std::string& path) {
  std::array<std::uint8_t, 4> bits{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return bits;
  char buf[4];
  // A file shorter than four bytes gives zeros, not a partial read.
  if (!in.read(buf, 4)) return {};
  for (int i = 0; i < 4; ++i) bits[i] = static_cast<std::uint8_t>(buf[i]);
  return bits;
}

bool WriteSettingFile(const std::string& path, const std::array<std::uint8_t, 4>& bits) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bits.data()), 4);
  return static_cast<bool>(out);
}

}  // namespace tq
