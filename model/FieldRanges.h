#pragma once
// The values the editing pages offer for every channel field and every
// radio-wide setting, in one table. A write to the radio (and tq318 verify)
// refuses a document holding a value outside them, naming the field, so a
// damaged or hostile file cannot bend what reaches the radio; the feature
// pages take their list bounds from here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/RadioImage.h"

namespace tq {

struct FieldRange {
  int min = 0;
  int max = 0;
  int step = 1;                      // only min, min + step, ... count
  std::vector<int> only;             // when not empty: exactly these values
  std::optional<int> cleared;        // the value of a cleared image, also accepted

  bool Allows(int value) const;
};

// A value outside its range: a channel field (channel 1..128) or a setting
// (channel 0), with the field's name as the records spell it.
struct RangeProblem {
  int channel = 0;
  std::string field;
  int value = 0;

  // "CH-5 TxPower = 4" or "Settings.Features.SquelchLevel = 12".
  std::string Describe() const;
};

// The range of a channel field by its record name (RxTone, TxPower, ...); null
// for a name without one (texts, ChNo, Reserved).
const FieldRange* ChannelFieldRange(std::string_view field);
// The range of a setting by its dotted name (Settings.Features.SquelchLevel,
// Settings.Scan.ScanMode, ResetInhibit, SideRecord.Flag, ...).
const FieldRange* SettingRange(std::string_view name);

// The range of a channel item number (the table's and editor's lists and
// checks by the store's item numbers); null for the text items.
const FieldRange* ChannelItemRange(int item);

// Every field of one channel outside its range, in record order.
std::vector<RangeProblem> ChannelRangeProblems(const ChannelRecord& channel);
// Every setting outside its range (the settings record, ResetInhibit and the
// side record's alarm switch), in record order.
std::vector<RangeProblem> SettingRangeProblems(const RadioImage& image, const SideRecord& side);
// The first problem of the live channels (in list order), then of the settings.
std::optional<RangeProblem> FirstRangeProblem(const RadioImage& image, const SideRecord& side);

}  // namespace tq
