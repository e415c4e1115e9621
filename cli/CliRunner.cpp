#include "cli/CliRunner.h"

#include <QEventLoop>
#include <QString>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/core/AppCore.h"
#include "app/core/ConfigTextFiles.h"
#include "app/core/FileCommands.h"
#include "app/core/PasswordDialogModel.h"
#include "app/core/PortSettingsFile.h"
#include "app/core/SettingsFileNotice.h"
#include "channels/core/EditChannelItems.h"
#include "cli/BatchCommand.h"
#include "cli/PrintCommand.h"
#include "cli/CliQuestions.h"
#include "cli/ConfigCommands.h"
#include "cli/CsvCommands.h"
#include "cli/JsonOutput.h"
#include "cli/OutcomeText.h"
#include "cli/SetCommand.h"
#include "cli/ShowText.h"
#include "cli/TestDataOption.h"
#include "cli/VerifyCompare.h"
#include "link/ModComm.h"
#include "model/Bands.h"
#include "model/DataFile.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/SerialPortList.h"

namespace tq::cli {

namespace {

constexpr const char* kPasswordVariable = "TQ318_PASSWORD";

// The tool starts no other program: a hand-over is declined before it is asked for.
class NoProcesses : public ProcessControl {
 public:
  bool Start(const std::string&) override { return false; }
  void EndNow() override {}
};

class NoHandOver : public VersionHandOver {
 public:
  void HandOver(const std::string&) override {}
};

// The tool formats with "." anyway and changes nothing in the user's locale.
class QuietSystem : public SystemFacilities {
 public:
  bool SystemLocaleIsChinese() const override { return false; }
  char UserDecimalSeparator() const override { return '.'; }
  void SetUserDecimalSeparator(char) override {}
  bool QueryOsVersion(OsVersion&) const override { return false; }
};

// No file dialogs: the file names come from the command line.
class NoDialogs : public FileDialogs {
 public:
  std::optional<std::string> ChooseOpenFile(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override { return std::nullopt; }
};

// Everything a command works with: the application core (settings, texts,
// version table, the document) and the file commands over its document.
struct Session {
  Session(const Options& options, const std::string& executablePath, Console& console)
      : options(options),
        console(console),
        questions(console, AnswerPolicy{options.yes, options.retries, options.quiet}),
        core(executablePath, processes, system, questions),
        files(core.document, core.ui(), core.versions.Table(), handOver, core.ProgramFolder(), dialogs, views) {
    // The version manager's start step, as the programs run it: the image
    // carries this version's tag, and the version table is read.
    core.document.working.FormatTag = kOwnVersion;
    core.versions.Load();
    const Language language = options.language == Language::FromLocale
                                  ? LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                       std::getenv("LANG"))
                                  : options.language;
    core.SetLanguage(language == Language::Chinese ? kChinese : kEnglish);
    questions.SetTexts(&core.texts);
    if (FileSize(core.LanguageFilePath()) < 0)
      console.Err("tq318: warning: the language file " + core.LanguageFilePath() + " is missing\n");
    // A damaged settings file is set aside as the programs do it; one line says so.
    const std::string notice = SettingsFileNotice(ini::CheckSettingsFile(core.MySetupPath()), core.texts, " ");
    if (!notice.empty()) console.Err("tq318: warning: " + notice + "\n");
  }

  const Ui& ui() const { return core.ui(); }

