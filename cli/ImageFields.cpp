/*
 * Turns the radio records into a stream of visitor calls named by the field catalogue, and
 * flattens that stream into dotted paths. StepsOf splits a catalogue name into the records and
 * arrays it lies in. Walker keeps the chain of records currently open; for each field, in
 * catalogue order, it closes what differs from the previous field and opens what is new, so
 * consecutive fields of one record share one object. WalkImage inserts the channel entries after
 * the channel count, and FlatCollector rebuilds paths from the Begin and End calls, numbering
 * array elements as they arrive.
 */
#include "cli/ImageFields.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tq::cli {

namespace {

using fields::Field;
using fields::Storage;

// A field's value as it is meant: a number, the text up to its NUL without
// trailing blanks, a DTMF code only up to its length.
void Emit(FieldVisitor& v, const std::string& name, const Field& f, int number, const std::string& raw) {
  switch (f.storage) {
    case Storage::Integer:
    case Storage::Byte: v.Number(name, number); return;
    case Storage::Text: v.Text(name, TrimFixed(raw)); return;
    // The code becomes an object of Length and Code. Length reports the stored number as is, but
    // the cut is clamped to 0..textSize: a negative length shows no text, and one above textSize
    // shows the whole fixed text.
    case Storage::Code: {
      v.BeginObject(name);
      v.Number("Length", number);
      const int n = std::clamp<int>(number, 0, f.textSize);
      v.Text("Code", TrimFixed(std::string_view(raw).substr(0, static_cast<std::size_t>(n))));
      v.EndObject();
      return;
    }
  }
}

// The records and arrays a dotted name lies in: "Settings.Dtmf.CodeTable[3]"
// is object Settings, object Dtmf, array CodeTable, element 3.
struct Step {
  std::string name;
  bool array = false;
  int element = -1;  // an array's element, -1 for a record
  bool operator==(const Step&) const = default;
};

// The steps down to a field and the field's own name ("" for an array element).
std::vector<Step> StepsOf(const std::string& path, std::string& leaf) {
  // Example: "Settings.Dtmf.CodeTable[3].Code" gives the steps object Settings, object Dtmf, array
  // CodeTable and a nameless element step 3, with leaf "Code". A bracketed last part such as
  // "X.CodeTable[3]" gives only the array step and an empty leaf, so the value lands as a nameless
  // array element and the parsed index is not used.
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const auto dot = path.find('.', start);
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  std::vector<Step> steps;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const auto bracket = part.find('[');
    const bool last = i + 1 == parts.size();
    if (bracket == std::string::npos) {
      if (last) leaf = part;
      else steps.push_back({part, false, -1});
      continue;
    }
    steps.push_back({part.substr(0, bracket), true, -1});
    const int element = std::stoi(part.substr(bracket + 1));
    if (last) leaf.clear();
    else steps.push_back({{}, false, element});
  }
  return steps;
}

// Walks a run of catalogue fields, opening and closing the records and
// arrays their names lie in.
class Walker {
 public:
  explicit Walker(FieldVisitor& v) : v_(v) {}
  // Closing everything on destruction keeps the visitor's Begin and End calls balanced whenever
  // the walker goes out of scope.
  ~Walker() { CloseTo(0); }

  void Field(const fields::Field& f, int number, const std::string& raw) {
    std::string leaf;
    const std::vector<Step> steps = StepsOf(f.name, leaf);
    std::size_t common = 0;
    while (common < open_.size() && common < steps.size() && open_[common] == steps[common]) ++common;
    CloseTo(common);
    for (std::size_t i = common; i < steps.size(); ++i) {
      if (steps[i].array) v_.BeginArray(steps[i].name);
      else v_.BeginObject(steps[i].name);
      open_.push_back(steps[i]);
    }
    Emit(v_, leaf, f, number, raw);
  }

  void CloseTo(std::size_t depth) {
    while (open_.size() > depth) {
      if (open_.back().array) v_.EndArray();
      else v_.EndObject();
      open_.pop_back();
    }
  }

 private:
  FieldVisitor& v_;
  std::vector<Step> open_;
};

// A field without a number or text accessor reports 0 or empty text, and Emit picks whichever the
// storage needs.
int NumberOf(const Field& f, const fields::Holder& h) { return f.access.number ? f.NumberIn(h) : 0; }
std::string TextOf(const Field& f, const fields::Holder& h) { return f.access.text ? f.TextIn(h) : std::string(); }

void WalkImage(const RadioImage& image, FieldVisitor& v, bool withChannels) {
  SideRecord unused;
  // Only Image-scope fields are read here, so the spare side record and the null channel are never
  // reached through h.
  const fields::Holder h{const_cast<RadioImage*>(&image), &unused, nullptr};
  Walker w(v);
  for (const Field& f : fields::DocumentFields()) {
    if (f.scope != fields::Scope::Image) continue;
    w.Field(f, NumberOf(f, h), TextOf(f, h));
    if (!f.Has(fields::kChannelCount) || !withChannels) continue;
    // The entries in use follow their count.
    w.CloseTo(0);
    v.BeginArray("Channels");
    // A negative count lists no channels, and a count above kMaxChannels stops at kMaxChannels.
    const int count = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
    for (int i = 0; i < count; ++i) {
      v.BeginObject("");
      VisitChannel(image.Channels[static_cast<std::size_t>(i)], v);
      v.EndObject();
    }
    v.EndArray();
  }
}

