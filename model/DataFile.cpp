#include "DataFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "Bands.h"
#include "FieldCatalogue.h"
#include "ImageFile.h"
#include "TestDataFile.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

// Reads at most maxSize bytes from the start of a regular file and tells the
// file's full size. False when the file cannot be opened or read, and at once
// for anything that is no regular file (a FIFO or device never blocks here).
bool ReadStart(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
               std::uint64_t& size) {
  return ReadRegularFile(path, maxSize, bytes, size);
}

// The data file and its side file, as the save names them.
RecoverOutcome RecoverDataFile(const std::string& path) {
  std::vector<std::string> group{path};
  if (std::string side = SideFileName(path); !side.empty()) group.push_back(std::move(side));
  if (group.size() < 2) return RecoverOutcome::Nothing;  // saved as a single file
  return RecoverReplacement(group);
}

bool IsDataFileLength(std::uint64_t size) {
  return size == file::kImageSize || size == file::kOlderImageSize;
}

bool SameText(std::string_view a, std::string_view b) { return TrimFixed(a) == TrimFixed(b); }

// Whether a field holds the same in two records, as a person would see it:
// numbers alike; texts alike up to their NUL, trailing blanks aside; of a
// text counted by another field (the own ID) only that many characters.
bool SameField(const fields::Field& f, const fields::Holder& a, const fields::Holder& b) {
  switch (f.storage) {
    case fields::Storage::Integer:
    case fields::Storage::Byte: return f.NumberIn(a) == f.NumberIn(b);
    case fields::Storage::Code:
      return f.NumberIn(a) == f.NumberIn(b) && SameText(f.TextIn(a), f.TextIn(b));
    case fields::Storage::Text: {
      if (f.countedBy.empty()) return SameText(f.TextIn(a), f.TextIn(b));
      auto part = [&](const fields::Holder& h) {
        const int n = std::clamp<int>(fields::Get(f.countedBy).NumberIn(h), 0, f.textSize);
        return f.TextIn(h).substr(0, static_cast<std::size_t>(n));
      };
      return SameText(part(a), part(b));
    }
  }
  return true;
}

bool SameChannel(const ChannelRecord& a, const ChannelRecord& b) {
  // ChNo is the key the two were matched by; Reserved only marks packing.
  const fields::Holder ha{nullptr, nullptr, const_cast<ChannelRecord*>(&a)};
  const fields::Holder hb{nullptr, nullptr, const_cast<ChannelRecord*>(&b)};
  for (const fields::Field& f : fields::ChannelFields())
    if (!f.Has(fields::kChannelKey) && !f.Has(fields::kPackingMark) && !SameField(f, ha, hb)) return false;
  return true;
}

bool SameChannels(const RadioImage& w, const RadioImage& r) {
  if (w.ChannelCount != r.ChannelCount) return false;
  // The count is kept within the table whatever the image holds.
  const int live = std::clamp<int>(w.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < live; ++i) {
    const ChannelRecord& wc = w.Channels[i];
    const ChannelRecord* rc = &r.Channels[i];
    if (rc->ChNo != wc.ChNo) {
      // The same channel may sit at another entry: look it up by number.
      rc = nullptr;
      for (int j = 0; j < live; ++j) {
        if (r.Channels[j].ChNo == wc.ChNo) {
          rc = &r.Channels[j];
          break;
        }
      }
    }
    if (rc == nullptr || !SameChannel(wc, *rc)) return false;
  }
  return true;
}

// A data file's image with every check passed, or the status that refuses it.
FileStatus ReadImage(const std::string& path, const Ui& ui, RadioImage& image) {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  if (!ReadStart(path, file::kImageSize, bytes, size)) return FileStatus::ReadError;
  if (!IsDataFileLength(size)) {
    ui.Show(kKeyFileLength);
    return FileStatus::BadLength;
  }
  image = file::DecodeImage(bytes);
  if (CheckImageContent(image) != ImageFault::None) {
    ui.Show(kKeyFileLength);
    return FileStatus::BadContent;
  }
  return FileStatus::Ok;
}

// After a failed default-data load: the reference records are the working ones again.
void RestoreReference(Document& doc) {
  doc.reference = doc.working;
  doc.referenceSide = doc.workingSide;
  doc.referenceTest = doc.workingTest;
}

SideRecord DefaultSide() {
  SideRecord s;
  s.Tag = kOwnVersion;
  s.Flag = 1;
  return s;
}

}  // namespace

std::string SideFileName(const std::string& dataFile) {
  if (dataFile.size() < 3) return {};
  return dataFile.substr(0, dataFile.size() - 3) + "NVD";
}

std::string TestDataFileName(const std::string& dataFile) {
  if (dataFile.size() <= 3) return {};
  return dataFile.substr(0, dataFile.size() - 4) + ".ted";
}

bool IsVersionTag(std::string_view tag) {
  if (tag.size() != 4 || tag[0] != 'V') return false;
  for (std::size_t i = 1; i < 4; ++i)
    if (tag[i] < '0' || tag[i] > '9') return false;
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize) {
  std::uint64_t size = 0;
  return ReadStart(path, maxSize, bytes, size) && size <= maxSize;
}

