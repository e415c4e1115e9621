#pragma once
// The access code that guards the lock and factory toggles. It is never kept
// in clear: mysetup.ini (section "language", key "AccessCode") holds a salt
// and the SHA-256 of the salt followed by the code, as "<salt>$<hex digest>".
// Without the key the built-in record applies.
#include <string>

namespace tq {

inline constexpr const char* kAccessCodeKey = "AccessCode";

// The stored form of a code under a salt (the salt must not contain "$").
std::string MakeAccessCodeRecord(const std::string& salt, const std::string& code);

// Whether entry is the code of the record; an empty record is the built-in
// one, a malformed record accepts nothing.
bool AccessCodeMatches(const std::string& record, const std::string& entry);

// Reads the record from mysetup.ini and checks the entry against it.
bool AccessCodeAccepted(const std::string& mySetupPath, const std::string& entry);

}  // namespace tq
