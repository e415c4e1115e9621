#pragma once
// The per-user configuration folder of the programs, found without Qt: the
// command-line tool needs it for every command and should not pay for Qt's
// path machinery to compute two environment variables.
#include <string>

namespace tq {

// The folder below the configuration location that holds the programs'
// own files, shared by TQ_318, TQ_318SetO and tq318.
inline constexpr const char* kUserFolderName = "tq318";

// The user's configuration location as the windows see it through Qt
// (QStandardPaths' GenericConfigLocation on Linux): $XDG_CONFIG_HOME as it
// stands when it is set and not empty, otherwise the cleaned $HOME (the root
// when $HOME is empty) followed by "/.config".
std::string ConfigLocationOfEnvironment();

// ConfigLocationOfEnvironment() followed by "/tq318".
std::string UserConfigFolderOfEnvironment();

// A path with "." segments, repeated and trailing separators removed and
// ".." resolved where a segment precedes it, as Qt's QDir::cleanPath does.
std::string CleanPath(const std::string& path);

}  // namespace tq
