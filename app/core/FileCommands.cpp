#include "FileCommands.h"

#include <utility>

#include "VersionManager.h"
#include "model/DataFile.h"

namespace tq {

inline constexpr int kKeyNewQuestion = 9026;
inline constexpr int kKeySaveChanges = 9006;

FileCommands::FileCommands(Document& doc, const Ui& ui, const VersionTable& versions,
                           VersionHandOver& handOver, std::string programFolder, FileDialogs& dialogs,
                           DocumentViews& views, DateSource today)
    : doc_(doc),
      ui_(ui),
      versions_(versions),
      handOver_(handOver),
      programFolder_(std::move(programFolder)),
      dialogs_(dialogs),
      views_(views),
      today_(today ? std::move(today) : DateSource(SystemToday)) {}

std::string FileCommands::FileFilter() const { return ui_.Text(kKeyFileFilter) + " (*.dat)|*.dat"; }

std::string FileCommands::SaveQuestion() const {
  return "\"" + FileNameOf(doc_.fileName) + "\"" + ui_.Text(kKeySaveQuestion);
}

bool FileCommands::SaveChangesFirst(bool cancelStops) {
  if (!Changed(doc_)) return true;
  const Answer a = ui_.Show(kKeySaveChanges, Buttons::YesNoCancel, Icon::Exclamation);
  if (a == Answer::Cancel) return !cancelStops;
  if (a != Answer::Yes) return true;
  // An untitled document has no place of its own yet: the user names one,
  // rather than "new.dat" landing in whatever folder is current.
  return doc_.untitled ? SaveAs() : DirectSave();
}

bool FileCommands::Open() {
  if (!SaveChangesFirst()) return false;
  const auto path = dialogs_.ChooseOpenFile(FileFilter());
  if (!path) return false;
  views_.CloseAllChildWindows();
  return OpenFile(*path);
}

bool FileCommands::OpenFile(const std::string& path) {
  if (OpenDataFile(doc_, path, ui_, versions_, &handOver_) != FileStatus::Ok) return false;
  views_.OpenChannelPage();
  views_.RefreshStatusBar();
  views_.RefreshCaption();
  views_.CascadeChildWindows();
  return true;
}

bool FileCommands::Save() {
  if (doc_.untitled) return SaveAs();
  const Answer a = ui_.ShowText(SaveQuestion(), Buttons::OkCancel, Icon::Question, kKeySaveQuestion);
  if (a != Answer::Ok) return false;
  return DirectSave();
}

bool FileCommands::SaveAs() {
  const auto path = dialogs_.ChooseSaveFile(doc_.fileName, FileFilter());
  if (!path) return false;
  doc_.fileName = *path;
  return DirectSave();
}

bool FileCommands::DirectSave() {
  const bool saved = SaveDataFile(doc_, ui_);
  if (saved) {
    views_.RefreshStatusBar();
    views_.RefreshCaption();
  }
  return saved;
}

bool FileCommands::AskNew(bool initialise) {
  // Only Yes saves. Cancel goes on to the second question under File New;
  // under Initialise settings it stops, as everywhere else. A save that did
  // not happen stops both.
  if (!SaveChangesFirst(initialise)) return false;
  if (ui_.Show(kKeyNewQuestion, Buttons::OkCancel, Icon::Exclamation) != Answer::Ok) return false;
  views_.CloseAllChildWindows();
  initialisePending_ = initialise;
  return true;
}

bool FileCommands::New() { return AskNew(false); }

bool FileCommands::InitialiseSettings() { return AskNew(true); }

void FileCommands::NewDocumentTimerTick() {
  const bool initialise = initialisePending_;
  initialisePending_ = false;
  CreateNewDocument(initialise);
  views_.OpenChannelPage();
  views_.RefreshStatusBar();
  views_.RefreshCaption();
}

void FileCommands::NewFile() {
  views_.CloseAllChildWindows();
  initialisePending_ = false;
  CreateNewDocument(false);
  views_.OpenChannelPage();
  views_.RefreshStatusBar();
  views_.RefreshCaption();
}

void FileCommands::CreateNewDocument(bool initialise) {
  NewDocument(doc_, programFolder_, initialise, today_(), ui_);
}

}  // namespace tq
