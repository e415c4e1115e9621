/*
 * Runs the multi-radio write from a dialog. Start copies the fields into FleetPageModel, which
 * checks them. Then it builds a FleetJob, checks it with CheckFleetJob, and starts a FleetSession
 * on its own new serial port and timers. The dialog serves as the session's clock and listener.
 * Listener calls go to the model, and the model's changed and progress callbacks redraw through
 * ShowModel and ShowProgress. While the model is running, the fields and Close are disabled, Start
 * becomes Stop, and closing or rejecting the dialog is ignored.
 */
#include "FrmFleet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "GuiText.h"
#include "app/core/WriteOptions.h"
#include "cli/FleetSession.h"
#include "model/DataFile.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"

namespace tq::gui {

// Makes the per-user application data folder when it is missing and names fleet-log.csv in it.
std::string FrmFleet::UserLogPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  return S(QDir(folder).filePath("fleet-log.csv"));
}

FrmFleet::FrmFleet(QWidget* parent, AppCore& app, const Document& doc, const PortSettings& settings,
                   const std::string& password)
    : QDialog(parent),
      app_(app),
      doc_(doc),
      settings_(settings),
      password_(password),
      model_(app.texts),
      ownId_(new QCheckBox(this)),
      ownIdStart_(new QLineEdit(this)),
      count_(new QLineEdit(this)),
      log_(new QLineEdit(this)),
      openLog_(new QPushButton(this)),
      start_(new QPushButton(this)),
      close_(new QPushButton(this)),
      table_(new QTableWidget(0, 4, this)),
      cue_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      counts_(new QLabel(this)) {
  setObjectName("FrmFleet");
  const auto T = [&](int key) { return Q(app.texts.Text(key)); };
  setWindowTitle(T(kKeyFleetCaption));
  model_.dataFile = doc.fileName;
  // The log path comes from RememberedFleetLog, which is given the settings file and the per-user
  // default.
  model_.logPath = RememberedFleetLog(app.MySetupPath(), UserLogPath());
  // The model's callbacks are set before any model change. The ShowModel call at the end of the
  // constructor draws the first state.
  model_.changed = [this] { ShowModel(); };
  model_.progress = [this] { ShowProgress(); };

  auto* file = new QLabel(QFileInfo(Q(doc.fileName)).fileName(), this);
  file->setObjectName("LabelDataFile");
  ownId_->setObjectName("CheckOwnId");
  ownId_->setText(T(kKeyFleetOwnId));
  ownIdStart_->setObjectName("TextOwnIdStart");
  ownIdStart_->setText(Q(model_.ownIdStart));
  // Typing in the own-ID start field is limited to kOwnIdMaxDigits characters.
  ownIdStart_->setMaxLength(kOwnIdMaxDigits);
  ownIdStart_->setMaximumWidth(120);
  count_->setObjectName("TextCount");
  count_->setText(Q(model_.countText));
  count_->setMaximumWidth(80);
  log_->setObjectName("TextLog");
  log_->setText(Q(model_.logPath));
  openLog_->setObjectName("CommandOpenLog");
  openLog_->setText(T(kKeyFleetOpenLog));
  start_->setObjectName("CommandStart");
  close_->setObjectName("CommandClose");
  close_->setText(QString::fromUtf8(app.settings.languageNumber == 2 ? "关闭" : "Close"));

  auto* idRow = new QHBoxLayout;
  idRow->addWidget(ownId_);
  idRow->addWidget(ownIdStart_);
  idRow->addStretch();
  auto* logRow = new QHBoxLayout;
  logRow->addWidget(log_, 1);
  logRow->addWidget(openLog_);
  auto* form = new QFormLayout;
  form->addRow(T(kKeyFleetDataFile), file);
  form->addRow(idRow);
  form->addRow(T(kKeyFleetCount), count_);
  form->addRow(T(kKeyFleetLogFile), logRow);

  table_->setObjectName("GridRadios");
  table_->setHorizontalHeaderLabels(
      {T(kKeyFleetColRadio), T(kKeyFleetColSerial), T(kKeyFleetColResult), T(kKeyFleetColSeconds)});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  table_->setColumnWidth(0, 60);
  table_->setColumnWidth(1, 170);
  table_->setColumnWidth(3, 70);
  table_->setMinimumHeight(220);

  cue_->setObjectName("LabelCue");
  cue_->setAlignment(Qt::AlignCenter);
  cue_->setWordWrap(true);
  cue_->setMinimumHeight(40);
  QFont big = cue_->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  cue_->setFont(big);
  progress_->setObjectName("ProgressRadio");
  progress_->setRange(0, 100);
  {
    // Hidden between radios without the dialog changing its height.
    QSizePolicy policy = progress_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(policy);
  }
  counts_->setObjectName("LabelCounts");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(counts_, 1);
  buttons->addWidget(start_);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(table_, 1);
  layout->addWidget(cue_);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  resize(640, 480);

  connect(start_, &QPushButton::clicked, this, [this] { StartOrStop(); });
  connect(close_, &QPushButton::clicked, this, [this] { reject(); });
  connect(openLog_, &QPushButton::clicked, this, [this] { OpenLog(); });
  pause_.setSingleShot(true);
  // The single-shot pause timer is this clock's StartPause. Its timeout tells the running loop
  // that the pause is over, and it does nothing when no session exists.
  connect(&pause_, &QTimer::timeout, this, [this] {
    if (session_) session_->Loop().PauseOver();
  });
  ShowModel();
}

FrmFleet::~FrmFleet() = default;

