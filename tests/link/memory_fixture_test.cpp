// The packer and the unpacker against hand-made radio memory images and the
// documents they stand for. The images in tests/data/memory are written by
// make_fixture.py from the radio's memory map and the data-file layout, never
// by the program's own packer or data-file writer, so a fault that packing and
// unpacking share (two bits swapped both ways, a field forgotten both ways)
// still shows here.
//
//   main          document.dat packs to main_memory.bin and main_memory.bin
//                 unpacks to document.dat: both directions.
//   pack_edges    packing only: values a read cannot give back as they were.
//   unpack_edges  unpacking only: bytes no packing writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "link/ModCommFun.h"
#include "model/ImageFile.h"
#include "support/OpenedDocument.h"
#include "support/TempDir.h"

namespace tq {
namespace {

const std::string kDataDir = std::string(TQ_SOURCE_DIR) + "/tests/data/memory/";

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  const std::string s = fakes::ReadAll(path);
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// The manifest of one fixture (see make_fixture.py).
struct Fixture {
  std::string memory;
  std::string document;
  std::string model;
  std::string band;
  std::vector<std::pair<std::string, std::string>> extraPairs;  // receive, transmit
  std::vector<int> reservedAfterPack;
  std::vector<std::pair<int, int>> loose;  // addresses whose packed bytes are not fixed
};

Fixture LoadFixture(const std::string& name) {
  Fixture f;
  std::ifstream in(kDataDir + name + ".fixture");
  EXPECT_TRUE(in) << name;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (key == "memory") f.memory = rest;
    if (key == "document") f.document = rest;
    if (key == "model") f.model = rest;
    if (key == "band") f.band = rest;
    if (key == "extra_pair") {
      std::istringstream p(rest);
      std::string rx, tx;
      p >> rx >> tx;
      f.extraPairs.emplace_back(rx, tx);
    }
    if (key == "reserved_after_pack") {
      std::istringstream p(rest);
      for (int r; p >> r;) f.reservedAfterPack.push_back(r);
    }
    if (key == "loose") {
      std::istringstream p(rest);
      std::string first, last;
      p >> first >> last;
      f.loose.emplace_back(std::stoi(first, nullptr, 16), std::stoi(last, nullptr, 16));
    }
  }
  return f;
}

// The field of every byte, from a names file: "first last name" per field.
struct FieldNames {
  struct Field { int first; int last; std::string name; };
  std::vector<Field> fields;

  explicit FieldNames(const std::string& file) {
    std::ifstream in(kDataDir + file);
    std::string first, last, line;
    while (in >> first) {
      if (first[0] == '#') {
        std::getline(in, line);
        continue;
      }
      in >> last;
      std::getline(in >> std::ws, line);
      fields.push_back({std::stoi(first, nullptr, 16), std::stoi(last, nullptr, 16), line});
    }
  }
  const Field* At(int offset) const {
    for (const Field& f : fields)
      if (offset >= f.first && offset <= f.last) return &f;
    return nullptr;
  }
};

std::string Hex(int v, int width) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 0xF];
  return s;
}

// Bytes as hex, with the printable ones also as text ("48 49 00 | HI.").
std::string ShowBytes(const std::vector<std::uint8_t>& bytes, int first, int last) {
  std::string hex, text;
  for (int i = first; i <= last; ++i) {
    const std::uint8_t b = bytes[static_cast<std::size_t>(i)];
    hex += Hex(b, 2) + " ";
    text += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
  }
  return hex + "| " + text;
}

// Every field in which two byte images differ, the first one first; empty
// when they agree. Offsets inside `skip` are not compared.
std::string Differences(const std::vector<std::uint8_t>& want, const std::vector<std::uint8_t>& got,
                        const FieldNames& names, const char* where, const char* gotName,
                        const std::vector<std::pair<int, int>>& skip = {}) {
  if (want.size() != got.size())
    return "sizes differ: " + std::to_string(want.size()) + " and " + std::to_string(got.size());
  std::string out;
  int fields = 0;
  for (int a = 0; a < static_cast<int>(want.size()); ++a) {
    const bool skipped = std::any_of(skip.begin(), skip.end(), [a](const auto& r) { return a >= r.first && a <= r.second; });
    if (skipped || want[static_cast<std::size_t>(a)] == got[static_cast<std::size_t>(a)]) continue;
    const FieldNames::Field* f = names.At(a);
    const int first = f ? f->first : a;
    const int last = f ? f->last : a;
    if (fields++ < 40) {
      out += std::string(out.empty() ? "first difference at " : "                 at ") + where + " 0x" + Hex(a, 4) +
             ", " + (f ? f->name : std::string("?")) + " (0x" + Hex(first, 4) + "..0x" + Hex(last, 4) + ")\n" +
             "    fixture:  " + ShowBytes(want, first, last) + "\n    " + gotName + ": " + ShowBytes(got, first, last) +
             "\n";
    }
    a = last;  // one report per field
  }
  if (fields > 40) out += "... " + std::to_string(fields - 40) + " more fields differ\n";
  return out;
}

