// tq318 show FILE.dat [--json] [--offset]: a data file on the terminal.
#include "cli/CommandSupport.h"
#include "cli/JsonOutput.h"
#include "cli/Session.h"
#include "cli/ShowText.h"

namespace tq::cli {

namespace {

// A file that fails to open gives status 2. --json prints the working image and side record;
// otherwise the channel table is printed as text. --offset reaches only the text branch, so it has
// no effect on JSON output.
int RunShow(const Options& options, CommandContext& context) {
  Session s(options, context.executablePath, context.console);
  if (!s.files.OpenFile(options.file)) return kExitUsage;
  Document& doc = s.core.document;
  if (options.json) {
    // JsonText yields a QByteArray, which is turned into std::string for the console.
    const QByteArray text = JsonText(ImageToJson(doc.working, doc.workingSide));
    s.console.Out(text.toStdString());
  } else {
    s.console.Out(ShowDocument(doc, s.ui(), options.offsetColumn));
  }
  return kExitOk;
}

}  // namespace

// Built once on first call; TakeDataFile takes the one FILE.dat argument before run is reached.
const CommandSpec& ShowCommand() {
  static const CommandSpec command{
      .name = "show",
      .synopsis = "FILE.dat",
      .summary = "print a data file (--json: as JSON)",
      .help = "Usage: tq318 show FILE.dat [--json] [--offset]\n"
              "\n"
              "Prints a data file: the channels in channel order as the channel table\n"
              "shows them, then the radio-wide settings by name.\n"
              "\n",
      .options =
          {
              {.name = "json",
               .text = "the whole image as JSON: every record and field under\n"
                       "its name (the used channels only), and the side record",
               .take = [](Options& o, const std::string&) { o.json = true; return std::string(); }},
              {.name = "offset", .text = "the transmit column as the offset, not the frequency",
               .take = [](Options& o, const std::string&) { o.offsetColumn = true; return std::string(); }},
          },
      .check = TakeDataFile,
      .run = RunShow,
  };
  return command;
}

}  // namespace tq::cli
