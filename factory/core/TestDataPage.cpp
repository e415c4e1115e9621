/*
 * Keeps the sixteen test-data bytes as box texts over a local copy of the document's working test
 * record. Open copies the record and shows it, and ChangeBox normalises each edit. ReadBoxes turns
 * the texts back into bytes before Save writes a file or Ok copies them into the working record.
 * Load reads a file into the local copy and shows it again.
 */
#include "TestDataPage.h"

#include <cmath>

#include "channels/core/PageGuard.h"
#include "model/DataFile.h"
#include "model/NumberText.h"
#include "model/TestDataFile.h"

namespace tq {
namespace {

// The carriage-return code that the Enter key types.
constexpr int kEnterCode = 13;

}  // namespace

TestDataPage::TestDataPage(Document& doc, int languageNumber, bool lockMode, FileDialogs& dialogs)
    : doc_(doc), languageNumber_(languageNumber), lockMode_(lockMode), dialogs_(dialogs) {}

void TestDataPage::Open() {
  local_ = doc_.workingTest;
  ShowLocal();
}

std::string TestDataPage::Caption() const { return Chinese() ? "测试数据" : "Test Data"; }
std::string TestDataPage::LoadCaption() const { return Chinese() ? "加载(&L)" : "&Load"; }
std::string TestDataPage::SaveCaption() const { return Chinese() ? "保存(&S)" : "&Save"; }
std::string TestDataPage::FileTypeText() const { return Chinese() ? "测试数据文件" : "Test Data File"; }
std::string TestDataPage::FileFilter() const { return FileTypeText() + " (*.ted)|*.ted"; }

const std::string& TestDataPage::ChangeBox(int index, std::string_view text) {
  std::string& box = boxes_.at(static_cast<std::size_t>(index));
  box = NormaliseBoxText(text);
  return box;
}

// Order matters here: Enter (13) and the Ctrl codes lie below 32, so they are decided before the
// last rule lets every other control code through. '7' is accepted; 'x' or a space is discarded.
ByteBoxKey TestDataPage::KeyOf(int code) {
  if (code == kEnterCode) return ByteBoxKey::NextControl;
  if (code == kCtrlX || code == kCtrlV || code == kCtrlC) return ByteBoxKey::Discard;
  if (code < 0 || code > 127) return ByteBoxKey::Discard;
  if (code >= 32 && !IsDigitCode(code)) return ByteBoxKey::Discard;
  return ByteBoxKey::Accept;
}

std::string TestDataPage::NormaliseBoxText(std::string_view text) {
  // Examples: "300" gives "255", "-4" gives "0", "12.6" gives "13" and "007" gives "7".
  if (!IsNumeric(text)) return "0";
  const double value = NumericValue(text);
  if (!(value > 0)) return "0";  // negative, zero, or not a number at all
  if (value > 255) return "255";
  return std::to_string(static_cast<int>(std::nearbyint(value)));
}

bool TestDataPage::Load() {
  const auto path = dialogs_.ChooseOpenFile(FileFilter());
  if (!path) return false;
  const bool read = LoadTestData(doc_, *path, local_);
  // The boxes are shown again from the local copy, whatever LoadTestData returned.
  ShowLocal();
  return read;
}

bool TestDataPage::Save() {
  // The boxes go into the local copy before the dialog opens, so the file holds what is on screen
  // even if OK is never pressed.
  ReadBoxes();
  const auto path = dialogs_.ChooseSaveFile(SaveStartName(), FileFilter());
  if (!path) return false;
  return SaveTestData(doc_, *path, local_);
}

// The step of an OK is named like the test-data node of the tree.
inline constexpr int kKeyTestDataStep = 12013;

void TestDataPage::Ok() {
  ReadBoxes();
  doc_.workingTest = local_;
  MarkUserAction(doc_, kKeyTestDataStep);
}

// The data file's own name would put the test data over the data file's
// first sixteen bytes at one click; its ".ted" is the file that belongs to it.
std::string TestDataPage::SaveStartName() const {
  const std::string ted = TestDataFileName(doc_.fileName);
  return ted.empty() ? doc_.fileName : ted;
}

void TestDataPage::ShowLocal() {
  for (int i = 0; i < kTestDataBoxCount; ++i) boxes_[static_cast<std::size_t>(i)] = std::to_string(local_[i]);
}

void TestDataPage::ReadBoxes() {
  for (int i = 0; i < kTestDataBoxCount; ++i)
    local_[static_cast<std::size_t>(i)] =
        static_cast<Byte>(std::stoi(NormaliseBoxText(boxes_[static_cast<std::size_t>(i)])));
}

}  // namespace tq
