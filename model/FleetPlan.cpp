/*
 * Turns the options of a fleet run into the values each radio receives and applies them through a
 * FieldSetter. A FleetPlan holds an optional own-ID start and NAME=VALUE patterns. For a position
 * counted from 1, FleetValuesAt puts the own ID first, then each pattern with {n} replaced by the
 * position. CatalogueFields is the setter that writes into a document's working image: a name
 * starting with "CH " addresses one channel's field, any other name must be a document text field,
 * and both kinds go through config::ReadValue with the document's band.
 */
#include "model/FleetPlan.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "model/ChannelRules.h"
#include "model/ConfigText.h"
#include "model/ModShowFreFun.h"

namespace tq {

namespace {

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

constexpr std::string_view kChannelPrefix = "CH ";

std::string Described(const std::string& name, const fields::Field& f) { return name + " (" + f.name + ")"; }

}  // namespace

// Has three outcomes. A name without the "CH " prefix gives nullopt and leaves error untouched, so
// the caller can try other kinds of name. A malformed channel name gives nullopt with error set.
// Otherwise the result holds the channel number and field. "CH 12" alone fails with "no channel
// field"; "CH 0 X" fails on its number.
std::optional<ChannelFieldRef> ParseChannelFieldName(const std::string& name, std::string& error) {
  if (!name.starts_with(kChannelPrefix)) return std::nullopt;
  const std::string rest = name.substr(kChannelPrefix.size());
  const auto blank = rest.find(' ');
  const std::string number = rest.substr(0, blank);
  const std::string key = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  // The three-digit limit is tested before stoi, so a long run of digits is refused before stoi
  // can throw for being out of range.
  if (!AllDigits(number) || number.size() > 3 || std::stoi(number) < 1 || std::stoi(number) > kMaxChannels) {
    error = "'" + name + "': " + (number.empty() ? std::string("no") : "'" + number + "' is no") +
            " channel number; a channel's field is CH <1 to " + std::to_string(kMaxChannels) + "> <" +
            CatalogueFields::ChannelKeys() + ">";
    return std::nullopt;
  }
  for (const fields::Field* f : config::ChannelTextFields())
    if (f->key == key) return ChannelFieldRef{std::stoi(number), f};
  error = "'" + name + "': " + (key.empty() ? std::string("no channel field") : "unknown channel field '" + key + "'") +
          "; the channel fields are: " + CatalogueFields::ChannelKeys();
  return std::nullopt;
}

std::string CatalogueFields::ChannelKeys() {
  std::string keys;
  for (const fields::Field* f : config::ChannelTextFields()) keys += (keys.empty() ? "" : ", ") + f->key;
  return keys;
}

bool CatalogueFields::IsDocumentField(const std::string& name) {
  const auto all = config::DocumentTextFields();
  return std::any_of(all.begin(), all.end(), [&](const fields::Field* f) { return config::TextKey(*f) == name; });
}

bool CatalogueFields::Set(const std::string& name, const std::string& value, std::string& error) {
  std::string why;
  if (const auto ref = ParseChannelFieldName(name, why)) {
    const fields::Field& f = *ref->field;
    RadioImage& image = doc_.working;
    const int count = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
    const auto end = image.Channels.begin() + count;
    // Matched by ChNo among the live channels, not by list position, so "CH 5" means the channel
    // numbered 5 wherever it sits.
    const auto channel =
        std::find_if(image.Channels.begin(), end, [&](const ChannelRecord& c) { return c.ChNo == ref->channel; });
    if (channel == end) {
      std::string numbers;
      for (auto c = image.Channels.begin(); c != end; ++c) numbers += (numbers.empty() ? "" : ", ") + std::to_string(c->ChNo);
      error = Described(name, f) + ": the file has no channel " + std::to_string(ref->channel) +
              "; its channels are: " + (numbers.empty() ? std::string("none") : numbers);
      return false;
    }
    // Only the channel slot is filled, so a channel field reads and writes that record alone.
    const fields::Holder h{nullptr, nullptr, &*channel};
    if (!config::ReadValue(f, h, value, doc_.band, english_, why)) {
      error = Described(name, f) + ": " + why + "; accepted: " + config::AcceptedValues(f, doc_.band, english_);
      return false;
    }
    // What the pages derive from the value, as the channel table does.
    if (&f == &fields::Get("RxFre") || &f == &fields::Get("OffSet") || &f == &fields::Get("OffSetDir")) {
      const StepKinds steps = StepKindsOf(*channel, doc_.Fre());
      channel->RxStep = steps.rx;
      channel->TxStep = steps.tx;
    }
    // A tone change can affect which busy-lock values apply, so the channel is normalised right
    // after it.
    if (f.item == kItemRxTone || f.item == kItemTxTone) NormaliseBusyLock(*channel);
    return true;
  }
  // A non-empty reason here means the name began with "CH " but was malformed; it is reported as
  // is instead of falling through to "unknown field".
  if (!why.empty()) {
    error = why;
    return false;
  }
  for (const fields::Field* f : config::DocumentTextFields()) {
    if (config::TextKey(*f) != name) continue;
    const fields::Holder h{&doc_.working, &doc_.workingSide, nullptr};
    if (!config::ReadValue(*f, h, value, doc_.band, english_, why)) {
      error = name + ": " + why + "; accepted: " + config::AcceptedValues(*f, doc_.band, english_);
      return false;
    }
    return true;
  }
  error = "unknown field '" + name + "'";
  return false;
}

// Splits at the first '=', so "Name=a=b" sets Name to "a=b". An empty value is allowed but an
// empty name is not.
std::optional<FleetValue> ParseFleetValue(const std::string& argument, std::string& error) {
  const auto eq = argument.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "'" + argument + "' is not NAME=VALUE";
    return std::nullopt;
  }
  return FleetValue{argument.substr(0, eq), argument.substr(eq + 1)};
}

