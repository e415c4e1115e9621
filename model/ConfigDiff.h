#pragma once
// The differences between two documents, field by field, named and shown as
// the text form of a configuration names and shows them (ConfigText.h):
//   CH 5 decode: 97.4 -> 100.0
//   Settings.Scan.Priority1Channel: 3 -> 5
// Channels are matched by their number (the order of the entries in a file
// is not a difference); a channel only one side has is one line.
#include <string>
#include <vector>

#include "model/ConfigText.h"

namespace tq::config {

struct Difference {
  int channel = 0;    // 1..128 for a channel field or a channel present on one side only; 0 otherwise
  std::string field;  // the catalogue name ("RxTone", "Settings.Scan.Priority1Channel", "model");
                      // empty for a channel present on one side only
  std::string key;    // the name in the text ("decode"; a setting: its name)
  std::string from;   // the value in A as the text form shows it; "(no channel)" for a missing channel
  std::string to;

  // "CH 5 decode: 97.4 -> 100.0", "CH 9: (no channel) -> 446.00625".
  std::string Line() const;
  bool operator==(const Difference&) const = default;
};

// Which fields count: all the text holds, or only those the radio keeps (when
// one side was read from a radio, the FM presets and file marks do not count).
enum class Compared { Document, RadioFields };

std::vector<Difference> Diff(const Config& a, const Config& b, const TextSource& english,
                             Compared compared = Compared::Document);

// A document as a radio given it would give it back: packed as a write sends
// it, unpacked as a read takes it (a code's NUL, the offset derived from the
// transmit frequency). A file is compared with a radio in this form, so that
// only what the radio would hold differently shows. False when a channel
// cannot be packed (a receive frequency that is not a number).
bool AsTheRadioHoldsIt(const Config& config, Config& out);

// One line per difference, then "N differences" (or "No differences").
std::string DiffText(const std::vector<Difference>& differences);

// A value as a difference line shows it: plain, a text without its quotes
// unless it needs them, a stored value with its tag.
std::string Shown(const TextValue& value);

}  // namespace tq::config
