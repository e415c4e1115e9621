#pragma once
// The text of `tq318 --version`, and the program that carries the commands
// (tq318 answers --version itself and runs it for everything else).
#include <string>

#include "model/VersionTable.h"

namespace tq::cli {

inline constexpr const char* kCommandsProgram = "tq318-run";

// The text is kVersionTextStart + kOwnVersionShown + kVersionTextEnd.
inline constexpr const char* kVersionTextStart = "tq318 ";
inline constexpr const char* kVersionTextEnd = " (TQ-318 programming software, command-line tool)\n";

inline std::string VersionText() { return std::string(kVersionTextStart) + kOwnVersionShown + kVersionTextEnd; }

}  // namespace tq::cli
