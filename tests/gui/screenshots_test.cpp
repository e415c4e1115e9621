// Pictures of every window of the main program in both languages, for a
// person to look at (cut-off texts, overlapping controls, missing glyphs).
// Runs only when TQ_SCREENSHOT_DIR names the folder for the pictures, for
// example: TQ_SCREENSHOT_DIR=/tmp/shots xvfb-run -a ./gui_tests --gtest_filter='Screenshots*'
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QMessageBox>
#include <QPixmap>
#include <QTabWidget>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "ChannelEditShots.h"
#include "GuiFixture.h"
#include "app/core/AccessCode.h"
#include "app/gui/FrmAbout.h"
#include "app/core/ConfigTextFiles.h"
#include "app/core/WindowSafeWrite.h"
#include "app/core/WriteOptions.h"
#include "app/gui/FrmChannelCsv.h"
#include "app/gui/FrmConfigCompare.h"
#include "app/gui/FrmLanguage.h"
#include "app/gui/FrmLocalInfo.h"
#include "app/gui/FrmModelInfo.h"
#include "app/gui/FrmPassWord.h"
#include "app/gui/FrmProgress.h"
#include "app/gui/FrmFleet.h"
#include "app/gui/FrmSetComm.h"
#include "app/gui/FrmWriteOptions.h"
#include "app/gui/FrmWritePreview.h"
#include "app/core/SettingsFileNotice.h"
#include "app/gui/QtFileDialogs.h"
#include "app/gui/QtMessageSink.h"
#include "dist/sample/SampleChannels.h"
#include "factory/qt/FrmTestData.h"
#include "features/core/FeaturePages.h"
#include "features/qt/FeatureWindow.h"
#include "model/ChannelPlace.h"
#include "model/DataFile.h"
#include "platform/qt/QtPortList.h"
#include "print/core/PrintListModel.h"
#include "print/qt/FrmPrintList.h"
#include "print/qt/ReportPainter.h"
#include "setuptool/qt/FrmProtectPassWord.h"
#include "setuptool/qt/SetupProgram.h"
#include "support/FixedSystem.h"
#include "support/TempDir.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::Settle;
using testing::StartedProgram;
using testing::WaitFor;

QString ShotFolder() { return qEnvironmentVariable("TQ_SCREENSHOT_DIR"); }

void Shot(QWidget* w, const QString& name) {
  w->show();
  w->raise();
  Settle();
  ASSERT_TRUE(w->grab().save(QDir(ShotFolder()).filePath(name + ".png"))) << name.toStdString();
}

// The picture at the head of README.md (docs/main-window.png): the main
// window with the repeater channels of the sample radio (group 3), with
// a palette of 256 colours so that the file stays small. After a change of
// the main window, copy readme_main_window.png over docs/main-window.png.
void ShotForReadme(Program& program, FrmMain& main) {
  Document& doc = program.App().document;
  const RadioImage before = doc.working;
  AddSampleChannels(doc);
  main.CloseAll();
  main.resize(980, 470);
  program.Model().ShowPage(kChannelPageName);
  Settle();
  if (QMdiSubWindow* sub = main.SubWindow(kChannelPageName)) sub->showMaximized();
  if (auto* table = qobject_cast<ChannelTableWindow*>(main.Page(kChannelPageName))) {
    table->Page().GroupSelected(2);
    table->Sync();
  }
  main.Tree()->setFocus();
  // As a user sees it: the factory toggles show only with the test marker.
  for (const char* button : {"btnFactory", "btnLock"}) main.ButtonAction(button)->setVisible(false);
  Settle();
  const QImage picture =
      main.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  EXPECT_TRUE(picture.save(QDir(ShotFolder()).filePath("readme_main_window.png"), "PNG", 0));
  for (const char* button : {"btnFactory", "btnLock"}) main.ButtonAction(button)->setVisible(true);
  main.CloseAll();
  doc.working = before;
}

// The report as PDF files beside the pictures (pdftoppm makes pictures of
// their pages): the channel table and details, and every other section.
void ReportFiles(AppCore& app, const QString& suffix) {
  for (const bool details : {false, true}) {
    report::Choices choices;
    choices.sections.fill(true);
    choices.details = details;
    QString why;
    EXPECT_TRUE(report::WriteReportPdf(app.document, app.ui(), choices, QPageSize::A4,
                                       QDir(ShotFolder()).filePath((details ? "report_details" : "report") + suffix + ".pdf"),
                                       why))
        << why.toStdString();
  }
}

