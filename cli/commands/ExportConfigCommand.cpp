// tq318 export-config FILE.dat -o RADIO.yaml: the whole configuration as text.
#include "cli/CommandSupport.h"
#include "cli/ConfigCommands.h"
#include "cli/Session.h"

namespace tq::cli {

namespace {

int RunExportConfigCommand(const Options& options, CommandContext& context) {
  Session s(options, context.executablePath, context.console);
  // The session supplies the open files, the document and the program folder; the exit status is
  // whatever RunExportConfig returns.
  return RunExportConfig(options, s.files, s.core.document, s.core.ProgramFolder(), context.console);
}

std::string CheckExportConfig(Options& o, const std::vector<std::string>& arguments) {
  // Exactly one positional argument, the data file, is accepted.
  if (arguments.empty()) return "'export-config' needs a data file";
  if (arguments.size() > 1) return "unexpected argument " + Quoted(PrintableText(arguments[1]));
  o.file = arguments[0];
  // -o is required; per the option's text, "-" writes the text to the terminal.
  if (o.output.empty()) return "'export-config' needs -o RADIO.yaml";
  // Writing the text over the data file it was read from is refused.
  if (SameAsDataFile(o.file, o.output))
    return "the text and the data file are the same file: " + Quoted(PrintableText(o.output));
  return {};
}

}  // namespace

const CommandSpec& ExportConfigCommand() {
  static const CommandSpec command{
      .name = "export-config",
      .synopsis = "FILE.dat -o RADIO.yaml",
      .summary = "the whole configuration as text (YAML)",
      .help = "Usage: tq318 export-config FILE.dat -o RADIO.yaml\n"
              "\n"
              "Writes the whole document of FILE.dat as YAML: the model and band, every\n"
              "channel in the file's order with its number and every field, then every\n"
              "radio-wide setting, FM preset and test pair by the name `tq318 show` uses.\n"
              "Values are written as the pages show them, in English (rx: 446.00625,\n"
              "decode: 97.4, encode: D023N, power: High, scan-skip: false); a value the\n"
              "pages cannot show is written with the tag !stored, exactly as the file\n"
              "holds it, so that import-config gives the file back byte for byte.\n"
              "\n",
      .options =
          {
              {.name = "output", .shortName = 'o', .value = "RADIO.yaml",
               .text = "the text to write (- for the terminal)", .take = TakeOutput},
          },
      .check = CheckExportConfig,
      .run = RunExportConfigCommand,
  };
  return command;
}

}  // namespace tq::cli
