// tq318 import-config RADIO.yaml -o NEW.dat | --into FILE.dat: a configuration
// text into a data file.
#include "cli/CommandSupport.h"
#include "cli/ConfigCommands.h"
#include "cli/Session.h"

namespace tq::cli {

namespace {

int RunImportConfigCommand(const Options& options, CommandContext& context) {
  Session s(options, context.executablePath, context.console);
  // The work is delegated to RunImportConfig with the session's files, document, program folder
  // and texts; its status is the command's.
  return RunImportConfig(options, s.files, s.core.document, s.core.ProgramFolder(), s.ui(), context.console);
}

std::string CheckImportConfig(Options& o, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "'import-config' needs a configuration text";
  if (arguments.size() > 1) return "unexpected argument " + Quoted(PrintableText(arguments[1]));
  o.configFile = arguments[0];
  // The comparison is true when both or neither of -o and --into were given, so exactly one of
  // them is required.
  if (o.output.empty() == o.into.empty()) return "'import-config' needs either -o NEW.dat or --into FILE.dat";
  if (!o.output.empty()) {
    // Only a new file from -o goes through the data-file output check; --into names an existing
    // file.
    if (std::string error = CheckDataFileOutput(o); !error.empty()) return error;
  }
  // The file to be written is whichever of -o or --into was given.
  const std::string& target = o.into.empty() ? o.output : o.into;
  // The configuration text may not be the data file that would be written.
  if (SameAsDataFile(target, o.configFile))
    return "the text and the data file are the same file: " + Quoted(PrintableText(o.configFile));
  return {};
}

}  // namespace

const CommandSpec& ImportConfigCommand() {
  static const CommandSpec command{
      .name = "import-config",
      .synopsis = "RADIO.yaml -o NEW.dat | --into FILE.dat",
      .summary = "a configuration text into a data file",
      .help = "Usage: tq318 import-config RADIO.yaml -o NEW.dat\n"
              "       tq318 import-config RADIO.yaml --into FILE.dat\n"
              "\n"
              "Reads a configuration text as export-config writes it. A value given is\n"
              "taken as it stands and checked against what its field accepts; a value\n"
              "left out is derived as the pages derive it (the step kinds from the\n"
              "frequency, the busy lock from the tones, a new channel's defaults) or taken\n"
              "from the default data of the model and band (-o) or from FILE.dat (--into);\n"
              "every value filled in is listed. A text with any problem (a value the radio\n"
              "cannot hold, an unknown key, a wrong type, a channel number outside 1..128,\n"
              "a channel or key given twice, a YAML error, a file over 4 MiB) is refused\n"
              "with file:line:column, the field and the values it accepts; nothing is\n"
              "written then (exit 2).\n"
              "\n",
      .options =
          {
              {.name = "output", .shortName = 'o', .value = "NEW.dat", .text = "a new data file from the text",
               .take = TakeOutput},
              {.name = "into", .value = "FILE.dat", .text = "replace the document of an existing data file",
               .take = [](Options& o, const std::string& v) -> std::string {
                 // An empty --into is refused, because an empty value is what "not given" means in
                 // the check above.
                 if (v.empty()) return "--into needs a file";
                 o.into = v;
                 return {};
               }},
          },
      .check = CheckImportConfig,
      .run = RunImportConfigCommand,
  };
  return command;
}

}  // namespace tq::cli
