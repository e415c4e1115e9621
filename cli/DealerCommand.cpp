/*
 * Runs the dealer read, write and batch commands by driving the setup tool's window model without
 * a window, under a QCoreApplication event loop. DealerViews stands in for the window: it prints
 * messages and failures, answers the protection dialog from the options, reports batch progress,
 * and records in ended or failed how a transfer finished. RunDealerMain checks the options and
 * secrets first, then builds the model on the given serial port and always reads the radio before
 * anything else. Write and batch then apply the option fields on top of the values read and send
 * them. Await runs the event loop until the views report an end, and for batch it also stops on
 * Ctrl+C through a signal flag.
 */
#include "cli/DealerCommand.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "cli/CliOptions.h"
#include "cli/DealerOptions.h"
#include "platform/core/PreferenceFiles.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtUserFolder.h"
#include "app/core/VersionManager.h"
#include "setuptool/core/SetupWindowModel.h"

namespace tq::cli {
namespace {

using namespace tq::setup;

// Set by the handler, read by Await's poll and after the batch. Nothing resets it.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Fixed answers for the model: the language chosen by ChineseFor, '.' as the decimal separator (a
// request to change it is ignored), and version 1.0.0 as the operating system, always reported as
// found.
class CliSystem : public SystemFacilities {
 public:
  explicit CliSystem(bool chinese) : chinese_(chinese) {}
  bool SystemLocaleIsChinese() const override { return chinese_; }
  char UserDecimalSeparator() const override { return '.'; }
  void SetUserDecimalSeparator(char) override {}
  bool QueryOsVersion(OsVersion& v) const override {
    v = OsVersion{1, 0, 0};
    return true;
  }

 private:
  bool chinese_;
};

// The device comes from --port alone.
class NoPorts : public PortList {
 public:
  std::vector<SystemPort> ListSystemPorts() const override { return {}; }
};

// The messages that end a wait in Await, ReadFirst included. Failures end it separately through
// Failure.
bool IsEnd(Txt t) {
  return t == Txt::ReadComplete || t == Txt::WriteComplete || t == Txt::MulWriteComplete || t == Txt::ReadFirst;
}

class DealerViews : public SetupViews {
 public:
  DealerViews(Console& console, const DealerOptions& options, const std::optional<std::string>& answer)
      : console_(console), options_(options), answer_(answer) {}
  // Set after the model is built, because the model needs these views in its constructor. Message
  // and PrintFields use it without a null check, so it must be set before Start.
  SetupWindowModel* model = nullptr;
  std::optional<Txt> ended;
  std::optional<SetupOutcome> failed;
  // The highest radio count already printed by Refresh, starting at 0.
  int radiosWritten = 0;

  bool Done() const { return ended || failed; }
  // Must run before the next transfer; otherwise Done would still be true from the read and Await
  // would return at once.
  void Reset() {
    ended.reset();
    failed.reset();
  }

  // Failure messages always print, and success messages print unless --quiet is given. For
  // example, batch with -q prints neither the ReadComplete of its first step nor the final
  // MulWriteComplete. The end is recorded even when the message is not printed.
  void Message(Txt text, BoxIcon icon) override {
    // The read before a write or a batch is a step of it, not a result.
    const bool stepDone = text == Txt::ReadComplete && options_.action != DealerAction::Read;
    const bool success = text == Txt::ReadComplete || text == Txt::WriteComplete || text == Txt::MulWriteComplete;
    if (!stepDone && (!success || !options_.quiet)) console_.Err(TerminalText(model->T(text)) + "\n");
    (void)icon;
    if (IsEnd(text)) ended = text;
  }
  // The failure text is made terminal-safe before printing, and the outcome is recorded so that
  // Done becomes true.
  void Failure(const SetupOutcome& outcome, const std::string& text) override {
    console_.Err(TerminalText(text) + "\n");
    failed = outcome;
  }
  void ProtectDialog(ProtectDialogModel& dialog) override {
    // Answered from the command line: OK with the answer (and --question for
    // a new pair), otherwise Cancel.
    if (!answer_) {
      dialog.Cancel();
      return;
    }
    // The question option is used only when the dialog asks for a new question; otherwise only the
    // answer is filled in.
    if (dialog.NewQuestionMode() && options_.question) dialog.SetQuestionBox(*options_.question);
    dialog.SetAnswerBox(*answer_);
    dialog.Ok();
  }
  // RadioNoText is read as a number n, and n − 1 radios are reported as written. For example, a
  // change from "2" to "3" prints "radio 2 of N written". The same text seen twice is skipped
  // through lastNo_, and text that atoi reads as 0 or 1 prints nothing.
  void Refresh() override {
    if (!model || !model->MulWriteActive()) return;
    const std::string& no = model->RadioNoText();
    if (no.empty() || no == lastNo_) return;
    const int n = std::atoi(no.c_str());
    if (n >= 2 && n - 1 > radiosWritten) {
      radiosWritten = n - 1;
      console_.Out("radio " + std::to_string(radiosWritten) + " of " + std::to_string(options_.count) +
                   " written, serial number on screen now " + PrintableText(model->BoxText(Box::SerialNumber)) +
                   "\n");
    }
    lastNo_ = no;
  }

