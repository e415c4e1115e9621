/*
 * Runs `write --each`, which writes the opened data file to radio after radio on one serial port.
 * The run ends on a count, a timeout, Ctrl+C, used-up own IDs or a log failure. RunFleetWrite
 * first loads and checks everything: test mode, the data file, the --set values and the whole
 * plan. It also proves that the port opens before anyone is asked to connect a radio. TerminalRun
 * then owns the port, link timers, pause timer, clock and event loop, and serves as the
 * FleetSession's clock and listener. RunEnded quits the loop, and Exec then prints the summary and
 * picks the exit status.
 */
#include "cli/FleetRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "app/core/WriteOptions.h"
#include "cli/CommandSupport.h"
#include "cli/FleetSession.h"
#include "cli/TestDataOption.h"
#include "cli/Transfer.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"

namespace tq::cli {

namespace {

// Ctrl+C (and SIGTERM) reach the event loop through a pipe.
int g_signalPipe[2] = {-1, -1};
// The handler only writes one byte to the pipe. Its result is ignored: when the non-blocking pipe
// is full, a wake-up is already pending.
void OnStopSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

class StopSignals {
 public:
  explicit StopSignals(std::function<void()> stop) {
    // If the pipe cannot be made, no handlers are installed and Ctrl+C keeps its earlier action;
    // the destructor then restores nothing.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    // Drains every pending byte, so one activation handles all signals received so far, then calls
    // stop on the event loop's thread.
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [stop = std::move(stop)] {
      char buf[16];
      while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
      }
      stop();
    });
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    // The previous actions are saved so the destructor can put them back.
    sigaction(SIGINT, &sa, &previousInt_);
    sigaction(SIGTERM, &sa, &previousTerm_);
  }
  // The handlers are restored before the pipe is closed, and the descriptors are reset to -1
  // afterwards.
  ~StopSignals() {
    if (!notifier_) return;
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    notifier_.reset();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
  }

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

// For example, 12345 ms gives "12.3 s".
std::string Seconds(long long ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(ms) / 1000.0);
  return buf;
}

std::string Shown(const std::string& serial) { return serial.empty() ? "(none)" : serial; }

// The run did what it was asked: with a count, that many radios written and
// verified; without one, no radio failed.
bool FleetComplete(const FleetLoop& loop, int count) {
  // With count 3, three verified radios and no failures complete the run. Four verified and one
  // failed do not: any failure leaves the run incomplete.
  if (count > 0) return loop.Verified() >= count && loop.Failed() == 0;
  return loop.Failed() == 0;
}

// The run on the terminal: one line per radio on standard output, the rest
// on standard error.
class TerminalRun : public FleetClock, public FleetListener {
 public:
  // session_ is declared last, so port_, timers_ and the other members it refers to are
  // constructed before it and destroyed after it.
  TerminalRun(Session& s, const FleetJob& job, const PortSettings& settings, const std::string& password)
      : s_(s),
        job_(job),
        session_(job, s.core.document,
                 FleetTransferSetup{port_, timers_, s.core.texts, s.core.versions.Table(), settings, password}, *this,
                 s.core.ProgramFolder(), *this) {
    // Received data and link timer ticks are forwarded to the session's transfers.
    port_.SetReceiveHandler([this] { session_.Transfers().OnComm(); });
    timers_.SetHandler([this](LinkTimer t) { session_.Transfers().OnTimer(t); });
    pause_.setSingleShot(true);
    // The single-shot timer tells the loop once that a pause is over; StartPause restarts it.
    QObject::connect(&pause_, &QTimer::timeout, [this] { session_.Loop().PauseOver(); });
    // NowMs counts from here.
    clock_.start();
  }

  int Exec() {
    FleetLoop& loop = session_.Loop();
    // StopSignals lives only inside Exec, so Ctrl+C stops the loop only while the run is going.
    StopSignals stopOnSignal([this, &loop] {
      Say(loop.InTransfer() ? "stopping: the transfer under way is cancelled\n" : "stopping\n");
      loop.Stop();
    });
    Say("Connect the first radio (Ctrl+C ends).\n");
    loop.Start();
    // If Start has already ended the run, the event loop is not entered; an earlier quit from
    // RunEnded would not end a later exec.
    if (loop.Running()) events_.exec();
    // Radios by their last result: one cut off and then written again counts once.
    std::string summary = std::to_string(loop.Verified()) + " radio" + (loop.Verified() == 1 ? "" : "s") +
                          " written and verified, " + std::to_string(loop.Failed()) + " failed";
    if (loop.Repeated() > 0)
      summary += " (" + std::to_string(loop.Repeated()) + " cut off and written again)";
    switch (loop.End()) {
      case FleetEnd::Timeout:
        summary += "; no new radio for " + std::to_string(job_.timeoutMinutes) + " minutes";
        break;
      case FleetEnd::Stopped: summary += "; stopped"; break;
      case FleetEnd::LogFailed: summary += "; stopped: " + session_.LogError(); break;
      case FleetEnd::ValuesUsedUp: {
        // The summary names the last own ID the plan can give and the position of the radio that
        // gets it.
        const int last = LastPosition(job_.plan);
        summary += "; the own IDs end at " + OwnIdAt(job_.plan.ownIdStart.value_or(""), last) + " (radio " +
                   std::to_string(last) + "): no further radio can have one of its own";
        break;
      }
      default: break;
    }
    const bool complete = FleetComplete(loop, job_.count);
    // After a log failure, the --count note is left out; that run always exits with the transfer
    // status.
    if (job_.count > 0 && !complete && loop.End() != FleetEnd::LogFailed)
      summary += "; " + std::to_string(job_.count) + " radios were to be written (--count)";
    s_.console.Err(summary + "\n");
    if (loop.End() == FleetEnd::LogFailed) return kExitTransfer;
    // Otherwise the status is OK only when FleetComplete holds.
    return complete ? kExitOk : kExitTransfer;
  }

