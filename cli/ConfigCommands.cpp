#include "cli/ConfigCommands.h"

#include <filesystem>

#include "app/core/ConfigTextFiles.h"
#include "model/ConfigText.h"
#include "model/DataFile.h"

namespace tq::cli {

namespace {

std::string Quoted(const std::string& s) { return "'" + PrintableText(s) + "'"; }

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const auto na = std::filesystem::weakly_canonical(a, ec);
  const auto nb = std::filesystem::weakly_canonical(b, ec);
  return !ec && na == nb;
}

// The data file and its side file are not the text.
bool SameAsDataFile(const std::string& dataFile, const std::string& text) {
  return SameFile(dataFile, text) || SameFile(SideFileName(dataFile), text);
}

bool EndsWithDat(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 4);
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".dat" && name[name.size() - 5] != '/';
}

config::Config Working(const Document& doc) { return config::Config{doc.working, doc.workingSide}; }

}  // namespace

bool IsConfigCommand(Command command) {
  return command == Command::ExportConfig || command == Command::ImportConfig || command == Command::Diff;
}

std::optional<std::string> TakeConfigArguments(Options& o, const std::vector<std::string>& positionals) {
  const std::size_t wanted = o.command == Command::Diff ? 2 : 1;
  if (positionals.size() < wanted) {
    if (o.command == Command::ExportConfig) return std::string("'export-config' needs a data file");
    if (o.command == Command::ImportConfig) return std::string("'import-config' needs a configuration text");
    return std::string("'diff' needs two configurations: data files, texts or 'radio'");
  }
  if (positionals.size() > wanted) return "unexpected argument " + Quoted(positionals[wanted]);
  switch (o.command) {
    case Command::ExportConfig:
      o.file = positionals[0];
      if (o.output.empty()) return std::string("'export-config' needs -o RADIO.yaml");
      if (SameAsDataFile(o.file, o.output)) return "the text and the data file are the same file: " + Quoted(o.output);
      break;
    case Command::ImportConfig: {
      o.configFile = positionals[0];
      if (o.output.empty() == o.into.empty())
        return std::string("'import-config' needs either -o NEW.dat or --into FILE.dat");
      if (!o.output.empty() && !EndsWithDat(o.output))
        return "the data file name must end in .dat: " + Quoted(o.output);
      const std::string& target = o.into.empty() ? o.output : o.into;
      if (SameAsDataFile(target, o.configFile))
        return "the text and the data file are the same file: " + Quoted(o.configFile);
      break;
    }
    case Command::Diff: {
      o.file = positionals[0];
      o.otherFile = positionals[1];
      const bool radio = o.file == kRadioSide || o.otherFile == kRadioSide;
      if (o.file == kRadioSide && o.otherFile == kRadioSide) return std::string("only one side of 'diff' can be the radio");
      if (radio && o.port.empty()) return std::string("'diff' with 'radio' needs --port DEV");
      break;
    }
    default: break;
  }
  return std::nullopt;
}

std::string ConfigToolHelp() {
  return "  export-config FILE.dat -o RADIO.yaml\n"
         "                                   the whole configuration as text (YAML)\n"
         "  import-config RADIO.yaml -o NEW.dat | --into FILE.dat\n"
         "                                   a configuration text into a data file\n"
         "  diff    A B [--port DEV]         the differences of two configurations\n"
         "                                   (data files, texts or 'radio')\n";
}

