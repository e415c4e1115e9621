/*
 * Converts the five habits between their fields, a bool array in field order and the 10-byte
 * record. It also reads and writes that record at the start of a file, and ProgramFolderPreference
 * builds the file's path.
 */
#include "Habits.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/PreferenceFiles.h"

namespace tq {

void Habits::FromArray(const std::array<bool, 5>& h) {
  pasteConfirmOff = h[0];
  pasteInserts = h[1];
  deleteConfirmOff = h[2];
  deleteClosesGap = h[3];
  offsetDisplay = h[4];
}

// For example, offsetDisplay alone true gives eight zero bytes, then FF FF at offsets 8 and 9.
std::array<unsigned char, Habits::kRecordSize> Habits::ToBytes() const {
  std::array<unsigned char, kRecordSize> out{};
  const auto values = AsArray();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // -1 as a 16-bit little-endian integer is FF FF; 0 is 00 00.
    const unsigned char b = values[i] ? 0xFF : 0x00;
    out[i * kFieldSize] = b;
    out[i * kFieldSize + 1] = b;
  }
  return out;
}

Habits Habits::FromBytes(const std::array<unsigned char, kRecordSize>& bytes) {
  std::array<bool, 5> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const unsigned lo = bytes[i * kFieldSize];
    const unsigned hi = bytes[i * kFieldSize + 1];
    // Any non-zero pair counts as true, so 01 00 reads as true as well as FF FF.
    values[i] = (lo | (hi << 8)) != 0;
  }
  Habits h;
  h.FromArray(values);
  return h;
}

Habits Habits::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Habits{};
  std::array<unsigned char, kRecordSize> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than ten bytes gives the defaults rather than a partial record.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return Habits{};
  return FromBytes(bytes);
}

bool Habits::Save(const std::string& path) const {
  // Keep whatever follows the record in an existing file.
  std::vector<char> content;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A missing or short file is padded with zeros, so the result is always at least ten bytes; a
  // longer file keeps its tail.
  if (content.size() < kRecordSize) content.resize(kRecordSize, 0);
  const auto record = ToBytes();
  for (std::size_t i = 0; i < kRecordSize; ++i) content[i] = static_cast<char>(record[i]);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out);
}

// A trailing slash or backslash is not doubled, and an empty folder passes the name alone to the
// resolver.
std::string ProgramFolderPreference(const std::string& programDir, const char* fileName) {
  if (programDir.empty()) return PreferenceFilePath(fileName);
  const char last = programDir.back();
  if (last == '/' || last == '\\') return PreferenceFilePath(programDir + fileName);
  return PreferenceFilePath(programDir + "/" + fileName);
}

std::string HabitFilePath(const std::string& programDir) { return ProgramFolderPreference(programDir, kHabitFileName); }

}  // namespace tq