  const Options& options;
  Console& console;
  NoProcesses processes;
  QuietSystem system;
  NoHandOver handOver;
  NoDialogs dialogs;
  DocumentViews views;
  CliQuestions questions;
  AppCore core;
  FileCommands files;
};

// --- Commands without the radio -------------------------------------------------

int RunShow(Session& s) {
  if (!s.files.OpenFile(s.options.file)) return kExitUsage;
  Document& doc = s.core.document;
  if (s.options.json) {
    const QByteArray text = JsonText(ImageToJson(doc.working, doc.workingSide));
    s.console.Out(text.toStdString());
  } else {
    s.console.Out(ShowDocument(doc, s.ui(), s.options.offsetColumn));
  }
  return kExitOk;
}

// A model given as its code or as the name the user sees.
std::optional<std::string> ModelFromArgument(const std::string& arg) {
  for (const std::string code : {kModelMV734, kModelMV734G})
    if (arg == code || arg == DisplayModelName(code)) return code;
  return std::nullopt;
}

// A band given as its code or as its text.
std::optional<std::string> BandFromArgument(const std::string& arg) {
  const PortChoice asNumber = ParsePort(arg);  // a plain number 1..255
  if (arg == "0") return BandText(0);
  if (asNumber.number > 0) {
    const std::string text = BandText(asNumber.number);
    if (!text.empty()) return text;
    return std::nullopt;
  }
  int count = 0;
  const char* const* texts = BandTexts(count);
  for (int i = 0; i < count; ++i)
    if (arg == texts[i]) return arg;
  return std::nullopt;
}

int RunNew(Session& s) {
  const auto model = ModelFromArgument(s.options.model);
  if (!model) {
    s.console.Err("tq318: unknown model '" + s.options.model + "' (MV734, MV734G, TQ-318G or TQ-318)\n" +
                  "Try 'tq318 new --help'.\n");
    return kExitUsage;
  }
  const auto band = BandFromArgument(s.options.band);
  if (!band) {
    s.console.Err("tq318: unknown band '" + s.options.band + "' (a band code such as 0 or 8, or its text such as \"136 - 174 MHz\")\n" +
                  "Try 'tq318 new --help'.\n");
    return kExitUsage;
  }
  Document& doc = s.core.document;
  doc.modelName = *model;
  doc.SetBandText(*band);
  s.files.CreateNewDocument(s.options.initialise);
  doc.fileName = s.options.output;
  if (!s.files.DirectSave()) return kExitUsage;
  if (!s.options.quiet)
    s.console.Err(s.options.output + ": " + DisplayModelName(doc.modelName) + ", " + doc.bandText + ", " +
                  std::to_string(doc.working.ChannelCount) + " channel" + (doc.working.ChannelCount == 1 ? "" : "s") +
                  "\n");
  return kExitOk;
}

int RunEdit(Session& s) {
  if (!s.files.OpenFile(s.options.file)) return kExitUsage;
  std::string error;
  if (!EditChannelItems(s.core.document, s.ui(), s.options.channel, s.options.items, s.options.offsetDisplay,
                        &error)) {
    s.console.Err("tq318: " + error + "\nTry 'tq318 edit --help'.\n");
    return kExitUsage;
  }
  if (!s.files.DirectSave()) return kExitUsage;
  return kExitOk;
}

int RunPorts(Session& s) {
  const auto devices = ListSerialDevices();
  std::vector<std::vector<std::string>> rows;
  for (const auto& d : devices) {
    std::vector<std::string> row{d.path, d.portNumber > 0 ? "--port " + std::to_string(d.portNumber) : "",
                                 d.description};
    rows.push_back(row);
  }
  if (rows.empty()) {
    if (!s.options.quiet) s.console.Err("No serial ports found.\n");
    return kExitOk;
  }
  s.console.Out(FormatTable(rows));
  return kExitOk;
}

// --- Transfers ---------------------------------------------------------------------

class Transfer : public LinkViews, public TransferObserver {
 public:
  enum class Kind { Read, Write, Verify, Info };

  Transfer(Session& s, Kind kind)
      : s_(s),
        kind_(kind),
        password_(s.console, s.core.texts),
        progress_(s.console, s.options.quiet),
        comm_(s.core.document, s.core.settings.rememberedOptionBits,
              LinkEnvironment{port_, timers_, s.ui(), password_, progress_, *this, s.core.versions.Table(),
                              s.handOver}) {
    comm_.SetObserver(this);
    port_.SetReceiveHandler([this] { comm_.OnComm(); });
    timers_.SetHandler([this](LinkTimer t) { comm_.OnTimer(t); });
  }

