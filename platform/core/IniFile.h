#pragma once
// Private-profile (INI) files, read and written by section and key the way
// the shipped configuration and language files expect: section and key names
// match regardless of letter case, values lose their surrounding blanks, a
// missing file, section or key gives the default, and writing a key creates
// the file, section or key as needed while keeping every other line as it was.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace tq::ini {

// The value of section/key, cut to at most maxChars characters, or the
// default. Never fails: unreadable or hostile files give the default.
std::string Read(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& defaultValue = {}, std::size_t maxChars = 511);

// Reads an integer the way the program's settings are read: the trimmed
// value as a decimal number; the default when missing or not a number.
int ReadInt(const std::string& path, const std::string& section, const std::string& key,
            int defaultValue);

// A whole INI file read once, for callers that look up many keys of the same
// file (the language texts). Lookups follow the same rules as Read.
class Snapshot {
 public:
  Snapshot() = default;
  // Loads the file; a missing or unreadable file gives an empty snapshot.
  static Snapshot Load(const std::string& path);
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& defaultValue = {}, std::size_t maxChars = 511) const;

 private:
  // Lower-cased "section\nkey" -> value, the first occurrence of each.
  std::unordered_map<std::string, std::string> values_;
};

// Writes section/key = value. Returns false when the file cannot be written,
// and, without touching it, for an existing file that does not read as an INI
// file (see Inspect): nothing is ever added to junk.
bool Write(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value);

// What is at a path, as the reader sees it.
enum class FileShape {
  Missing,     // nothing: a write creates the file
  Ini,         // a regular file whose every line is blank, a comment (";" or "#"),
               // a "[section]" or a "key=value"
  NotIni,      // a regular file with a NUL byte or any other line
  TooLarge,    // a regular file over the size limit (reads as missing)
  NotAFile,    // a folder, a FIFO, a device
  Unreadable,  // a file that cannot be read (permissions)
};
FileShape Inspect(const std::string& path);

// A settings file the programs read at start and write while they run
// (mysetup.ini), checked once at start. A damaged one (NotIni, TooLarge) is
// renamed to "<path>.damaged" (replacing an older one) so that a fresh file
// with the default settings starts in its place; a folder, a device or a file
// that cannot be read stays where it is and settings are not saved.
struct SettingsFileCheck {
  enum class Result { Ok, SetAside, NotSaved };
  Result result = Result::Ok;
  FileShape shape = FileShape::Missing;
  std::string path;
  std::string setAsidePath;  // where a damaged file went (SetAside)
};
SettingsFileCheck CheckSettingsFile(const std::string& path);

}  // namespace tq::ini