  // --- FleetClock ---
  long long NowMs() const override { return clock_.elapsed(); }
  void StartPause(int ms) override { pause_.start(ms); }
  void StopPause() override { pause_.stop(); }

  // --- FleetListener ---
  void RadioStarted(int position, const FleetRadio& radio) override {
    // The serial is kept for WriteStarted, which receives only the position.
    serial_ = radio.serial;
    // This line is printed only when backups are taken.
    if (job_.backup) Say("radio " + std::to_string(position) + ": S/N " + Shown(serial_) + ", reading a backup...\n");
  }
  void WriteStarted(int position) override {
    Say("radio " + std::to_string(position) + ": S/N " + Shown(serial_) + ", writing...\n");
  }
  void AlreadyDone(const FleetRadio& radio) override {
    Say("S/N " + radio.serial + " was written in this run already: connect the next radio\n");
  }
  bool RadioFinished(const FleetRecord& r) override {
    // Each result goes to standard output as position, serial, result and time, apart from the
    // progress messages on standard error.
    s_.console.Out(std::to_string(r.position) + "  " + Shown(r.radio.serial) + "  " + session_.ResultText(r) + "  " +
                   Seconds(r.milliseconds) + "\n");
    return true;
  }
  void WaitingForNext() override { Say("Take the radio off and connect the next one.\n"); }
  void WaitingForAgain(int position, const FleetRadio& radio) override {
    Say("Radio " + std::to_string(position) + " (S/N " + Shown(radio.serial) +
        ") was cut off: it is written again as soon as it answers (put it back, or leave it on the cable); "
        "or connect the next radio.\n");
  }
  void RunEnded(FleetEnd end) override {
    // The log error is printed at once; Exec's summary mentions it again.
    if (end == FleetEnd::LogFailed) s_.console.Err("tq318: " + session_.LogError() + "\n");
    events_.quit();
  }

 private:
  // --quiet hides progress messages only; result lines and the summary are still printed.
  void Say(const std::string& text) {
    if (!s_.options.quiet) s_.console.Err(text);
  }

  Session& s_;
  const FleetJob& job_;
  std::string serial_;  // of the radio under way
  QtSerialPort port_;
  QtLinkTimers timers_;
  QTimer pause_;
  QElapsedTimer clock_;
  QEventLoop events_;
  FleetSession session_;
};

}  // namespace