template <std::size_t N>
void Txt(FieldVisitor& v, const char* name, const FixedText<N>& t) {
  v.Text(name, t.Trimmed());
}

}  // namespace

void VisitChannel(const ChannelRecord& c, FieldVisitor& v) {
  const fields::Holder h{nullptr, nullptr, const_cast<ChannelRecord*>(&c)};
  Walker w(v);
  for (const Field& f : fields::ChannelFields()) w.Field(f, NumberOf(f, h), TextOf(f, h));
}

void VisitImage(const RadioImage& image, FieldVisitor& v) { WalkImage(image, v, true); }

void VisitSide(const SideRecord& side, FieldVisitor& v) {
  RadioImage unused;
  const fields::Holder h{&unused, const_cast<SideRecord*>(&side), nullptr};
  for (const Field& f : fields::DocumentFields()) {
    if (f.scope != fields::Scope::Side) continue;
    // Inside the side record: "SideRecord.Flag" is its field Flag.
    Emit(v, f.name.substr(f.name.find('.') + 1), f, NumberOf(f, h), TextOf(f, h));
  }
}

void VisitRadioInfo(const RadioInfoRecord& r, FieldVisitor& v) {
  v.Number("InfoBandCode", r.InfoBandCode);
  Txt(v, "InfoSpare", r.InfoSpare);
  Txt(v, "SerialNumber", r.SerialNumber);
  Txt(v, "ProducedDate", r.ProducedDate);
  Txt(v, "MaintainedDate", r.MaintainedDate);
  Txt(v, "MaintainedDescription", r.MaintainedDescription);
  v.Text("VersionText", r.VersionText);
  v.Text("ModelText", TrimFixed(r.ModelText));
  v.Text("AreaCode", r.AreaCode);
  Txt(v, "ManufactureCode", r.ManufactureCode);
  Txt(v, "UserCode", r.UserCode);
  Txt(v, "DealerCode", r.DealerCode);
  Txt(v, "StockDate", r.StockDate);
  Txt(v, "SellDate", r.SellDate);
  Txt(v, "Seller", r.Seller);
}

// --- Flattening ---

std::string FlatField::Shown() const {
  if (!isText) return std::to_string(number);
  return "\"" + text + "\"";
}

std::string FlatCollector::PathOf(const std::string& name) {
  // Example: under "Settings", BeginArray("CodeTable") then BeginObject("") and Text("Code") give
  // "Settings.CodeTable[0]" and "Settings.CodeTable[0].Code". The next BeginObject("") gets [1],
  // because inside an array the name is ignored and each call takes the next index.
  std::string base = stack_.empty() ? prefix_ : stack_.back().path;
  std::string part;
  if (!stack_.empty() && stack_.back().array) {
    part = "[" + std::to_string(stack_.back().next++) + "]";
    return base + part;
  }
  // An empty name outside an array keeps the parent's path.
  if (name.empty()) return base;
  return base.empty() ? name : base + "." + name;
}

void FlatCollector::Enter(const std::string& name, bool array) {
  Level level;
  level.path = PathOf(name);
  level.array = array;
  stack_.push_back(level);
}

void FlatCollector::Leave() {
  // An End without a matching Begin is ignored.
  if (!stack_.empty()) stack_.pop_back();
}

void FlatCollector::BeginArray(const std::string& name) { Enter(name, true); }

void FlatCollector::Number(const std::string& name, int value) {
  FlatField f;
  f.path = PathOf(name);
  f.number = value;
  fields_.push_back(std::move(f));
}

void FlatCollector::Text(const std::string& name, const std::string& value) {
  FlatField f;
  f.path = PathOf(name);
  f.isText = true;
  f.text = value;
  fields_.push_back(std::move(f));
}

const fields::Field* FieldOfPath(const std::string& path) {
  // When there is no exact match, the last dotted part is dropped and the rest is accepted only if
  // it is a Code field. So "A.B.Length" resolves to the code "A.B", while a text field "A.B" is
  // never returned for "A.B.X".
  if (const fields::Field* f = fields::Find(path)) return f;
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const fields::Field* code = fields::Find(path.substr(0, dot));
  return code && code->storage == fields::Storage::Code ? code : nullptr;
}

std::vector<FlatField> FlattenChannel(const ChannelRecord& channel) {
  FlatCollector c;
  VisitChannel(channel, c);
  return c.Fields();
}

std::vector<FlatField> FlattenImageWithoutChannels(const RadioImage& image) {
  FlatCollector c;
  // withChannels false skips the Channels array; the channel count itself is still listed.
  WalkImage(image, c, false);
  return c.Fields();
}

std::vector<FlatField> FlattenSide(const SideRecord& side) {
  // The prefix makes every side path start with "SideRecord.", matching the key ImageToJson gives
  // the side record.
  FlatCollector c("SideRecord");
  VisitSide(side, c);
  return c.Fields();
}

}  // namespace tq::cli
