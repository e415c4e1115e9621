#pragma once
// What `tq318 write --each` is asked for: the per-radio options of write.
#include <optional>
#include <string>
#include <vector>

namespace tq::cli {

struct FleetRequest {
  bool each = false;
  int count = 0;             // --count: 0 no limit
  int timeoutMinutes = 240;  // --timeout: minutes with no new radio
  std::optional<std::string> ownIdStart;  // --own-id-start
  std::vector<std::string> values;        // --set NAME=VALUE, {n} the radio's position
  std::string logFile;                    // --log
};

// The one-line usage error of options given without --each, or "".
inline std::string CheckFleetRequest(const FleetRequest& r) {
  if (r.each) return {};
  if (r.count > 0) return "--count needs --each";
  if (r.timeoutMinutes != 240) return "--timeout needs --each";
  if (r.ownIdStart) return "--own-id-start needs --each";
  if (!r.values.empty()) return "--set needs --each";
  if (!r.logFile.empty()) return "--log needs --each";
  return {};
}

}  // namespace tq::cli
