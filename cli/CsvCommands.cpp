/*
 * Implements the import and export commands: their argument checks, their help texts, and running
 * each one on the opened data file through the channel CSV functions. TakeCsvArguments fills
 * Options from the positional arguments and rejects a CSV path that reaches the data file or its
 * side file. RunImport and RunExport then open the data file through FileCommands, do the
 * transfer, and print a report made safe for the terminal. Each maps its outcome to an exit code,
 * and import saves the data file only when at least one row went in.
 */
#include "cli/CsvCommands.h"

#include <filesystem>

#include "channels/core/ChannelCsv.h"
#include "channels/core/ChannelStore.h"
#include "channels/core/Habits.h"
#include "model/DataFile.h"

namespace tq::cli {

namespace {

// The name is passed through PrintableText so that control bytes in a path cannot reach the
// terminal inside an error message.
std::string Quoted(const std::string& s) { return "'" + PrintableText(s) + "'"; }

// Whether two names reach the same file (also when one does not exist yet).
bool SameFile(const std::string& a, const std::string& b) {
  // When equivalent cannot decide (for example because one file does not exist yet), the names are
  // compared after weakly_canonical. That call resolves the existing part of each path and
  // normalizes the rest, so "./out.csv" and "out.csv" compare equal.
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const auto na = std::filesystem::weakly_canonical(a, ec);
  const auto nb = std::filesystem::weakly_canonical(b, ec);
  return !ec && na == nb;
}

}  // namespace

bool IsCsvCommand(Command command) { return command == Command::Import || command == Command::Export; }

std::optional<std::string> TakeCsvArguments(Options& o, const std::vector<std::string>& positionals) {
  // Import takes the data file and the CSV file as positionals. Export takes only the data file,
  // because its CSV file comes from -o.
  const std::size_t wanted = o.command == Command::Import ? 2 : 1;
  if (positionals.size() < wanted)
    return o.command == Command::Import ? "'import' needs a data file and a CSV file"
                                        : "'export' needs a data file";
  // Only the first surplus argument is named in the error.
  if (positionals.size() > wanted) return "unexpected argument " + Quoted(positionals[wanted]);
  o.file = positionals[0];
  if (o.command == Command::Import) o.csvFile = positionals[1];
  if (o.command == Command::Export) {
    if (o.output.empty()) return "'export' needs -o CHANNELS.csv";
    o.csvFile = o.output;
  }
  // Both the data file and the name SideFileName gives for it are checked, since an export onto
  // either one would overwrite it.
  if (SameFile(o.file, o.csvFile) || SameFile(SideFileName(o.file), o.csvFile))
    return "the CSV file and the data file are the same file: " + Quoted(o.csvFile);
  return std::nullopt;
}

std::string CsvToolHelp() {
  return "  import  FILE.dat CHANNELS.csv [--start N] [--replace]\n"
         "                                   add channels from a CSV channel list\n"
         "  export  FILE.dat -o CHANNELS.csv write the channels as a CSV channel list\n";
}

std::string CsvCommandHelp(Command command) {
  if (command == Command::Import)
    return "Usage: tq318 import FILE.dat CHANNELS.csv [--start N] [--replace]\n"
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
           "\n"
           "  --start N         the first channel number (1..128, default 1)\n"
           "  --replace         clear the channel list first\n"
           "\n"
           "Exit status: 0 at least one row imported and the file saved, 1 no row could\n"
           "be imported (nothing saved), 2 a file that cannot be read or written.\n";
  // Reached for any command other than Import.
  return "Usage: tq318 export FILE.dat -o CHANNELS.csv\n"
         "\n"
         "Writes every channel of FILE.dat in channel order as a CSV channel list in\n"
         "the generic layout of radio tools (all 21 columns; Location is the channel\n"
         "number). Power is written as 1.0W (low), 3.0W (middle) and 5.0W (high);\n"
         "20 kHz channels are written as FM, the layout having no 20 kHz mode.\n"
         "\n"
         "  -o, --output CHANNELS.csv   the CSV file to write\n";
}

// Steps: open the data file (kExitUsage on failure), import into the store, and format the report.
// A CSV file that could not be read goes to standard error with kExitUsage. Otherwise the report
// goes to standard output. No imported row returns kExitTransfer without saving, and a failed save
// returns kExitUsage.
int RunImport(FileCommands& files, Document& doc, const Ui& ui, const Options& options, Console& console) {
  if (!files.OpenFile(options.file)) return kExitUsage;
  const Habits habits;  // the transmit column is a frequency
  // Rows reach the document through ChannelStore, which applies the channel table's rules to each
  // one.
  ChannelStore store(doc, ui, habits);
  const CsvImportReport report = ImportChannelsCsvFile(store, options.csvFile, {options.start, options.replace});
  // The report is formatted in the interface's language and then passed through TerminalText
  // before it goes to either stream.
  const std::string text = TerminalText(FormatImportReport(report, ui.texts));
  if (!report.FileRead()) {
    console.Err("tq318: " + PrintableText(options.csvFile) + ": " + text);
    return kExitUsage;
  }
  console.Out(text);
  if (report.imported == 0) return kExitTransfer;
  if (!files.DirectSave()) return kExitUsage;
  return kExitOk;
}

// The report goes to standard error and is left out with --quiet, so standard output stays empty.
// A failed write returns kExitUsage before any report.
int RunExport(FileCommands& files, Document& doc, const Ui& ui, const Options& options, Console& console) {
  if (!files.OpenFile(options.file)) return kExitUsage;
  const CsvExport exported = ExportChannelsCsv(doc);
  if (!WriteChannelsCsvFile(options.csvFile, exported)) {
    console.Err("tq318: " + ui.Text(kKeyCsvWriteFailed) + " " + Quoted(options.csvFile) + "\n");
    return kExitUsage;
  }
  if (!options.quiet) console.Err(TerminalText(FormatExportReport(exported, ui.texts)));
  return kExitOk;
}

}  // namespace tq::cli
