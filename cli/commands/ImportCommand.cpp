// tq318 import FILE.dat CHANNELS.csv [--start N] [--replace]: channels from a
// CSV channel list in the generic layout of radio tools, through the same
// rules as the program's File menu.
#include "channels/core/ChannelCsv.h"
#include "channels/core/ChannelStore.h"
#include "channels/core/Habits.h"
#include "cli/CommandSupport.h"
#include "cli/Session.h"

namespace tq::cli {

namespace {

// Exit status: 0 at least one row imported and the file saved, 1 no row could
// be imported (nothing saved), 2 a file that cannot be read or written.
int RunImport(const Options& options, CommandContext& context) {
  // Run order: open the data file, import into its document through a channel store, print the
  // report, then save only if a row was imported.
  Session s(options, context.executablePath, context.console);
  if (!s.files.OpenFile(options.file)) return kExitUsage;
  const Habits habits;  // the transmit column is a frequency
  ChannelStore store(s.core.document, s.ui(), habits);
  // --start and --replace are passed together as the import options; the report counts the
  // imported rows and says whether the CSV could be read.
  const CsvImportReport report = ImportChannelsCsvFile(store, options.csvFile, {options.start, options.replace});
  const std::string text = TerminalText(FormatImportReport(report, s.ui().texts));
  // An unreadable CSV prints the report on the error stream after the file name and gives status
  // 2; nothing is saved.
  if (!report.FileRead()) {
    context.console.Err("tq318: " + PrintableText(options.csvFile) + ": " + text);
    return kExitUsage;
  }
  // The report goes to standard output even when no row was imported.
  context.console.Out(text);
  // With no row imported the file is not saved and the status is 1.
  if (report.imported == 0) return kExitTransfer;
  if (!s.files.DirectSave()) return kExitUsage;
  return kExitOk;
}

// Exactly two positional arguments are accepted: the data file first, the CSV second.
// CheckCsvNotDataFile then compares the two.
std::string CheckImport(Options& o, const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return "'import' needs a data file and a CSV file";
  if (arguments.size() > 2) return "unexpected argument '" + PrintableText(arguments[2]) + "'";
  o.file = arguments[0];
  o.csvFile = arguments[1];
  return CheckCsvNotDataFile(o);
}

}  // namespace

const CommandSpec& ImportCommand() {
  static const CommandSpec command{
      .name = "import",
      .synopsis = "FILE.dat CHANNELS.csv [--start N] [--replace]",
      .summary = "add channels from a CSV channel list",
      .help = "Usage: tq318 import FILE.dat CHANNELS.csv [--start N] [--replace]\n"
              "\n"
              "Adds the channels of a CSV channel list in the generic layout of radio tools\n"
              "(header Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,...)\n"
              "to FILE.dat and saves it. Rows take consecutive channel numbers in file\n"
              "order; the Location column does not choose the channel. Each channel goes\n"
              "through the rules of the channel table. A row the radio cannot hold (a\n"
              "frequency outside the band, a mode other than FM or NFM, a tone or DCS code\n"
              "the radio does not have, more rows than channels) is not imported and is\n"
              "reported with its line number and reason.\n"
              "\n"
              "Power: Low/L, Mid/Medium/M, High/H, or watts: below 2 W low, 2 W to below\n"
              "4 W middle, 4 W and above high; no Power column: high.\n"
              "\n",
      .options =
          {
              {.name = "start", .value = "N", .text = "the first channel number (1..128, default 1)",
               .take = [](Options& o, const std::string& v) -> std::string {
                 // Only 1..128 is accepted; where rows beyond the last channel go is up to the
                 // import.
                 if (!ParseInt(v, 1, 128, o.start)) return "--start takes a channel number from 1 to 128";
                 return {};
               }},
              {.name = "replace", .text = "clear the channel list first",
               .take = [](Options& o, const std::string&) { o.replace = true; return std::string(); }},
          },
      .helpEnd = "\n"
                 "Exit status: 0 at least one row imported and the file saved, 1 no row could\n"
                 "be imported (nothing saved), 2 a file that cannot be read or written.\n",
      .check = CheckImport,
      .run = RunImport,
  };
  return command;
}

}  // namespace tq::cli
