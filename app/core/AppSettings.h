#pragma once
// The process-wide settings read before the main window exists, the small
// configuration files beside the program, and the start-up and exit steps in
// their fixed order.
#include <array>
#include <cstdint>
#include <string>

#include "model/PortSettings.h"

namespace tq {

inline constexpr int kEnglish = 1;
inline constexpr int kChinese = 2;

struct AppSettings {
  int languageNumber = kEnglish;
  std::string languageFile = "english.ini";
  // comPort, Handshaking, StopBit and comDevice of mysetup.ini.
  PortSettings port;
  int lock = 0;
  int factory = 0;
  bool firstRun = false;
  bool modernSystem = false;
  char savedDecimalSeparator = '.';
  // Option bits 3, 2, 1, 0 of the last radios seen; once 1, never cleared.
  std::array<std::uint8_t, 4> rememberedOptionBits{};
  bool help = false;  // help is not offered
};

// "english.ini" for 1, "chinese.ini" for 2.
std::string LanguageFileFor(int languageNumber);

// The binary "Setting.ini": exactly four bytes. Missing, short or unreadable
// gives zeros.
std::array<std::uint8_t, 4> ReadSettingFile(const std::string& path);
bool WriteSettingFile(const std::string& path, const std::array<std::uint8_t, 4>& bits);

}  // namespace tq