std::string ConfigCommandHelp(Command command) {
  switch (command) {
    case Command::ExportConfig:
      return "Usage: tq318 export-config FILE.dat -o RADIO.yaml\n"
             "\n"
             "Writes the whole document of FILE.dat as YAML: the model and band, every\n"
             "channel in the file's order with its number and every field, then every\n"
             "radio-wide setting, FM preset and test pair by the name `tq318 show` uses.\n"
             "Values are written as the pages show them, in English (rx: 446.00625,\n"
             "decode: 97.4, power: High, scan-skip: false); a value the pages cannot show\n"
             "is written with the tag !stored, exactly as the file holds it, so that\n"
             "import-config gives the file back byte for byte.\n"
             "\n"
             "  -o, --output RADIO.yaml   the text to write (- for the terminal)\n";
    case Command::ImportConfig:
      return "Usage: tq318 import-config RADIO.yaml -o NEW.dat\n"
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
             "\n"
             "  -o, --output NEW.dat   a new data file from the text\n"
             "  --into FILE.dat   replace the document of an existing data file\n";
    case Command::Diff:
      return "Usage: tq318 diff A B [--json] [--port DEV [OPTIONS]]\n"
             "\n"
             "Prints one line per field that differs between A and B, each a data file,\n"
             "a configuration text (.yaml) or 'radio' (read first through --port), as\n"
             "\"CH 5 decode: 97.4 -> 100.0\" or \"Settings.Scan.Priority1Channel: 3 -> 5\",\n"
             "then the count. Channels are matched by their number. Against the radio,\n"
             "the file is compared as the radio would hold it, and only what the radio\n"
             "keeps (not the FM presets). Exit status: 0 the same, 1 they differ,\n"
             "2 an error.\n"
             "\n"
             "  --json            the differences as JSON, for scripts\n"
             "  --port DEV and the other options of 'read', when a side is 'radio'\n";
    default: return {};
  }
}

int RunExportConfig(const Options& options, FileCommands& files, Document& doc, const std::string& programFolder,
                    Console& console) {
  if (!files.OpenFile(options.file)) return kExitUsage;
  const std::string text = config::ExportText(Working(doc), EnglishTexts(programFolder));
  if (options.output == "-") {
    console.Out(text);
    return kExitOk;
  }
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (!ReplaceFile(options.output, bytes, false)) {
    console.Err("tq318: cannot write " + Quoted(options.output) + "\n");
    return kExitUsage;
  }
  if (!options.quiet)
    console.Err("The configuration of " + options.file + " (" + std::to_string(doc.working.ChannelCount) +
                " channels) is in " + options.output + ".\n");
  return kExitOk;
}

int RunImportConfig(const Options& options, FileCommands& files, Document& doc, const std::string& programFolder,
                    const Ui& ui, Console& console) {
  std::string text;
  if (!ReadConfigText(options.configFile, text)) {
    console.Err("tq318: cannot read " + Quoted(options.configFile) + " (missing, unreadable or larger than 4 MiB)\n");
    return kExitUsage;
  }
  const bool into = !options.into.empty();
  config::ImportBase base;
  if (into) {
    if (!files.OpenFile(options.into)) return kExitUsage;
    base = config::IntoBase(Working(doc), options.into);
  } else {
    base = config::NewFileBase(programFolder, ui);
  }
  const config::ImportResult result = config::ImportText(text, base, EnglishTexts(programFolder));
  if (!result.ok) {
    std::string out;
    for (const config::Problem& p : result.problems) out += "tq318: " + PrintableText(p.Describe(options.configFile)) + "\n";
    out += "tq318: nothing was written\n";
    console.Err(out);
    return kExitUsage;
  }
  if (!into) files.CreateNewDocument(false);
  doc.working = result.config.image;
  doc.workingSide = result.config.side;
  TakeModelFromImage(doc, doc.working);
  doc.fileName = into ? options.into : options.output;
  if (!files.DirectSave()) return kExitUsage;
  if (!options.quiet) {
    std::string out;
    if (!result.derived.empty()) {
      out += "Not in the text, filled in:\n";
      for (const config::Derived& d : result.derived) out += "  " + PrintableText(d.Describe()) + "\n";
    }
    out += "Wrote " + doc.fileName + " (" + std::to_string(doc.working.ChannelCount) + " channels).\n";
    console.Err(out);
  }
  return kExitOk;
}

bool LoadDiffSide(const std::string& path, const std::string& programFolder, const VersionTable& versions,
                  const Ui& ui, Console& console, config::Config& out) {
  std::string error;
  if (LoadConfigFile(path, config::NewFileBase(programFolder, ui), programFolder, versions, ui, out, error))
    return true;
  if (!error.empty()) console.Err("tq318: " + PrintableText(error) + "\n");
  return false;
}

std::string DiffOutput(const std::vector<config::Difference>& differences) {
  std::string out;
  const std::string text = config::DiffText(differences);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    out += PrintableText(text.substr(start, end - start)) + "\n";
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

}  // namespace tq::cli
