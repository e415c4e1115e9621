#pragma once
// The values that differ from radio to radio when one configuration is
// written to many radios in a row: a DTMF own ID counted up from a start,
// and any field set by a pattern in which "{n}" stands for the radio's
// position in the run (1, 2, ...). The fields themselves are reached through
// a FieldSetter (the pages' rules, or the field catalogue's values); here are
// the patterns and their checks.
#include <optional>
#include <string>
#include <vector>

#include "model/Document.h"
#include "model/FieldCatalogue.h"

namespace tq {

// The field the own ID goes into, by its name in `tq318 set`.
inline constexpr const char* kOwnIdField = "Settings.Dtmf.OwnId";
// An own ID is 3 to 10 digits.
inline constexpr int kOwnIdMinDigits = 3;
inline constexpr int kOwnIdMaxDigits = 10;

struct FleetValue {
  std::string name;
  std::string pattern;  // "{n}" is replaced by the position
};

struct FleetPlan {
  std::optional<std::string> ownIdStart;  // digits as given: "101", "0010"
  std::vector<FleetValue> values;         // in the order given

  bool Empty() const { return !ownIdStart && values.empty(); }
};

// Sets one field of the document being prepared; false with one line of
// error when the name is unknown or the value is not taken.
class FieldSetter {
 public:
  virtual ~FieldSetter() = default;
  virtual bool Set(const std::string& name, const std::string& value, std::string& error) = 0;
};

// A channel's field as the configuration text and `tq318 diff` name it:
// "CH 5 decode" is the receive tone (RxTone) of channel 5.
struct ChannelFieldRef {
  int channel = 0;  // 1..128
  const fields::Field* field = nullptr;
};
// The channel and field of a name of that form; std::nullopt for a name of
// another form (no "CH " before it). For a name of that form that names no
// channel field, std::nullopt with the error.
std::optional<ChannelFieldRef> ParseChannelFieldName(const std::string& name, std::string& error);

// The fields of the catalogue that no page of settings edits, each value in
// the form the configuration text writes it ("446.00625", "High", "D023N",
// "true"), checked against what the field's catalogue entry accepts:
//   - a channel's fields as "CH <number> <key>" (the channel must be in the
//     document); a frequency sets the channel's step kinds and a tone its
//     busy lock as the pages derive them;
//   - the document's other fields (FM presets, test pairs, ...) by their names.
class CatalogueFields : public FieldSetter {
 public:
  // english: the texts the values' names are read in.
  CatalogueFields(Document& doc, const TextSource& english) : doc_(doc), english_(english) {}
  bool Set(const std::string& name, const std::string& value, std::string& error) override;
  // Whether a name is one of the document's fields these set (not a channel's).
  static bool IsDocumentField(const std::string& name);
  // The channel fields' keys, for a message: "rx, direction, offset, ...".
  static std::string ChannelKeys();

 private:
  Document& doc_;
  const TextSource& english_;
};

// "NAME=VALUE" with a non-empty name; std::nullopt with the error otherwise.
std::optional<FleetValue> ParseFleetValue(const std::string& argument, std::string& error);

// The pattern with every "{n}" replaced by the position.
std::string ExpandPattern(const std::string& pattern, int position);

// The own ID of the radio at a position: the start plus position - 1, with
// as many digits as the start has at least (leading zeros kept: "0010" gives
// "0010", "0011", ...). Empty when the start is no number.
std::string OwnIdAt(const std::string& start, int position);

// Empty when the own IDs of positions 1..count all have 3 to 10 digits;
// otherwise why not. count 0 (no limit) checks the first radio only.
std::string CheckOwnIdStart(const std::string& start, int count);

// The last position whose own ID still fits the field (10 digits: the ID
// 9999999999); 0 when the start is no own ID. Capped at the largest int.
int LastOwnIdPosition(const std::string& start);
// The last position that has values of its own (0: every position has).
int LastPosition(const FleetPlan& plan);

// The radio's values in order, own ID first: name and value.
std::vector<std::pair<std::string, std::string>> FleetValuesAt(const FleetPlan& plan, int position);

// Sets the values of a position through the setter; false with the error
// (naming the radio's position) at the first value that is not taken.
bool ApplyFleetValues(const FleetPlan& plan, int position, FieldSetter& setter, std::string& error);

// The values for the log: "Settings.Dtmf.OwnId=101; TotTime=30".
std::string FleetValuesText(const FleetPlan& plan, int position);

}  // namespace tq
