#pragma once
// The five channel-editing habits and their file "Habit.ini" in the program
// folder. Despite its name the file is binary: one 10-byte record at its start
// holding the five habits in order, each a signed 16-bit little-endian integer,
// 0 for false and -1 for true.
#include <array>
#include <cstddef>
#include <string>

namespace tq {

inline constexpr const char* kHabitFileName = "Habit.ini";

struct Habits {
  bool pasteConfirmOff = false;   // 1: paste does not ask
  bool pasteInserts = false;      // 2: paste opens a slot first
  bool deleteConfirmOff = false;  // 3: delete and cut do not ask
  bool deleteClosesGap = false;   // 4: the following channels move down after delete and cut
  bool offsetDisplay = false;     // 5: the transmit column shows the signed offset

  // Byte layout of the record.
  static constexpr std::size_t kRecordSize = 10;
  static constexpr std::size_t kFieldSize = 2;

  std::array<bool, 5> AsArray() const {
    return {pasteConfirmOff, pasteInserts, deleteConfirmOff, deleteClosesGap, offsetDisplay};
  }
  void FromArray(const std::array<bool, 5>& h);

  // The 10-byte record.
  std::array<unsigned char, kRecordSize> ToBytes() const;
  // Reads the record; any non-zero integer counts as true.
  static Habits FromBytes(const std::array<unsigned char, kRecordSize>& bytes);

  // Reads the habits file at path. A missing, short or unreadable file gives
  // all five habits false.
  static Habits Load(const std::string& path);
  // Rewrites the record at the start of the file at path (bytes after the
  // record, if any, are kept). Returns false when the file cannot be written;
  // callers ignore that without a message.
  bool Save(const std::string& path) const;

  bool operator==(const Habits&) const = default;
};

// A preference file of the program folder ("Habit.ini", "BatchFun.ini"):
// folder + "/" + name, through the one preference-file resolver.
std::string ProgramFolderPreference(const std::string& programDir, const char* fileName);

// The habits file of a program folder: folder + "/Habit.ini".
std::string HabitFilePath(const std::string& programDir);

}  // namespace tq
