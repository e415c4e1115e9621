// tq318 dealer read|write|batch --port DEV ...: the setup tool's window model
// on the real serial port, with the protection dialog answered from the
// command line.
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "cli/CommandSupport.h"
#include "cli/DealerRequest.h"
#include "cli/Transfer.h"
#include "platform/core/PreferenceFiles.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"
#include "app/core/VersionManager.h"
#include "setuptool/core/SetupWindowModel.h"

namespace tq::cli {
namespace {

using namespace tq::setup;

// Written only by OnInterrupt and read by the polling lambda in Await and after the batch in
// RunDealer. The volatile sig_atomic_t type lets a write made in the signal handler be seen by
// that later read.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Answers the setup model's system questions without a desktop. The locale is Chinese only when
// --lang chose it. The decimal separator is always '.', and any change to it is ignored. The OS
// version is always reported as 1.0.0, with success.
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
  // An empty list, so the model has nothing to choose from. The serial device reaches it only
  // through startup.portOverride.
  std::vector<SystemPort> ListSystemPorts() const override { return {}; }
};

// Await stops waiting on any of these texts. ReadFirst stops it too, but RunDealer compares only
// against the three completion texts, so a ReadFirst ending returns kExitTransfer.
bool IsEnd(Txt t) {
  return t == Txt::ReadComplete || t == Txt::WriteComplete || t == Txt::MulWriteComplete || t == Txt::ReadFirst;
}

// The model's view on the terminal. It prints messages and failures to stderr and records how a
// transfer ended, which Await polls through Done. In a batch it turns the radio-number text into
// one stdout line per finished radio.
class DealerViews : public SetupViews {
 public:
  DealerViews(Console& console, const DealerRequest& options, bool quiet, const std::optional<std::string>& answer)
      : console_(console), options_(options), quiet_(quiet), answer_(answer) {}
  // Set by RunDealer right after the model is built, because the model takes these views in its
  // constructor. Message and Refresh both dereference it, so it must be set before Start.
  SetupWindowModel* model = nullptr;
  std::optional<Txt> ended;
  std::optional<SetupOutcome> failed;
  // The highest count of finished radios reported so far. It never decreases, and it is printed
  // when Ctrl+C stops a batch.
  int radiosWritten = 0;

  bool Done() const { return ended || failed; }
  // Needed between the read and the write or batch. Otherwise `ended` still holds ReadComplete,
  // Done stays true, and the next Await would return at once.
  void Reset() {
    ended.reset();
    failed.reset();
  }

