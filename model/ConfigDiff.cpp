/*
 * Compares two configurations through the same value rendering that the text export uses. Channels
 * are paired by their number through ordered maps; each pair's channel fields are compared, then
 * the document fields. A field differs when its read-back-checked values differ. It is shown in
 * its page form unless that form hides the difference. AsTheRadioHoldsIt packs and unpacks a
 * configuration so that a file can be compared with what a radio would return, and DiffText
 * renders the list with its count.
 */
#include "model/ConfigDiff.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "model/DataFile.h"
#include "model/MemoryImage.h"

namespace tq::config {

using fields::Field;
using fields::Holder;

namespace {

// Stands in for the side of a channel that only the other configuration has.
constexpr const char* kNoChannel = "(no channel)";

std::map<int, const ChannelRecord*> ChannelsByNumber(const RadioImage& image) {
  std::map<int, const ChannelRecord*> out;
  // ChannelCount is clamped to 0..kMaxChannels. For a number held twice the first record wins,
  // because emplace does not overwrite.
  const int count = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < count; ++i) out.emplace(image.Channels[static_cast<std::size_t>(i)].ChNo, &image.Channels[static_cast<std::size_t>(i)]);
  return out;
}

// The value functions take non-const pointers but only read through them; ReadsBack works on
// copies.
Holder Of(const ChannelRecord* c) { return Holder{nullptr, nullptr, const_cast<ChannelRecord*>(c)}; }
Holder Of(const Config& c) {
  return Holder{const_cast<RadioImage*>(&c.image), const_cast<SideRecord*>(&c.side), nullptr};
}

// A field that differs, shown as the pages show it; when only the stored
// characters differ (a NUL after a code), as stored.
std::optional<std::pair<std::string, std::string>> Differing(const Field& f, const Holder& a, const BandLimits& bandA,
                                                             const Holder& b, const BandLimits& bandB,
                                                             const TextSource& english) {
  // Stored-checked values decide whether the field differs at all; the shown values decide how it
  // is written.
  const TextValue va = ValueOf(f, a, bandA, english);
  const TextValue vb = ValueOf(f, b, bandB, english);
  if (va == vb) return std::nullopt;
  const TextValue sa = ShownValueOf(f, a, bandA, english);
  const TextValue sb = ShownValueOf(f, b, bandB, english);
  // Equal shown forms, for example a code that differs only after a NUL, would hide the
  // difference, so the read-back-checked values are shown instead.
  if (sa == sb) return std::make_pair(Shown(va), Shown(vb));
  return std::make_pair(Shown(sa), Shown(sb));
}

}  // namespace

std::string Shown(const TextValue& v) {
  using K = TextValue::Kind;
  // A quoted text drops its quotes only when it is non-empty, has no blank at either end and has
  // no control byte. So "" and a trailing blank stay visible.
  if (v.kind == K::Quoted) {
    const bool plain = !v.text.empty() && v.text.front() != ' ' && v.text.back() != ' ' &&
                       std::none_of(v.text.begin(), v.text.end(), [](char c) { return c >= 0 && c < 0x20; });
    return plain ? v.text : v.Yaml();
  }
  return v.Yaml();
}

std::string Difference::Line() const {
  // "CH 5 decode" for a channel field, "CH 9" for a channel present on one side only, and the bare
  // key for a setting.
  std::string name = channel > 0 ? "CH " + std::to_string(channel) + (key.empty() ? "" : " " + key) : key;
  return name + ": " + from + " -> " + to;
}

std::vector<Difference> Diff(const Config& a, const Config& b, const TextSource& english, Compared compared) {
  std::vector<Difference> out;
  const bool radio = compared == Compared::RadioFields;
  // Each side's frequencies are rendered against that side's own band.
  const BandLimits bandA = LimitsOfBand(a.image.Model.BandCode);
  const BandLimits bandB = LimitsOfBand(b.image.Model.BandCode);

  // The band is compared by its code, so two codes without text that differ still make a line.
  if (ModelText(a.image) != ModelText(b.image)) out.push_back({0, "Model.ModelName", "model", ModelText(a.image), ModelText(b.image)});
  if (a.image.Model.BandCode != b.image.Model.BandCode)
    out.push_back({0, "Model.BandCode", "band", BandTextOf(a.image), BandTextOf(b.image)});

  // Channels by number, in number order.
  const auto channelsA = ChannelsByNumber(a.image);
  const auto channelsB = ChannelsByNumber(b.image);
  // The union of both sides' numbers in ascending order; a number present on one side only leaves
  // the other pointer null.
  std::map<int, std::pair<const ChannelRecord*, const ChannelRecord*>> both;
  for (const auto& [n, c] : channelsA) both[n].first = c;
  for (const auto& [n, c] : channelsB) both[n].second = c;
  const Field& rx = fields::Get("RxFre");
  for (const auto& [n, pair] : both) {
    const auto [ca, cb] = pair;
    if (!ca || !cb) {
      // A one-sided line shows the present channel's receive frequency, read with the band of that
      // channel's side.
      const std::string present = Shown(ValueOf(rx, Of(ca ? ca : cb), ca ? bandA : bandB, english));
      out.push_back({n, {}, {}, ca ? present : kNoChannel, cb ? present : kNoChannel});
      continue;
    }
    for (const Field* f : ChannelTextFields()) {
      // With RadioFields, fields the radio does not keep are skipped, for channels here and for
      // settings below.
      if (radio && !f->HeldByRadio()) continue;
      if (const auto d = Differing(*f, Of(ca), bandA, Of(cb), bandB, english))
        out.push_back({n, f->name, f->key, d->first, d->second});
    }
  }

  for (const Field* f : DocumentTextFields()) {
    if (radio && !f->HeldByRadio()) continue;
    if (const auto d = Differing(*f, Of(a), bandA, Of(b), bandB, english))
      out.push_back({0, f->name, TextKey(*f), d->first, d->second});
  }
  return out;
}

bool AsTheRadioHoldsIt(const Config& config, Config& out) {
  Document doc;
  doc.working = config.image;
  doc.workingSide = config.side;
  TakeModelFromImage(doc, config.image);
  MainBuffer main;
  // Filled with 0xFF before packing, so any byte the packer does not write is 0xFF rather than 0.
  main.fill(0xFF);
  if (!PackImage(doc, main)) return false;
  // Unpacks into the same document, overwriting working and workingSide with what a read of that
  // buffer would give.
  UnpackImage(main, doc);
  out = Config{doc.working, doc.workingSide};
  return true;
}

std::string DiffText(const std::vector<Difference>& differences) {
  std::string out;
  for (const Difference& d : differences) out += d.Line() + "\n";
  const std::size_t n = differences.size();
  // For example "1 difference", "3 differences", or "No differences" for an empty list.
  out += n == 0 ? std::string("No differences\n")
                : std::to_string(n) + (n == 1 ? " difference" : " differences") + "\n";
  return out;
}

}  // namespace tq::config
