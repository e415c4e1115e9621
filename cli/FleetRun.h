#pragma once
// tq318 write FILE.dat --port DEV --each: the file to radio after radio on
// one cable, each verified, named by its serial number and logged, until
// Ctrl+C, --count radios or --timeout minutes without a new radio.
#include <string>

#include "cli/Session.h"

namespace tq::cli {

// The per-radio options of write, as given.
struct FleetRequest {
  bool each = false;
  int count = 0;               // 0: no limit
  int timeoutMinutes = 240;    // with no new radio
  std::optional<std::string> ownIdStart;
  std::vector<std::string> values;  // NAME=VALUE, {n} the radio's position
  std::string logFile;
};

// The one-line usage error of the per-radio options (they need --each), or "".
std::string CheckFleetRequest(const FleetRequest& request);

// Runs the whole series with the session's document (the file as opened).
// Exit status: 0 when every radio was written and verified, 1 when any
// failed, 2 for values or a log that cannot be used (nothing written then).
int RunFleetWrite(Session& s, const FleetRequest& request);

}  // namespace tq::cli