  // The port and the password; false (with the status) when they cannot be had.
  bool Prepare(int& status) {
    // The port settings of the program, unless the command line says otherwise.
    PortSettings& link = comm_.Settings();
    link = ReadPortSettings(s_.core.MySetupPath());
    if (!s_.options.port.empty()) {
      const PortChoice p = ParsePort(s_.options.port);
      link.comPort = p.number > 0 ? p.number : link.comPort;
      link.devicePath = p.devicePath;
    }
    if (s_.options.flow) link.handshaking = *s_.options.flow;
    if (s_.options.stopBits) link.stopBit = *s_.options.stopBits;

    const PasswordSource pw = ResolvePassword(s_.options, std::getenv(kPasswordVariable));
    if (!pw.ok) {
      s_.console.Err("tq318: " + pw.error + "\n");
      status = kExitUsage;
      return false;
    }
    // As the main window's password command: given to the password dialog's
    // store rule before the transfer, so a protected radio is read without
    // the dialog appearing.
    if (pw.password) {
      AccessCodeState access;
      PasswordDialogModel dialog(comm_.Password(), access, s_.core.texts);
      dialog.Open();
      dialog.Ok(*pw.password);
    }
    return true;
  }

  // Starts the transfer and runs the event loop until it has ended.
  int Run() {
    switch (kind_) {
      case Kind::Read:
      case Kind::Verify: comm_.StartRead(); break;
      case Kind::Write: comm_.StartWrite(); break;
      case Kind::Info: comm_.ReadRMGDataFromRadio(); break;
    }
    CheckStarted();
    if (!done_) loop_.exec();
    return status_;
  }

  ModComm& Comm() { return comm_; }

  // What to do once a read has been unpacked into the document.
  std::function<int()> afterRead;

  // --- LinkViews: no windows here ---
  void StorePendingEdits(int) override {}
  void RadioInfoOutdated() override {}
  void ReadReceived() override {}
  void ShowResult(int kind) override {
    if (kind == kKindRead) Done(afterRead ? afterRead() : kExitOk);
  }

  // --- TransferObserver ---
  void TransferFinished(const TransferOutcome& outcome) override {
    if (!outcome.Succeeded()) {
      SayWhy(outcome);
      Done(kExitTransfer);
      return;
    }
    if (outcome.kind == kKindWrite) Done(kExitOk);
    if (outcome.kind == kKindInfoRead) Done(ShowInfo());
    // A read is taken into the document at once (ShowResult follows): no
    // window waits to show it.
    if (outcome.kind == kKindRead) comm_.ApplyRead();
  }

 private:
  // A start command that ended without a transfer (a cancelled confirmation).
  void CheckStarted() {
    if (done_ || comm_.Busy()) return;
    SayWhy(comm_.LastOutcome());
    Done(kExitTransfer);
  }

  // The last line of a failed transfer, from its outcome.
  void SayWhy(const TransferOutcome& outcome) {
    const std::string why = TransferFailureLine(outcome, s_.core.texts);
    if (!why.empty()) s_.console.Err("tq318: " + why + "\n");
  }

  int ShowInfo() {
    const RadioInfoRecord& info = s_.core.document.info;
    if (s_.options.json)
      s_.console.Out(JsonText(RadioInfoToJson(info)).toStdString());
    else
      s_.console.Out(ShowRadioInfo(info, s_.core.texts));
    return kExitOk;
  }

  void Done(int status) {
    if (done_) return;
    done_ = true;
    status_ = status;
    if (s_.questions.VersionOffered() && status == kExitOk) status_ = kExitTransfer;
    loop_.quit();
  }

