#pragma once
// The programming software TQ_318 as one object: the application core, the
// document's file commands, the radio link with its serial port and timers,
// the start screen and the main window with its dialogs, wired together.
// main() makes one; the window tests make one with scripted message boxes.
#include <QObject>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "app/core/AccessCode.h"
#include "app/core/AppCore.h"
#include "app/core/FileCommands.h"
#include "app/core/MainWindowModel.h"
#include "app/core/PasswordDialogModel.h"
#include "app/core/WindowPlacement.h"
#include "app/core/WindowSafeWrite.h"
#include "app/gui/FrmPassWord.h"
#include "app/gui/FrmStart.h"
#include "app/gui/QtFileDialogs.h"
#include "app/gui/QtMainTimers.h"
#include "channels/core/ChannelStore.h"
#include "channels/core/ChannelsContext.h"
#include "channels/core/Habits.h"
#include "channels/core/BatchFlags.h"
#include "channels/core/ChannelCommands.h"
#include "channels/core/ToneRandom.h"
#include "cli/WrittenForm.h"
#include "link/ModComm.h"
#include "model/ConfigDiff.h"
#include "platform/qt/QtPortList.h"
#include "platform/qt/QtSystemFacilities.h"
#include "platform/qt/QtTranslations.h"

namespace tq {
class FeatureWindows;
class QtChannelEditDialogs;
class QtSerialPort;
class QtLinkTimers;
}  // namespace tq

