/*
 * Reads and writes the four port values in the setup file through the ini helpers, with defaults
 * for missing keys on reading. The keys are written in one fixed order.
 */
#include "PortSettingsFile.h"

#include "platform/core/IniFile.h"

namespace tq {
namespace {

// All four keys, read and written, share this one section.
constexpr const char* kSection = "language";

}  // namespace

PortSettings ReadPortSettings(const std::string& path) {
  PortSettings s;
  s.comPort = ini::ReadInt(path, kSection, "comPort", 1);
  s.handshaking = ini::ReadInt(path, kSection, "Handshaking", 0);
  s.stopBit = ini::ReadInt(path, kSection, "StopBit", 1);
  s.devicePath = ini::Read(path, kSection, "comDevice");
  return s;
}

void WritePortSettings(const std::string& path, const PortSettings& s) {
  ini::Write(path, kSection, "comPort", std::to_string(s.comPort));
  ini::Write(path, kSection, "comDevice", s.devicePath);
  ini::Write(path, kSection, "Handshaking", std::to_string(s.handshaking));
  ini::Write(path, kSection, "StopBit", std::to_string(s.stopBit));
}

}  // namespace tq