void SetExtraPairs(Document& doc, const Fixture& f) {
  ASSERT_EQ(f.extraPairs.size(), static_cast<std::size_t>(kExtraTestPairCount));
  for (std::size_t i = 0; i < f.extraPairs.size(); ++i) {
    doc.extraPairs[i].RxFre = f.extraPairs[i].first;
    doc.extraPairs[i].TxFre = f.extraPairs[i].second;
  }
}

// --- Packing: the data file, read by the program, packs to the image ---------

class PackFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(PackFixture, DocumentPacksToTheImageByteForByte) {
  const Fixture f = LoadFixture(GetParam());
  const std::vector<std::uint8_t> expected = ReadBytes(kDataDir + f.memory);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(mem::kMainSize));

  // The data file and its side file as the program opens them.
  Document doc = fakes::OpenedDocument(kDataDir + f.document);
  SetExtraPairs(doc, f);  // they travel with a write but live outside the data file

  RememberedOptionBits remembered{};
  ModCommFun fun(doc, remembered);
  fun.ClearMain();
  ASSERT_TRUE(fun.PackImage());
  const std::vector<std::uint8_t> packed(fun.Main().begin(), fun.Main().end());

  const FieldNames names("memory_fields.txt");
  const std::string diff = Differences(expected, packed, names, "address", "packed  ", f.loose);
  EXPECT_TRUE(diff.empty()) << f.document << " does not pack to " << f.memory << ":\n" << diff;

  // Packing marks the channels without a receive frequency in the document.
  if (!f.reservedAfterPack.empty()) {
    ASSERT_EQ(doc.working.ChannelCount, static_cast<int>(f.reservedAfterPack.size()));
    for (std::size_t i = 0; i < f.reservedAfterPack.size(); ++i)
      EXPECT_EQ(doc.working.Channels[i].Reserved, f.reservedAfterPack[i])
          << "Reserved of entry " << i << " (channel " << doc.working.Channels[i].ChNo << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(MemoryFixture, PackFixture, ::testing::Values("main", "pack_edges"));

// --- Unpacking: the image unpacks to the data file ------------------------------

class UnpackFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(UnpackFixture, ImageUnpacksToTheDocumentFieldByField) {
  const Fixture f = LoadFixture(GetParam());
  const std::vector<std::uint8_t> memory = ReadBytes(kDataDir + f.memory);
  ASSERT_EQ(memory.size(), static_cast<std::size_t>(mem::kMainSize));
  const Document expected = fakes::OpenedDocument(kDataDir + f.document);

  // A document full of other values, so that a field the unpacker forgets
  // keeps a value no fixture holds.
  Document doc;
  const std::vector<std::uint8_t> poison(file::kImageSize, 0x2A);
  doc.working = file::DecodeImage(poison);
  doc.workingSide.Tag = "V200";
  doc.workingSide.Flag = 0x2A;
  for (TestFrequencyPair& p : doc.extraPairs) p.RxFre = p.TxFre = "2A2A2A2A";
  doc.modelName = "POISON";
  doc.SetBandText("66 - 88 MHz");
  const RadioImage before = doc.working;

  RememberedOptionBits remembered{};
  ModCommFun fun(doc, remembered);
  std::copy(memory.begin(), memory.end(), fun.Main().begin());
  fun.UnpackImage();

  // What a read leaves as it was: the format tag and the FM presets.
  EXPECT_EQ(doc.working.FormatTag, before.FormatTag);
  EXPECT_EQ(doc.working.FmPresets, before.FmPresets);

  // Everything else against the data file, in its byte form: the unpacked
  // image written by the program's data-file writer, with the parts a read
  // does not produce (format tag, FM presets, the unused channel entries)
  // taken from the fixture.
  RadioImage got = doc.working;
  const RadioImage& want = expected.working;
  got.FormatTag = want.FormatTag;
  got.FmPresets = want.FmPresets;
  const int count = std::clamp<int>(got.ChannelCount, 0, kMaxChannels);
  for (int i = count; i < kMaxChannels; ++i) got.Channels[static_cast<std::size_t>(i)] = want.Channels[static_cast<std::size_t>(i)];
  const auto gotBytes = file::EncodeImage(got);
  const FieldNames names("document_fields.txt");
  const std::string diff = Differences(ReadBytes(kDataDir + f.document),
                                       std::vector<std::uint8_t>(gotBytes.begin(), gotBytes.end()), names,
                                       "data-file offset", "unpacked");
  EXPECT_TRUE(diff.empty()) << f.memory << " does not unpack to " << f.document << ":\n" << diff;

  // Beside the image: the alarm switch of the side record, the five extra
  // test pairs, and the document's model and band.
  EXPECT_EQ(doc.workingSide.Flag, expected.workingSide.Flag) << "alarm switch (side Flag)";
  for (std::size_t i = 0; i < f.extraPairs.size(); ++i) {
    EXPECT_EQ(doc.extraPairs[i].RxFre.Raw(), f.extraPairs[i].first) << "extra test pair " << i + 1;
    EXPECT_EQ(doc.extraPairs[i].TxFre.Raw(), f.extraPairs[i].second) << "extra test pair " << i + 1;
  }
  EXPECT_EQ(doc.modelName, f.model);
  EXPECT_EQ(doc.bandText, f.band);
}

INSTANTIATE_TEST_SUITE_P(MemoryFixture, UnpackFixture, ::testing::Values("main", "unpack_edges"));

}  // namespace
}  // namespace tq
