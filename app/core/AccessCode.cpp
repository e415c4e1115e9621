/*
 * Checks an entered access code against a stored record "<salt>$<hex digest>". AccessCodeMatches
 * splits the record, checks the digest part, rebuilds a record from the salt and the entry with
 * MakeAccessCodeRecord, and compares the two texts whole. AccessCodeAccepted reads the record from
 * the settings file first. AskAccessCodeUntilRight calls that check after each prompt until an
 * entry passes or the prompt is cancelled.
 */
#include "AccessCode.h"

#include "Sha256.h"
#include "platform/core/IniFile.h"

namespace tq {
namespace {

// The record that applies while mysetup.ini has no "AccessCode" key.
constexpr const char* kBuiltInRecord =
    "5f3a9c2e8b71d046$dc87bdb72628f841e9d9572ebebed9cb0a657107616ba7db0ad23502e9f089b8";

bool IsLowerHex(const std::string& s) {
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Compares without stopping at the first difference.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return diff == 0;
}

}  // namespace

std::string MakeAccessCodeRecord(const std::string& salt, const std::string& code) {
  Sha256 h;
  h.Update(salt);
  h.Update(code);
  return salt + "$" + ToHex(h.Final());
}

bool AccessCodeMatches(const std::string& record, const std::string& entry) {
  const std::string r = record.empty() ? kBuiltInRecord : record;
  const auto dollar = r.find('$');
  // find takes the first "$", so the salt can never hold one. A "$" at index 0 means an empty
  // salt, and that record is refused.
  if (dollar == std::string::npos || dollar == 0) return false;
  const std::string salt = r.substr(0, dollar);
  std::string digest = r.substr(dollar + 1);
  for (auto& c : digest)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  // 64 hex digits are the 32 bytes of a SHA-256 digest; any other length, or a stray character,
  // accepts nothing.
  if (digest.size() != 64 || !IsLowerHex(digest)) return false;
  // Both sides share the salt, so in effect only the freshly computed digest is compared with the
  // stored one.
  return SameText(MakeAccessCodeRecord(salt, entry), salt + "$" + digest);
}

bool AccessCodeAccepted(const std::string& mySetupPath, const std::string& entry) {
  return AccessCodeMatches(ini::Read(mySetupPath, "language", kAccessCodeKey), entry);
}

std::string AskAccessCodeUntilRight(const std::function<std::optional<std::string>()>& ask,
                                    const std::string& mySetupPath, const Ui& ui) {
  for (;;) {
    const std::optional<std::string> entry = ask();
    if (!entry) return {};
    if (AccessCodeAccepted(mySetupPath, *entry)) return *entry;
    ui.Show(kKeyWrongAccessCode, Buttons::Ok, Icon::Exclamation);
  }
}

}  // namespace tq
