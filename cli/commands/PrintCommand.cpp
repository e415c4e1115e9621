// tq318 print FILE.dat -o REPORT.pdf [--sections LIST] [--details]
//                      [--paper a4|letter] [--lang en|zh]
// The program's print report of a data file, as a PDF file.
#include "cli/commands/PrintCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/core/VersionManager.h"
#include "cli/CommandSupport.h"

namespace tq::cli {

namespace {

// Its options name themselves as typed in its errors, as they always have.
const OptionErrorWords kPrintErrorWords = {
    .unknown = "unknown option '{typed}' for 'print'",
    .notForCommand = "unknown option '{typed}' for 'print'",
    .needsValue = "{typed} needs a value",
    .takesNoValue = "{typed} takes no value",
};

// The drawing is tq318-print's, beside this program: it is started with the
// same arguments (not through a shell) in place of this process, so its
// output and its exit status are the command's.
int RunPrint(const Options&, CommandContext& context) {
  const std::string program = JoinPath(FolderOf(context.executablePath), kPrintProgram);
  std::vector<std::string> args = context.args;
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  const int error = errno;
  context.console.Err("tq318: cannot start " + program + ": " + std::strerror(error) + "\n");
  return kExitUsage;
}

std::string CheckPrint(Options& o, const std::vector<std::string>& arguments) {
  if (std::string e = TakeDataFile(o, arguments); !e.empty()) return e;
  if (o.output.empty()) return "'print' needs -o REPORT.pdf";
  for (const auto& [name, value] : o.print.given) {
    if (name == "sections") {
      if (std::string e = TakeSections(o.print, value); !e.empty()) return e;
    } else if (value == "a4" || value == "letter") {
      o.print.letter = value == "letter";
    } else {
      return "--paper takes 'a4' or 'letter', not " + Quoted(value);
    }
  }
  return {};
}

}  // namespace

const CommandSpec& PrintCommand() {
  static const CommandSpec command{
      .name = "print",
      .synopsis = "FILE.dat -o REPORT.pdf",
      .summary = "the print report as a PDF file",
      .help = "Usage: tq318 print FILE.dat -o REPORT.pdf [--sections LIST] [--details]\n"
              "                  [--paper a4|letter] [--lang en|zh]\n"
              "\n"
              "Writes the program's print report of a data file as a PDF file: the\n"
              "chosen sections, each on its own pages, always in the order below, with\n"
              "the page header and the page numbers. The texts are the pages' own, in\n"
              "the language chosen. The file is written completely or not at all.\n"
              "\n",
      .options =
          {
              {.name = "output", .shortName = 'o', .value = "REPORT.pdf", .text = "the PDF file to write",
               .take = [](Options& o, const std::string& v) { o.output = v; return std::string(); }},
              {.name = "sections", .value = "LIST",
               .text = "comma-separated, of: channels, options, dtmf, keys,\nscan, alert, message, info (default: all)",
               .take = [](Options& o, const std::string& v) { o.print.given.emplace_back("sections", v); return std::string(); }},
              {.name = "details",
               .text = "every field of each channel (up to 5 channels a\n"
                       "page) instead of the channel table (up to 56 a page;\n"
                       "fewer where the font's lines do not fit)",
               .take = [](Options& o, const std::string&) { o.print.choices.details = true; return std::string(); }},
              {.name = "paper", .value = "a4|letter", .text = "the paper size (default a4)",
               .take = [](Options& o, const std::string& v) { o.print.given.emplace_back("paper", v); return std::string(); }},
          },
      .errorWords = &kPrintErrorWords,
      .ownOptions = true,
      .check = CheckPrint,
      .run = RunPrint,
  };
  return command;
}

}  // namespace tq::cli
