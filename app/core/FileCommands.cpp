/*
 * Runs the file commands on one shared Document through injected dialogs and views, so a window
 * and a windowless tool follow the same steps. Open, New and Initialise settings first pass
 * SaveChangesFirst, which may save through SaveAs or DirectSave. Every save ends in DirectSave,
 * which refreshes the views only when the save succeeds. New and Initialise settings only ask and
 * set initialisePending_. The document is built later by NewDocumentTimerTick, which consumes that
 * flag, while NewFile builds one at once.
 */
#include "FileCommands.h"

#include <utility>
#include <vector>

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

std::string AddFilterExtension(const std::string& path, const std::string& filter, int pair) {
  // The pattern of the chosen pair: the second part of it.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = filter.find('|', start);
    // Splitting at every "|" keeps empty parts, so pair n's pattern is part 2n+1. For "Data
    // (*.dat)|*.dat" and pair 0, that is part 1, "*.dat".
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // A negative pair counts as the first one.
  const std::size_t index = static_cast<std::size_t>(pair < 0 ? 0 : pair) * 2 + 1;
  if (index >= parts.size()) return path;
  std::string pattern = parts[index];
  // Only the first of several patterns counts: "*.dat;*.bak" gives "*.dat".
  if (const std::size_t semi = pattern.find(';'); semi != std::string::npos) pattern.resize(semi);
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  while (!pattern.empty() && pattern.front() == ' ') pattern.erase(pattern.begin());
  // Patterns such as "*" or "x.dat" leave the path as it is.
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return path;
  const std::string extension = pattern.substr(1);  // ".dat"
  // Wildcards after the dot, as in "*.*", add nothing.
  if (extension.find_first_of("*?[") != std::string::npos) return path;
  // The file name is what follows the last folder separator.
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The search starts at index 1, so a leading dot does not count: ".profile" gets ".dat", but
  // "radio.v2" stays. Only "/" is taken as a folder separator here.
  if (name.empty() || name.find('.', 1) != std::string::npos) return path;
  return path + extension;
}

std::string FileCommands::FileFilter() const { return ui_.Text(kKeyFileFilter) + " (*.dat)|*.dat"; }

std::string FileCommands::SaveQuestion() const {
  return "\"" + FileNameOf(doc_.fileName) + "\"" + ui_.Text(kKeySaveQuestion);
}

bool FileCommands::SaveChangesFirst(bool cancelStops) {
  if (!Changed(doc_)) return true;
  const Answer a = ui_.Show(kKeySaveChanges, Buttons::YesNoCancel, Icon::Exclamation);
  // With cancelStops false, Cancel lets the command go on without saving.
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
  // Any answer but OK stops the save.
  const Answer a = ui_.ShowText(SaveQuestion(), Buttons::OkCancel, Icon::Question, kKeySaveQuestion);
  if (a != Answer::Ok) return false;
  return DirectSave();
}

bool FileCommands::SaveAs() {
  const auto path = dialogs_.ChooseSaveFile(doc_.fileName, FileFilter());
  if (!path) return false;
  // Without ".dat" the side file would have no name to go by.
  doc_.fileName = AddFilterExtension(*path, FileFilter());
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
  // This question comes after any save, so a document just saved may still be kept if the user
  // cancels here.
  if (ui_.Show(kKeyNewQuestion, Buttons::OkCancel, Icon::Exclamation) != Answer::Ok) return false;
  views_.CloseAllChildWindows();
  // The next NewDocumentTimerTick reads this flag; a second command before that tick overwrites
  // it.
  initialisePending_ = initialise;
  return true;
}

bool FileCommands::New() { return AskNew(false); }

bool FileCommands::InitialiseSettings() { return AskNew(true); }

void FileCommands::NewDocumentTimerTick() {
  const bool initialise = initialisePending_;
  // The flag is cleared before building, so a later tick that no new command set up builds a plain
  // new document.
  initialisePending_ = false;
  CreateNewDocument(initialise);
  views_.OpenChannelPage();
  views_.RefreshStatusBar();
  views_.RefreshCaption();
}

void FileCommands::NewFile() {
  views_.CloseAllChildWindows();
  // A pending initialise is dropped, so a timer tick that follows does not initialise.
  initialisePending_ = false;
  CreateNewDocument(false);
  views_.OpenChannelPage();
  views_.RefreshStatusBar();
  views_.RefreshCaption();
}

void FileCommands::CreateNewDocument(bool initialise) {
  // The date is taken fresh from today_ on each build.
  NewDocument(doc_, programFolder_, initialise, today_(), ui_);
}

}  // namespace tq