  void Message(Txt text, BoxIcon icon, const std::string& detail) override {
    // The read before a write or a batch is a step of it, not a result.
    const bool stepDone = text == Txt::ReadComplete && options_.action != DealerAction::Read;
    const bool success = text == Txt::ReadComplete || text == Txt::WriteComplete || text == Txt::MulWriteComplete;
    if (!stepDone && (!success || !quiet_)) console_.Err(TerminalText(model->T(text)) + "\n");
    // What the write kept, and why, is said even with --quiet.
    if (!detail.empty()) console_.Err(TerminalText(detail) + "\n");
    (void)icon;
    // Recorded whatever the printing decided above, so Await sees the end even when nothing was
    // shown.
    if (IsEnd(text)) ended = text;
  }
  // `ended` stays empty here, so every comparison in RunDealer fails and the command returns
  // kExitTransfer.
  void Failure(const SetupOutcome& outcome, const std::string& text) override {
    console_.Err(TerminalText(text) + "\n");
    failed = outcome;
  }
  void ProtectDialog(ProtectDialogModel& dialog) override {
    // Answered from the command line. A new pair: OK with --question (or the
    // remembered question) and --answer; without an answer, Cancel. The
    // radio's own question is answered by the answer given to the model
    // beforehand (--old-answer), so its dialog is cancelled here.
    if (!dialog.NewQuestionMode() || !answer_) {
      dialog.Cancel();
      return;
    }
    // Without --question the question box is left as the dialog filled it.
    if (options_.question) dialog.SetQuestionBox(*options_.question);
    dialog.SetAnswerBox(*answer_);
    dialog.Ok();
  }
  // Called by the model as its window changes, and acts only during a batch. The radio number n on
  // screen means n-1 radios are done. For example, "3" with radiosWritten at 1 prints "radio 2 of
  // N written". lastNo_ keeps a repeated refresh with the same text silent. A non-numeric text
  // gives atoi 0 and is skipped.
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
  // Held by reference: the request must outlive the views, which RunDealer ensures because both
  // live in its frame.
  const DealerRequest& options_;
  bool quiet_;
  // A reference to the optional in RunDealer's resolved answer, not a copy, so that DealerPassword
  // must stay alive as long as these views.
  const std::optional<std::string>& answer_;
  std::string lastNo_;
};

// Runs the event loop until the transfer said how it ended.
void Await(DealerViews& views, SetupWindowModel& model, bool stopOnInterrupt) {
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

// The type and band are looked up by the model's selected index, and an index below zero gives an
// empty string. The password is never printed, only whether its box is non-empty.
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
    // Key c names Check c and key b names Box b, so these arrays must follow the enums' order. The
    // assertion catches only a change in count, not a reordering.
    static_assert(std::size(kCheckKeys) == kCheckCount && std::size(kBoxKeys) == kBoxCount);
    QJsonObject o;
    // Model text is taken as local 8-bit encoding when it goes into JSON.
    const auto s = [](const std::string& t) { return QString::fromLocal8Bit(t.data(), static_cast<qsizetype>(t.size())); };
    o["Radio Type"] = s(type);
    o["Frequency"] = s(band);
    for (int c = 0; c < kCheckCount; ++c) o[kCheckKeys[c]] = m.Checked(static_cast<Check>(c));
    for (int b = 0; b < kBoxCount; ++b) {
      const auto box = static_cast<Box>(b);
      // A boolean instead of the text, so the password does not reach the output.
      if (box == Box::ProgramPassword) o[kBoxKeys[b]] = hasPassword;
      else o[kBoxKeys[b]] = s(m.BoxText(box));
    }
    console.Out(QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString());
    return;
  }
  // The text form uses the model's translated labels, so unlike the JSON keys its captions follow
  // --lang.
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

// Only options that were given change the model. Every other field keeps the value just read from
// the radio, which is why this runs after the read.
void ApplyFields(SetupWindowModel& m, const DealerRequest& o, const std::optional<std::string>& password) {
  if (password) m.SetBoxText(Box::ProgramPassword, *password);
  if (o.stun) m.SetChecked(Check::Stun, *o.stun);
  if (o.kill) m.SetChecked(Check::Kill, *o.kill);
  if (o.dealerCode) m.SetBoxText(Box::DealerCode, *o.dealerCode);
  if (o.stockDate) m.SetBoxText(Box::StockDate, *o.stockDate);
  if (o.sellDate) m.SetBoxText(Box::SellDate, *o.sellDate);
  if (o.seller) m.SetBoxText(Box::Seller, *o.seller);
}

// A non-empty TQ_SETUP_CONFIG wins outright. Otherwise the file sits beside the executable. For
// example, "/opt/tq/tq318" gives "/opt/tq/mysetup.ini", and a bare "tq318" gives "./mysetup.ini",
// before either goes through PreferenceFilePath.
std::string ConfigPath(const std::string& executable) {
  if (const char* c = std::getenv("TQ_SETUP_CONFIG"); c && *c) return c;
  const auto slash = executable.find_last_of('/');
  return PreferenceFilePath((slash == std::string::npos ? std::string(".") : executable.substr(0, slash)) +
                            "/mysetup.ini");
}

// All secrets are resolved and every value checked before any Qt object or port exists, so a usage
// problem exits 2 without touching the radio. After that comes one read, then the write or batch
// the action asks for.
int RunDealer(const Options& options, CommandContext& context) {
  const DealerRequest& o = options.dealer;
  Console& console = context.console;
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
  const DealerPassword oldAnswer = ResolveDealerOldAnswer(o, console);
  if (!oldAnswer.ok) {
    console.Err("tq318: " + oldAnswer.error + "\n");
    return kExitUsage;
  }
  // Refused rather than stored as something else.
  if (const std::string problem = DealerInputProblem(o, password.password, answer.password, oldAnswer.password);
      !problem.empty()) {
    console.Err("tq318: " + problem + "\n");
    return kExitUsage;
  }

  // Created before the Qt serial port, timers and event loops below, all of which live in this
  // frame.
  EventLoopApplication app(context);
  const bool chinese = ChosenLanguage(options) == Language::Chinese;
  CliSystem system(chinese);
  NoPorts ports;
  QtSerialPort port;
  QtLinkTimers timers;
  // It takes answer.password by reference, and `answer` lives until RunDealer returns.
  DealerViews views(console, o, options.quiet, answer.password);
  SetupWindowModel model(system, ports, SetupLinkPorts{port, timers}, views);
  views.model = &model;
  // The proof of the radio's own answer: --old-answer; an --answer without
  // --question is the answer to the radio's question, as it always was.
  model.SetGivenAnswer(oldAnswer.password ? oldAnswer.password : o.question ? std::nullopt : answer.password);
  // Both handlers route into the model's link and must be in place before Start and Read, or
  // replies and timeouts would go unhandled.
  port.SetReceiveHandler([&] { model.Comm().OnComm(); });
  timers.SetHandler([&](LinkTimer t) { model.Comm().OnTimer(t); });
  const std::string& executable = context.executablePath;
  SetupStartup startup;
  startup.configPath = ConfigPath(executable);
  // A fixed date rather than the clock.
  startup.today = {2000, 1, 1};
  startup.portOverride = o.port;
  startup.programFolder = FolderOf(executable);
  startup.language = chinese ? setup::kChinese : setup::kEnglish;
  model.Start(startup);

  // Every command starts from the radio's own values (a batch from the
  // first radio's).
  model.Read();
  Await(views, model, false);
  // A failure or any other end text means exit 1. Nothing is printed or written after a failed
  // read.
  if (views.ended != Txt::ReadComplete) return kExitTransfer;
  if (o.action == DealerAction::Read) {
    PrintFields(console, model, o.json);
    return kExitOk;
  }

  ApplyFields(model, o, password.password);
  views.Reset();
  if (o.action == DealerAction::Write) {
    model.Write();
    Await(views, model, false);
    if (views.ended != Txt::WriteComplete) return kExitTransfer;
    // A change asked for and refused for want of the radio's answer.
    const bool refused = model.PasswordChangeDropped() || (model.ProtectionKept() && o.question);
    return refused ? kExitTransfer : kExitOk;
  }

  // The handlers are installed only for a batch, and only the batch's Await is told to stop on
  // them.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  // The count goes in as the window's radio-count text, as if it had been typed there.
  model.SetRadioCountText(std::to_string(o.count));
  model.MulWrite();
  Await(views, model, true);
  // Checked before the end text, so a stopped batch always reports how many radios were written
  // and returns exit 1.
  if (g_interrupted) {
    console.Err("stopped after " + std::to_string(views.radiosWritten) + " radio(s)\n");
    return kExitTransfer;
  }
  if (views.ended != Txt::MulWriteComplete) return kExitTransfer;
  const bool asked = password.password || o.question;
  // For example, a batch given --password where some radios kept their own protection ends in exit
  // 1. A batch that asked for no password or question exits 0 even when BatchKept is non-empty.
  return !model.BatchKept().empty() && asked ? kExitTransfer : kExitOk;
}

// An option unknown everywhere and one unknown for this command read the same.
const OptionErrorWords kDealerErrorWords = {
    .unknown = "unknown option '{typed}'",
    .notForCommand = "unknown option '{typed}'",
    .needsValue = "{typed} needs a value",
    .takesNoValue = "{typed} takes no value",
};

using Take = std::function<std::string(Options&, const std::string&)>;

// Stores the value as typed, even when empty, and never reports an error.
Take Text(std::optional<std::string> DealerRequest::*field) {
  return [field](Options& o, const std::string& v) {
    o.dealer.*field = v;
    return std::string();
  };
}

// Only the exact words "on" and "off" are accepted, so "ON" or "1" gives the error text.
Take OnOff(std::optional<bool> DealerRequest::*field, const std::string& name) {
  return [=](Options& o, const std::string& v) -> std::string {
    if (v == "on") o.dealer.*field = true;
    else if (v == "off") o.dealer.*field = false;
    else return "--" + name + " takes on or off";
    return {};
  };
}

// A file that holds a secret on its first line, or "-" for the terminal.
Take SecretFile(std::string DealerRequest::*field, const std::string& name) {
  // Only an empty value is refused. "-" and paths are stored as they are and read later by the
  // resolvers in RunDealer.
  return [=](Options& o, const std::string& v) -> std::string {
    if (v.empty()) return "--" + name + " needs a file (or - for standard input)";
    o.dealer.*field = v;
    return {};
  };
}

// At most six digits keeps n within 999999, so it cannot overflow. For example, "0007" gives 7,
// while "+5", "0" and "" are refused.
std::string TakeCount(Options& o, const std::string& v) {
  int n = 0;
  bool digits = !v.empty() && v.size() <= 6;
  for (const char c : v) {
    if (c < '0' || c > '9') digits = false;
    else n = n * 10 + (c - '0');
  }
  if (!digits || n < 1) return "--count needs a number of radios (1 or more)";
  o.dealer.count = n;
  return {};
}

// The action word, as it is met on the command line.
std::string TakeAction(Options& options, const std::string& word) {
  DealerRequest& o = options.dealer;
  // Only one action word is taken. A second word, even a valid one, is an unexpected argument.
  if (o.action != DealerAction::None) return "unexpected argument '" + word + "'";
  if (word == "read") o.action = DealerAction::Read;
  else if (word == "write") o.action = DealerAction::Write;
  else if (word == "batch") o.action = DealerAction::Batch;
  else return "unknown dealer command '" + word + "' (read, write or batch)";
  return {};
}

// Once the command line is taken: what goes with what.
std::string CheckDealer(Options& options, const std::vector<std::string>& arguments) {
  DealerRequest& o = options.dealer;
  for (const std::string& word : arguments)
    if (std::string error = TakeAction(options, word); !error.empty()) return error;
  if (o.action == DealerAction::None) return "no dealer command given (read, write or batch)";
  if (o.port.empty()) return "--port is required";
  // True when any field or secret option was given.
  const bool fields = o.password || !o.passwordFile.empty() || o.stun || o.kill || o.dealerCode || o.stockDate ||
                      o.sellDate || o.seller || o.question || o.answer || !o.answerFile.empty() || o.oldAnswer ||
                      !o.oldAnswerFile.empty();
  if (o.action == DealerAction::Read && fields) return "dealer read takes only --port and --json";
  if (o.action != DealerAction::Read && o.json) return "--json belongs to dealer read";
  if (o.action == DealerAction::Batch && o.count == 0) return "dealer batch needs --count N";
  if (o.action != DealerAction::Batch && o.count != 0) return "--count belongs to dealer batch";
  if (o.password && !o.passwordFile.empty()) return "give --password or --password-file, not both";
  if (o.answer && !o.answerFile.empty()) return "give --answer or --answer-file, not both";
  if (o.oldAnswer && !o.oldAnswerFile.empty()) return "give --old-answer or --old-answer-file, not both";
  // Refused because both would read from the same standard input.
  if (o.answerFile == "-" && o.oldAnswerFile == "-")
    return "--answer-file - and --old-answer-file - cannot both read standard input";
  // A new question without an answer source is refused here, before any secret is resolved.
  if (o.question && !o.answer && o.answerFile.empty()) return "--question needs --answer or --answer-file";
  return {};
}

// Rows appear in this order in the help text. `before` prints the FIELDS heading ahead of
// --password. The entries with hasRow false get no row and are named in helpEnd instead.
std::vector<OptionSpec> DealerOptions() {
  using R = DealerRequest;
  return {
      {.name = "port", .value = "DEV", .text = "the serial device (/dev/ttyUSB0)",
       .take = [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--port needs a device";
         o.dealer.port = v;
         return {};
       }},
      {.name = "json", .text = "read: JSON instead of text",
       .take = [](Options& o, const std::string&) { o.dealer.json = true; return std::string(); }},
      {.name = "count", .value = "N", .text = "batch: how many radios to write", .take = TakeCount},
      {.name = "password", .value = "PW",
       .text = "the programming password to write (up to 4\ncharacters; visible in the process list)",
       .before = "\nFIELDS (a value the radio cannot store as given is refused, exit 2):\n",
       .take = Text(&R::password)},
      {.name = "password-file", .value = "FILE", .text = "the same, from the first line of FILE",
       .take = [](Options& o, const std::string& v) { o.dealer.passwordFile = v; return std::string(); }},
      {.name = "stun", .value = "on|off", .text = "the remote stun bit", .take = OnOff(&R::stun, "stun")},
      {.name = "kill", .value = "on|off", .text = "the remote kill bit", .take = OnOff(&R::kill, "kill")},
      {.name = "dealer-code", .value = "T", .text = "the dealer fields (up to 16 bytes each)",
       .take = Text(&R::dealerCode)},
      {.name = "stock-date", .value = "T", .take = Text(&R::stockDate)},
      {.name = "sell-date", .value = "T", .take = Text(&R::sellDate)},
      {.name = "seller", .value = "T", .take = Text(&R::seller)},
      {.name = "old-answer", .value = "A",
       .text = "the answer to the radio's own protection question\n"
               "(for a batch: to the radios' question). A radio\n"
               "protected by an answer takes a new password, or a\n"
               "new question and answer, only with it (or with the\n"
               "answer this PC remembers for it); otherwise its\n"
               "password, question and answer are written back\n"
               "unchanged, and a change asked for ends in exit 1.\n"
               "Visible in the process list: prefer\n"
               "--old-answer-file.",
       .take = Text(&R::oldAnswer)},
      {.name = "old-answer-file", .value = "FILE",
       .text = "the same, from the first line of FILE; with '-'\n"
               "it is typed without echo at the terminal",
       .take = SecretFile(&R::oldAnswerFile, "old-answer-file")},
      {.name = "answer", .value = "A",
       .text = "the protection answer (up to 8 bytes, no blanks\n"
               "or '?'): with --question, the new question and\n"
               "answer that write and batch store with a password;\n"
               "without --question, the answer to the radio's\n"
               "question, as --old-answer.\n"
               "--answer is visible to every user in the process\n"
               "list: prefer --answer-file.",
       .take = Text(&R::answer)},
      {.name = "answer-file", .value = "FILE",
       .text = "the same, from the first line of FILE; with '-'\n"
               "it is typed without echo at the terminal (or\n"
               "taken from the first line of standard input)",
       .take = SecretFile(&R::answerFile, "answer-file")},
      {.name = "question", .value = "Q",
       .text = "the new protection question (up to 16 bytes,\nno '?'); needs the answer",
       .take = Text(&R::question)},
      // As for every command, but without --version, and named in the text below.
      {.name = "lang", .value = "en|zh", .hasRow = false,
       .take = [](Options& o, const std::string& v) -> std::string {
         // Stored in Options.language, which ChosenLanguage reads in RunDealer for both the
         // messages and the model's language.
         if (v == "en") o.language = Language::English;
         else if (v == "zh") o.language = Language::Chinese;
         else return "--lang takes en or zh";
         return {};
       }},
      {.name = "quiet", .shortName = 'q', .hasRow = false,
       .take = [](Options& o, const std::string&) { o.quiet = true; return std::string(); }},
      {.name = "help", .shortName = 'h', .hasRow = false,
       .take = [](Options& o, const std::string&) { o.help = true; return std::string(); }},
  };
}

}  // namespace