long long FileSize(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return -1;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<long long>(size);
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

SideRecord ReadSideFile(const std::string& dataFile) {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  const std::string name = SideFileName(dataFile);
  if (!ReadStart(name, file::kSideSize, bytes, size) || size != file::kSideSize) return DefaultSide();
  return file::DecodeSide(bytes);
}

bool WriteSideFile(const std::string& dataFile, const SideRecord& side) {
  const std::string name = SideFileName(dataFile);
  if (name.empty()) return true;  // a name too short to have a side file
  const auto bytes = file::EncodeSide(side);
  return ReplaceFile(name, bytes, false);
}

bool ReadTestDataFile(const std::string& path, TestDataRecord& record) {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  if (!ReadStart(path, file::kTestDataSize, bytes, size) || bytes.size() < file::kTestDataSize)
    return false;
  std::copy_n(bytes.begin(), file::kTestDataSize, record.begin());
  return true;
}

bool WriteTestDataFile(const std::string& path, const TestDataRecord& record) {
  return ReplaceFile(path, record, true);
}

void LoadSideTestData(Document& doc, const std::string& dataFile) {
  if (!doc.testMode) return;
  const std::string ted = TestDataFileName(dataFile);
  if (!ted.empty()) LoadTestData(doc, ted, doc.referenceTest);
}

void SaveSideTestData(Document& doc, const std::string& dataFile) {
  if (!doc.testMode) return;
  const std::string ted = TestDataFileName(dataFile);
  if (!ted.empty()) SaveTestData(doc, ted, doc.referenceTest);
}

// Refused: a ChannelCount outside 0..128, and a live channel numbered outside
// 1..128 or twice. The channel pages, the channel store and the packing for
// the radio index their tables by these numbers, so such a file never enters
// the document. Everything else is carried as it stands (see DataFile.h).
ImageFault CheckImageContent(const RadioImage& image) {
  if (image.ChannelCount < 0 || image.ChannelCount > kMaxChannels) return ImageFault::ChannelCount;
  std::array<bool, kMaxChannels + 1> seen{};
  for (int i = 0; i < image.ChannelCount; ++i) {
    const int n = image.Channels[i].ChNo;
    if (n < 1 || n > kMaxChannels || seen[n]) return ImageFault::ChannelNumber;
    seen[n] = true;
  }
  return ImageFault::None;
}

void RefreshModelRecord(Document& doc) {
  doc.working.Model.ModelName = doc.modelName;
  doc.working.Model.BandCode = static_cast<Integer>(doc.BandCodeValue());
}

void TakeModelFromImage(Document& doc, const RadioImage& image) {
  doc.modelName = CleanModelName(image.Model.ModelName.Raw());
  doc.SetBandCode(image.Model.BandCode);
}

namespace {

// An image read from a data file becomes the document, as loaded and as
// edited, with its file's side record and test data and the model and band
// it names. The test-data record goes with the image: otherwise a file just
// opened (or the default data of a new document) in factory test mode would
// count as changed at once, a Save would overwrite its ".ted" with the
// record of the previous document, and a write would send that record to
// the radio.
void TakeAsDocument(Document& doc, const RadioImage& image, const std::string& path) {
  doc.reference = image;
  doc.referenceSide = ReadSideFile(path);
  LoadSideTestData(doc, path);
  doc.working = doc.reference;
  doc.workingSide = doc.referenceSide;
  if (doc.testMode) doc.workingTest = doc.referenceTest;
  TakeModelFromImage(doc, doc.working);
}

}  // namespace

FileStatus OpenDataFile(Document& doc, const std::string& path, const Ui& ui,
                        const VersionTable& versions, VersionHandOver* handOver) {
  // A save of this file that was cut off leaves the old pair to be put back.
  switch (RecoverDataFile(path)) {
    case RecoverOutcome::Nothing:
      break;
    case RecoverOutcome::RolledBack:
      ui.Show(kKeySaveUndone, Buttons::Ok, Icon::Information);
      break;
    case RecoverOutcome::Failed:
      ui.Show(kKeySaveUndoFailed, Buttons::Ok, Icon::Exclamation);
      return FileStatus::ReadError;
  }
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  if (!ReadStart(path, file::kImageSize, bytes, size)) {
    ui.Show(kKeyFileError);
    return FileStatus::ReadError;
  }

  // The format tag: "V" and three digits, and a version this software serves.
  const std::size_t tagLength = std::min<std::size_t>(bytes.size(), 4);
  const FixedText<4> tag(std::string_view(reinterpret_cast<const char*>(bytes.data()), tagLength));
  if (!IsVersionTag(tag.View())) {
    doc.reference.FormatTag = doc.working.FormatTag;
    ui.Show(kKeyFileTag);
    return FileStatus::BadTag;
  }
  if (!versions.Supports(kOwnVersion, tag.Raw())) {
    doc.reference.FormatTag = doc.working.FormatTag;
    const Answer a = ui.ShowText(VersionMessage(ui.texts, tag.Raw(), VersionKind::File), Buttons::YesNo,
                                 Icon::Question, kKeyFileVersion);
    if (a == Answer::Yes && handOver != nullptr) handOver->HandOver(tag.Raw());
    return FileStatus::OtherVersion;
  }

  if (!IsDataFileLength(size)) {
    ui.Show(kKeyFileLength);
    return FileStatus::BadLength;
  }
  RadioImage image = file::DecodeImage(bytes);
  if (CheckImageContent(image) != ImageFault::None) {
    ui.Show(kKeyFileLength);
    return FileStatus::BadContent;
  }
  image.FormatTag = kOwnVersion;

  TakeAsDocument(doc, image, path);
  // The name becomes current only now: after a refused file the document
  // keeps its own name, so a later Save cannot overwrite the refused file.
  doc.fileName = path;
  doc.untitled = false;
  ClearHistory(doc);
  return FileStatus::Ok;
}

bool SaveDataFile(Document& doc, const Ui& ui) {
  const RadioImage oldReference = doc.reference;
  const SideRecord oldSide = doc.referenceSide;
  const TestDataRecord oldTest = doc.referenceTest;

  RefreshModelRecord(doc);
  doc.reference = doc.working;
  doc.referenceSide = doc.workingSide;
  if (doc.testMode) doc.referenceTest = doc.workingTest;

  // Both files or neither: the data file keeps any bytes beyond its length,
  // the side file is written whole (a name too short for one has none).
  const auto bytes = file::EncodeImage(doc.reference);
  const auto sideBytes = file::EncodeSide(doc.referenceSide);
  std::vector<FileReplacement> files{{doc.fileName, bytes, true}};
  if (const std::string side = SideFileName(doc.fileName); !side.empty()) files.push_back({side, sideBytes, false});
  const ReplaceOutcome outcome = ReplaceFiles(files);
  if (outcome != ReplaceOutcome::Replaced) {
    // Nothing counts as saved: the document still differs from its file.
    doc.reference = oldReference;
    doc.referenceSide = oldSide;
    doc.referenceTest = oldTest;
    ui.Show(outcome == ReplaceOutcome::Unchanged ? kKeySaveUnchanged : kKeySaveNotRestored, Buttons::Ok,
            Icon::Exclamation);
    return false;
  }
  SaveSideTestData(doc, doc.fileName);
  doc.untitled = false;
  // Saving brought the model record up to date: no step for Undo.
  doc.history.TakeAsMarked(doc);
  return true;
}

FileStatus DefaultFileLoad(Document& doc, const std::string& path, bool allChannels, const Ui& ui) {
  RadioImage image;
  const FileStatus status = ReadImage(path, ui, image);
  if (status == FileStatus::ReadError) RestoreReference(doc);
  if (status != FileStatus::Ok) return status;

  if (!allChannels) {
    // Only channel 1 stays, as the first entry.
    int found = -1;
    for (int i = 0; i < image.ChannelCount; ++i) {
      if (image.Channels[i].ChNo == 1) {
        found = i;
        break;
      }
    }
    if (found >= 0) {
      image.Channels[0] = image.Channels[found];
      image.ChannelCount = 1;
    } else {
      image.ChannelCount = 0;
    }
  }

  TakeAsDocument(doc, image, path);
  return FileStatus::Ok;
}

FileStatus PlainLoad(Document& doc, const std::string& path, const Ui& ui) {
  RadioImage image;
  const FileStatus status = ReadImage(path, ui, image);
  if (status == FileStatus::ReadError) RestoreReference(doc);
  if (status != FileStatus::Ok) return status;

  doc.reference = image;
  doc.referenceSide = ReadSideFile(path);
  LoadSideTestData(doc, path);
  doc.working.FmPresets = image.FmPresets;
  doc.working.TestPairs = image.TestPairs;
  doc.working.Settings = image.Settings;
  RefreshModelRecord(doc);
  doc.referenceSide = doc.workingSide;
  return FileStatus::Ok;
}

// Unchanged when all of these agree between working and reference (texts
// compared without trailing blanks and cut at the first NUL): the channels,
// matched by ChNo whatever their entry order, without Reserved; the Model;
// the message lines, keys, scan and alert records; the side record; the
// optional features and ResetInhibit; the test pairs; the DTMF record; and in
// factory test mode the test-data record. FormatTag and the FM presets are
// not part of the comparison.
bool Changed(const Document& doc) {
  const RadioImage& w = doc.working;
  const RadioImage& r = doc.reference;
  if (!SameChannels(w, r)) return true;

  // Every other field of the image and the side record that a page or a
  // command edits (the format tag and the FM presets are not edited).
  const fields::Holder hw{const_cast<RadioImage*>(&w), const_cast<SideRecord*>(&doc.workingSide), nullptr};
  const fields::Holder hr{const_cast<RadioImage*>(&r), const_cast<SideRecord*>(&doc.referenceSide), nullptr};
  for (const fields::Field& f : fields::DocumentFields()) {
    if (f.Has(fields::kNotEdited) || f.Has(fields::kChannelCount)) continue;
    if (!SameField(f, hw, hr)) return true;
  }

  if (doc.testMode && doc.workingTest != doc.referenceTest) return true;
  return false;
}

}  // namespace tq
