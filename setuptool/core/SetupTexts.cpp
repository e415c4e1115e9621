/*
 * Maps each Txt value to its key in the language files through a table kept in enum order. Chooses
 * the tool's language from the programming software's stored setting, falling back to the system
 * locale. Builds the SetupTexts that reads the chosen language's file.
 */
#include "setuptool/core/SetupTexts.h"

#include <array>

#include "app/core/AppSettings.h"
#include "app/core/VersionManager.h"
#include "platform/core/IniFile.h"
#include "platform/core/PreferenceFiles.h"

namespace tq::setup {
namespace {

// Keys in the order of Txt.
constexpr std::array<int, static_cast<std::size_t>(Txt::Count_)> kKeys = {{
    31000,                                                  // WindowTitle
    31001, 31002, 21002, 31004, 31005, 31006, 31007, 31008,  // RadioType .. Version
    21003, 31010, 31011, 31012, 31013, 31014, 31015,         // ManufactureCode .. ProgramPassword
    31020, 31021,                                            // frames
    31030, 31031, 31032, 31033, 31034,                       // checks
    31040, 31041, 31042, 31043, 31044, 31045, 31046, 31047, 31048,  // port, buttons, batch
    31060, 31061, 31062, 31063, 31064, 31065, 31066, 31067, 31068, 31069,  // messages, status
    31070, 31071, 31072, 31073, 31074, 31075, 31076, 31077, 31078, 31079,  // outcomes
    31080, 31081, 31082,                                     // protection fields, none
    31083, 31084,                                            // protection kept
    31100, 31101, 31102, 31103, 31104, 31105, 31106, 31107, 31108, 31109, 31110,  // dialog
    9017,                                                    // OK
}};

}  // namespace

int KeyOf(Txt id) {
  // An index at or past the table's end, Count_ included, yields key 0.
  const auto i = static_cast<std::size_t>(id);
  return i < kKeys.size() ? kKeys[i] : 0;
}

int LanguageFromMainSettings(const std::string& mainSetupPath, bool localeIsChinese) {
  // An empty path skips the file. A stored value other than exactly 1 or 2, including the default
  // 0 for a missing file or key, falls through to the locale.
  if (!mainSetupPath.empty()) {
    const int stored = ini::ReadInt(mainSetupPath, "language", "CurrentLanguage", 0);
    if (stored == kEnglish || stored == kChinese) return stored;
  }
  return localeIsChinese ? kChinese : kEnglish;
}

std::string MainSetupPathFor(const std::string& programFolder) {
  // The file sits under RootOf(programFolder), not under the program folder itself, and the path
  // is then passed through PreferenceFilePath.
  return PreferenceFilePath(JoinPath(JoinPath(RootOf(programFolder), "language"), "mysetup.ini"));
}

// Any language other than kChinese becomes English, so 0 or 5 reads the English file. texts_ can
// use language_ because language_ is declared first.
SetupTexts::SetupTexts(const std::string& programFolder, int language)
    : language_(language == kChinese ? kChinese : kEnglish),
      texts_(JoinPath(JoinPath(programFolder, "language"), LanguageFileFor(language_))) {}

std::string WithArgument(const std::string& text, const std::string& argument) {
  std::string out = text;
  // Only the first "%1" is replaced: "Radio %1 (%1)" with "4" gives "Radio 4 (%1)". Text without
  // "%1" comes back unchanged.
  const auto at = out.find("%1");
  if (at != std::string::npos) out.replace(at, 2, argument);
  return out;
}

}  // namespace tq::setup
