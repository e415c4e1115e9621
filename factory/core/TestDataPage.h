#pragma once
// FrmTestData without a window: the sixteen bytes of the factory test-data
// record in sixteen numeric boxes, Load and Save of ".ted" files, OK and
// Cancel. The dialog works on a local copy; only OK puts it into the
// working record.
#include <array>
#include <string>
#include <string_view>

#include "app/core/FileCommands.h"
#include "model/Document.h"

namespace tq {

inline constexpr const char* kTestDataPageName = "FrmTestData";
inline constexpr int kTestDataBoxCount = 16;
// The note beside the boxes: a write always sends the last byte as 0xA5
// (section "Main").
inline constexpr int kKeyTestDataLastByteNote = 12050;

// What a key typed into a box does.
enum class ByteBoxKey { Accept, Discard, NextControl };

class TestDataPage {
 public:
  // languageNumber: 2 for the Chinese captions; lockMode: the main window's
  // edit lock, which disables the boxes.
  TestDataPage(Document& doc, int languageNumber, bool lockMode, FileDialogs& dialogs);

  // Takes the local copy of the working record and shows it.
  void Open();

  std::string Caption() const;
  std::string LoadCaption() const;
  std::string SaveCaption() const;
  std::string FileTypeText() const;
  // The filter of both file dialogs: the file-type text, " (*.ted)|*.ted".
  std::string FileFilter() const;

  bool BoxesEnabled() const { return !lockMode_; }
  const std::string& BoxText(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }
  // A box's text after the user changed it; kept (and returned) normalised.
  const std::string& ChangeBox(int index, std::string_view text);

  // The key filter of the boxes: digits (and the editing control codes)
  // pass, Enter moves to the next control, Ctrl+X, Ctrl+V, Ctrl+C and codes
  // above 127 are discarded, like every other printable character.
  static ByteBoxKey KeyOf(int code);
  // Not numeric or negative gives "0", above 255 gives "255", otherwise the
  // number in plain decimal form ("007" gives "7"); a byte holds whole
  // numbers, so a fraction is rounded to the nearest, ties to even.
  static std::string NormaliseBoxText(std::string_view text);

  // Load: the open dialog, then the chosen file into the local copy.
  // False when cancelled or nothing could be read.
  bool Load();
  // Save: the boxes into the local copy, the save dialog, the local copy
  // into the chosen file. False when cancelled or not written.
  bool Save();
  // OK: the boxes into the local copy, the local copy into the working record.
  void Ok();
  // Cancel changes nothing (a file saved meanwhile stays saved).
  void Cancel() {}

  const TestDataRecord& Local() const { return local_; }
  // The name the save dialog starts with: the current data file with ".ted".
  std::string SaveStartName() const;

 private:
  void ShowLocal();
  void ReadBoxes();
  bool Chinese() const { return languageNumber_ == 2; }

  Document& doc_;
  int languageNumber_;
  bool lockMode_;
  FileDialogs& dialogs_;
  TestDataRecord local_{};
  std::array<std::string, kTestDataBoxCount> boxes_;
};

}  // namespace tq
