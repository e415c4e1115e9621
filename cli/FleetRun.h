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
// Exit status: 0 when every radio was written and verified, 1 when any
// failed, 2 for values or a log that cannot be used (nothing written then).
int RunFleetWrite(Session& s, const FleetRequest& request);

}  // namespace tq::cli