  Session& s_;
  Kind kind_;
  QtSerialPort port_;
  QtLinkTimers timers_;
  CliPasswordDialog password_;
  CliProgress progress_;
  ModComm comm_;
  QEventLoop loop_;
  bool done_ = false;
  int status_ = kExitTransfer;
};

int RunRead(Session& s) {
  if (!EnterTestMode(s.options, s.core.ProgramFolder(), s.core.MySetupPath(), s.core.document, s.console))
    return kExitUsage;
  s.files.CreateNewDocument(false);
  Transfer t(s, Transfer::Kind::Read);
  int status = kExitOk;
  if (!t.Prepare(status)) return status;
  t.afterRead = [&s, &t]() {
    // Only now, after a successful read, is anything written: the data file
    // and its side file through the program's own save (atomic), then the raw bytes.
    Document& doc = s.core.document;
    doc.fileName = s.options.output;
    if (!s.files.DirectSave()) return kExitUsage;
    if (!KeepTestDataAfterRead(s.options, doc, s.console)) return kExitUsage;
    if (!s.options.raw.empty()) {
      const MainBuffer& main = t.Comm().Fun().Main();
      if (!ReplaceFile(s.options.raw, main, false)) {
        s.console.Err("tq318: cannot write " + s.options.raw + "\n");
        return kExitUsage;
      }
    }
    return kExitOk;
  };
  return t.Run();
}

int RunWrite(Session& s) {
  if (!EnterTestMode(s.options, s.core.ProgramFolder(), s.core.MySetupPath(), s.core.document, s.console))
    return kExitUsage;
  s.files.CreateNewDocument(false);
  if (!s.files.OpenFile(s.options.file)) return kExitUsage;
  if (!TakeTestDataForWrite(s.options, s.core.document, s.console)) return kExitUsage;
  Transfer t(s, Transfer::Kind::Write);
  int status = kExitOk;
  if (!t.Prepare(status)) return status;
  return t.Run();
}

int RunVerify(Session& s) {
  // The file, opened by the program's rules into a document of its own.
  Document fileDoc;
  FileCommands fileCommands(fileDoc, s.ui(), s.core.versions.Table(), s.handOver, s.core.ProgramFolder(),
                            s.dialogs, s.views);
  fileCommands.CreateNewDocument(false);
  if (!fileCommands.OpenFile(s.options.file)) return kExitUsage;

  // Packed as a write would send it, and read back as a read would take it.
  RememberedOptionBits unused{};
  ModCommFun packer(fileDoc, unused);
  packer.ClearMain();
  if (const int bad = packer.FirstUnpackableChannel(); bad != 0) {
    s.console.Err("tq318: " + s.options.file + ": channel " + std::to_string(bad) +
                  " has a receive frequency that is not a number; it cannot be sent to a radio\n");
    // As a write of this file is refused.
    return kExitTransfer;
  }
  if (const auto problem = packer.FirstRangeProblem()) {
    s.console.Err("tq318: " + s.options.file + ": " + PrintableText(problem->Describe()) +
                  " is outside what the program offers; it cannot be sent to a radio\n");
    return kExitTransfer;
  }
  packer.PackImage();
  Document fileView = fileDoc;
  ModCommFun unpacker(fileView, unused);
  unpacker.Main() = packer.Main();
  unpacker.UnpackImage();

  s.files.CreateNewDocument(false);
  Transfer t(s, Transfer::Kind::Verify);
  int status = kExitOk;
  if (!t.Prepare(status)) return status;
  t.afterRead = [&]() {
    const Document& radio = s.core.document;
    const auto blocks = DifferingBlocks(t.Comm().Fun().Main(), packer.Main());
    const auto diffs = CompareImages(radio.working, radio.workingSide, fileView.working, fileView.workingSide,
                                     s.core.texts, radio.Fre(nullptr));
    std::string out;
    for (const Difference& d : diffs) out += PrintableText(FormatDifference(d)) + "\n";
    if (diffs.empty()) {
      if (!s.options.quiet) {
        out += "The radio holds the data of " + s.options.file + ".\n";
        if (!blocks.empty())
          out += "(" + std::to_string(blocks.size()) + " of " + std::to_string(mem::kMainSize / mem::kBlockLength) +
                 " blocks differ only in bytes the file does not hold: firmware version,\n"
                 " option bits, unused bytes.)\n";
      }
      s.console.Out(out);
      return kExitOk;
    }
    std::string list;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "0x%04X", blocks[i]);
      list += (i ? ", " : "") + std::string(buf);
    }
    out += std::to_string(diffs.size()) + " field" + (diffs.size() == 1 ? "" : "s") + " differ" +
           (diffs.size() == 1 ? "s" : "") + " between the radio and " + s.options.file + " (blocks " + list + ").\n";
    s.console.Out(out);
    return kExitTransfer;
  };
  return t.Run();
}