// As Help > Open backups folder: when no program of the desktop opens it, say so.
void FrmFleet::OpenLog() {
  // The show function returns openUrl's result, so OpenFleetLog learns when no desktop program
  // opened the log.
  OpenFleetLog(S(log_->text()), app_.ui(), [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
  });
}

void FrmFleet::StartOrStop() {
  // While running, the button acts as Stop. It only asks the loop to stop and returns at once.
  if (model_.Running()) {
    if (session_) session_->Loop().Stop();
    return;
  }
  // The typed fields go into the model first, so CheckStart checks what is on screen. CheckStart
  // returns an empty string when they are valid, and sets count.
  model_.ownIdOn = ownId_->isChecked();
  model_.ownIdStart = S(ownIdStart_->text());
  model_.countText = S(count_->text());
  model_.logPath = S(log_->text());
  int count = 0;
  cli::FleetJob job;
  std::string why = model_.CheckStart(count);
  if (why.empty()) {
    job.dataFile = doc_.fileName;
    // The log names the file only when the radios get it as saved.
    job.documentIsFile = !doc_.untitled && !Changed(doc_);
    job.count = count;
    job.logFile = model_.logPath;
    if (model_.ownIdOn) job.plan.ownIdStart = model_.ownIdStart;
    // Settings > Write options: each radio's backup as a single write keeps it.
    const WriteOptions options = ReadWriteOptions(app_.MySetupPath());
    job.backup = options.keepBackup;
    job.backupFolder = UserBackupFolder(app_.MySetupPath());
    job.backupsKept = options.backupsKept;
    // The job is checked only after the model's check passes. A non-empty reason from either check
    // is shown, and the run does not start.
    why = cli::CheckFleetJob(job, doc_, app_.ProgramFolder());
  }
  if (!why.empty()) {
    app_.ui().ShowText(why, Buttons::Ok, Icon::Exclamation);
    return;
  }
  // The log file chosen is the next run's too.
  RememberFleetLog(app_.MySetupPath(), model_.logPath);
  // The old session goes first, before the port and timers it was built on are replaced.
  session_.reset();
  port_ = std::make_unique<QtSerialPort>();
  timers_ = std::make_unique<QtLinkTimers>();
  session_ = std::make_unique<cli::FleetSession>(
      job, doc_, FleetTransferSetup{*port_, *timers_, app_.texts, app_.versions.Table(), settings_, password_}, *this,
      app_.ProgramFolder(), *this);
  // Port data and timer events are routed to the session's transfers, and percent updates go to
  // the model. These handlers are wired only after session_ exists.
  session_->Transfers().onPercent = [this](int percent) { model_.TransferPercent(percent); };
  port_->SetReceiveHandler([this] { session_->Transfers().OnComm(); });
  timers_->SetHandler([this](LinkTimer t) { session_->Transfers().OnTimer(t); });
  // Restarting the elapsed timer makes NowMs count from the start of this run.
  clock_.start();
  model_.timeoutMinutes = job.timeoutMinutes;
  model_.backup = job.backup;
  model_.Started();
  // The loop starts last, after the model is marked started and every handler is wired.
  session_->Loop().Start();
}

void FrmFleet::RunEnded(FleetEnd end) {
  // The session's log error is copied into the model before the model handles the end, so the
  // model sees it.
  if (session_) model_.logError = session_->LogError();
  model_.RunEnded(end);
}

void FrmFleet::ShowModel() {
  const auto T = [&](int key) { return Q(app_.texts.Text(key)); };
  const bool running = model_.Running();
  start_->setText(T(running ? kKeyFleetStop : kKeyFleetStart));
  // The fields and Close are disabled for the whole run, so nothing typed changes mid-run.
  for (QWidget* w : std::initializer_list<QWidget*>{ownId_, ownIdStart_, count_, log_}) w->setEnabled(!running);
  close_->setEnabled(!running);

  const auto& rows = model_.Rows();
  // The table is rebuilt from the model's rows on every redraw. setItem replaces each old item,
  // and QTableWidget deletes it.
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const FleetRow& row = rows[static_cast<std::size_t>(r)];
    const QString cells[4] = {QString::number(row.position), Q(row.serial), Q(row.result), Q(row.seconds)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == 2) item->setToolTip(cells[c]);  // a long reason is cut in the cell
      // Only finished rows are colored: green when verified, red otherwise.
      if (row.finished) item->setForeground(row.verified ? QColor(0, 110, 0) : QColor(180, 0, 0));
      table_->setItem(r, c, item);
    }
  }
  // Keeps the newest radio's row in view.
  if (!rows.empty()) table_->scrollToBottom();

  cue_->setText(Q(model_.Status()));
  const bool cue = model_.NextRadioCue();
  cue_->setStyleSheet(cue ? "background: #2e9b3a; color: white; border-radius: 4px;" : "");
  // Beeps only when the cue turns on, not on every redraw while it stays on. cueWasOn_ remembers
  // the last state for this check.
  if (cue && !cueWasOn_) QApplication::beep();
  cueWasOn_ = cue;
  counts_->setText(Q(model_.CountsText()));
  ShowProgress();
}

void FrmFleet::ShowProgress() {
  progress_->setVisible(model_.ProgressShown());
  progress_->setValue(model_.Percent());
}

void FrmFleet::closeEvent(QCloseEvent* event) {
  // Closing the window is ignored while a run is under way, so the user must Stop first.
  if (model_.Running()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void FrmFleet::reject() {
  // Escape and Close are ignored during a run for the same reason as closeEvent.
  if (model_.Running()) return;  // Stop first
  QDialog::reject();
}

}  // namespace tq::gui
