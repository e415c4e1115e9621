#pragma once
// The batch item flags: which items the batch channel settings dialog
// offers, kept in "BatchFun.ini" in the program folder. Despite its name the
// file is binary: 20 bytes, one per item in a fixed order, 1 offered, 0 hidden.
#include <array>
#include <cstddef>
#include <string>

namespace tq {

inline constexpr const char* kBatchFunFileName = "BatchFun.ini";

// The items in the order of the file.
enum BatchItem {
  kBatchRx = 0,
  kBatchTx,
  kBatchDecode,
  kBatchEncode,
  kBatchPower,
  kBatchSignal,
  kBatchPttId,
  kBatchSpacing,
  kBatchBusyLock,
  kBatchRevTalk,
  kBatchRelation,
  kBatchCall1,
  kBatchCall2,
  kBatchScanSkip,
  kBatchScramble,
  kBatchTxInhibit,
  kBatchTalkAround,
  kBatchReverse,
  kBatchWhisper,
  kBatchCompander,
  kBatchItemCount
};

struct BatchFlags {
  static constexpr std::size_t kRecordSize = kBatchItemCount;
  std::array<unsigned char, kRecordSize> bytes{};  // as read; 1 means offered

  bool Offered(int item) const { return bytes.at(static_cast<std::size_t>(item)) == 1; }
  void Set(int item, bool offered) { bytes.at(static_cast<std::size_t>(item)) = offered ? 1 : 0; }
  void SetAll(bool offered) { bytes.fill(offered ? 1 : 0); }

  // Start-up: an existing file gives its first 20 bytes (bytes the file does
  // not have stay 0); a missing one is created with every item offered. A
  // read or write error is ignored.
  static BatchFlags LoadOrCreate(const std::string& path);
  // Writes the 20 bytes at the start of the file (the rest of an existing
  // file is kept). False on a write error, which callers ignore.
  bool Save(const std::string& path) const;
};

// "BatchFun.ini" of a program folder (next to "Habit.ini").
std::string BatchFunFilePath(const std::string& programDir);

}  // namespace tq
