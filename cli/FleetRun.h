#pragma once
// tq318 write FILE.dat --port DEV --each: the file to radio after radio on
// one cable, each verified, named by its serial number and logged, until
// Ctrl+C, --count radios or --timeout minutes without a new radio.
#include <vector>

#include "cli/CommandTable.h"
#include "cli/FleetRequest.h"
#include "cli/Session.h"

namespace tq::cli {

// --each, --count, --timeout, --own-id-start, --set and --log.
const std::vector<OptionSpec>& FleetOptions();

// The usage error of the per-radio options with the rest of write's, or "".
std::string CheckFleetRequest(const Options& options);

// Opens the data file of s.options and runs the whole series with the session's document (the file as opened).
// Exit status: 0 when the run did what it was asked (with --count: that many
// radios written and verified; without: no radio failed, whatever ended the
// run), 1 when a radio failed (by its last result), a run with --count ended
// short of it (no new radio within --timeout, Ctrl+C) or the log could not
// be written, 2 for values, a log or a backups folder that cannot be used
// (nothing written then).
int RunFleetWrite(Session& s, const FleetRequest& request);

}  // namespace tq::cli
