#pragma once
// The file commands of the programming software: Open, Save, Save As, New,
// the toolbar's NewFile and Initialise settings, with their questions and
// messages. The main window and the command-line tool run the same flows;
// each gives its own file dialogs and views.
#include <optional>
#include <string>

#include "model/Document.h"
#include "model/NewDocument.h"
#include "model/Ui.h"
#include "model/VersionTable.h"

namespace tq {

// The common file dialogs; nothing when the user cancels.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The open dialog, with the filter of data files.
  virtual std::optional<std::string> ChooseOpenFile(const std::string& filter) = 0;
  // The save dialog, starting with the current file name.
  virtual std::optional<std::string> ChooseSaveFile(const std::string& currentName,
                                                    const std::string& filter) = 0;
};

// The name chosen in a save dialog with the extension of the chosen pair of
// the filter ("<text> (*.dat)|*.dat|...") added when the file name has none,
// as the standard dialogs' default suffix does: "radio" -> "radio.dat". A name
// with an extension of its own, or a filter without one ("*", "*.*"), stays.
std::string AddFilterExtension(const std::string& path, const std::string& filter, int pair = 0);

// What the file commands ask of the main window. A tool without windows can
// use this class as it is: every step does nothing.
class DocumentViews {
 public:
  virtual ~DocumentViews() = default;
  virtual void CloseAllChildWindows() {}
  virtual void OpenChannelPage() {}
  virtual void RefreshStatusBar() {}
  // The window caption (model, band, file name) and the tree's root text.
  virtual void RefreshCaption() {}
  virtual void CascadeChildWindows() {}
};

class FileCommands {
 public:
  FileCommands(Document& doc, const Ui& ui, const VersionTable& versions, VersionHandOver& handOver,
               std::string programFolder, FileDialogs& dialogs, DocumentViews& views,
               DateSource today = SystemToday);

  // Text 9001 followed by " (*.dat)|*.dat".
  std::string FileFilter() const;
  // The file's name without folder in double quotation marks, then text 9007.
  std::string SaveQuestion() const;

  // Menu File Open and the toolbar's "OpenFile". True when a file was opened.
  bool Open();
  // Opening a chosen file: the checks and the read, then the views.
  bool OpenFile(const std::string& path);
  // Menu File Save and the toolbar's "SaveFile". True when the document was saved.
  bool Save();
  // Menu File Save As. True when the document was saved.
  bool SaveAs();
  // The save to the current file name, without questions.
  bool DirectSave();

  // The save question of a changed document (text 9006, Yes/No/Cancel),
  // asked before a command replaces the document. Yes saves: to the current
  // file name, or through the Save As dialog for an untitled document. False
  // when the command must stop: Cancel (when cancelStops), or a save that was
  // cancelled or failed. An unchanged document asks nothing.
  bool SaveChangesFirst(bool cancelStops = true);

  // Menu File New: the save question (only Yes saves), then the new-document
  // question; true when the new document is due, which the caller builds on
  // the tick of its 100 ms new-document timer by calling NewDocumentTimerTick.
  bool New();
  // Settings > Initialise settings: as New, but the new document keeps all
  // channels of the default data file.
  bool InitialiseSettings();
  // The new-document timer's step: the new document, then the channel page.
  void NewDocumentTimerTick();
  // The toolbar's "NewFile": a new document at once, without questions.
  void NewFile();

  // A new document without views (start-up): clear and load the default data.
  void CreateNewDocument(bool initialise);

  Document& document() { return doc_; }

 private:
  bool AskNew(bool initialise);

  Document& doc_;
  const Ui& ui_;
  const VersionTable& versions_;
  VersionHandOver& handOver_;
  std::string programFolder_;
  FileDialogs& dialogs_;
  DocumentViews& views_;
  DateSource today_;
  bool initialisePending_ = false;
};

}  // namespace tq