 private:
  Console& console_;
  const DealerOptions& options_;
  // Held by reference: the answer and the options must outlive the views, as they do in
  // RunDealerMain.
  const std::optional<std::string>& answer_;
  std::string lastNo_;
};

// --lang wins. Otherwise the environment decides, through LanguageFromLocale with LC_ALL,
// LC_MESSAGES and LANG in that order.
bool ChineseFor(const DealerOptions& o) {
  if (o.lang == "zh") return true;
  if (o.lang == "en") return false;
  return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")) ==
         Language::Chinese;
}

// Runs the event loop until the transfer said how it ended.
void Await(DealerViews& views, SetupWindowModel& model, bool stopOnInterrupt) {
  // The timer checks every 20 ms. For batch, after an interrupt while the multi-write is active,
  // the model's start/stop action is triggered and the loop quits without waiting for an end
  // message. An interrupt at any other time leaves the loop waiting for Done.
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (stopOnInterrupt && g_interrupted && model.MulWriteActive()) {
      model.ShowStartMulWrite();  // Stop
      loop.quit();
      return;
    }
    if (views.Done()) loop.quit();
  });
  poll.start();
  loop.exec();
}

// A model or band index below 0 prints as empty. In JSON the password appears only as a boolean;
// in text it appears as "(set)" or "(none)".
void PrintFields(Console& console, SetupWindowModel& m, bool json) {
  const auto modelItems = m.ModelItems();
  const auto bandItems = m.BandItems();
  const std::string type = m.ModelIndex() >= 0 ? modelItems[static_cast<std::size_t>(m.ModelIndex())] : "";
  const std::string band = m.BandIndex() >= 0 ? bandItems[static_cast<std::size_t>(m.BandIndex())] : "";
  const bool hasPassword = !m.BoxText(Box::ProgramPassword).empty();
  if (json) {
    // The keys are the English captions, fixed here so that scripts do not
    // depend on the language files.
    static const char* const kCheckKeys[] = {"DTMF", "Scrambler", "Stun", "Kill", "Factory"};
    static const char* const kBoxKeys[] = {"Area Code",        "Serial Number",  "Production Date",
                                           "Maintained Date",  "Maintained Description", "Version",
                                           "Manufacture Code", "User Code",      "Dealer Code",
                                           "Stock Date",       "Sell Date",      "Seller",
                                           "Program PassWord"};
    // The keys are indexed by enum value, so their order must match Check and Box. Adding an enum
    // member fails to compile until a key is added here.
    static_assert(std::size(kCheckKeys) == kCheckCount && std::size(kBoxKeys) == kBoxCount);
    QJsonObject o;
    // The bytes are decoded with the local 8-bit encoding, since QJsonObject holds QString values.
    const auto s = [](const std::string& t) { return QString::fromLocal8Bit(t.data(), static_cast<qsizetype>(t.size())); };
    o["Radio Type"] = s(type);
    o["Frequency"] = s(band);
    for (int c = 0; c < kCheckCount; ++c) o[kCheckKeys[c]] = m.Checked(static_cast<Check>(c));
    for (int b = 0; b < kBoxCount; ++b) {
      const auto box = static_cast<Box>(b);
      if (box == Box::ProgramPassword) o[kBoxKeys[b]] = hasPassword;
      else o[kBoxKeys[b]] = s(m.BoxText(box));
    }
    console.Out(QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString());
    return;
  }
  // Labels come from the model in its language; values pass through PrintableText.
  const auto line = [&](Txt label, const std::string& value) {
    console.Out(TerminalText(m.T(label)) + ": " + PrintableText(value) + "\n");
  };
  line(Txt::RadioType, type);
  line(Txt::Frequency, band);
  for (int c = 0; c < kCheckCount; ++c) line(CheckLabel(static_cast<Check>(c)), m.Checked(static_cast<Check>(c)) ? "on" : "off");
  for (int b = 0; b < kBoxCount; ++b) {
    const auto box = static_cast<Box>(b);
    line(BoxLabel(box), box == Box::ProgramPassword ? (hasPassword ? "(set)" : "(none)") : m.BoxText(box));
  }
}

