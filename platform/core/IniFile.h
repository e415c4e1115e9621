#pragma once
// Private-profile (INI) files, read and written by section and key the way
// the shipped configuration and language files expect: section and key names
// match regardless of letter case, values lose their surrounding blanks, a
// missing file, section or key gives the default, and writing a key creates
// the file, section or key as needed while keeping every other line as it was.
#include <cstddef>
#include <string>

namespace tq::ini {

// The value of section/key, cut to at most maxChars characters, or the
// default. Never fails: unreadable or hostile files give the default.
std::string Read(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& defaultValue = {}, std::size_t maxChars = 511);

// Reads an integer the way the program's settings are read: the trimmed
// value as a decimal number; the default when missing or not a number.
int ReadInt(const std::string& path, const std::string& section, const std::string& key,
            int defaultValue);

// Writes section/key = value. Returns false when the file cannot be written.
bool Write(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value);

}  // namespace tq::ini
