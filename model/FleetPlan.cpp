#include "model/FleetPlan.h"

#include <cctype>

namespace tq {

namespace {

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::optional<FleetValue> ParseFleetValue(const std::string& argument, std::string& error) {
  const auto eq = argument.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "'" + argument + "' is not NAME=VALUE";
    return std::nullopt;
  }
  return FleetValue{argument.substr(0, eq), argument.substr(eq + 1)};
}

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

std::string OwnIdAt(const std::string& start, int position) {
  // Up to 10 digits: an unsigned 64-bit number holds the sum.
  if (!AllDigits(start) || start.size() > kOwnIdMaxDigits || position < 1) return {};
  const unsigned long long value = std::stoull(start) + static_cast<unsigned long long>(position - 1);
  std::string digits = std::to_string(value);
  if (digits.size() < start.size()) digits.insert(0, start.size() - digits.size(), '0');
  return digits;
}

std::string CheckOwnIdStart(const std::string& start, int count) {
  const std::string allowed = "an own ID is " + std::to_string(kOwnIdMinDigits) + " to " +
                              std::to_string(kOwnIdMaxDigits) + " digits";
  if (!AllDigits(start)) return "--own-id-start '" + start + "' is not a number: " + allowed;
  if (start.size() < static_cast<std::size_t>(kOwnIdMinDigits) ||
      start.size() > static_cast<std::size_t>(kOwnIdMaxDigits))
    return "--own-id-start '" + start + "' has " + std::to_string(start.size()) + " digits: " + allowed;
  // The IDs only grow: the last one decides.
  const std::string last = OwnIdAt(start, count < 1 ? 1 : count);
  if (last.size() > static_cast<std::size_t>(kOwnIdMaxDigits))
    return "--own-id-start " + start + " with --count " + std::to_string(count) + " reaches " + last + ": " + allowed;
  return {};
}

std::vector<std::pair<std::string, std::string>> FleetValuesAt(const FleetPlan& plan, int position) {
  std::vector<std::pair<std::string, std::string>> out;
  if (plan.ownIdStart) out.emplace_back(kOwnIdField, OwnIdAt(*plan.ownIdStart, position));
  for (const FleetValue& v : plan.values) out.emplace_back(v.name, ExpandPattern(v.pattern, position));
  return out;
}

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

std::string FleetValuesText(const FleetPlan& plan, int position) {
  std::string out;
  for (const auto& [name, value] : FleetValuesAt(plan, position)) out += (out.empty() ? "" : "; ") + name + "=" + value;
  return out;
}

}  // namespace tq
