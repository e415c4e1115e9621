#include "DataFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "Bands.h"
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

bool SameChannel(const ChannelRecord& a, const ChannelRecord& b) {
  // ChNo is the key the two were matched by; Reserved only marks packing.
  return SameText(a.RxFre.View(), b.RxFre.View()) && SameText(a.OffSet.View(), b.OffSet.View()) &&
         a.OffSetDir == b.OffSetDir && a.RxTone == b.RxTone && a.TxTone == b.TxTone &&
         a.RxStep == b.RxStep && a.TxStep == b.TxStep && a.TxInhibit == b.TxInhibit &&
         a.RevTalkSel == b.RevTalkSel && a.Scramble == b.Scramble && a.BusyLock == b.BusyLock &&
         a.TalkAround == b.TalkAround && a.SignalRelation == b.SignalRelation &&
         a.Whisper == b.Whisper && a.PttId == b.PttId && a.ChSpace == b.ChSpace &&
         a.OptSignal == b.OptSignal && a.Compander == b.Compander && a.Reverse == b.Reverse &&
         a.TxPower == b.TxPower && a.AutoDial1 == b.AutoDial1 && a.AutoDial2 == b.AutoDial2 &&
         a.ScanSkip == b.ScanSkip;
}

bool SameCode(const DtmfCode& a, const DtmfCode& b) {
  return a.Length == b.Length && SameText(a.Code.View(), b.Code.View());
}

// The first OwnIdLength characters of the own ID (the length kept within the field).
std::string_view OwnIdPart(const DtmfRecord& d) {
  const auto n = static_cast<std::size_t>(std::clamp<int>(d.OwnIdLength, 0, 10));
  return d.OwnId.View().substr(0, n);
}

bool SameDtmf(const DtmfRecord& a, const DtmfRecord& b) {
  if (a.DtmfSpeed != b.DtmfSpeed || a.FirstDigitTime != b.FirstDigitTime ||
      a.FirstDigitDelay != b.FirstDigitDelay || a.StarHashTime != b.StarHashTime ||
      a.DKeySetting != b.DKeySetting || a.SideTone != b.SideTone ||
      a.CallResponse != b.CallResponse || a.GroupCode != b.GroupCode ||
      a.AutoResetTime != b.AutoResetTime)
    return false;
  if (a.OwnIdLength != b.OwnIdLength || !SameText(OwnIdPart(a), OwnIdPart(b))) return false;
  if (!SameCode(a.Bot, b.Bot) || !SameCode(a.Eot, b.Eot) || !SameCode(a.Stun, b.Stun)) return false;
  for (int i = 0; i < kDtmfCodeTableSize; ++i)
    if (!SameCode(a.CodeTable[i], b.CodeTable[i])) return false;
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

  doc.reference = image;
  doc.referenceSide = ReadSideFile(path);
  LoadSideTestData(doc, path);

  doc.working = doc.reference;
  doc.workingSide = doc.referenceSide;
  // The test-data record goes with the image: otherwise a file just opened in
  // factory test mode would count as changed at once, a Save would overwrite
  // its ".ted" with the record of the previous document, and a write would
  // send that record to the radio.
  if (doc.testMode) doc.workingTest = doc.referenceTest;
  TakeModelFromImage(doc, doc.working);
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

  doc.reference = image;
  doc.referenceSide = ReadSideFile(path);
  LoadSideTestData(doc, path);
  doc.working = doc.reference;
  doc.workingSide = doc.referenceSide;
  // As for Open: a new document does not count as changed because of the
  // default data's test record.
  if (doc.testMode) doc.workingTest = doc.referenceTest;
  TakeModelFromImage(doc, doc.working);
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

  if (!SameText(w.Model.ModelName.View(), r.Model.ModelName.View()) ||
      w.Model.BandCode != r.Model.BandCode)
    return true;

  const SettingsRecord& ws = w.Settings;
  const SettingsRecord& rs = r.Settings;
  for (int i = 0; i < kMessageLineCount; ++i)
    if (!SameText(ws.MessageLines[i].View(), rs.MessageLines[i].View())) return true;
  if (!(ws.Keys == rs.Keys) || ws.Scan != rs.Scan || ws.Alert != rs.Alert) return true;
  if (!SameText(doc.workingSide.Tag.View(), doc.referenceSide.Tag.View()) ||
      doc.workingSide.Flag != doc.referenceSide.Flag)
    return true;

  if (!(ws.Features == rs.Features) || w.ResetInhibit != r.ResetInhibit) return true;

  for (int i = 0; i < kTestPairCount; ++i) {
    if (!SameText(w.TestPairs[i].RxFre.View(), r.TestPairs[i].RxFre.View()) ||
        !SameText(w.TestPairs[i].TxFre.View(), r.TestPairs[i].TxFre.View()))
      return true;
  }

  if (!SameDtmf(ws.Dtmf, rs.Dtmf)) return true;

  if (doc.testMode && doc.workingTest != doc.referenceTest) return true;
  return false;
}

}  // namespace tq