// Every {n} is replaced, and the scan resumes after each mark, so "R-{n}/{n}" at position 7 gives
// "R-7/7". A pattern without the mark comes back unchanged.
std::string ExpandPattern(const std::string& pattern, int position) {
  static const std::string kMark = "{n}";
  const std::string number = std::to_string(position);
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const auto at = pattern.find(kMark, from);
    if (at == std::string::npos) break;
    out += pattern.substr(from, at - from) + number;
    from = at + kMark.size();
  }
  return out + pattern.substr(from);
}

// Position 1 returns the start itself. The result keeps the start's width with leading zeros:
// "0099" at position 3 gives 99 + 2 = 101, padded to "0101". A carry can lengthen it, so "9999" at
// position 2 gives "10000". Empty for a non-numeric start, one that is too long, or a position
// below 1.
std::string OwnIdAt(const std::string& start, int position) {
  // Up to 10 digits: an unsigned 64-bit number holds the sum.
  if (!AllDigits(start) || start.size() > kOwnIdMaxDigits || position < 1) return {};
  const unsigned long long value = std::stoull(start) + static_cast<unsigned long long>(position - 1);
  std::string digits = std::to_string(value);
  if (digits.size() < start.size()) digits.insert(0, start.size() - digits.size(), '0');
  return digits;
}

// Returns empty when the start works for count radios, otherwise the message to show; a count
// below 1 is checked as 1.
std::string CheckOwnIdStart(const std::string& start, int count) {
  const std::string allowed = "an own ID is " + std::to_string(kOwnIdMinDigits) + " to " +
                              std::to_string(kOwnIdMaxDigits) + " digits";
  if (!AllDigits(start)) return "--own-id-start '" + start + "' is not a number: " + allowed;
  if (start.size() < static_cast<std::size_t>(kOwnIdMinDigits) ||
      start.size() > static_cast<std::size_t>(kOwnIdMaxDigits))
    return "--own-id-start '" + start + "' has " + std::to_string(start.size()) + " digits: " + allowed;
  // The IDs only grow: the last one decides.
  const std::string last = OwnIdAt(start, count < 1 ? 1 : count);
  // The start already passed the digit checks, so only a carry on the last ID can make it too
  // long.
  if (last.size() > static_cast<std::size_t>(kOwnIdMaxDigits))
    return "--own-id-start " + start + " with --count " + std::to_string(count) + " reaches " + last + ": " + allowed;
  return {};
}

// Counts the positions that fit before the ID would pass the all-nines value. A start of
// 9999999990 leaves 10 positions, 9999999990 through 9999999999. The count is capped at INT_MAX,
// and an unusable start gives 0.
int LastOwnIdPosition(const std::string& start) {
  if (!AllDigits(start) || start.size() > static_cast<std::size_t>(kOwnIdMaxDigits)) return 0;
  constexpr unsigned long long kLastId = 9'999'999'999ULL;  // kOwnIdMaxDigits nines
  const unsigned long long positions = kLastId - std::stoull(start) + 1;
  return static_cast<int>(std::min<unsigned long long>(positions, std::numeric_limits<int>::max()));
}

// 0 when the plan has no own-ID start.
int LastPosition(const FleetPlan& plan) { return plan.ownIdStart ? LastOwnIdPosition(*plan.ownIdStart) : 0; }

// The own ID comes first, under kOwnIdField, then the plan's values in their given order.
std::vector<std::pair<std::string, std::string>> FleetValuesAt(const FleetPlan& plan, int position) {
  std::vector<std::pair<std::string, std::string>> out;
  if (plan.ownIdStart) out.emplace_back(kOwnIdField, OwnIdAt(*plan.ownIdStart, position));
  for (const FleetValue& v : plan.values) out.emplace_back(v.name, ExpandPattern(v.pattern, position));
  return out;
}

// Stops at the first value the setter refuses, naming the position, name and value; values set
// before it are not undone here.
bool ApplyFleetValues(const FleetPlan& plan, int position, FieldSetter& setter, std::string& error) {
  for (const auto& [name, value] : FleetValuesAt(plan, position)) {
    std::string why;
    if (!setter.Set(name, value, why)) {
      error = "radio " + std::to_string(position) + ": " + name + "=" + value + ": " + why;
      return false;
    }
  }
  return true;
}

// The same pairs as ApplyFleetValues applies, joined as name=value with "; " between them.
std::string FleetValuesText(const FleetPlan& plan, int position) {
  std::string out;
  for (const auto& [name, value] : FleetValuesAt(plan, position)) out += (out.empty() ? "" : "; ") + name + "=" + value;
  return out;
}

}  // namespace tq