namespace tq::gui {

class FrmMain;
class FrmProgress;
class FrmStart;
class QtMessageSink;

struct ProgramOptions {
  // The running program; its folder is the program folder.
  std::string executablePath;
  // The serial device for this run (--port); empty: the configured port.
  std::string portDevice;
  // Message boxes, file dialogs and the placement store; null: the real ones.
  MessageSink* messages = nullptr;
  FileDialogs* fileDialogs = nullptr;
  PlacementStore* placement = nullptr;
};

class Program : public QObject,
                public StartupHooks,
                public ExitHooks,
                public MainWindowServices,
                public LinkViews,
                public DocumentViews,
                public TransferObserver,
                public SafeWriteHost {
  Q_OBJECT

 public:
  explicit Program(ProgramOptions options);
  ~Program() override;

  // Start-up steps 1 to 14; the start screen then loads the main window.
  void Start();
  // The start screen's end: load steps 15 to 17 and show the main window.
  void LoadMainWindow();
  // The exit steps; false keeps the program running.
  bool CloseRequested();

  AppCore& App() { return *app_; }
  MainWindowModel& Model() { return *model_; }
  ModComm& Link() { return *link_; }
  // The write with its backup, preview and verify (Settings > Write options).
  WindowSafeWrite& SafeWrite() { return *safeWrite_; }
  FileCommands& Files() { return *files_; }
  FrmMain* MainWindow() const { return main_.get(); }
  FrmStart* StartScreen() const { return start_; }
  FrmProgress* Progress() const { return progress_; }
  QtSerialPort& Port() { return *port_; }
  ChannelStore& Store() { return *store_; }
  FeatureWindows& Features() { return *features_; }
  ChannelClipboard& Clipboard() { return *clipboard_; }
  BatchFlags& BatchItemFlags() { return batchFlags_; }
  // Program-level events in order ("new document", "start screen", ...).
  const std::vector<std::string>& Trace() const { return trace_; }
  bool MainWindowLoaded() const { return mainLoaded_; }

  // --- StartupHooks ---
  void NewDocument() override;
  void ShowStartScreen() override;
  void SetApplicationTitle(const std::string& title) override;
  void CheckTestMode() override;
  void LoadBatchSettings() override;
  void LoadHabits() override;

  // --- ExitHooks ---
  bool IsMinimised() const override;
  void SaveWindowPlacement() override;
  bool DocumentChanged() override;
  bool SaveDocument() override;
  void ClosePort() override;

  // --- MainWindowServices ---
  bool FileNew() override;
  void FileNewAtOnce() override;
  void FileOpen() override;
  void FileSave() override;
  void FileSaveAs() override;
  void ImportChannelsCsv() override;
  void ExportChannelsCsv() override;
  void ExportConfigText() override;
  bool ImportConfigText() override;
  void CompareWithFile() override;
  // Edit > Compare with file: goes to the channel or page of a difference.
  void GoToDifference(const config::Difference& difference);
  bool InitialiseSettings() override;
  void Exit() override;
  void CreateNewDocument() override;
  bool SaveChangesFirst() override;
  void StartRead() override;
  void StartWrite() override;
  void ReadRadioInfo() override;
  void StoreEditsForWrite() override;
  void ApplyRead() override;
  bool TransferBusy() const override;
  void ShowModelInfo() override;
  void ShowPassword() override;
  void ShowWriteMany() override;
  void ShowPortSettings() override;
  void ShowWriteOptions() override;
  void ShowLanguage() override;
  void ShowAbout() override;
  void OpenBackupsFolder() override;
  void ShowTestData() override;
  std::string AskAccessCode() override;
  void RunChannelCommand(int code) override;
  void ShowBatchEdit() override;
  void Print() override;

  // --- LinkViews ---
  void StorePendingEdits(int kind) override;
  void RadioInfoOutdated() override;
  void ReadReceived() override;
  void ShowResult(int kind) override;

  // --- DocumentViews ---
  void OpenChannelPage() override;
  void RefreshStatusBar() override;
  void RefreshCaption() override;
  void CascadeChildWindows() override;

  // --- TransferObserver ---
  void TransferFinished(const TransferOutcome& outcome) override;

  // --- SafeWriteHost ---
  void Defer(std::function<void()> step) override;
  bool AskToWrite(const WritePreview& preview) override;
  BackupTime Now() const override;
  bool PrepareWritten(const Document& doc) override;
  std::vector<FieldMismatch> CompareWithWritten(const Document& radio, const MainBuffer& radioMain) override;
  void SafeWriteEnded(SafeWriteEnd end) override;

 signals:
  void mainWindowLoaded();
  void transferFinished(int kind, bool success);
  void readApplied();
  // A write with its backup or verify ended (SafeWriteEnd).
  void safeWriteEnded(int end);

 private:
  class Texts;
  class ChannelsHostImpl;
  void SyncLinkSettings();
  // The link whose transfer is under way (the safe write's reader during its reads).
  ModComm& ActiveLink();
  void RegisterPages();
  WindowPlacement CurrentPlacement() const;
  void ApplyPlacement(const WindowPlacement& p);
  void FitFirstPlacement();
  void KeepPlacementOnScreen();

  ProgramOptions options_;
  std::vector<std::string> trace_;
  QtSystemFacilities system_;
  QtProcessControl process_;
  QtPortList portList_;
  std::unique_ptr<IniPlacementStore> placementStore_;  // when the options give none
  PlacementStore* placement_ = nullptr;
  QtTranslations qtTranslations_;
  std::unique_ptr<Texts> textsProxy_;
  std::unique_ptr<QtMessageSink> boxes_;
  std::unique_ptr<WriteConfirmSink> confirmSink_;
  std::unique_ptr<AppCore> app_;
  AccessCodeState access_;
  std::unique_ptr<QtPasswordDialog> passwordDialog_;
  QtFileDialogs qtFileDialogs_;
  std::unique_ptr<FileCommands> files_;
  Habits habits_;
  std::unique_ptr<ChannelStore> store_;
  std::unique_ptr<ChannelsHostImpl> channelsHost_;
  std::unique_ptr<ChannelsContext> channels_;
  std::unique_ptr<FeatureWindows> features_;  // the feature pages
  // Channel-edit commands and batch channel settings.
  std::unique_ptr<QtChannelEditDialogs> chEditDialogs_;
  std::unique_ptr<ChannelClipboard> clipboard_;
  BatchFlags batchFlags_;
  SeededToneRandom toneRandom_;
  std::unique_ptr<QtSerialPort> port_;
  std::unique_ptr<QtLinkTimers> linkTimers_;
  QtMainTimers mainTimers_;
  std::unique_ptr<MainWindowModel> model_;
  std::unique_ptr<FrmMain> main_;
  FrmProgress* progress_ = nullptr;  // owned by the main window
  std::unique_ptr<ModComm> link_;
  std::unique_ptr<WindowSafeWrite> safeWrite_;
  cli::WrittenForm written_;  // the document as the safe write sends it
  QPointer<FrmStart> start_;
  std::string title_;
  bool markerFound_ = false;
  bool mainLoaded_ = false;
};

}  // namespace tq::gui
