/*
 * Program assembles the application and is the callback target that many of its parts are given.
 * It owns the core, the main window and its model, the channel store and windows, the serial link,
 * the safe write and the dialogs. The order of construction matters: the text proxy and the
 * message sink come before the core, the core before everything that takes its document, the main
 * window before the dialogs that use it as parent, and the port and timers before the link. The
 * caller then drives start-up through Start, ShowStartScreen and the loader steps, each of which
 * is recorded in trace_. The commands mostly hand off to FileCommands, to the link or to a modal
 * dialog.
 */
#include "Program.h"

#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "FrmAbout.h"
#include "FrmChannelCsv.h"
#include "FrmConfigCompare.h"
#include "FrmLanguage.h"
#include "FrmLocalInfo.h"
#include "FrmMain.h"
#include "FrmModelInfo.h"
#include "FrmProgress.h"
#include "FrmFleet.h"
#include "FrmWriteOptions.h"
#include "FrmWritePreview.h"
#include "FrmSetComm.h"
#include "FrmStart.h"
#include "GuiText.h"
#include "QtMessageSink.h"
#include "ToolIcons.h"
#include "app/core/AccessCode.h"
#include "app/core/ConfigTextFiles.h"
#include "app/core/TestModeMarker.h"
#include "app/core/VersionManager.h"
#include "channels/core/ChannelViews.h"
#include "channels/qt/ChannelEditDialogWindows.h"
#include "channels/qt/ChannelWindows.h"
#include "factory/qt/FrmTestData.h"
#include "features/core/FeaturePages.h"
#include "features/qt/FeatureWindows.h"
#include "model/DataFile.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtUserFolder.h"
#include "platform/qt/desktop/QtDesktopFolder.h"
#include "app/core/WriteOptions.h"
#include "platform/core/PreferenceFiles.h"
#include "print/qt/FrmPrintList.h"

namespace tq::gui {

// The language texts of the application core, for the message boxes that
// exist before it.
class Program::Texts : public TextSource {
 public:
  explicit Texts(Program& p) : p_(p) {}
  // Returns empty text until app_ exists, because the message boxes receive this proxy before the
  // core is built.
  std::string Text(int key) const override { return p_.app_ ? p_.app_->texts.Text(key) : std::string(); }

 private:
  Program& p_;
};

// What the channel windows ask of the main window.
class Program::ChannelsHostImpl : public ChannelsHost {
 public:
  explicit ChannelsHostImpl(Program& p) : p_(p) {}
  void ShowCHInfo(bool show) override { p_.model_->ShowCHInfo(show); }
  void LoadTree() override { p_.model_->LoadTree(); }
  bool LockMode() const override { return p_.app_->settings.lock != 0; }
  void OpenChannelEditor() override { p_.model_->ShowPage(kChannelEditorPageName); }
  void EnableChannelCommands(int channel) override {
    p_.model_->EnableChannelCommands(IsChannelValid(p_.app_->document.working, channel), p_.clipboard_->Full());
  }
  void PopupChannelEditMenu(int globalX, int globalY) override {
    if (QMenu* menu = p_.main_->ChannelEditMenu()) menu->popup(QPoint(globalX, globalY));
  }
  void ShowStatusText(const std::string& text) override { p_.model_->SetStatusText(text); }
  // The scan and alert pages re-show their channel references.
  void ReshowByCh(std::string_view name) override { p_.features_->Events().ReshowByCh(name); }

