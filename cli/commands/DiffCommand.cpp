// tq318 diff A B: the differences of two configurations, each a data file, a
// configuration text or the radio.
#include "app/core/ConfigTextFiles.h"
#include "cli/CommandSupport.h"
#include "cli/ConfigCommands.h"
#include "cli/JsonOutput.h"
#include "cli/Session.h"
#include "cli/Transfer.h"

namespace tq::cli {

namespace {

// Exit status: 0 the same, 1 they differ, 2 an error (a side that cannot be
// read, a failed read of the radio).
int RunDiff(const Options& options, CommandContext& context) {
  // The application object is made before the session and lives until the command returns, so the
  // radio read further down runs while it exists.
  EventLoopApplication app(context);
  Session s(options, context.executablePath, context.console);
  const Options& o = s.options;
  // CheckDiff has already refused two radio sides, so at most one of these flags is true.
  const bool radioA = o.file == kRadioSide;
  const bool radioB = o.otherFile == kRadioSide;
  const std::string& folder = s.core.ProgramFolder();
  config::Config a, b;
  // A side that cannot be loaded ends the command with status 2 before any radio is opened; a
  // radio side is left empty here and filled by the read below.
  if (!radioA && !LoadDiffSide(o.file, folder, s.core.versions.Table(), s.ui(), s.console, a)) return kExitUsage;
  if (!radioB && !LoadDiffSide(o.otherFile, folder, s.core.versions.Table(), s.ui(), s.console, b)) return kExitUsage;
  // Whole documents are compared unless one side is the radio, in which case only the fields the
  // radio keeps are compared.
  config::Compared compared = config::Compared::Document;
  if (radioA || radioB) {
    // The file as the radio would hold it, against the radio as read.
    config::Config& file = radioA ? b : a;
    // The file side is converted in place before the port is opened. A non-numeric receive
    // frequency therefore fails with status 2 without touching the radio.
    if (!config::AsTheRadioHoldsIt(file, file)) {
      s.console.Err("tq318: " + PrintableText(radioA ? o.otherFile : o.file) +
                    ": a channel has a receive frequency that is not a number; it cannot be sent to a radio\n");
      return kExitUsage;
    }
    // A fresh document is made for the read; afterRead then copies the radio's working data and
    // side out of s.core.document into whichever of a or b is the radio.
    s.files.CreateNewDocument(false);
    Transfer t(s, Transfer::Kind::Read);
    bool read = false;
    // The status of t.Run() is not used. Only this flag tells whether the radio was read, so a
    // transfer that never reaches afterRead gives status 2.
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
  // Field labels come from the English texts in the program folder, whatever language the session
  // uses.
  const auto differences = config::Diff(a, b, EnglishTexts(folder), compared);
  if (o.json)
    s.console.Out(JsonText(DifferencesToJson(o.file, o.otherFile, differences)).toStdString());
  else
    s.console.Out(DiffOutput(differences));
  // Any difference gives kExitTransfer, which is status 1 ("they differ"), not a failed transfer.
  return differences.empty() ? kExitOk : kExitTransfer;
}

// Exactly two positional arguments are accepted; a third is named in the error. 'radio' on both
// sides is refused, and a radio side needs --port.
std::string CheckDiff(Options& o, const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return "'diff' needs two configurations: data files, texts or 'radio'";
  if (arguments.size() > 2) return "unexpected argument " + Quoted(PrintableText(arguments[2]));
  o.file = arguments[0];
  o.otherFile = arguments[1];
  if (o.file == kRadioSide && o.otherFile == kRadioSide) return "only one side of 'diff' can be the radio";
  if ((o.file == kRadioSide || o.otherFile == kRadioSide) && o.port.empty())
    return "'diff' with 'radio' needs --port DEV";
  return {};
}

}  // namespace

const CommandSpec& DiffCommand() {
  // Built once on first call; later calls return the same spec.
  static const CommandSpec command{
      .name = "diff",
      .synopsis = "A B [--json] [--port DEV]",
      .summary = "differences of two configurations (files, texts, radio)",
      .help = "Usage: tq318 diff A B [--json] [--port DEV [OPTIONS]]\n"
              "\n"
              "Prints one line per field that differs between A and B, each a data file,\n"
              "a configuration text (.yaml) or 'radio' (read first through --port), as\n"
              "\"CH 5 decode: 97.4 -> 100.0\" or \"Settings.Scan.Priority1Channel: 3 -> 5\",\n"
              "then the count. Channels are matched by their number. Against the radio,\n"
              "the file is compared as the radio would hold it, and only what the radio\n"
              "keeps (not the FM presets). Exit status: 0 the same, 1 they differ,\n"
              "2 an error.\n"
              "\n",
      .options = Joined({{.name = "json", .text = "the differences as JSON, for scripts",
                          .take = [](Options& o, const std::string&) { o.json = true; return std::string(); }}},
                        LinkOptions()),
      .check = CheckDiff,
      .run = RunDiff,
  };
  return command;
}

}  // namespace tq::cli
