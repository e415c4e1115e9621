/*
 * Compares a radio image with a file image in two ways. DifferingBlocks marks the 16-byte blocks
 * whose raw bytes differ, and CompareImages compares unpacked fields. Channels are matched by
 * their stored number through ChannelsByNumber and compared field by field, then the rest of the
 * image and the side record go through CompareFlat. Both skip any field that FieldOfPath does not
 * know or that the radio does not hold. Channel values are worded as the table shows them, through
 * ShownChannelField.
 */
#include "cli/VerifyCompare.h"

#include <algorithm>
#include <array>
#include <map>

#include "cli/ImageFields.h"
#include "cli/ShowText.h"

namespace tq::cli {

namespace {

constexpr int kBlock = 16;

std::map<int, const ChannelRecord*> ChannelsByNumber(const RadioImage& image) {
  std::map<int, const ChannelRecord*> m;
  // ChannelCount is clamped to 0..kMaxChannels before indexing; when two slots share a ChNo,
  // emplace keeps the first.
  const int count = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& c = image.Channels[static_cast<std::size_t>(i)];
    m.emplace(c.ChNo, &c);
  }
  return m;
}

// A channel field as the channel table and editor show it, with the stored
// value where the shown text alone could hide the difference.
std::string ShownChannelField(const ChannelRecord& c, const FlatField& f, const TextSource& texts,
                              const FreContext& fre) {
  if (f.path == "RxFre") {
    const std::string shown = GetShowFre(c.RxFre.View(), fre);
    // An empty frequency display is shown as "(none)".
    return shown.empty() ? "(none)" : shown;
  }
  if (f.path == "OffSet") return GetShowOffSet(c.OffSet.View(), c.OffSetDir);
  // Tones and list fields show the table's text with the stored number in parentheses, such as "
  // (2)", so two values that share a text still differ visibly.
  if (f.path == "RxTone" || f.path == "TxTone") return ToneCellText(texts, f.number) + " (" + std::to_string(f.number) + ")";
  auto item = [&](ChannelList list) {
    return ListItemText(texts, list, f.number) + " (" + std::to_string(f.number) + ")";
  };
  if (f.path == "TxPower") return item(ChannelList::Power);
  if (f.path == "ScanSkip") return item(ChannelList::Skip);
  if (f.path == "OptSignal") return item(ChannelList::Signal);
  if (f.path == "ChSpace") return item(ChannelList::Spacing);
  return f.Shown();
}

void CompareFlat(const std::vector<FlatField>& radio, const std::vector<FlatField>& file,
                 std::vector<Difference>& out) {
  // Both come from the same walk, so the fields stand in the same order.
  const std::size_t n = std::min(radio.size(), file.size());
  for (std::size_t i = 0; i < n; ++i) {
    // What the radio does not keep cannot differ (the format tag, FM presets, the side record's tag).
    const fields::Field* f = FieldOfPath(radio[i].path);
    if (!f || !f->HeldByRadio()) continue;
    if (!radio[i].SameValue(file[i])) out.push_back({radio[i].path, radio[i].Shown(), file[i].Shown()});
  }
}

}  // namespace

std::vector<int> DifferingBlocks(std::span<const std::uint8_t> radio, std::span<const std::uint8_t> file) {
  std::vector<int> blocks;
  // Runs over the longer buffer, and bytes past the end of the shorter one count as differing;
  // with a radio buffer of 40 bytes and a file of 32, blocks 0 and 16 compare bytes, and block 32
  // differs because the file has no byte 32.
  const std::size_t size = std::max(radio.size(), file.size());
  for (std::size_t start = 0; start < size; start += kBlock) {
    bool same = true;
    for (std::size_t i = start; i < start + kBlock && i < size; ++i) {
      if (i >= radio.size() || i >= file.size() || radio[i] != file[i]) {
        same = false;
        break;
      }
    }
    // start is the block's offset in the buffer, which the header takes as the radio address.
    if (!same) blocks.push_back(static_cast<int>(start));
  }
  return blocks;
}

std::vector<Difference> CompareImages(const RadioImage& radio, const SideRecord& radioSide, const RadioImage& file,
                                      const SideRecord& fileSide, const TextSource& texts, const FreContext& fre) {
  std::vector<Difference> out;
  const auto radioChannels = ChannelsByNumber(radio);
  const auto fileChannels = ChannelsByNumber(file);
  // Only numbers 1..kMaxChannels are visited, in that order; a ChNo outside that range is never
  // compared.
  for (int n = 1; n <= kMaxChannels; ++n) {
    const auto r = radioChannels.find(n);
    const auto f = fileChannels.find(n);
    const bool inRadio = r != radioChannels.end();
    const bool inFile = f != fileChannels.end();
    const std::string name = "CH " + std::to_string(n);
    if (!inRadio && !inFile) continue;
    if (inRadio != inFile) {
      // A channel present in only one image is a single difference with no field details.
      out.push_back({name, inRadio ? "present" : "absent", inFile ? "present" : "absent"});
      continue;
    }
    const auto rf = FlattenChannel(*r->second);
    const auto ff = FlattenChannel(*f->second);
    for (std::size_t i = 0; i < rf.size() && i < ff.size(); ++i) {
      const fields::Field* field = FieldOfPath(rf[i].path);
      if (!field || !field->HeldByRadio()) continue;
      if (rf[i].SameValue(ff[i])) continue;
      out.push_back({name + " " + rf[i].path, ShownChannelField(*r->second, rf[i], texts, fre),
                     ShownChannelField(*f->second, ff[i], texts, fre)});
    }
  }
  // Non-channel fields come after all channels, then the side record, which gives the order that
  // the header states.
  CompareFlat(FlattenImageWithoutChannels(radio), FlattenImageWithoutChannels(file), out);
  CompareFlat(FlattenSide(radioSide), FlattenSide(fileSide), out);
  return out;
}

std::string FormatDifference(const Difference& d) {
  return d.field + ": radio " + d.radio + ", file " + d.file;
}

}  // namespace tq::cli
