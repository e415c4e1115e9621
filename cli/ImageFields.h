#pragma once
// Every field of the radio data image, its side record and the radio
// information record, under the name its record gives it (ChNo, RxFre, ...,
// Settings.Features.SquelchLevel). One walk over the field catalogue
// (model/FieldCatalogue.h) serves the JSON output, the settings listing of
// `show` and the field names of `verify`, so a field is named the same
// everywhere: the records and arrays a field lies in follow from its name.
#include <string>
#include <string_view>
#include <vector>

#include "model/FieldCatalogue.h"
#include "model/RadioImage.h"
#include "model/RadioInfo.h"

namespace tq::cli {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // name is empty for the elements of an array.
  virtual void BeginObject(const std::string& name) = 0;
  virtual void EndObject() = 0;
  virtual void BeginArray(const std::string& name) = 0;
  virtual void EndArray() = 0;
  virtual void Number(const std::string& name, int value) = 0;
  // A text field as it is meant (the fixed-text reading: trailing blanks
  // removed, cut at the first NUL; a DTMF code only up to its length).
  virtual void Text(const std::string& name, const std::string& value) = 0;
};

// One channel record, every field in record order.
void VisitChannel(const ChannelRecord& channel, FieldVisitor& visitor);
// The image in field order: FormatTag, ChannelCount, Channels (the entries in
// use), FmPresets, TestPairs, Model, Settings, ResetInhibit.
void VisitImage(const RadioImage& image, FieldVisitor& visitor);
// Tag and Flag.
void VisitSide(const SideRecord& side, FieldVisitor& visitor);
// Every field of the radio information record.
void VisitRadioInfo(const RadioInfoRecord& info, FieldVisitor& visitor);

// A field flattened to its dotted path ("Settings.Dtmf.CodeTable[3].Code").
struct FlatField {
  std::string path;
  bool isText = false;
  int number = 0;
  std::string text;

  // The value as a listing shows it: the number, or the text in quotes.
  std::string Shown() const;
  bool SameValue(const FlatField& other) const {
    return isText == other.isText && number == other.number && text == other.text;
  }
};

// Collects the fields of one walk, prefixing every path with prefix.
class FlatCollector : public FieldVisitor {
 public:
  explicit FlatCollector(std::string prefix = {}) : prefix_(std::move(prefix)) {}

  void BeginObject(const std::string& name) override { Enter(name); }
  void EndObject() override { Leave(); }
  void BeginArray(const std::string& name) override;
  void EndArray() override { Leave(); }
  void Number(const std::string& name, int value) override;
  void Text(const std::string& name, const std::string& value) override;

  const std::vector<FlatField>& Fields() const { return fields_; }

 private:
  struct Level {
    std::string path;
    bool array = false;
    int next = 0;  // index of the next element of an array
  };
  std::string PathOf(const std::string& name);
  void Enter(const std::string& name, bool array = false);
  void Leave();

  std::string prefix_;
  std::vector<Level> stack_;
  std::vector<FlatField> fields_;
};

// The catalogue field of a flattened path (a DTMF code's ".Length" and
// ".Code" are parts of their code), or null.
const fields::Field* FieldOfPath(const std::string& path);

std::vector<FlatField> FlattenChannel(const ChannelRecord& channel);
// The image without its channels, and the side record under "SideRecord".
std::vector<FlatField> FlattenImageWithoutChannels(const RadioImage& image);
std::vector<FlatField> FlattenSide(const SideRecord& side);

}  // namespace tq::cli
