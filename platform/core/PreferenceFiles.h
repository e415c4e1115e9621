#pragma once
// Where the preference files that a user's run writes are kept: mysetup.ini,
// Setting.ini, Habit.ini, BatchFun.ini, and any other file the programs both
// read and write beside themselves.
//
// A run from the build tree (or from any folder the user may write that is
// not an installation) keeps every file where it was shipped, as before. An
// installed tree keeps the user's own copies in the per-user configuration
// folder instead, in the same formats, under the same folder name as the
// shipped file ("<user folder>/language/mysetup.ini",
// "<user folder>/V200/Habit.ini"). The tree counts as installed when the
// shipped file's folder cannot be written, or when the install root (the
// parent of that folder) holds the file "PerUserSettings", which the
// installation lays down, so that a package installed by root is left as the
// package manager put it even for root. The first time a user needs a file,
// the shipped file (when there is one) is copied to the user's folder as the
// defaults; from then on that copy is read and written.
#include <string>

namespace tq {

inline constexpr const char* kPerUserSettingsMarker = "PerUserSettings";

// The per-user folder of this process; empty (the default) keeps every file
// where it was shipped. Each program sets it once at start.
void SetUserPreferenceFolder(const std::string& folder);
const std::string& UserPreferenceFolder();

// The path at which the preference file `shipped` is read and written. Every
// preference file goes through this one function.
std::string PreferenceFilePath(const std::string& shipped);

}  // namespace tq