// Built once, on the first call, from DealerOptions and the functions above. The action word goes
// to TakeAction, combinations to CheckDealer, and the run to RunDealer. --lang, --quiet and --help
// come from this command's own table, with the error wording above.
const CommandSpec& DealerCommand() {
  static const CommandSpec command{
      .name = "dealer",
      .synopsis = "read|write|batch --port DEV",
      .summary = "the dealer setup tool's fields\n('tq318 dealer --help')",
      .help = "Usage: tq318 dealer read  --port DEV [--json]\n"
              "       tq318 dealer write --port DEV [FIELDS]\n"
              "       tq318 dealer batch --port DEV --count N [FIELDS]\n"
              "\n"
              "The dealer setup tool's conversation with the radio (model block and\n"
              "information block, 0x0B00..0x0CFF).\n"
              "\n"
              "  read    prints every field of the setup tool's window by its label\n"
              "          (--json: as JSON); the programming password is not printed,\n"
              "          only whether one is set\n"
              "  write   reads the radio, changes the fields given and writes it back;\n"
              "          fields not given keep the radio's own values\n"
              "  batch   reads the first radio, changes the fields given, then writes\n"
              "          N radios as they are connected one after another (each keeps\n"
              "          its own serial number, dates and codes); one line per radio;\n"
              "          Ctrl+C stops it, and a port that goes away ends it. A radio\n"
              "          is taken as the next one once one handshake (500 ms) went\n"
              "          unanswered; one with the serial number of the radio just\n"
              "          written needs two (so keep a radio away for at least 0.6 s)\n"
              "\n",
      .options = DealerOptions(),
      .helpEnd = "\n"
                 "  --lang en|zh, -q/--quiet, -h/--help as for every command.\n"
                 "The remembered protection question and answer are those of the setup\n"
                 "tool (its mysetup.ini beside the program, or the file named by\n"
                 "TQ_SETUP_CONFIG); the answer is kept there only as a salted hash.\n"
                 "A request the radio does not answer is sent again (a handshake 3 times,\n"
                 "a block 3 times, 500 ms each) before the transfer fails; a failure says\n"
                 "what went unanswered and, for a write, which fields were written.\n"
                 "Exit status: 0 success, 1 the transfer failed or was stopped, the port\n"
                 "went away, or a new password or question asked for was refused because\n"
                 "the radio's protection answer was wrong or not given, 2 a usage error\n"
                 "or a value the radio cannot store.\n",
      .helpColumn = 23,
      .commonOptions = false,
      .errorWords = &kDealerErrorWords,
      .ownOptions = true,
      .argument = TakeAction,
      .check = CheckDealer,
      .run = RunDealer,
  };
  // A reference to the one static spec, as CommandList stores its address.
  return command;
}

}  // namespace tq::cli
