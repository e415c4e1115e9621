/*
 * Looks up program texts by numeric key in the current language file, and reads the file again
 * only when its size or modification time changes.
 */
#include "LanguageTexts.h"

#include <filesystem>

namespace tq {

const char* SectionOfKey(int key) {
  struct Range {
    int below;
    const char* section;
  };
  static constexpr Range kRanges[] = {
      {9000, "OTHER"},      {10000, "Msg"},      {11000, "Menu"},    {12000, "ToolBar"},
      {13000, "Main"},      {14000, "Model"},    {15000, "ChannelInfo"}, {16000, "ChannelEdit"},
      {17000, "Option"},    {18000, "Radio"},    {19000, "DTMF"},    {20000, "TestFre"},
      {21000, "EMG"},       {22000, "Local"},    {23000, "Port"},    {24000, "Lang"},
      {25000, "About"},     {26000, "KeySet"},   {27000, "ScanSet"}, {28000, "AlertSet"},
      {29000, "CHEdit"},    {30000, "CHBatch"},
  };
  // The first range whose bound lies above the key wins. For example, 10336 is not below 10000 but
  // is below 11000, so it belongs to "Menu".
  for (const auto& r : kRanges)
    if (key < r.below) return r.section;
  return "Others";
}

std::string LanguageTexts::Text(int key) const {
  if (path_.empty()) return {};
  Stamp now;
  std::error_code ec;
  // When the size cannot be read, now keeps the default stamp; an error reading the modification
  // time stores 0.
  const auto size = std::filesystem::file_size(path_, ec);
  if (!ec) {
    const auto modified = std::filesystem::last_write_time(path_, ec);
    now = {true, static_cast<std::int64_t>(size),
           ec ? 0 : static_cast<std::int64_t>(modified.time_since_epoch().count())};
  }
  // Any difference from the stamp of the last load reloads the whole snapshot before the lookup.
  if (!(now == stamp_)) {
    snapshot_ = ini::Snapshot::Load(path_);
    stamp_ = now;
  }
  // The value read is at most 254 characters long.
  return snapshot_.Get(SectionOfKey(key), std::to_string(key), {}, 254);
}

}  // namespace tq
