/*
 * Reads and writes the 20-byte item flag record. LoadOrCreate either creates a missing file
 * through Save with every flag set, or reads the record over zeroed bytes. Save overwrites only
 * the record's bytes.
 */
#include "BatchFlags.h"

#include <filesystem>
#include <fstream>

#include "Habits.h"

namespace tq {

BatchFlags BatchFlags::LoadOrCreate(const std::string& path) {
  BatchFlags flags;
  std::error_code ec;
  // A failed existence check sets ec and falls through to reading, so such a path is not
  // overwritten by a fresh all-offered record.
  if (!std::filesystem::exists(path, ec) && !ec) {
    flags.SetAll(true);
    flags.Save(path);
    return flags;
  }
  std::ifstream in(path, std::ios::binary);
  if (in) in.read(reinterpret_cast<char*>(flags.bytes.data()), static_cast<std::streamsize>(kRecordSize));
  return flags;
}

bool BatchFlags::Save(const std::string& path) const {
  // The record is written in place: bytes after it survive.
  std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!io) {
    io.clear();
    // Opening for update fails on a missing file, so it is created here instead.
    io.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!io) return false;
  }
  io.seekp(0);
  io.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(kRecordSize));
  return static_cast<bool>(io);
}

std::string BatchFunFilePath(const std::string& programDir) {
  return ProgramFolderPreference(programDir, kBatchFunFileName);
}

}  // namespace tq