class Screenshots : public ::testing::TestWithParam<int> {};

TEST_P(Screenshots, EveryWindow) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "TQ_SCREENSHOT_DIR is not set";
  QDir().mkpath(ShotFolder());
  const int lang = GetParam();
  const QString suffix = lang == 2 ? "_zh" : "_en";
  StartedProgram p("[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\n"
                   "CurrentLanguage=" + std::to_string(lang) + "\n",
                   [](testing::Installation& inst) { inst.WriteTestMarker(); });
  AppCore& app = p.App();
  Shot(p.program->StartScreen(), "start" + suffix);
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  Shot(&main, "main_first" + suffix);  // as first placed on this screen
  main.resize(1100, 720);
  Shot(&main, "main" + suffix);
  if (lang == 1) ShotForReadme(*p.program, main);
  {
    // The Edit menu and the toolbar with a step to undo and one to redo.
    app.document.working.Settings.Features.SquelchLevel ^= 1;
    MarkUserAction(app.document, 10803, 5);
    app.document.working.Settings.Features.SquelchLevel ^= 1;
    MarkUserAction(app.document, 29000);
    p.program->Model().UndoRedo(false);
    QMenu* edit = main.MenuAction("mnuEdit")->menu();
    edit->popup(main.mapToGlobal(QPoint(60, 40)));
    Settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(ShotFolder()).filePath("undo_menu" + suffix + ".png"));
    edit->close();
    ClearHistory(app.document);
  }

  p.program->Model().ShowPage(kRadioInfoPageName);
  p.program->Model().ShowPage(kChannelEditorPageName);
  main.Cascade();
  Shot(&main, "main_pages" + suffix);
  if (QMenu* windows = main.findChild<QMenu*>("mnuWindow")) {  // the open windows listed
    windows->popup(main.mapToGlobal(QPoint(200, 30)));
    Settle();
    windows->grab().save(QDir(ShotFolder()).filePath("menu_window" + suffix + ".png"));
    windows->hide();
  }
  Shot(main.Page(kRadioInfoPageName), "radioinfo" + suffix);

  // The feature pages, in normal and in lock mode.
  for (int lock : {0, 1}) {
    app.settings.lock = lock;
    main.CloseAll();
    for (const char* name : FeaturePageNames()) {
      p.program->Model().ShowPage(name);
      auto* window = qobject_cast<FeatureWindow*>(main.Page(name));
      ASSERT_NE(window, nullptr) << name;
      const int tabs = window->Tabs() ? window->Tabs()->count() : 1;
      for (int t = 0; t < tabs; ++t) {
        if (window->Tabs()) window->Tabs()->setCurrentIndex(t);
        Shot(window, QString(name).toLower() + (t ? QString::number(t + 1) : "") + (lock ? "_lock" : "") + suffix);
      }
    }
  }
  app.settings.lock = 0;
  // In the main window, as a user opens them one after another.
  main.CloseAll();
  for (const char* name : FeaturePageNames()) p.program->Model().ShowPage(name);
  Shot(&main, "main_features" + suffix);
  // The pages that list channels, with a full and an empty channel table.
  for (bool empty : {false, true}) {
    main.CloseAll();
    RadioImage& img = app.document.working;
    img.ChannelCount = 0;
    for (int n = 1; !empty && n <= kMaxChannels; n += 3) {
      img.Channels[static_cast<std::size_t>(img.ChannelCount)] = img.Channels[0];
      img.Channels[static_cast<std::size_t>(img.ChannelCount++)].ChNo = static_cast<Integer>(n);
    }
    for (const char* name : {"FrmScan", "FrmAlert"}) {
      p.program->Model().ShowPage(name);
      Shot(main.Page(name), QString(name).toLower() + (empty ? "_empty" : "_full") + suffix);
    }
  }

  FrmAbout about(&main, app.texts);
  Shot(&about, "about" + suffix);
  FrmLanguage language(&main, app);
  Shot(&language, "language" + suffix);
  QtPortList ports;
  FrmSetComm port(&main, app, ports);
  Shot(&port, "port" + suffix);
  if (auto* flow = port.findChild<QComboBox*>("ComboHandshaking")) {  // the flow-control words
    flow->showPopup();
    Settle();
    flow->view()->window()->grab().save(QDir(ShotFolder()).filePath("port_flow" + suffix + ".png"));
    flow->hidePopup();
  }
  FrmModelInfo model(&main, app, [] {});
  Shot(&model, "modelinfo" + suffix);
  {
    // Writing many radios, each backed up first: four done (two failed,
    // each reason in the window's language), waiting for the next.
    FrmFleet fleet(&main, app, app.document, app.settings.port, "");
    FleetPageModel& page = fleet.Model();
    page.backup = true;
    page.Started();
    const std::vector<FleetRecord> results{
        {.result = FleetResult::Verified},
        {.result = FleetResult::Failed, .reason = FleetReason::WrongModel, .detail = app.texts.Text(9030)},
        {.result = FleetResult::Verified},
        {.result = FleetResult::Failed, .reason = FleetReason::BackupNotKept, .detail = "/media/usb/backups"}};
    for (int n = 1; n <= 4; ++n) {
      const FleetRadio radio{"20240101" + std::to_string(10000000 + n), "TQ-318", "400 - 480 MHz", "V100"};
      page.RadioStarted(n, radio);
      page.WriteStarted(n);
      FleetRecord r = results[static_cast<std::size_t>(n - 1)];
      r.position = n;
      r.radio = radio;
      r.milliseconds = 9400 + 100 * n;
      page.RadioFinished(r);
      page.WaitingForNext();
    }
    Shot(&fleet, "fleet" + suffix);
    const FleetRadio fifth{"2024010110000005", "TQ-318", "400 - 480 MHz", "V100"};
    page.RadioStarted(5, fifth);
    page.TransferPercent(60);
    Shot(&fleet, "fleet_backup" + suffix);
    page.WriteStarted(5);
    page.TransferPercent(40);
    Shot(&fleet, "fleet_writing" + suffix);
    // The cable pulled during the write: the cue says the radio is written again when it answers.
    page.RadioFinished(FleetRecord{.position = 5, .radio = fifth, .result = FleetResult::Interrupted,
                                   .reason = FleetReason::Interrupted, .milliseconds = 6200});
    page.WaitingForAgain(5, fifth);
    Shot(&fleet, "fleet_again" + suffix);
    page.RadioStarted(5, fifth);
    page.WriteStarted(5);
    page.VerifyStarted(5);
    page.TransferPercent(70);
    Shot(&fleet, "fleet_verifying" + suffix);
    // A run whose own IDs came to their end.
    page.RadioFinished(FleetRecord{.position = 5, .radio = fifth, .result = FleetResult::Verified, .milliseconds = 9900});
    page.ownIdOn = true;
    page.ownIdStart = "9999999996";
    page.RunEnded(FleetEnd::ValuesUsedUp);
    Shot(&fleet, "fleet_ids_used_up" + suffix);
  }
  QtFileDialogs noDialogs;
  FrmTestData testData(&main, app.document, lang, false, noDialogs, app.texts);
  Shot(&testData, "testdata" + suffix);
  // The print list with the channels and their details ticked.
  report::FrmPrintList printList(&main, app.document, app.ui(), noDialogs);
  printList.findChild<QAbstractButton*>("Check0")->click();
  printList.findChild<QAbstractButton*>("CheckDetails")->click();
  Shot(&printList, "printlist" + suffix);
  ReportFiles(app, suffix);
  PasswordState password;
  AccessCodeState access;
  FrmPassWord pass(&main, password, access, app.texts);
  Shot(&pass, "password" + suffix);
  {
    // The progress window of each transfer, with its Cancel button.
    FrmProgress progress(&main, app.texts);
    const std::pair<int, const char*> captions[] = {{9027, "progress"}, {9028, "progress_write"}, {9120, "progress_info"}};
    for (const auto& [key, name] : captions) {
      progress.SetCaption(app.texts.Text(key));
      progress.SetLabel(app.texts.Text(9029));
      progress.SetPercent(42);
      progress.Show();
      Shot(&progress, name + suffix);
      progress.Close();
    }
  }

  testing::ShotChannelEditWindows(
      *p.program, main, suffix, [](QWidget* w, const QString& name) { Shot(w, name); },
      [](const QString& name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(ShotFolder()).filePath(name + ".png"));
      });

  // Channel lists as CSV files: the File menu, the import choice and a report with refused rows.
  QMenu* fileMenu = main.findChild<QMenu*>("mnuFile");
  ASSERT_NE(fileMenu, nullptr);
  fileMenu->popup(main.mapToGlobal(QPoint(10, 30)));
  Shot(fileMenu, "filemenu" + suffix);
  fileMenu->hide();
  FrmCsvImportOptions csvChoice(&main, app.texts, "/home/user/repeaters.csv");
  Shot(&csvChoice, "csvimport" + suffix);
  Document scratch;
  const Habits habits;
  ChannelStore scratchStore(scratch, app.ui(), habits);
  const CsvImportReport csv = ImportChannelsCsv(
      scratchStore, "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode,Power\n1,Club,438.025,-,5,Tone,88.5,FM,5W\n"
                    "2,Air,125.5,,,,,AM,\n3,Link,446.1,,,Tone,69.4,NFM,\n4,Odd,446.003,,,,,FM,L\n",
      {});
  FrmCsvReport csvReport(&main, app.texts, kKeyCsvImportTitle, FormatImportReport(csv, app.texts));
  Shot(&csvReport, "csvreport" + suffix);

  // The configuration as text: an import report with the values filled in,
  // a refused text, and the differences from a file.
  fakes::TempDir textDir;
  std::string importReport;
  Document imported = app.document;
  const std::string partial = textDir.Write("partial.yaml", "channels:\n  - number: 5\n    rx: 446.00625\n    power: Low\n");
  ImportConfigFile(imported, partial, app.ProgramFolder(), app.texts, importReport);
  FrmCsvReport configReport(&main, app.texts, kKeyConfigImportTitle, importReport);
  Shot(&configReport, "configimport" + suffix);
  const std::string wrong = textDir.Write("wrong.yaml", "channels:\n  - number: 5\n    power: Mega\n    rx: 500\n");
  ImportConfigFile(imported, wrong, app.ProgramFolder(), app.texts, importReport);
  FrmCsvReport configRefused(&main, app.texts, kKeyConfigImportTitle, importReport);
  Shot(&configRefused, "configrefused" + suffix);
  // A text that cannot be read says why: here a folder.
  ImportConfigFile(imported, textDir.Path().string(), app.ProgramFolder(), app.texts, importReport);
  FrmCsvReport configUnreadable(&main, app.texts, kKeyConfigImportTitle, importReport);
  Shot(&configUnreadable, "configunreadable" + suffix);
  std::vector<config::Difference> differences;
  std::string compareError;
  ASSERT_TRUE(CompareWithFile(imported, partial, app.ProgramFolder(), app.versions.Table(), app.ui(), differences,
                              compareError));
  imported.working.Settings.Scan[Priority1Channel] = 3;
  const std::string text = textDir / "other.yaml";
  ASSERT_TRUE(ExportConfigFile(imported, text, app.ProgramFolder(), app.texts, importReport));
  ASSERT_TRUE(CompareWithFile(app.document, text, app.ProgramFolder(), app.versions.Table(), app.ui(), differences,
                              compareError));
  FrmConfigCompare compare(&main, app.texts, text, differences, nullptr);
  Shot(&compare, "compare" + suffix);

  // Settings > Write options, and the changes shown before a write (with
  // differences, and with none).
  FrmWriteOptions writeOptions(&main, app.MySetupPath(), app.ui());
  Shot(&writeOptions, "writeoptions" + suffix);
  writeOptions.findChild<QAbstractButton*>("chkBackup")->click();
  Shot(&writeOptions, "writeoptions_nobackup" + suffix);
  const std::string backupPath = UserBackupFolder(app.MySetupPath()) + "/SN2024010100000001_2026-12-13_101500.dat";
  FrmWritePreview preview(&main, MakeWritePreview(differences, backupPath, app.texts), app.texts);
  Shot(&preview, "writepreview" + suffix);
  FrmWritePreview previewSame(&main, MakeWritePreview({}, backupPath, app.texts), app.texts);
  Shot(&previewSame, "writepreview_same" + suffix);

  // A message box: grabbed from inside its own event loop, then answered.
  QtMessageSink boxes(app.texts, [lang] { return lang; });
  boxes.SetParent(&main);
  bool grabbed = false;
  QString shotName = "message" + suffix;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    box->grab().save(QDir(ShotFolder()).filePath(shotName + ".png"));
    grabbed = true;
    box->reject();
  });
  poll.start(20);
  boxes.Show(Message{app.texts.Text(9006), Buttons::YesNoCancel, Icon::Exclamation, {}, 9006});
  EXPECT_TRUE(grabbed);
  // A port that would not open, with the reason beside message 9003.
  grabbed = false;
  shotName = "message_port" + suffix;
  poll.start(20);
  boxes.Show(Message{app.texts.Text(9003) + "\r\n/dev/ttyUSB0: " + app.texts.Text(9081), Buttons::Ok, Icon::Critical,
                     {}, 9003});
  EXPECT_TRUE(grabbed);
  // A read back after a write that differs from what was written.
  grabbed = false;
  shotName = "message_verify" + suffix;
  poll.start(20);
  boxes.Show(Message{MismatchText({{"CH 1 RxFre", "435.10000", "440.50000"}, {"CH 1 TxPower", "Low", "High"}},
                                  app.texts),
                     Buttons::Ok, Icon::Exclamation, {}, kKeyVerifyDiffers});
  EXPECT_TRUE(grabbed);
  // A wrong access code.
  grabbed = false;
  shotName = "message_access_code" + suffix;
  poll.start(20);
  boxes.Show(Message{app.texts.Text(kKeyWrongAccessCode), Buttons::Ok, Icon::Exclamation, {}, kKeyWrongAccessCode});
  EXPECT_TRUE(grabbed);
  // Insert into a group whose last member holds a channel (Yes/Cancel).
  grabbed = false;
  shotName = "message_insert" + suffix;
  poll.start(20);
  boxes.Show(Message{app.texts.Text(28020) + "\n" + ChannelPlaceText(app.texts, 32) + ", 439.12500 MHz\n" +
                         app.texts.Text(28021),
                     Buttons::YesCancel, Icon::Exclamation, {}, 28020});
  EXPECT_TRUE(grabbed);
  // A cancelled write.
  grabbed = false;
  shotName = "message_write_cancelled" + suffix;
  poll.start(20);
  boxes.Show(Message{app.texts.Text(9121), Buttons::Ok, Icon::Exclamation, {}, 9121});
  EXPECT_TRUE(grabbed);
  // What a write says around it: cut off half-way (with the backup that
  // restores the radio), written and read back the same (once, after the read
  // back), written but not verified, a backup on a full disk, a log that no
  // program opens.
  const std::string backup = "/home/user/.config/tq318/backups/SN2024010100000001_2026-12-13_101500.dat";
  const std::vector<std::pair<QString, Message>> writeBoxes{
      {"message_partly_written",
       Message{PartlyWrittenText(app.texts, backup), Buttons::Ok, Icon::Exclamation, {}, kKeyPartlyWritten}},
      {"message_written_verified", Message{app.texts.Text(9010) + "\n" + app.texts.Text(kKeyVerifiedSame), Buttons::Ok,
                                           Icon::Information, {}, kKeyVerifiedSame}},
      {"message_not_verified", Message{app.texts.Text(kKeyWrittenNotVerified), Buttons::Ok, Icon::Exclamation, {},
                                       kKeyWrittenNotVerified}},
      {"message_backup_disk_full",
       Message{app.texts.Text(kKeyBackupFailed) + "\n/media/usb/backups\n" +
                   FileErrorText(app.texts, ENOSPC, std::strerror(ENOSPC)),
               Buttons::Ok, Icon::Exclamation, {}, kKeyBackupFailed}},
  };
  for (const auto& [name, message] : writeBoxes) {
    grabbed = false;
    shotName = name + suffix;
    poll.start(20);
    boxes.Show(message);
    EXPECT_TRUE(grabbed) << name.toStdString();
  }
  grabbed = false;
  shotName = "message_open_log" + suffix;
  poll.start(20);
  OpenFleetLog(p.inst.dir / "fleet-log.csv", Ui{app.texts, boxes}, [](const std::string&) { return false; });
  EXPECT_TRUE(grabbed);
  // The status line after such an insert.
  p.program->Model().SetStatusText(app.texts.Text(28022) + " " + ChannelPlaceText(app.texts, 32) + ", 439.12500 MHz");
  Shot(&main, "main_status" + suffix);
  p.program->Model().SetStatusText({});

  // The save dialog (Qt's own, in the program's language), grabbed from
  // inside its event loop, then cancelled.
  {
    QTimer dialogPoll;
    bool dialogGrabbed = false;
    QObject::connect(&dialogPoll, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr || w->objectName() != kSaveFileDialogName || !w->isVisible()) return;
      dialogPoll.stop();
      Settle();
      w->grab().save(QDir(ShotFolder()).filePath("save_dialog" + suffix + ".png"));
      dialogGrabbed = true;
      qobject_cast<QDialog*>(w)->reject();
    });
    dialogPoll.start(20);
    QtFileDialogs saveDialogs;
    saveDialogs.SetParent(&main);
    saveDialogs.ChooseSaveFile(p.inst.dir / "radio.dat", app.texts.Text(9001) + " (*.dat)|*.dat");
    EXPECT_TRUE(dialogGrabbed);
  }
  // The Compare dialog in a folder of data files and configuration texts,
  // its list of filters open; and the PDF file of the print list.
  {
    fakes::TempDir files;
    for (const char* name : {"club.dat", "club.NVD", "repeaters.yaml", "hiking.yml", "notes.txt", "last-year.pdf"}) files.Write(name, "x");
    QTimer dialogPoll;
    bool dialogGrabbed = false;
    QString name = "compare_dialog" + suffix;
    QObject::connect(&dialogPoll, &QTimer::timeout, [&] {
      auto* w = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (w == nullptr || !w->isVisible()) return;
      dialogPoll.stop();
      w->setDirectory(QString::fromStdString(files.Path().string()));
      WaitFor([&] {
        auto* view = w->findChild<QAbstractItemView*>("listView");
        return view && view->model()->rowCount(view->rootIndex()) > 0;
      }, 5000);
      Settle();
      w->grab().save(QDir(ShotFolder()).filePath(name + ".png"));
      if (auto* types = w->findChild<QComboBox*>("fileTypeCombo")) {
        types->showPopup();
        Settle();
        types->view()->window()->grab().save(QDir(ShotFolder()).filePath(name + "_types.png"));
        types->hidePopup();
      }
      dialogGrabbed = true;
      w->reject();
    });
    QtFileDialogs openDialogs;
    openDialogs.SetParent(&main);
    dialogPoll.start(20);
    openDialogs.ChooseOpenFile(app.texts.Text(kKeyCompareFilter));
    EXPECT_TRUE(dialogGrabbed);
    dialogGrabbed = false;
    name = "pdf_dialog" + suffix;
    dialogPoll.start(20);
    openDialogs.ChooseSaveFile(files / "club.pdf", app.texts.Text(report::kKeyPdfFilter));
    EXPECT_TRUE(dialogGrabbed);
  }
  // A save that failed, and a settings file that was set aside at start.
  grabbed = false;
  shotName = "message_save" + suffix;
  poll.start(20);
  boxes.Show(Message{app.texts.Text(kKeySaveUnchanged), Buttons::Ok, Icon::Exclamation, {}, kKeySaveUnchanged});
  EXPECT_TRUE(grabbed);
  grabbed = false;
  shotName = "message_settings" + suffix;
  poll.start(20);
  ini::SettingsFileCheck check;
  check.result = ini::SettingsFileCheck::Result::SetAside;
  check.path = "/home/user/.config/tq318/language/mysetup.ini";
  check.setAsidePath = check.path + ".damaged";
  boxes.Show(Message{SettingsFileNotice(check, app.texts), Buttons::Ok, Icon::Exclamation, {}, kKeySettingsNotRead});
  EXPECT_TRUE(grabbed);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Screenshots, ::testing::Values(1, 2));