const std::vector<OptionSpec>& FleetOptions() {
  // A function-local static, built on the first call.
  static const std::vector<OptionSpec> options = {
      {.name = "each",
       .text = "write radio after radio: after each one (verified, its\n"
               "serial number read) wait until it is taken off and\n"
               "another radio answers; Ctrl+C ends. The confirmations\n"
               "are answered OK; a radio that stops answering fails and\n"
               "is written again when it answers again (--retries unused).\n"
               "Each radio is backed up first, unless --no-backup; one\n"
               "whose backup cannot be kept fails, nothing written to it",
       .before = "\nMany radios in a row:\n",
       .take = [](Options& o, const std::string&) { o.fleet.each = true; return std::string(); }},
      {.name = "count", .value = "N",
       .text = "end after N radios (default: until Ctrl+C); exit status 0\n"
               "only when N radios were written and verified",
       .take = [](Options& o, const std::string& v) -> std::string {
         int n = 0;
         // Counts run from 1 to 999999; without the option, count stays 0, which means no limit.
         if (!ParseInt(v, 1, 999999, n)) return "--count takes a number of radios from 1";
         o.fleet.count = n;
         return {};
       }},
      {.name = "timeout", .value = "MIN", .text = "end after MIN minutes without a new radio (default 240)",
       .take = [](Options& o, const std::string& v) -> std::string {
         int n = 0;
         // Minutes run from 1 to 100000; the default of 240 is set in FleetRequest.
         if (!ParseInt(v, 1, 100000, n)) return "--timeout takes minutes from 1";
         o.fleet.timeoutMinutes = n;
         return {};
       }},
      {.name = "own-id-start", .value = "ID",
       .text = "give the radios the DTMF own IDs ID, ID+1, ... (3 to 10\n"
               "digits; checked for the whole --count before the first;\n"
               "without --count the run ends with the ID 9999999999)",
       .take = [](Options& o, const std::string& v) { o.fleet.ownIdStart = v; return std::string(); }},
      {.name = "set", .value = "NAME=VALUE",
       .text = "set a field, {n} in VALUE being the radio's position in\n"
               "the run (1, 2, ...); repeatable, applied in the order\n"
               "given. A setting by its name and value as 'tq318 set'\n"
               "takes them (Settings.Features.TotTime=30); a channel's\n"
               "field as 'tq318 diff' names it and its value as the\n"
               "configuration text writes it ('CH 5 decode=D023N',\n"
               "'CH 2 rx=446.{n}'; a frequency sets the step kinds as\n"
               "the channel table does); other fields of the text by\n"
               "their names. The channel must be in FILE.dat",
       .take = [](Options& o, const std::string& v) -> std::string {
         std::string error;
         // Parsed here only so bad text is refused while options are read; the value is kept as
         // text and parsed again in RunFleetWrite.
         if (!ParseFleetValue(v, error)) return "--set " + error;
         o.fleet.values.push_back(v);
         return {};
       }},
      {.name = "log", .value = "FILE.csv",
       .text = "append one line per radio: time, serial number, model,\n"
               "band, firmware, data file, SHA-256 of the radio memory\n"
               "written, the radio's values, result (a new log starts\n"
               "with a header row)",
       .take = [](Options& o, const std::string& v) -> std::string {
         // An empty file name is refused.
         if (v.empty()) return "--log needs a file";
         o.fleet.logFile = v;
         return {};
       }},
  };
  return options;
}

std::string CheckFleetRequest(const Options& o) {
  // Options that need --each are checked first; then --preview is refused together with --each.
  if (const std::string e = CheckFleetRequest(o.fleet); !e.empty()) return e;
  if (o.fleet.each && o.safeWrite.preview) return "--preview does not go with --each";
  return {};
}

int RunFleetWrite(Session& s, const FleetRequest& request) {
  // Test mode, a new document, the data file and test data are taken in this order, and any
  // failure is a usage error.
  if (!EnterTestMode(s.options, s.core.ProgramFolder(), s.core.MySetupPath(), s.core.document, s.console))
    return kExitUsage;
  s.files.CreateNewDocument(false);
  if (!s.files.OpenFile(s.options.file)) return kExitUsage;
  if (!TakeTestDataForWrite(s.options, s.core.document, s.console)) return kExitUsage;
  FleetJob job;
  job.dataFile = s.options.file;
  job.count = request.count;
  job.timeoutMinutes = request.timeoutMinutes;
  job.logFile = request.logFile;
  job.plan.ownIdStart = request.ownIdStart;
  // Each radio's backup as a single write keeps it (--no-backup, --backup-dir).
  job.backup = s.options.safeWrite.backup;
  // Without --backup-dir, the user's backup folder is used.
  job.backupFolder =
      s.options.safeWrite.backupDir.empty() ? UserBackupFolder(s.core.MySetupPath()) : s.options.safeWrite.backupDir;
  job.backupsKept = ReadWriteOptions(s.core.MySetupPath()).backupsKept;
  for (const std::string& v : request.values) {
    std::string error;
    const auto value = ParseFleetValue(v, error);
    // A value that fails to parse here ends the run with a usage error.
    if (!value) {
      s.console.Err("tq318: --set " + error + "\n");
      return kExitUsage;
    }
    job.plan.values.push_back(*value);
  }
  // Every radio's values, before the first radio is written.
  if (const std::string why = CheckFleetJob(job, s.core.document, s.core.ProgramFolder()); !why.empty()) {
    s.console.Err("tq318: " + why + "\n");
    return kExitUsage;
  }

  PortSettings settings;
  PasswordState password;
  int status = kExitOk;
  // LinkSettingsOf fills in the settings and password; when it fails, it sets status.
  if (!LinkSettingsOf(s, settings, password, status)) return status;
  {
    // The port must open before anyone is asked to connect radios.
    QtSerialPort port;
    if (!port.Open(settings)) {
      const std::string reason = PortFailureText(s.core.texts, port.OpenFailure());
      s.console.Err("tq318: " + s.core.texts.Text(9003) + (reason.empty() ? "" : " (" + reason + ")") + "\n");
      return kExitTransfer;
    }
    port.Close();
  }
  TerminalRun run(s, job, settings, password.RadioPassword);
  return run.Exec();
}

}  // namespace tq::cli
