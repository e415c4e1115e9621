#pragma once
// The access code that guards the lock and factory toggles. It is never kept
// in clear: mysetup.ini (section "language", key "AccessCode") holds a salt
// and the SHA-256 of the salt followed by the code, as "<salt>$<hex digest>".
// Without the key the built-in record applies.
#include <functional>
#include <optional>
#include <string>

#include "model/Ui.h"

namespace tq {

inline constexpr const char* kAccessCodeKey = "AccessCode";
// "The access code is wrong." (section "Lang").
inline constexpr int kKeyWrongAccessCode = 23105;

// The stored form of a code under a salt (the salt must not contain "$").
std::string MakeAccessCodeRecord(const std::string& salt, const std::string& code);

// Whether entry is the code of the record; an empty record is the built-in
// one, a malformed record accepts nothing.
bool AccessCodeMatches(const std::string& record, const std::string& entry);

// Reads the record from mysetup.ini and checks the entry against it.
bool AccessCodeAccepted(const std::string& mySetupPath, const std::string& entry);

// Asks for the access code until it is right: ask() shows the entry box and
// gives the text entered, or nothing when the user cancelled. A wrong code
// says so (message kKeyWrongAccessCode) and the box comes again. Returns the
// accepted code, or the empty text when cancelled.
std::string AskAccessCodeUntilRight(const std::function<std::optional<std::string>()>& ask,
                                    const std::string& mySetupPath, const Ui& ui);

}  // namespace tq
