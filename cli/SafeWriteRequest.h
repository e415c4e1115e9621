#pragma once
// What tq318 write does around the write itself (see cli/SafeWrite.h).
#include <string>

namespace tq::cli {

struct SafeWriteRequest {
  bool backup = true;     // --no-backup clears it
  std::string backupDir;  // --backup-dir DIR; empty: the folder beside the user's settings
  bool preview = false;   // --preview
  bool verify = false;    // --verify
};

}  // namespace tq::cli
