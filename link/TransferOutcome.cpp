/*
 * Turns a port failure into one line of user text: the problem picks a language key, the device
 * name goes in front, and only the Other case appends the system's own words.
 */
#include "link/TransferOutcome.h"

namespace tq {

std::string PortFailureText(const TextSource& texts, const PortFailure& f) {
  int key = 0;
  switch (f.problem) {
    // No problem gives an empty text, with no device prefix either.
    case PortProblem::None: return {};
    case PortProblem::NotFound: key = kKeyPortNotFound; break;
    case PortProblem::Permission: key = kKeyPortPermission; break;
    case PortProblem::Busy: key = kKeyPortBusy; break;
    case PortProblem::Settings: key = kKeyPortSettings; break;
    case PortProblem::Other: key = kKeyPortOther; break;
  }
  std::string text = texts.Text(key);
  if (!f.device.empty()) text = f.device + ": " + text;
  if (f.problem == PortProblem::Other && !f.systemText.empty()) text += " " + f.systemText;
  return text;
}

}  // namespace tq
