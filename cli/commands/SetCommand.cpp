// tq318 set FILE.dat NAME=VALUE [NAME=VALUE ...] [--list NAME]: the
// radio-wide settings of a data file changed through the feature pages.
#include "app/core/LanguageTexts.h"
#include "app/core/VersionManager.h"
#include "cli/CommandSupport.h"
#include "cli/FeatureFields.h"
#include "cli/Session.h"

namespace tq::cli {

namespace {

// Opens the file, applies the pairs in order (all or none) and saves it with
// the atomic save; with --list prints what the page offers for that field
// and saves nothing. Values are the pages' English texts. Exit status 0, or
// 2 for an unknown field, a value the page does not offer or a control it
// keeps disabled (one line naming the offered values; the file untouched).
int RunSet(const Options& o, CommandContext& context) {
  Session s(o, context.executablePath, context.console);
  Console& console = context.console;
  if (!s.files.OpenFile(o.file)) return kExitUsage;
  // The values are the items as the pages show them in English.
  const LanguageTexts english(JoinPath(JoinPath(s.core.ProgramFolder(), "language"), "english.ini"));
  FeatureFields fields(s.core.document, english);
  for (const std::string& a : o.assignments) {
    const auto eq = a.find('=');
    std::string error;
    if (!fields.Set(a.substr(0, eq), a.substr(eq + 1), error)) {
      console.Err("tq318: " + error + "\n");
      return kExitUsage;  // nothing saved: all pairs or none
    }
  }
  if (!o.listName.empty()) {
    std::vector<std::string> items;
    std::string error;
    if (!fields.Offered(o.listName, items, error)) {
      console.Err("tq318: " + error + "\n");
      return kExitUsage;
    }
    int maxLength = 0;
    if (fields.IsBox(o.listName, &maxLength))
      console.Err(o.listName + " is a text box: type up to " + std::to_string(maxLength) + " characters\n");
    std::string out;
    for (const std::string& item : items) out += item + "\n";
    console.Out(out);
    return kExitOk;
  }
  return s.files.DirectSave() ? kExitOk : kExitUsage;
}

// The arguments after the data file: NAME=VALUE pairs (with --list they may
// be left out).
std::string CheckSet(Options& o, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "'set' needs a data file";
  o.file = arguments[0];
  o.assignments.assign(arguments.begin() + 1, arguments.end());
  for (const std::string& a : o.assignments)
    if (a.find('=') == std::string::npos || a.front() == '=') return "'" + a + "' is not NAME=VALUE";
  if (o.assignments.empty() && o.listName.empty()) return "'set' needs NAME=VALUE or --list NAME";
  return {};
}

}  // namespace

const CommandSpec& SetCommand() {
  static const CommandSpec command{
      .name = "set",
      .synopsis = "FILE.dat NAME=VALUE ...",
      .summary = "set radio-wide settings as their pages do",
      .help = "Usage: tq318 set FILE.dat NAME=VALUE [NAME=VALUE ...]\n"
              "       tq318 set FILE.dat --list NAME\n"
              "\n"
              "Changes radio-wide settings of a data file with the rules of their pages and\n"
              "saves it. Each page is opened as the program opens it, then the pairs are\n"
              "applied in the order given, as picks, clicks and typing.\n"
              "\n"
              "  NAME              the field as 'tq318 show' prints it, for example\n"
              "                    Settings.Features.TotTime, Settings.Dtmf.OwnId, ResetInhibit;\n"
              "                    a DTMF code without .Code/.Length (Settings.Dtmf.Stun,\n"
              "                    Settings.Dtmf.CodeTable[5]); a message line as\n"
              "                    Settings.MessageLines[0]\n"
              "  VALUE             the item as the page shows it in English (TotTime=30,\n"
              "                    VoxDelay=1.5, DtmfSpeed=150), on or off for a check, or\n"
              "                    the text typed into a box (its key filter applies:\n"
              "                    a1e gives A1)\n",
      .options =
          {
              {.name = "list", .value = "NAME",
               .text = "print what the page offers for NAME, one per line, and\nsave nothing",
               .take = [](Options& o, const std::string& v) { o.listName = v; return std::string(); }},
          },
      .helpEnd = "\n"
                 "A value the page does not offer, or a control the page keeps disabled\n"
                 "(VoxLevel while VoxEnable is off), is refused with the offered values: exit\n"
                 "status 2, and the file is not changed by any of the pairs.\n",
      .check = CheckSet,
      .run = RunSet,
  };
  return command;
}

}  // namespace tq::cli
