#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/FileAccess.h"

namespace tq::ini {
namespace {

// Files larger than this are not configuration files; they read as missing.
constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// The lines of a regular file of at most kMaxFileSize bytes; false for a
// missing, unreadable or larger file and, without blocking, for a FIFO or device.
// `binary` tells whether the content holds a NUL byte.
bool LoadLines(const std::string& path, std::vector<std::string>& lines, bool* binary = nullptr) {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  if (!ReadRegularFile(path, kMaxFileSize, bytes, size) || size > kMaxFileSize) return false;
  if (binary) *binary = std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) != bytes.end();
  std::string content(bytes.begin(), bytes.end());
  // A UTF-8 byte-order mark is not part of the first line.
  if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
  std::size_t start = 0;
  while (start < content.size()) {  // a final line break ends the last line, it starts none
    auto end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == content.size()) break;
    start = end + 1;
  }
  return true;
}

// "[name]" gives name; other lines give false.
bool SectionName(const std::string& line, std::string& name) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  const auto close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// "key = value" gives key and value; comments and other lines give false.
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
  const std::string t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const auto eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return !key.empty();
}

// A line an INI file may hold: blank, a comment, a section or a key.
bool IniLine(const std::string& line) {
  const std::string t = Trim(line);
  std::string name, key, value;
  return t.empty() || t.front() == ';' || t.front() == '#' || SectionName(t, name) || KeyLine(t, key, value);
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// What is at the path, and the lines of an INI file.
FileShape LoadShape(const std::string& path, std::vector<std::string>& lines) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    // A link to nothing is something in the way, not a missing file.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)) ? FileShape::NotAFile
                                                                                  : FileShape::Missing;
  }
  if (!std::filesystem::is_regular_file(status)) return FileShape::NotAFile;
  std::vector<std::uint8_t> probe;
  std::uint64_t size = 0;
  if (!ReadRegularFile(path, 0, probe, size)) return FileShape::Unreadable;
  if (size > kMaxFileSize) return FileShape::TooLarge;
  bool binary = false;
  if (!LoadLines(path, lines, &binary)) return FileShape::Unreadable;
  if (binary || !std::all_of(lines.begin(), lines.end(), IniLine)) return FileShape::NotIni;
  return FileShape::Ini;
}

}  // namespace

Snapshot Snapshot::Load(const std::string& path) {
  Snapshot snap;
  std::vector<std::string> lines;
  if (!LoadLines(path, lines)) return snap;
  std::string current;
  bool inSection = false;
  std::vector<std::string> seenSections;
  for (const auto& line : lines) {
    std::string name, k, v;
    if (SectionName(line, name)) {
      current = Lower(name);
      // Only the first section of a name is read, as Read does.
      inSection = std::find(seenSections.begin(), seenSections.end(), current) == seenSections.end();
      seenSections.push_back(current);
      continue;
    }
    if (inSection && KeyLine(line, k, v)) snap.values_.emplace(current + "\n" + Lower(k), v);
  }
  return snap;
}

std::string Snapshot::Get(const std::string& section, const std::string& key,
                          const std::string& defaultValue, std::size_t maxChars) const {
  const auto it = values_.find(Lower(section) + "\n" + Lower(key));
  if (it == values_.end()) return defaultValue;
  std::string v = it->second;
  if (v.size() > maxChars) v.resize(maxChars);
  return v;
}

std::string Read(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& defaultValue, std::size_t maxChars) {
  std::vector<std::string> lines;
  if (!LoadLines(path, lines)) return defaultValue;
  bool inSection = false;
  for (const auto& line : lines) {
    std::string name, k, v;
    if (SectionName(line, name)) {
      if (inSection) break;  // the first section of that name is the one read
      inSection = SameName(name, section);
      continue;
    }
    if (inSection && KeyLine(line, k, v) && SameName(k, key)) {
      if (v.size() > maxChars) v.resize(maxChars);
      return v;
    }
  }
  return defaultValue;
}

int ReadInt(const std::string& path, const std::string& section, const std::string& key,
            int defaultValue) {
  const std::string v = Read(path, section, key);
  if (v.empty()) return defaultValue;
  std::size_t i = 0;
  bool negative = false;
  if (v[0] == '+' || v[0] == '-') {
    negative = v[0] == '-';
    i = 1;
  }
  if (i >= v.size() || v.size() - i > 9) return defaultValue;
  int n = 0;
  for (; i < v.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return defaultValue;
    n = n * 10 + (v[i] - '0');
  }
  return negative ? -n : n;
}

FileShape Inspect(const std::string& path) {
  std::vector<std::string> lines;
  return LoadShape(path, lines);
}

SettingsFileCheck CheckSettingsFile(const std::string& path) {
  SettingsFileCheck check;
  check.path = path;
  check.shape = Inspect(path);
  switch (check.shape) {
    case FileShape::Missing:
    case FileShape::Ini:
      break;
    case FileShape::NotIni:
    case FileShape::TooLarge: {
      std::error_code ec;
      const std::string aside = path + ".damaged";
      std::filesystem::rename(path, aside, ec);
      if (ec) {
        check.result = SettingsFileCheck::Result::NotSaved;
      } else {
        check.result = SettingsFileCheck::Result::SetAside;
        check.setAsidePath = aside;
      }
      break;
    }
    case FileShape::NotAFile:
    case FileShape::Unreadable:
      check.result = SettingsFileCheck::Result::NotSaved;
      break;
  }
  return check;
}

bool Write(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value) {
  // A missing file is created; a file that exists but could not be read (too
  // large, unreadable, no regular file) is never rewritten from nothing, and
  // one that is not an INI file is never added to.
  std::vector<std::string> lines;
  const FileShape shape = LoadShape(path, lines);
  if (shape != FileShape::Missing && shape != FileShape::Ini) return false;
  if (lines.size() == 1 && lines[0].empty()) lines.clear();

  const std::string entry = key + "=" + value;
  bool inSection = false;
  std::ptrdiff_t lastInSection = -1;
  bool written = false;
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    std::string name, k, v;
    if (SectionName(lines[i], name)) {
      if (inSection) break;
      inSection = SameName(name, section);
      if (inSection) lastInSection = static_cast<std::ptrdiff_t>(i);
      continue;
    }
    if (!inSection) continue;
    if (KeyLine(lines[i], k, v) && SameName(k, key)) {
      lines[i] = entry;
      written = true;
    } else if (!Trim(lines[i]).empty()) {
      lastInSection = static_cast<std::ptrdiff_t>(i);
    }
  }
  if (!written) {
    if (lastInSection >= 0) {
      lines.insert(lines.begin() + lastInSection + 1, entry);
    } else {
      while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
      lines.push_back("[" + section + "]");
      lines.push_back(entry);
    }
  }

  std::string out;
  for (const auto& l : lines) out += l + "\n";
  // Through a temporary file and a rename, so a crash never leaves half a file.
  return ReplaceFile(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()),
                     false);
}

}  // namespace tq::ini
