#pragma once
// The one option of the desktop programs: --port DEVICE (or --port=DEVICE),
// the serial device for this run (for example the pseudo-terminal of the
// simulated radio).
#include <QStringList>
#include <string>

namespace tq {

// Reads the arguments after the program name; false for anything else.
inline bool ParsePortArgument(const QStringList& arguments, std::string& device) {
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--port" && i + 1 < arguments.size()) {
      device = arguments[++i].toStdString();
    } else if (arguments[i].startsWith("--port=")) {
      device = arguments[i].mid(7).toStdString();
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace tq
