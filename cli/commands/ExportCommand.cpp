// tq318 export FILE.dat -o CHANNELS.csv: the channels as a CSV channel list
// in the generic layout of radio tools.
#include "channels/core/ChannelCsv.h"
#include "cli/CommandSupport.h"
#include "cli/Session.h"

namespace tq::cli {

namespace {

// Exit status: 0 written, 2 a file that cannot be read or written.
int RunExport(const Options& options, CommandContext& context) {
  Session s(options, context.executablePath, context.console);
  // An unreadable data file gives status 2 before any CSV is built.
  if (!s.files.OpenFile(options.file)) return kExitUsage;
  // The CSV rows are built from the opened document in memory first; the file is written only
  // afterwards.
  const CsvExport exported = ExportChannelsCsv(s.core.document);
  if (!WriteChannelsCsvFile(options.csvFile, exported)) {
    // The error text comes from the session's language texts under kKeyCsvWriteFailed, followed by
    // the quoted file name; the status is 2.
    context.console.Err("tq318: " + s.ui().Text(kKeyCsvWriteFailed) + " '" + PrintableText(options.csvFile) + "'\n");
    return kExitUsage;
  }
  // The report goes to the error stream, so standard output stays empty; --quiet drops it.
  if (!options.quiet) context.console.Err(TerminalText(FormatExportReport(exported, s.ui().texts)));
  return kExitOk;
}

std::string CheckExport(Options& o, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "'export' needs a data file";
  if (arguments.size() > 1) return "unexpected argument '" + PrintableText(arguments[1]) + "'";
  o.file = arguments[0];
  // -o is required, and its value becomes the CSV file so that CheckCsvNotDataFile can compare it
  // with the data file.
  if (o.output.empty()) return "'export' needs -o CHANNELS.csv";
  o.csvFile = o.output;
  return CheckCsvNotDataFile(o);
}

}  // namespace

const CommandSpec& ExportCommand() {
  static const CommandSpec command{
      .name = "export",
      .synopsis = "FILE.dat -o CHANNELS.csv",
      .summary = "write the channels as a CSV channel list",
      .help = "Usage: tq318 export FILE.dat -o CHANNELS.csv\n"
              "\n"
              "Writes every channel of FILE.dat in channel order as a CSV channel list in\n"
              "the generic layout of radio tools (all 21 columns; Location is the channel\n"
              "number). Power is written as 1.0W (low), 3.0W (middle) and 5.0W (high);\n"
              "20 kHz channels are written as FM, the layout having no 20 kHz mode.\n"
              "\n",
      .options =
          {
              {.name = "output", .shortName = 'o', .value = "CHANNELS.csv", .text = "the CSV file to write",
               .take = TakeOutput},
          },
      .check = CheckExport,
      .run = RunExport,
  };
  return command;
}

}  // namespace tq::cli
