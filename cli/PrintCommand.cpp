/*
 * Parses the command line of `tq318 print`. Walk splits the arguments into options with their
 * values and positionals, and rejects unknown options, flags given a value and value options left
 * without one. ParsePrintCommandLine fills the common Options from that walk and checks the file
 * and -o. It then runs ParsePrintRequest over the same arguments, so a bad --paper or --sections
 * stops parsing before anything runs. The arguments are kept whole in printArgs so the run can
 * build the request again, and every failure carries kHint.
 */
#include "cli/PrintCommand.h"

#include <sstream>

namespace tq::cli {

namespace {

constexpr const char* kHint = "Try 'tq318 print --help'.";

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Options that take a value, by their spellings.
bool TakesValue(const std::string& name) {
  // These take their value either as the next argument or, in the long spellings, after "=".
  return name == "-o" || name == "--output" || name == "--sections" || name == "--paper" || name == "--lang";
}

struct Walked {
  std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for a flag)
  std::vector<std::string> positionals;
};

// A lone "-" is only one character, so it counts as a positional. Every other word starting with
// '-' must be one of the known spellings.
bool Walk(const std::vector<std::string>& args, Walked& w, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (a.size() > 1 && a[0] == '-') {
      std::string value;
      bool hasValue = false;
      const auto eq = a.find('=');
      // Only "--" spellings split at the first '=': "--paper=letter" gives --paper with "letter",
      // while "-o=x.pdf" stays whole and is reported as an unknown option.
      if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasValue = true;
      }
      static const char* kKnown[] = {"-o",     "--output", "--sections", "--details", "--paper", "--lang",
                                     "--help", "-h",       "--version",  "-V",        "--quiet", "-q"};
      bool known = false;
      for (const char* k : kKnown) known = known || a == k;
      if (!known) {
        error = "unknown option " + Quoted(a) + " for 'print'";
        return false;
      }
      if (TakesValue(a) && !hasValue) {
        if (i + 1 >= args.size()) {
          error = a + " needs a value";
          return false;
        }
        // The next argument is taken as the value even when it starts with '-': "-o --details"
        // makes "--details" the output name.
        value = args[++i];
      } else if (!TakesValue(a) && hasValue) {
        error = a + " takes no value";
        return false;
      }
      // Repeats are kept in order, so when the options are applied later the last one wins.
      w.options.emplace_back(a, value);
    } else {
      w.positionals.push_back(a);
    }
  }
  return true;
}

}  // namespace

bool IsPrintCommandLine(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The first argument not starting with '-' decides; an empty argument stops the scan with
    // false. Only --lang is skipped here as taking a separate value.
    if (a.empty() || a[0] != '-') return a == "print";
    if (a == "--lang") ++i;  // its value is not the command word
  }
  return false;
}

bool ParsePrintRequest(const std::vector<std::string>& args, PrintRequest& r, std::string& error) {
  Walked w;
  if (!Walk(args, w, error)) return false;
  // Reset first so a reused request starts from its defaults.
  r = PrintRequest{};
  bool sections = false;
  for (const auto& [name, value] : w.options) {
    if (name == "--details") r.choices.details = true;
    if (name == "--paper") {
      if (value == "a4") r.letter = false;
      else if (value == "letter") r.letter = true;
      else {
        error = "--paper takes 'a4' or 'letter', not " + Quoted(value);
        return false;
      }
    }
    if (name == "--sections") {
      sections = true;
      // Each --sections starts from none, so only the last list counts. "channels,dtmf" sets two
      // entries. An empty list yields no words and so fails the count check below, while
      // "channels," yields only "channels".
      r.choices.sections = {};
      std::stringstream list(value);
      std::string word;
      int count = 0;
      while (std::getline(list, word, ',')) {
        report::Section s;
        if (!report::SectionOfName(word, s)) {
          error = "unknown section " + Quoted(word) +
                  " (sections: channels, options, dtmf, keys, scan, alert, message, info)";
          return false;
        }
        r.choices.sections[static_cast<std::size_t>(s)] = true;
        ++count;
      }
      if (count == 0) {
        error = "--sections needs at least one section";
        return false;
      }
    }
  }
  // Without --sections every section is printed.
  if (!sections) r.choices.sections.fill(true);
  return true;
}

ParseResult ParsePrintCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  o.command = Command::Print;
  // Returns a copy of result, marked failed with the error and the hint.
  auto fail = [&](std::string error) {
    result.ok = false;
    result.error = std::move(error);
    result.hint = kHint;
    return result;
  };
  Walked w;
  std::string error;
  if (!Walk(args, w, error)) return fail(error);
  for (const auto& [name, value] : w.options) {
    if (name == "--help" || name == "-h") o.help = true;
    if (name == "--version" || name == "-V") o.version = true;
    if (name == "--quiet" || name == "-q") o.quiet = true;
    if (name == "-o" || name == "--output") o.output = value;
    if (name == "--lang") {
      if (value == "en") o.language = Language::English;
      else if (value == "zh") o.language = Language::Chinese;
      else return fail("--lang takes 'en' or 'zh', not " + Quoted(value));
    }
  }
  // --help and --version skip the file checks, so "print --help" needs no data file.
  if (o.help || o.version) {
    result.ok = true;
    return result;
  }
  // The first positional is taken to be the command word "print"; IsPrintCommandLine is what chose
  // this parser.
  w.positionals.erase(w.positionals.begin());  // the command word
  if (w.positionals.empty()) return fail("'print' needs a data file");
  if (w.positionals.size() > 1) return fail("unexpected argument " + Quoted(w.positionals[1]));
  o.file = w.positionals[0];
  // The file is checked first, then -o, then the print options, so a missing -o is reported before
  // a bad --paper.
  if (o.output.empty()) return fail("'print' needs -o REPORT.pdf");
  PrintRequest request;
  // This second walk only validates the print options; the request built here is discarded.
  if (!ParsePrintRequest(args, request, error)) return fail(error);
  // Kept whole because the run parses the print options again from these arguments.
  o.printArgs = args;
  result.ok = true;
  return result;
}

std::string PrintHelp() {
  return "Usage: tq318 print FILE.dat -o REPORT.pdf [--sections LIST] [--details]\n"
         "                  [--paper a4|letter] [--lang en|zh]\n"
         "\n"
         "Writes the program's print report of a data file as a PDF file: the\n"
         "chosen sections, each on its own pages, always in the order below, with\n"
         "the page header and the page numbers. The texts are the pages' own, in\n"
         "the language chosen. The file is written completely or not at all.\n"
         "\n"
         "  -o, --output REPORT.pdf   the PDF file to write\n"
         "  --sections LIST   comma-separated, of: channels, options, dtmf, keys,\n"
         "                    scan, alert, message, info (default: all)\n"
         "  --details         every field of each channel (up to 5 channels a\n"
         "                    page) instead of the channel table (up to 56 a page;\n"
         "                    fewer where the font's lines do not fit)\n"
         "  --paper a4|letter the paper size (default a4)\n";
}

}  // namespace tq::cli
