/*
 * Converts a RadioImage and a SideRecord to and from their fixed byte forms by walking the field
 * catalogue. Each field's storage kind gives its width and how its bytes are read or written, and
 * its fileOffset gives where they go. Encoding and decoding walk the same entries: document fields
 * are filtered by scope, and channel fields repeat for every channel record. A Holder points at
 * the record a field belongs to, and the other record is a throwaway local.
 */
#include "ImageFile.h"

#include <cassert>

#include "ByteIo.h"
#include "FieldCatalogue.h"

namespace tq::file {
namespace {

using Out = std::span<std::uint8_t>;
using In = std::span<const std::uint8_t>;
using fields::Field;
using fields::Holder;
using fields::Storage;

// Every field at its own offset, as the field catalogue places it; encoding
// and decoding walk the same entries.
std::size_t Width(const Field& f) {
  // A Code field is a 16-bit number followed by its text, so a textSize of 16 takes 18 bytes.
  switch (f.storage) {
    case Storage::Integer: return 2;
    case Storage::Byte: return 1;
    case Storage::Text: return static_cast<std::size_t>(f.textSize);
    case Storage::Code: return 2 + static_cast<std::size_t>(f.textSize);
  }
  // Reached only for a storage value outside the four cases; such a field takes no bytes.
  return 0;
}

void PutChars(Out out, std::size_t at, const std::string& chars, std::size_t n) {
  // Blanks pad the text to n bytes and a longer text is cut at n: "AB" with n 4 writes 'A', 'B', '
  // ', ' '.
  for (std::size_t i = 0; i < n; ++i) out[at + i] = static_cast<std::uint8_t>(i < chars.size() ? chars[i] : ' ');
}

std::string GetChars(In in, std::size_t at, std::size_t n) {
  // Keeps all n bytes as they are, padding included; nothing is trimmed.
  return std::string(reinterpret_cast<const char*>(in.data() + at), n);
}

void Write(const Field& f, const Holder& h, Out out, std::size_t at) {
  switch (f.storage) {
    // The number is narrowed to 16 bits before it is stored.
    case Storage::Integer: PutLe16(out, at, static_cast<std::int16_t>(f.NumberIn(h))); return;
    case Storage::Byte: out[at] = static_cast<std::uint8_t>(f.NumberIn(h)); return;
    case Storage::Text: PutChars(out, at, f.TextIn(h), Width(f)); return;
    case Storage::Code:
      PutLe16(out, at, static_cast<std::int16_t>(f.NumberIn(h)));
      PutChars(out, at + 2, f.TextIn(h), Width(f) - 2);
      return;
  }
}

void Read(const Field& f, const Holder& h, In in, std::size_t at) {
  switch (f.storage) {
    case Storage::Integer: f.SetNumberIn(h, GetLe16(in, at)); return;
    case Storage::Byte: f.SetNumberIn(h, in[at]); return;
    case Storage::Text: f.SetTextIn(h, GetChars(in, at, Width(f))); return;
    case Storage::Code:
      f.SetNumberIn(h, GetLe16(in, at));
      f.SetTextIn(h, GetChars(in, at + 2, Width(f) - 2));
      return;
  }
}

// Each region must start where the previous one ends, so a changed size or count fails to compile.
static_assert(kChannels + kChannelSize * kMaxChannels == kFmPresets);
static_assert(kFmPresets + kFmPresetSize * kFmPresetCount == kTestPairs);
static_assert(kTestPairs + kTestPairSize * kTestPairCount == kModel);
static_assert(kModel + 9 == kSettings);
static_assert(kSettings + set::Size == kResetInhibit);
static_assert(set::CodeTable + set::DtmfCodeSize * kDtmfCodeTableSize == set::MessageLines);

}  // namespace

ImageBytes EncodeImage(const RadioImage& image) {
  // Bytes that no field covers stay 0.
  ImageBytes bytes{};
  // The holder serves both directions; writing only reads the records.
  auto& img = const_cast<RadioImage&>(image);
  SideRecord unused;
  for (const Field& f : fields::DocumentFields())
    if (f.scope == fields::Scope::Image) Write(f, Holder{&img, &unused, nullptr}, bytes, f.fileOffset);
  // Every channel record is written, whatever the image's channel count.
  for (int i = 0; i < kMaxChannels; ++i)
    for (const Field& f : fields::ChannelFields())
      Write(f, Holder{nullptr, nullptr, &img.Channels[static_cast<std::size_t>(i)]}, bytes,
            kChannels + kChannelSize * static_cast<std::size_t>(i) + f.fileOffset);
  return bytes;
}

RadioImage DecodeImage(std::span<const std::uint8_t> bytes) {
  RadioImage img;
  // Input shorter than the older form leaves the image at its defaults.
  if (bytes.size() < kOlderImageSize) return img;
  SideRecord unused;
  // The older form ends before ResetInhibit, which then reads as 0.
  for (const Field& f : fields::DocumentFields())
    if (f.scope == fields::Scope::Image && f.fileOffset + Width(f) <= bytes.size())
      Read(f, Holder{&img, &unused, nullptr}, bytes, f.fileOffset);
  // Channel reads need no bounds check: the channel region ends at kFmPresets, well inside the
  // length checked above.
  for (int i = 0; i < kMaxChannels; ++i)
    for (const Field& f : fields::ChannelFields())
      Read(f, Holder{nullptr, nullptr, &img.Channels[static_cast<std::size_t>(i)]}, bytes,
           kChannels + kChannelSize * static_cast<std::size_t>(i) + f.fileOffset);
  return img;
}

std::array<std::uint8_t, kSideSize> EncodeSide(const SideRecord& side) {
  std::array<std::uint8_t, kSideSize> b{};
  RadioImage unused;
  for (const Field& f : fields::DocumentFields())
    if (f.scope == fields::Scope::Side) Write(f, Holder{&unused, const_cast<SideRecord*>(&side), nullptr}, b, f.fileOffset);
  return b;
}

SideRecord DecodeSide(std::span<const std::uint8_t> bytes) {
  SideRecord s;
  // A shorter input yields a default record.
  if (bytes.size() < kSideSize) return s;
  RadioImage unused;
  for (const Field& f : fields::DocumentFields())
    if (f.scope == fields::Scope::Side) Read(f, Holder{&unused, &s, nullptr}, bytes, f.fileOffset);
  return s;
}

}  // namespace tq::file
