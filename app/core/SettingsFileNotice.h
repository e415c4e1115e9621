#pragma once
// What the user is told, once at start, about a settings file (mysetup.ini)
// that could not be used: which file, and what was done (set aside and a
// fresh one started) or why settings will not be saved.
#include <string>

#include "model/Ui.h"
#include "platform/core/IniFile.h"

namespace tq {

inline constexpr int kKeySettingsNotRead = 9038;   // the file could not be read as a settings file
inline constexpr int kKeySettingsSetAside = 9039;  // set aside under this name, a fresh one started
inline constexpr int kKeySettingsNotSaved = 9040;  // settings of this run will not be saved
inline constexpr int kKeySettingsNotAFile = 9041;  // a folder or a device
inline constexpr int kKeySettingsUnreadable = 9042;
inline constexpr int kKeySettingsStuck = 9043;     // damaged, and could not be set aside

// The text of the notice, its parts joined by `separator` ("\n" in a message
// box, " " on a line of the command-line tool); empty when all is well.
std::string SettingsFileNotice(const ini::SettingsFileCheck& check, const TextSource& texts,
                               const std::string& separator = "\n");

// Checks the settings file (setting a damaged one aside) and tells the user
// through the message box of `ui` when something was wrong. Returns the check.
ini::SettingsFileCheck CheckAndTellSettingsFile(const std::string& path, const Ui& ui);

}  // namespace tq
