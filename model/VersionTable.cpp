/*
 * Looks up software and firmware pairs in a table by linear search and builds the hand-over
 * question from language texts.
 */
#include "VersionTable.h"

namespace tq {

std::string ShownVersion(const std::string& version) {
  // Texts shorter than two characters are returned as they are. "V200" becomes "V2" + "." + "00" =
  // "V2.00".
  if (version.size() < 2) return version;
  return version.substr(0, 2) + "." + version.substr(2);
}

bool VersionTable::Supports(const std::string& software, const std::string& firmware) const {
  for (const auto& p : pairs_)
    if (p.software == software && p.firmware == firmware) return true;
  return false;
}

std::string VersionTable::SoftwareFor(const std::string& firmware) const {
  for (const auto& p : pairs_)
    if (p.firmware == firmware) return p.software;
  return {};
}

std::string VersionMessage(const TextSource& texts, const std::string& version, VersionKind kind) {
  const std::string crlf = "\r\n";
  // Three lines joined by CRLF: the heading, the radio or file version line, and this program's
  // own version.
  return texts.Text(9062) + crlf + texts.Text(kind == VersionKind::Radio ? 9060 : 9064) + " " +
         ShownVersion(version) + crlf + texts.Text(9061) + " " + kOwnVersionShown;
}

}  // namespace tq