// diff A B: each side a data file, a text or the radio. Exit status: 0 the
// same, 1 they differ, 2 an error (a side that cannot be read, a failed read
// of the radio).
int RunDiff(Session& s) {
  const Options& o = s.options;
  const bool radioA = o.file == kRadioSide;
  const bool radioB = o.otherFile == kRadioSide;
  const std::string& folder = s.core.ProgramFolder();
  config::Config a, b;
  if (!radioA && !LoadDiffSide(o.file, folder, s.core.versions.Table(), s.ui(), s.console, a)) return kExitUsage;
  if (!radioB && !LoadDiffSide(o.otherFile, folder, s.core.versions.Table(), s.ui(), s.console, b)) return kExitUsage;
  config::Compared compared = config::Compared::Document;
  if (radioA || radioB) {
    // The file as the radio would hold it, against the radio as read.
    config::Config& file = radioA ? b : a;
    if (!config::AsTheRadioHoldsIt(file, file)) {
      s.console.Err("tq318: " + (radioA ? o.otherFile : o.file) +
                    ": a channel has a receive frequency that is not a number; it cannot be sent to a radio\n");
      return kExitUsage;
    }
    s.files.CreateNewDocument(false);
    Transfer t(s, Transfer::Kind::Read);
    int status = kExitOk;
    if (!t.Prepare(status)) return kExitUsage;
    bool read = false;
    t.afterRead = [&]() {
      const Document& doc = s.core.document;
      (radioA ? a : b) = config::Config{doc.working, doc.workingSide};
      read = true;
      return kExitOk;
    };
    t.Run();
    if (!read) return kExitUsage;
    compared = config::Compared::RadioFields;
  }
  const auto differences = config::Diff(a, b, EnglishTexts(folder), compared);
  if (o.json) s.console.Out(JsonText(DifferencesToJson(o.file, o.otherFile, differences)).toStdString());
  else s.console.Out(DiffOutput(differences));
  return differences.empty() ? kExitOk : kExitTransfer;
}

int RunInfo(Session& s) {
  s.files.CreateNewDocument(false);
  Transfer t(s, Transfer::Kind::Info);
  int status = kExitOk;
  if (!t.Prepare(status)) return status;
  return t.Run();
}

}  // namespace

int RunCommand(const Options& options, const std::string& executablePath, Console& console) {
  Session s(options, executablePath, console);
  switch (options.command) {
    case Command::Show: return RunShow(s);
    case Command::New: return RunNew(s);
    case Command::Ports: return RunPorts(s);
    case Command::Edit: return RunEdit(s);
    case Command::Batch: return RunBatch(s.options, s.files, s.core.document, s.ui(), s.console);
    case Command::Import: return RunImport(s.files, s.core.document, s.ui(), options, console);
    case Command::Export: return RunExport(s.files, s.core.document, s.ui(), options, console);
    case Command::Set:
      return RunSetCommand(options, s.core.document, s.files, s.core.ProgramFolder(), console);
    case Command::Print: return RunPrint(s.options, s.files, s.core.document, s.ui(), s.console);
    case Command::ExportConfig:
      return RunExportConfig(options, s.files, s.core.document, s.core.ProgramFolder(), console);
    case Command::ImportConfig:
      return RunImportConfig(options, s.files, s.core.document, s.core.ProgramFolder(), s.ui(), console);
    case Command::Diff: return RunDiff(s);
    case Command::Read: return RunRead(s);
    case Command::Write: return RunWrite(s);
    case Command::Verify: return RunVerify(s);
    case Command::Info: return RunInfo(s);
    case Command::Dealer:  // run from main before the common options are parsed
    case Command::None: break;
  }
  return kExitUsage;
}

}  // namespace tq::cli