// --- The setup tool TQ_318SetO: its window (as read from a protected radio,
// the password shown as "*") and the protection dialog in both modes.
TEST_P(Screenshots, SetupTool) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "TQ_SCREENSHOT_DIR is not set";
  QDir().mkpath(ShotFolder());
  const bool chinese = GetParam() == 2;
  const QString suffix = chinese ? "_zh" : "_en";
  fakes::TempDir dir;
  fakes::FixedSystem locale(chinese);
  setup::SetupProgramOptions o;
  o.programDir = dir.Path().string();
  o.textDir = TQ_PROGRAM_DIR;
  o.system = &locale;
  setup::SetupProgram program(o);
  setup::SetupWindowModel& m = program.Model();
  m.SetBoxText(setup::Box::DealerCode, "D-0042");
  m.SetBoxText(setup::Box::Seller, chinese ? "\u5f20\u4e09" : "J. Smith");
  m.SetBoxText(setup::Box::ProgramPassword, "1234");
  m.SetRadioCountText("5");
  program.Window().Refresh();
  Shot(&program.Window(), "setuptool" + suffix);
  m.ShowStartMulWrite();  // the batch running: Read and Write off, the stop caption
  Shot(&program.Window(), "setuptool_mulwrite" + suffix);
  for (const bool newQuestion : {true, false}) {
    setup::ProtectMemory memory;
    memory.SetQuestion(chinese ? "\u6211\u7684\u7535\u8bdd4\u4f4d\u5c3e\u6570" : "My phone, 4 digits");
    setup::ProtectDialogModel model(memory, newQuestion, chinese ? "\u751f\u65e5" : "Birthday");
    setup::FrmProtectPassWord dialog(&program.Window(), model, m.Texts());
    Shot(&dialog, QString(newQuestion ? "setuptool_protect_new" : "setuptool_protect_answer") + suffix);
  }
  // A write cut off in the middle: what failed and what was written.
  m.ShowStartMulWrite();
  setup::SetupOutcome cut(setup::Kind::Write, setup::SetupFailure::NoAnswer, 0x0C10);
  cut.writing = true;
  cut.written = {0x0B00, 0x0C00};
  bool grabbed = false;
  QString shotName;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    box->grab().save(QDir(ShotFolder()).filePath(shotName + suffix + ".png"));
    grabbed = true;
    box->accept();
  });
  // ... and a read cut off: it says that nothing was written.
  const setup::SetupOutcome readCut(setup::Kind::Read, setup::SetupFailure::NoAnswer, 0x0B90);
  for (const auto& [name, outcome] : {std::pair{"setuptool_partly_written", cut}, std::pair{"setuptool_read_failed", readCut}}) {
    grabbed = false;
    shotName = name;
    poll.start(20);
    program.Window().Failure(outcome, m.OutcomeText(outcome));
    EXPECT_TRUE(grabbed) << name;
  }
  // A write that kept the radio's protection for want of its answer, a
  // batch that names the radios that kept theirs, and a wrong answer.
  const std::pair<const char*, std::function<void()>> kept[] = {
      {"setuptool_kept", [&] {
         program.Window().Message(setup::Txt::WriteComplete, setup::BoxIcon::Information,
                                  m.T(setup::Txt::ProtectionKept));
       }},
      {"setuptool_batch_kept", [&] {
         program.Window().Message(setup::Txt::MulWriteComplete, setup::BoxIcon::Information,
                                  setup::WithArgument(m.T(setup::Txt::BatchProtectionKept), "2, 5"));
       }},
      {"setuptool_wrong_answer",
       [&] { program.Window().Message(setup::Txt::ProtectAnswerError, setup::BoxIcon::Exclamation); }},
  };
  for (const auto& [name, show] : kept) {
    grabbed = false;
    shotName = name;
    poll.start(20);
    show();
    EXPECT_TRUE(grabbed) << name;
  }
}

// The setup tool's notice about a mysetup.ini that is a folder, as it comes up once its window is there.
TEST_P(Screenshots, SetupToolSettingsNotice) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "TQ_SCREENSHOT_DIR is not set";
  QDir().mkpath(ShotFolder());
  const bool chinese = GetParam() == 2;
  fakes::TempDir dir;
  std::filesystem::create_directory(dir / "mysetup.ini");
  fakes::FixedSystem locale(chinese);
  setup::SetupProgramOptions o;
  o.programDir = dir.Path().string();
  o.textDir = TQ_PROGRAM_DIR;
  o.mainSetupPath = dir / "main_mysetup.ini";
  o.system = &locale;
  setup::SetupProgram program(o);
  program.Window().show();
  bool grabbed = false;
  DialogAnswer shot("SetupMessage", [&](QWidget* box) {
    box->grab().save(QDir(ShotFolder()).filePath(QString("setuptool_settings") + (chinese ? "_zh" : "_en") + ".png"));
    grabbed = true;
    static_cast<QDialog*>(box)->accept();
  });
  EXPECT_TRUE(WaitFor([&] { return grabbed; }));
}

}  // namespace
}  // namespace tq::gui