 private:
  Program& p_;
};

Program::Program(ProgramOptions options)
    : options_(std::move(options)), textsProxy_(std::make_unique<Texts>(*this)) {
  // The language callback reads app_ only when a box is shown, so no box may appear before the
  // core below exists.
  boxes_ = std::make_unique<QtMessageSink>(*textsProxy_, [this] { return app_->settings.languageNumber; });
  // An injected sink replaces the Qt boxes for write confirmations, but boxes_ is created in
  // either case.
  MessageSink& messages = options_.messages != nullptr ? *options_.messages : *boxes_;
  confirmSink_ = std::make_unique<WriteConfirmSink>(messages);
  app_ = std::make_unique<AppCore>(options_.executablePath, process_, system_, *confirmSink_);
  // The window placement lives in the program's own file, where the other
  // settings of this tree live; whatever Qt keeps for itself (the file
  // dialogs' history) goes beside it, never into the user's folder for a
  // run from the build tree.
  const std::string placementFile =
      PreferenceFilePath(JoinPath(app_->ProgramFolder(), kPlacementFileName));
  KeepQtSettingsIn(std::filesystem::path(placementFile).parent_path().string());
  placementStore_ = std::make_unique<IniPlacementStore>(placementFile);
  // An injected placement store takes precedence, while the file-backed store is still created and
  // kept.
  placement_ = options_.placement != nullptr ? options_.placement : placementStore_.get();
  passwordDialog_ = std::make_unique<QtPasswordDialog>(app_->texts, access_);
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  files_ = std::make_unique<FileCommands>(app_->document, app_->ui(), app_->versions.Table(), app_->versions,
                                          app_->ProgramFolder(), dialogs, *this);

  store_ = std::make_unique<ChannelStore>(app_->document, app_->ui(), habits_);
  channelsHost_ = std::make_unique<ChannelsHostImpl>(*this);
  // The store receives the host as its reference view before the channels context and the
  // clipboard are built on top of it.
  store_->SetRefViews(channelsHost_.get());
  channels_ = std::make_unique<ChannelsContext>(
      ChannelsContext{app_->document, app_->ui(), habits_, *store_, *channelsHost_});
  features_ = std::make_unique<FeatureWindows>(app_->document, app_->texts, *store_);
  chEditDialogs_ = std::make_unique<QtChannelEditDialogs>();
  clipboard_ = std::make_unique<ChannelClipboard>(*store_, habits_, *channelsHost_, *chEditDialogs_,
                                                  HabitFilePath(app_->ProgramFolder()));

  QApplication::setWindowIcon(ToolIcon("App"));
  main_ = std::make_unique<FrmMain>();
  // The model needs both the main window and the main timers, so it can only be made after main_.
  model_ = std::make_unique<MainWindowModel>(*app_, *main_, mainTimers_, *this);
  main_->SetModel(model_.get());
  // Every model change re-syncs the window. The destructor clears this callback before main_ is
  // released.
  model_->SetChangedCallback([this] {
    if (main_) main_->SyncFromModel();
  });
  main_->SetCloseHandler([this] { return CloseRequested(); });
  main_->SetActivateHandler([this] {
    // Activation events that arrive before LoadMainWindow has run are ignored.
    if (mainLoaded_) model_->OnActivate();
  });
  main_->SetStoreChannelEdit([this] {
    if (ChannelTableView* table = store_->Table()) table->SetSaveEditData();
  });
  mainTimers_.SetHandler([this](MainTimer t) { model_->OnTimer(t); });
  progress_ = new FrmProgress(main_.get(), app_->texts);
  // Cancel goes to whichever link is active at that moment, which during a safe write may not be
  // link_.
  connect(progress_, &FrmProgress::cancelRequested, this, [this] { ActiveLink().Cancel(); });
  qtFileDialogs_.SetParent(main_.get());
  chEditDialogs_->SetParent(main_.get());
  passwordDialog_->SetParent(main_.get());

  port_ = std::make_unique<QtSerialPort>();
  linkTimers_ = std::make_unique<QtLinkTimers>();
  link_ = std::make_unique<ModComm>(
      app_->document, app_->settings.rememberedOptionBits,
      LinkEnvironment{*port_, *linkTimers_, app_->ui(), *passwordDialog_, *progress_, *this,
                      app_->versions.Table(), app_->versions});
  link_->SetObserver(this);
  // The safe write shares the link's port, timers, progress dialog and password dialog.
  safeWrite_ = std::make_unique<WindowSafeWrite>(
      app_->document, *link_, *confirmSink_, app_->settings.rememberedOptionBits, app_->ProgramFolder(),
      app_->MySetupPath(),
      SafeWriteLink{*port_, *linkTimers_, app_->texts, *confirmSink_, *passwordDialog_, *progress_,
                    app_->versions.Table(), app_->versions},
      *this);
  // Incoming data and link timer ticks are routed through ActiveLink on each event, so they follow
  // a safe write while one runs.
  port_->SetReceiveHandler([this] { ActiveLink().OnComm(); });
  linkTimers_->SetHandler([this](LinkTimer t) { ActiveLink().OnTimer(t); });
  // The serial port is closed before the version manager hands over.
  app_->versions.SetBeforeHandOver([this] { port_->Close(); });
  RegisterPages();
}

Program::~Program() {
  // Deletes the start screen only while start_ still points at it; the splash deletes itself when
  // it closes.
  if (start_) delete start_.data();
  // The pages go first, while everything they call back into is there.
  for (QMdiSubWindow* w : main_->Area()->subWindowList()) delete w;
  // Clearing the callback first stops a late model change from re-syncing a window that is being
  // destroyed.
  model_->SetChangedCallback(nullptr);
  main_.reset();
}

void Program::RegisterPages() {
  // Each page is created only when it is first shown, through the factory registered here.
  main_->RegisterPage(kChannelPageName, [this]() -> QWidget* { return CreateChannelTableWindow(*channels_); });
  main_->RegisterPage(kChannelEditorPageName,
                      [this]() -> QWidget* { return CreateChannelEditorWindow(*channels_); });
  main_->RegisterPage(kRadioInfoPageName, [this]() -> QWidget* {
    return new FrmLocalInfo(app_->document.info, app_->texts);
  });
  for (const char* name : FeaturePageNames())
    main_->RegisterPage(name, [this, name]() -> QWidget* { return features_->Create(name, app_->settings.lock != 0); });
}

// --- Start-up ---

void Program::Start() {
  app_->Start(*this);
  // Qt's own translations follow the language number that the core's start-up has just loaded.
  qtTranslations_.Use(app_->settings.languageNumber);
  // The device given on the command line serves this run only.
  if (!options_.portDevice.empty()) app_->settings.port.devicePath = options_.portDevice;
  // Copies the port settings into the link, so this must come after the command-line device
  // override.
  SyncLinkSettings();
}

void Program::NewDocument() {
  // trace_ records the start-up steps in the order they ran.
  trace_.push_back("new document");
  files_->CreateNewDocument(false);
}

void Program::ShowStartScreen() {
  trace_.push_back("start screen");
  // The callback is guarded by mainLoaded_, so a second call from the splash changes nothing.
  start_ = new FrmStart(app_->ProgramFolder(), app_->settings.languageNumber, [this] { LoadMainWindow(); });
  start_->show();
}

void Program::SetApplicationTitle(const std::string& title) {
  trace_.push_back("application title");
  title_ = title;
}

void Program::CheckTestMode() {
  trace_.push_back("test mode");
  // The result is kept until LoadMainWindow hands it to the model.
  markerFound_ = tq::CheckTestMode(app_->document, app_->ProgramFolder(), TestMarkerText(app_->MySetupPath()));
}

void Program::LoadBatchSettings() {
  trace_.push_back("batch settings");
  batchFlags_ = BatchFlags::LoadOrCreate(BatchFunFilePath(app_->ProgramFolder()));
}

void Program::LoadHabits() {
  trace_.push_back("habits");
  habits_ = Habits::Load(HabitFilePath(app_->ProgramFolder()));
  // After the habits are reloaded, the channel clipboard is emptied.
  clipboard_->Clear();
}

void Program::LoadMainWindow() {
  if (mainLoaded_) return;
  trace_.push_back("main window");
  // Records whether a stored placement exists, to choose after show between keeping that placement
  // on screen and fitting a first placement.
  const bool ownPlacement = HasStoredPlacement(*placement_, title_);
  ApplyPlacement(LoadPlacement(*placement_, title_));
  model_->SetTestMarkerFound(markerFound_);
  model_->Load();
  mainLoaded_ = true;
  // Message boxes take the main window as parent only when they are the Qt boxes and not an
  // injected sink.
  if (options_.messages == nullptr) boxes_->SetParent(main_.get());
  main_->show();
  main_->SyncFromModel();
  // Both adjustments read geometry that exists only after show and the model sync above.
  if (ownPlacement)
    KeepPlacementOnScreen();
  else
    FitFirstPlacement();
  emit mainWindowLoaded();
}

WindowPlacement Program::CurrentPlacement() const {
  // Uses horizontal DPI for all four values. The position comes from the frame geometry, while the
  // width and height come from the client area.
  const double dpi = main_->logicalDpiX();
  const QRect frame = main_->frameGeometry();
  return WindowPlacement{PixelsToTwips(frame.x(), dpi), PixelsToTwips(frame.y(), dpi),
                         PixelsToTwips(main_->width(), dpi), PixelsToTwips(main_->height(), dpi)};
}

// Without a placement of the user's own, the window grows to show the tree and
// the whole channel window, as far as the screen allows; what still does not
// fit scrolls inside the work area.
void Program::FitFirstPlacement() {
  QMdiSubWindow* channels = main_->SubWindow(kChannelPageName);
  QScreen* screen = main_->screen();
  if (channels == nullptr || screen == nullptr) return;
  // Activating the layout makes the viewport size match the current window before it is measured.
  if (QLayout* layout = main_->layout()) layout->activate();
  const QSize view = main_->Area()->viewport()->size();
  const QRect need = channels->geometry();
  const QRect frame = main_->frameGeometry();
  const QRect avail = screen->availableGeometry();
  // The extra size is the sub-window's far edge minus the viewport. For example, a right edge at
  // 899 with a viewport 700 wide gives 899 + 1 - 700 = 200 pixels more width.
  const ScreenRect placed =
      GrowToShow(ScreenRect{frame.x(), frame.y(), frame.width(), frame.height()}, need.right() + 1 - view.width(),
                 need.bottom() + 1 - view.height(), ScreenRect{avail.x(), avail.y(), avail.width(), avail.height()});
  // resize takes the client size while the rectangles are frame sizes, so only the difference is
  // applied. For example, with a frame of 820, a client of 800 and a placed width of 1020, the
  // client becomes 1000.
  main_->resize(main_->width() + placed.width - frame.width(), main_->height() + placed.height - frame.height());
  main_->move(placed.left, placed.top);
}

// A placement saved on a larger screen: moved and shrunk into this one, so
// that the title bar and the edges can be reached.
void Program::KeepPlacementOnScreen() {
  QScreen* screen = main_->screen();
  if (screen == nullptr) return;
  const QRect frame = main_->frameGeometry();
  const QRect avail = screen->availableGeometry();
  const ScreenRect placed = KeepOnScreen(ScreenRect{frame.x(), frame.y(), frame.width(), frame.height()},
                                         ScreenRect{avail.x(), avail.y(), avail.width(), avail.height()});
  // When KeepOnScreen returns the frame unchanged, the window is neither resized nor moved.
  if (placed == ScreenRect{frame.x(), frame.y(), frame.width(), frame.height()}) return;
  main_->resize(main_->width() + placed.width - frame.width(), main_->height() + placed.height - frame.height());
  main_->move(placed.left, placed.top);
}

void Program::ApplyPlacement(const WindowPlacement& p) {
  const double dpi = main_->logicalDpiX();
  // Mirrors CurrentPlacement: the stored width and height become the client size, and move
  // positions the frame.
  main_->resize(TwipsToPixels(p.width, dpi), TwipsToPixels(p.height, dpi));
  main_->move(TwipsToPixels(p.left, dpi), TwipsToPixels(p.top, dpi));
}

// --- Exit ---

bool Program::CloseRequested() {
  // When the core refuses to exit, for example because of unsaved changes it keeps, false keeps
  // the main window open and its children untouched.
  if (!app_->Exit(*this)) return false;
  main_->CloseAll();
  return true;
}

bool Program::IsMinimised() const { return main_->isMinimized(); }

void Program::SaveWindowPlacement() {
  // The minimised state is saved together with the placement.
  SavePlacement(*placement_, title_, CurrentPlacement(), main_->isMinimized());
}

bool Program::DocumentChanged() { return Changed(app_->document); }

bool Program::SaveDocument() { return files_->Save(); }

void Program::ClosePort() {
  // Close is called only when the port is open.
  if (port_->IsOpen()) port_->Close();
}

// --- Commands ---

bool Program::FileNew() { return files_->New(); }
void Program::FileNewAtOnce() { files_->NewFile(); }
void Program::FileOpen() { files_->Open(); }
void Program::FileSave() { files_->Save(); }
void Program::FileSaveAs() { files_->SaveAs(); }
bool Program::InitialiseSettings() { return files_->InitialiseSettings(); }
void Program::Exit() { main_->close(); }
void Program::CreateNewDocument() { files_->NewDocumentTimerTick(); }
bool Program::SaveChangesFirst() { return files_->SaveChangesFirst(); }

// Copies the core's port settings into the link, and each transfer start calls it so that changes
// from the dialogs take effect.
void Program::SyncLinkSettings() { link_->Settings() = app_->settings.port; }

void Program::StartRead() {
  SyncLinkSettings();
  link_->StartRead();
}

ModComm& Program::ActiveLink() { return safeWrite_->ActiveLink(); }

// With a backup or a verify (Settings > Write options) the write is the safe
// write's; otherwise, or for a document the link refuses, as it always was.
void Program::StartWrite() {
  SyncLinkSettings();
  // Start returns true when the safe write takes over the transfer. Otherwise the plain link write
  // runs.
  if (safeWrite_->Start(ReadWriteOptions(app_->MySetupPath()))) return;
  link_->StartWrite();
}

void Program::ReadRadioInfo() {
  SyncLinkSettings();
  link_->ReadRMGDataFromRadio();
}

void Program::StoreEditsForWrite() { StorePendingEdits(kKindWrite); }
void Program::ApplyRead() { link_->ApplyRead(); }
bool Program::TransferBusy() const {
  // Reports busy while the plain link, the safe write, or the safe write's reader is working.
  return link_->Busy() || safeWrite_->Running() || safeWrite_->Reader().Busy();
}

void Program::ShowModelInfo() {
  // The dialog receives a callback that starts the main model's new-document timer.
  FrmModelInfo dialog(main_.get(), *app_, [this] { model_->StartNewDocumentTimer(); });
  dialog.exec();
}

void Program::ShowPassword() { passwordDialog_->ShowModal(link_->Password()); }

void Program::ShowWriteMany() {
  SyncLinkSettings();
  // Syncs first so that the fleet dialog sees the current port settings.
  FrmFleet dialog(main_.get(), *app_, app_->document, link_->Settings(), link_->Password().RadioPassword);
  dialog.exec();
}

void Program::ShowPortSettings() {
  FrmSetComm dialog(main_.get(), *app_, portList_);
  dialog.exec();
  // Port changes made in the dialog reach the link only through this sync.
  SyncLinkSettings();
}

void Program::ShowWriteOptions() {
  FrmWriteOptions dialog(main_.get(), app_->MySetupPath(), app_->ui());
  dialog.exec();
}

void Program::ShowLanguage() {
  FrmLanguage dialog(main_.get(), *app_);
  dialog.exec();
  qtTranslations_.Use(app_->settings.languageNumber);
  // The main window takes a new language when it is active again.
  model_->OnActivate();
}

void Program::ShowAbout() {
  FrmAbout dialog(main_.get(), app_->texts);
  dialog.exec();
}

void Program::OpenBackupsFolder() {
  tq::OpenBackupsFolder(app_->MySetupPath(), app_->ui(), ShowFolderOnDesktop);
}

void Program::ShowTestData() {
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  FrmTestData dialog(main_.get(), app_->document, app_->settings.languageNumber, app_->settings.lock != 0, dialogs,
                     app_->texts);
  dialog.exec();
}

// --- Channel lists as CSV files ---

void Program::ImportChannelsCsv() {
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  const auto path = dialogs.ChooseOpenFile(app_->texts.Text(kKeyCsvFilter));
  // A cancelled file choice or a refused options dialog returns without importing.
  if (!path) return;
  FrmCsvImportOptions choice(main_.get(), app_->texts, *path);
  if (choice.exec() != QDialog::Accepted) return;
  const CsvImportReport report = tq::ImportChannelsCsvFile(*store_, *path, choice.Options());
  FrmCsvReport box(main_.get(), app_->texts, kKeyCsvImportTitle, FormatImportReport(report, app_->texts));
  box.exec();
}

void Program::ExportChannelsCsv() {
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  // The suggested name is the document's name with its extension replaced, for example x.abc
  // becoming x.csv.
  const std::string suggested = std::filesystem::path(app_->document.fileName).replace_extension(".csv").string();
  const auto path = dialogs.ChooseSaveFile(suggested, app_->texts.Text(kKeyCsvFilter));
  if (!path) return;
  const CsvExport exported = tq::ExportChannelsCsv(app_->document);
  if (!WriteChannelsCsvFile(*path, exported)) {
    // On failure the path is shown on a second line of the message, and no report follows.
    app_->ui().ShowText(app_->texts.Text(kKeyCsvWriteFailed) + "\n" + *path, Buttons::Ok, Icon::Exclamation,
                        kKeyCsvWriteFailed);
    return;
  }
  FrmCsvReport box(main_.get(), app_->texts, kKeyCsvExportTitle, FormatExportReport(exported, app_->texts));
  box.exec();
}

// --- The configuration as text ---

void Program::ExportConfigText() {
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  const std::string suggested = std::filesystem::path(app_->document.fileName).replace_extension(".yaml").string();
  const auto path = dialogs.ChooseSaveFile(suggested, app_->texts.Text(kKeyConfigFilter));
  if (!path) return;
  std::string report;
  if (!ExportConfigFile(app_->document, *path, app_->ProgramFolder(), app_->texts, report)) {
    app_->ui().ShowText(report, Buttons::Ok, Icon::Exclamation, kKeyConfigWriteFailed);
    return;
  }
  FrmCsvReport box(main_.get(), app_->texts, kKeyConfigExportTitle, report);
  box.exec();
}

bool Program::ImportConfigText() {
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  const auto path = dialogs.ChooseOpenFile(app_->texts.Text(kKeyConfigFilter));
  if (!path) return false;
  std::string report;
  // The report is shown whether or not the import succeeded, and the caller learns the outcome
  // from the return value.
  const bool imported = ImportConfigFile(app_->document, *path, app_->ProgramFolder(), app_->texts, report);
  FrmCsvReport box(main_.get(), app_->texts, kKeyConfigImportTitle, report);
  box.exec();
  return imported;
}

void Program::CompareWithFile() {
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  const auto path = dialogs.ChooseOpenFile(app_->texts.Text(kKeyCompareFilter));
  if (!path) return;
  std::vector<config::Difference> differences;
  std::string error;
  if (!tq::CompareWithFile(app_->document, *path, app_->ProgramFolder(), app_->versions.Table(), app_->ui(),
                           differences, error)) {
    // A failure with an empty error shows nothing.
    if (!error.empty()) app_->ui().ShowText(error, Buttons::Ok, Icon::Exclamation);
    return;
  }
  // Beside the main window, so that the pages it leads to can be used.
  auto* window = new FrmConfigCompare(main_.get(), app_->texts, *path, std::move(differences),
                                      [this](const config::Difference& d) { GoToDifference(d); });
  // The compare window is modeless and deletes itself when it is closed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

void Program::GoToDifference(const config::Difference& d) {
  // A difference with a channel number above 0 selects that channel's group for both display and
  // editing and moves to its row. Any other difference opens the window of its field's control, if
  // there is one.
  if (d.channel > 0) {
    ChannelPosition& position = store_->Position();
    position.displayGroup = position.editGroup = GroupIndexOf(d.channel);
    position.row = MemberOf(d.channel);
    model_->ShowPage(kChannelPageName);
    if (ChannelTableView* table = store_->Table()) {
      table->ChangeGroup();
      table->MoveToRow(position.row);
    }
    return;
  }
  const fields::Field* field = fields::Find(d.field);
  // An unknown field, or a field without a control, leaves the pages as they are.
  if (field != nullptr && !field->control.Empty()) model_->ShowPage(field->control.window);
}

std::string Program::AskAccessCode() {
  // A wrong code says so and the box comes again; Cancel gives up.
  return AskAccessCodeUntilRight(
      [this]() -> std::optional<std::string> {
        // Access-code mode is on only for the time this dialog is open.
        access_.AccessCodeMode = true;
        // A cancelled entry must not find the code of an earlier one.
        access_.AccessCodeEntry.clear();
        // The password dialog needs a password state, but nothing it writes there is used.
        PasswordState unused;
        FrmPassWord dialog(main_.get(), unused, access_, app_->texts);
        const bool ok = dialog.exec() == QDialog::Accepted;
        access_.AccessCodeMode = false;
        // The entry is moved out and then cleared, so the code does not stay in access_ after the
        // dialog.
        std::string entry = std::move(access_.AccessCodeEntry);
        access_.AccessCodeEntry.clear();
        if (!ok) return std::nullopt;
        return entry;
      },
      app_->MySetupPath(), app_->ui());
}

// --- Channel-edit commands and batch channel settings ---

void Program::RunChannelCommand(int code) { clipboard_->Run(code); }

void Program::ShowBatchEdit() {
  // A cell edit in progress on the channel page is dropped, not stored.
  if (ChannelTableView* table = store_->Table()) table->SetEditDisable();
  // The page works on the channel store, the batch flags and their file, and the shared random
  // tone source.
  FrmCHBatch page(*store_, batchFlags_, BatchFunFilePath(app_->ProgramFolder()), toneRandom_);
  FrmCHBatchWindow dialog(page, main_.get());
  dialog.exec();
}

// --- The print report ---

void Program::Print() {
  // The report is built from a copy of the document: the open pages and
  // the document stay as they are.
  FileDialogs& dialogs = options_.fileDialogs != nullptr ? *options_.fileDialogs : qtFileDialogs_;
  report::FrmPrintList dialog(main_.get(), app_->document, app_->ui(), dialogs, app_->MySetupPath());
  dialog.exec();
}

// --- Views of the link and the file commands ---

// Before a read the channel table stores the edit in progress; before a
// write every open editing window (channel table, channel editor, optional
// features, DTMF, message, radio information) stores its pending edits.
void Program::StorePendingEdits(int kind) {
  // The model stores the pending edit for every kind, and only a write also commits the feature
  // pages' pending edits.
  model_->SetSaveEditData();
  if (kind == kKindWrite) features_->Events().CommitPending();
}

// Stale radio information closes its page rather than refreshing it.
void Program::RadioInfoOutdated() { main_->Close(kRadioInfoPageName); }

// The child windows close and ReadOKTimer brings the read in.
void Program::ReadReceived() { model_->ReadReceived(); }

void Program::ShowResult(int kind) {
  // Kinds other than an info read and a read do nothing here.
  if (kind == kKindInfoRead) {
    // Opened, or brought to the front when it is open.
    model_->ShowPage(kRadioInfoPageName);
  } else if (kind == kKindRead) {
    // The caption and texts, the tree, the channel table, cascaded.
    model_->Change_Language();
    model_->LoadTree();
    model_->ShowPage(kChannelPageName);
    main_->Cascade();
    emit readApplied();
  }
}

void Program::OpenChannelPage() { model_->ShowPage(kChannelPageName); }
void Program::RefreshStatusBar() { model_->RefreshStatusBar(); }
void Program::RefreshCaption() { model_->ShowMainTxt(); }
void Program::CascadeChildWindows() { main_->Cascade(); }

void Program::TransferFinished(const TransferOutcome& outcome) {
  if (safeWrite_->Running()) {
    safeWrite_->WriterFinished(outcome);
  } else if (const std::string note = WriteFailureNote(outcome, {}, app_->texts); !note.empty()) {
    app_->ui().ShowText(note, Buttons::Ok, Icon::Exclamation, kKeyPartlyWritten);
  }
  emit transferFinished(outcome.kind, outcome.Succeeded());
}

// --- The safe write ---

void Program::Defer(std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); }

// Returns true only when Write accepts the dialog. Cancel, which is the default button, and
// closing the dialog both return false.
bool Program::AskToWrite(const WritePreview& preview) {
  FrmWritePreview dialog(main_.get(), preview, app_->texts);
  return dialog.exec() == QDialog::Accepted;
}

BackupTime Program::Now() const { return BackupTimeNow(); }

bool Program::PrepareWritten(const Document& doc) {
  // Success means PackAsWritten returned an empty string, and written_ keeps what
  // CompareWithWritten compares against later.
  return cli::PackAsWritten(doc, doc.fileName, written_).empty();
}

std::vector<FieldMismatch> Program::CompareWithWritten(const Document& radio, const MainBuffer& radioMain) {
  std::vector<FieldMismatch> out;
  // Each difference is copied as field, radio value and file value, in that order.
  for (const cli::Difference& d : cli::CompareWithWritten(radio, radioMain, written_, app_->texts).fields)
    out.push_back({d.field, d.radio, d.file});
  return out;
}

// The end state is emitted as its integer value.
void Program::SafeWriteEnded(SafeWriteEnd end) { emit safeWriteEnded(static_cast<int>(end)); }

}  // namespace tq::gui
