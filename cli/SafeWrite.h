#pragma once
// tq318 write with its safety around it: a backup of the radio's data
// before the write (on unless --no-backup; --backup-dir DIR), the
// differences and a question before the write (--preview, answered by -y),
// and a read back compared with the file after it (--verify). The steps are
// those of the window's write (app/core/SafeWrite.h).
#include <vector>

#include "cli/CommandTable.h"
#include "cli/SafeWriteRequest.h"

namespace tq::cli {

struct Session;

// --no-backup, --backup-dir DIR, --preview, --verify.
std::vector<OptionSpec> SafeWriteOptions();

// The write of the data file of s.options with its backup, preview and
// verify; returns the exit status.
int RunSafeWrite(Session& s);

}  // namespace tq::cli