// Only options that were given overwrite fields, so every other field keeps the value just read
// from the radio.
void ApplyFields(SetupWindowModel& m, const DealerOptions& o, const std::optional<std::string>& password) {
  if (password) m.SetBoxText(Box::ProgramPassword, *password);
  if (o.stun) m.SetChecked(Check::Stun, *o.stun);
  if (o.kill) m.SetChecked(Check::Kill, *o.kill);
  if (o.dealerCode) m.SetBoxText(Box::DealerCode, *o.dealerCode);
  if (o.stockDate) m.SetBoxText(Box::StockDate, *o.stockDate);
  if (o.sellDate) m.SetBoxText(Box::SellDate, *o.sellDate);
  if (o.seller) m.SetBoxText(Box::Seller, *o.seller);
}

// A non-empty TQ_SETUP_CONFIG wins. Otherwise mysetup.ini in the executable's folder, passed
// through PreferenceFilePath, is used; an executable path without '/' gives ".".
std::string ConfigPath(const std::string& executable) {
  if (const char* c = std::getenv("TQ_SETUP_CONFIG"); c && *c) return c;
  const auto slash = executable.find_last_of('/');
  return PreferenceFilePath((slash == std::string::npos ? std::string(".") : executable.substr(0, slash)) +
                            "/mysetup.ini");
}

}  // namespace

// Everything that can be refused without the radio is checked before any Qt object or serial port
// is created, and each refusal returns kExitUsage.
int RunDealerMain(int argc, char** argv, const std::vector<std::string>& args, Console& console) {
  const DealerParse parsed = ParseDealerArguments(args);
  if (!parsed.ok) {
    console.Err("tq318: " + parsed.error + "\nTry 'tq318 dealer --help'.\n");
    return kExitUsage;
  }
  const DealerOptions& o = parsed.options;
  if (o.help) {
    console.Out(DealerHelp());
    return kExitOk;
  }
  const DealerPassword password = ResolveDealerPassword(o);
  if (!password.ok) {
    console.Err("tq318: " + password.error + "\n");
    return kExitUsage;
  }
  const DealerPassword answer = ResolveDealerAnswer(o, console);
  if (!answer.ok) {
    console.Err("tq318: " + answer.error + "\n");
    return kExitUsage;
  }
  // Refused rather than stored as something else.
  if (const std::string problem = DealerInputProblem(o, password.password, answer.password); !problem.empty()) {
    console.Err("tq318: " + problem + "\n");
    return kExitUsage;
  }

  // Qt is given only the program name, so it never interprets the dealer arguments.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  (void)argc;
  QCoreApplication app(qtArgc, qtArgv);
  UsePerUserPreferenceFolder();

  CliSystem system(ChineseFor(o));
  NoPorts ports;
  QtSerialPort port;
  QtLinkTimers timers;
  DealerViews views(console, o, answer.password);
  SetupWindowModel model(system, ports, SetupLinkPorts{port, timers}, views);
  views.model = &model;
  // Serial input and link timers are routed to the model's communication object before Start, so
  // no event arrives unhandled.
  port.SetReceiveHandler([&] { model.Comm().OnComm(); });
  timers.SetHandler([&](LinkTimer t) { model.Comm().OnTimer(t); });
  const std::string executable = QCoreApplication::applicationFilePath().toStdString();
  SetupStartup startup;
  startup.configPath = ConfigPath(executable);
  startup.today = {2000, 1, 1};
  startup.portOverride = o.port;
  startup.programFolder = FolderOf(executable);
  startup.language = ChineseFor(o) ? setup::kChinese : setup::kEnglish;
  model.Start(startup);

  // Every command starts from the radio's own values (a batch from the
  // first radio's).
  model.Read();
  Await(views, model, false);
  // A failure, or any end other than ReadComplete, leaves the radio unread and returns
  // kExitTransfer.
  if (views.ended != Txt::ReadComplete) return kExitTransfer;
  if (o.action == DealerAction::Read) {
    PrintFields(console, model, o.json);
    return kExitOk;
  }

  // Applied after the read, so a write changes only the fields given.
  ApplyFields(model, o, password.password);
  views.Reset();
  if (o.action == DealerAction::Write) {
    model.Write();
    Await(views, model, false);
    if (views.ended != Txt::WriteComplete) return kExitTransfer;
    // A write that completed but dropped the password change still returns kExitTransfer.
    return model.PasswordChangeDropped() ? kExitTransfer : kExitOk;
  }

  // Installed only for batch, after the read. Ctrl+C earlier keeps its default action.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  model.SetRadioCountText(std::to_string(o.count));
  model.MulWrite();
  Await(views, model, true);
  // The count is the one last printed by Refresh.
  if (g_interrupted) {
    console.Err("stopped after " + std::to_string(views.radiosWritten) + " radio(s)\n");
    return kExitTransfer;
  }
  return views.ended == Txt::MulWriteComplete ? kExitOk : kExitTransfer;
}

}  // namespace tq::cli
