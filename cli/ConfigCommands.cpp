/*
 * Carries out export-config and import-config, and the file and printing steps of diff, on a
 * Document that FileCommands fills and saves. Export opens the data file, renders its working
 * image and side data as text, and writes it to standard output or a file. Import reads the text
 * and builds it on the opened --into file or on new-file defaults. Only a complete result is put
 * into the document and saved.
 */
#include "cli/ConfigCommands.h"

#include "app/core/ConfigTextFiles.h"
#include "model/ConfigText.h"
#include "model/DataFile.h"
#include "cli/CommandSupport.h"

namespace tq::cli {

namespace {

std::string Shown(const std::string& s) { return Quoted(PrintableText(s)); }

config::Config Working(const Document& doc) { return config::Config{doc.working, doc.workingSide}; }

}  // namespace

bool SameAsDataFile(const std::string& dataFile, const std::string& text) {
  return SameFile(dataFile, text) || SameFile(SideFileName(dataFile), text);
}

int RunExportConfig(const Options& options, FileCommands& files, Document& doc, const std::string& programFolder,
                    Console& console) {
  if (!files.OpenFile(options.file)) return kExitUsage;
  const std::string text = config::ExportText(Working(doc), EnglishTexts(programFolder));
  // With "-" the text alone goes to standard output, while every message uses Err, so the output
  // can be piped.
  if (options.output == "-") {
    console.Out(text);
    return kExitOk;
  }
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (!ReplaceFile(options.output, bytes, false)) {
    console.Err("tq318: cannot write " + Shown(options.output) + "\n");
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
  if (const TextRead read = ReadConfigText(options.configFile, text); !read.Ok()) {
    console.Err("tq318: cannot read " + Shown(options.configFile) + ": " + TextReadWhy(read, nullptr) +
                "; nothing was written\n");
    return kExitUsage;
  }
  const bool into = !options.into.empty();
  config::ImportBase base;
  // With --into the file must open first, since the base is taken from the document it loads.
  if (into) {
    if (!files.OpenFile(options.into)) return kExitUsage;
    base = config::IntoBase(Working(doc), options.into);
  } else {
    base = config::NewFileBase(programFolder, ui);
  }
  const config::ImportResult result = config::ImportText(text, base, EnglishTexts(programFolder));
  if (!result.ok) {
    std::string out;
    // Every problem is listed before returning, and the document is left as it was, so nothing is
    // saved.
    for (const config::Problem& p : result.problems) out += "tq318: " + PrintableText(p.Describe(options.configFile)) + "\n";
    out += "tq318: nothing was written\n";
    console.Err(out);
    return kExitUsage;
  }
  // The new document is set up before the imported image and side data replace its working data.
  if (!into) files.CreateNewDocument(false);
  doc.working = result.config.image;
  doc.workingSide = result.config.side;
  TakeModelFromImage(doc, doc.working);
  // DirectSave writes to doc.fileName, so this decides whether the --into file is replaced or -o
  // is created.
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
  // LoadConfigFile can fail without setting the error, so false may come with no message printed.
  if (!error.empty()) console.Err("tq318: " + PrintableText(error) + "\n");
  return false;
}

std::string DiffOutput(const std::vector<config::Difference>& differences) {
  std::string out;
  const std::string text = config::DiffText(differences);
  // Each line is made printable and ended with '\n'. "a\nb" gives "a\nb\n", and "a\n" gives "a\n"
  // without a blank line.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    out += PrintableText(text.substr(start, end - start)) + "\n";
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

}  // namespace tq::cli
