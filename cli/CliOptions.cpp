/*
 * Parses the command lines of the commands that use the shared option table, and builds their help
 * texts. ParseCommandLine takes the first plain word as the command. Options met before that word
 * are looked up in any command only to learn whether they take a value, then stored and taken once
 * the command is known. Options after it go straight to a command that has an argument handler.
 * Each option's take function writes into Options and returns an error text, empty on success. The
 * rest resolves the language, the password source and a port choice.
 */
#include "cli/CliOptions.h"

#include <algorithm>

#include <cstdlib>
#include <fstream>

#include "cli/CommandSupport.h"
#include "model/VersionTable.h"

namespace tq::cli {

// Wordings whose placeholders Worded fills in; a command may bring its own through errorWords.
const OptionErrorWords kOptionErrorWords = {
    .unknown = "unknown option '{option}'",
    .notForCommand = "option '{option}' does not apply to '{command}'",
    .needsValue = "option '{option}' needs a value",
    .takesNoValue = "option '{option}' takes no value",
};

namespace {

std::string HintFor(const CommandSpec* command) {
  if (command == nullptr) return "Try 'tq318 --help'.";
  return "Try 'tq318 " + command->name + " --help'.";
}

// An option as the command line gave it.
struct Spelling {
  std::string option{};    // "--port", "-o"
  std::string typed{};     // as typed without an "=value"
  std::string argument{};  // as typed
};

// Replaces every {option}, {typed} and {argument}, searching on after each inserted value so that
// a key inside a value is not expanded again. {command} is replaced once, and only when a command
// is known. For example, '--prot' turns 'unknown option '{option}'' into 'unknown option
// '--prot''.
std::string Worded(std::string text, const Spelling& s, const CommandSpec* command) {
  const std::pair<const char*, const std::string*> fields[] = {
      {"{option}", &s.option}, {"{typed}", &s.typed}, {"{argument}", &s.argument}};
  for (const auto& [key, value] : fields)
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value->size()))
      text.replace(at, std::string(key).size(), *value);
  if (const auto at = text.find("{command}"); at != std::string::npos && command != nullptr)
    text.replace(at, 9, command->name);
  return text;
}

const CommandSpec* FindCommand(const std::vector<const CommandSpec*>& commands, const std::string& word) {
  for (const CommandSpec* c : commands)
    if (c->name == word) return c;
  return nullptr;
}

// An option of the command when it is known, else of any command: the
// spelling decides only whether it takes a value (the same for every command
// that takes it); which command's option it is is decided once the command is known.
const OptionSpec* FindLong(const std::vector<const CommandSpec*>& commands, const CommandSpec* command,
                           const std::string& name) {
  // A command with its own options looks only at those, so another command's option is unknown to
  // it. Otherwise the search runs through the command's options, then those of commands sharing
  // theirs, then the common ones.
  if (command != nullptr) {
    if (const OptionSpec* o = command->FindOption(name)) return o;
    if (command->ownOptions) return nullptr;
  }
  for (const CommandSpec* c : commands)
    if (c == command || command == nullptr || !c->ownOptions)
      if (const OptionSpec* o = c->FindOption(name)) return o;
  for (const OptionSpec& o : CommonOptions())
    if (o.name == name) return &o;
  return nullptr;
}

// The same search order as FindLong, by the short letter.
const OptionSpec* FindShort(const std::vector<const CommandSpec*>& commands, const CommandSpec* command, char c) {
  if (command != nullptr) {
    if (const OptionSpec* o = command->FindShortOption(c)) return o;
    if (command->ownOptions) return nullptr;
  }
  for (const CommandSpec* cmd : commands)
    if (cmd == command || command == nullptr || !cmd->ownOptions)
      if (const OptionSpec* o = cmd->FindShortOption(c)) return o;
  for (const OptionSpec& o : CommonOptions())
    if (o.shortName == c) return &o;
  return nullptr;
}

}  // namespace

// --- The table ------------------------------------------------------------------------

const std::vector<OptionSpec>& CommonOptions() {
  // Built once, on the first call; each take returns an empty text on success and the error to
  // show otherwise.
  static const std::vector<OptionSpec> options = {
      {.name = "help", .shortName = 'h', .text = "this help; 'tq318 COMMAND --help' for a command",
       .take = [](Options& o, const std::string&) { o.help = true; return std::string(); }},
      {.name = "version", .shortName = 'V', .text = "the version of the tool",
       .take = [](Options& o, const std::string&) { o.version = true; return std::string(); }},
      {.name = "lang", .value = "en|zh",
       .text = "language of the messages (default: from LC_ALL,\nLC_MESSAGES or LANG; 'zh...' selects Chinese)",
       .take = [](Options& o, const std::string& v) -> std::string {
         if (v == "en") o.language = Language::English;
         else if (v == "zh") o.language = Language::Chinese;
         else return "--lang takes 'en' or 'zh', not " + Quoted(v);
         return {};
       }},
      {.name = "quiet", .shortName = 'q', .text = "no progress and no success messages",
       .take = [](Options& o, const std::string&) { o.quiet = true; return std::string(); }},
  };
  return options;
}

// Own options come first, so FindOption prefers a command's option over a common one of the same
// name.
std::vector<const OptionSpec*> CommandSpec::AllOptions() const {
  std::vector<const OptionSpec*> all;
  for (const OptionSpec& o : options) all.push_back(&o);
  if (commonOptions)
    for (const OptionSpec& o : CommonOptions()) all.push_back(&o);
  return all;
}

// An empty alias never matches, so an option without an alias cannot be found by the empty name.
const OptionSpec* CommandSpec::FindOption(const std::string& longName) const {
  for (const OptionSpec* o : AllOptions())
    if (o->name == longName || (!o->alias.empty() && o->alias == longName)) return o;
  return nullptr;
}

const OptionSpec* CommandSpec::FindShortOption(char shortName) const {
  for (const OptionSpec* o : AllOptions())
    if (o->shortName != 0 && o->shortName == shortName) return o;
  return nullptr;
}

// --- The parser -----------------------------------------------------------------------

ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::vector<const CommandSpec*>& commands) {
  ParseResult result;
  Options& o = result.options;
  std::vector<std::string> positionals;
  // Options seen before the command word are taken once it is known.
  struct Seen {
    std::string name;  // the long name
    Spelling spelling;
    std::string value;
  };
  std::vector<Seen> seen;
  // Only the first 'help' word asks for help; a second one is looked up as a command.
  bool helpWord = false;

  auto fail = [&](std::string error) {
    result.ok = false;
    result.error = std::move(error);
    result.hint = HintFor(o.command);
    return result;
  };
  // Switches to the command's own wordings as soon as the command word has been read.
  auto words = [&]() -> const OptionErrorWords& {
    return o.command != nullptr ? *o.command->errorWords : kOptionErrorWords;
  };

  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone '-' counts as a plain word.
    const bool isOption = !optionsEnded && a.size() > 1 && a[0] == '-';
    if (!isOption) {
      // The first word names the command ("help" asks for the help of the next).
      if (o.command == nullptr) {
        if (a == "help" && !helpWord) {
          helpWord = true;
          o.help = true;
          continue;
        }
        o.command = FindCommand(commands, a);
        if (o.command == nullptr) return fail("unknown command " + Quoted(a));
        continue;
      }
      // A command with an argument handler takes plain words as they come; otherwise they are
      // collected for its check.
      if (o.command->argument)
        if (std::string error = o.command->argument(o, a); !error.empty()) return fail(error);
      if (!o.command->argument) positionals.push_back(a);
      continue;
    }

    const OptionSpec* spec = nullptr;
    Spelling spelling{.argument = a};
    std::optional<std::string> value;
    if (a.rfind("--", 0) == 0) {
      std::string name = a.substr(2);
      if (const auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
      spelling.option = spelling.typed = "--" + name;
      spec = FindLong(commands, o.command, name);
      if (!spec) return fail(Worded(words().unknown, spelling, o.command));
      if (!spec->TakesValue() && value) return fail(Worded(words().takesNoValue, spelling, o.command));
    } else {
      // Short form: '-o' alone, or with its value attached as in '-ofile'.
      spelling.option = a.substr(0, 2);
      spelling.typed = a;
      spec = FindShort(commands, o.command, a[1]);
      if (!spec) return fail(Worded(words().unknown, spelling, o.command));
      if (a.size() > 2) {
        // An attached value is refused for a flag and for any command with its own options; the
        // error then quotes the whole argument.
        if (!spec->TakesValue() || (o.command != nullptr && o.command->ownOptions))
          return fail(Worded(words().unknown, Spelling{a, a, a}, o.command));
        value = a.substr(2);
      }
    }
    // A missing value is taken from the next argument whatever it looks like.
    if (spec->TakesValue() && !value) {
      if (i + 1 >= args.size()) return fail(Worded(words().needsValue, spelling, o.command));
      value = args[++i];
    }
    // Once the command has an argument handler, options are taken at once, so options and plain
    // words act in their order on the line. An option found only through another command's table
    // is refused as not for this command.
    if (o.command != nullptr && o.command->argument) {
      // Taken in the order of the command line.
      const OptionSpec* own = o.command->FindOption(spec->name);
      if (own == nullptr) return fail(Worded(words().notForCommand, spelling, o.command));
      if (std::string error = own->take(o, value.value_or("")); !error.empty()) return fail(error);
      continue;
    }
    // Stored under its long name, so that short spellings and aliases are looked up again once the
    // command is known.
    seen.push_back({spec->name, spelling, value.value_or("")});
  }

  // Options seen before the command word are checked against it now; the first failing take stops
  // the parse.
  for (const Seen& s : seen) {
    const OptionSpec* spec = o.command != nullptr ? o.command->FindOption(s.name) : FindLong(commands, nullptr, s.name);
    if (spec == nullptr) return fail(Worded(words().notForCommand, s.spelling, o.command));
    if (std::string error = spec->take(o, s.value); !error.empty()) return fail(error);
  }

  // Help and version succeed even with no command, before the command's check of its positionals.
  if (o.help || o.version) {
    result.ok = true;
    return result;
  }
  if (o.command == nullptr) return fail("no command given");
  if (o.command->check)
    if (std::string error = o.command->check(o, positionals); !error.empty()) return fail(error);
  result.ok = true;
  return result;
}

// --- Help -----------------------------------------------------------------------------

namespace {

constexpr std::size_t kLineWidth = 79;

// Splits at each newline and keeps empty lines: a trailing newline yields a final empty line, and
// an empty text yields one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A row of a help: the left column indented by two, the text starting at
// `column`: on the left column's last line when that is shorter, three
// blanks after it when its first line still fits, else on the next line.
std::string Row(const std::string& left, const std::string& text, std::size_t column) {
  std::string out;
  const auto leftLines = Lines(left);
  for (std::size_t i = 0; i + 1 < leftLines.size(); ++i) out += "  " + leftLines[i] + "\n";
  std::string last = "  " + leftLines.back();
  if (text.empty()) return out + last + "\n";
  const auto textLines = Lines(text);
  const std::string indent(column, ' ');
  // With column 20, '  --all' (7 characters) is padded to 20. A 30-character left gets three
  // blanks when 33 plus the first text line fits in 79, and otherwise the text starts on the next
  // line at column 20.
  if (last.size() < column) {
    last.resize(column, ' ');
  } else if (last.size() + 3 + textLines[0].size() <= kLineWidth) {
    last += "   ";
  } else {
    out += last + "\n";
    last = indent;
  }
  out += last + textLines[0] + "\n";
  for (std::size_t i = 1; i < textLines.size(); ++i) out += indent + textLines[i] + "\n";
  return out;
}

// "-o, --output FILE.dat", "--lang en|zh", "-y, --yes".
std::string Spelled(const OptionSpec& o) {
  std::string s;
  if (o.shortName != 0) s = std::string("-") + o.shortName + ", ";
  s += "--" + o.name;
  if (o.TakesValue()) s += " " + o.value;
  return s;
}

std::string OptionRows(const std::vector<OptionSpec>& options, std::size_t column) {
  std::string out;
  for (const OptionSpec& o : options) {
    out += o.before;
    // before is added even when the option has no row, so it can carry a heading; row, when set,
    // replaces the generated spelling.
    if (o.hasRow) out += Row(o.row.empty() ? Spelled(o) : o.row, o.text, column);
  }
  return out;
}

constexpr std::size_t kOverviewColumn = 35;
constexpr std::size_t kOverviewNameWidth = 8;

}  // namespace

std::string ToolHelp(const std::vector<const CommandSpec*>& commands) {
  std::string h =
      "Usage: tq318 COMMAND [OPTIONS]\n"
      "\n"
      "The TQ-318 programming software on the command line: every transfer with\n"
      "the radio and every data-file operation of the program.\n"
      "\n"
      "Commands:\n";
  for (const CommandSpec* c : commands) {
    std::string left = c->name;
    if (!c->synopsis.empty()) {
      // A name as wide as the column keeps one space before its synopsis.
      left.resize(std::max(kOverviewNameWidth, left.size() + 1), ' ');
      left += c->synopsis;
    }
    h += Row(left, c->summary, kOverviewColumn);
  }
  h += "\nOptions for every command:\n";
  h += OptionRows(CommonOptions(), 20);
  h +=
      "\n"
      "Exit status: 0 success, 1 the radio transfer failed, was refused or\n"
      "cancelled, 2 a usage error or a file that cannot be read or written.\n";
  return h;
}

std::string CommandHelp(const CommandSpec& command) {
  std::string h = command.help + OptionRows(command.options, static_cast<std::size_t>(command.helpColumn)) +
                  command.helpEnd;
  if (command.commonOptions)
    h += "\nCommon options: -h/--help, --lang en|zh, -q/--quiet. '--' ends the options.\n";
  return h;
}

// --- The rest -------------------------------------------------------------------------

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first variable that is set and non-empty decides: a value starting with 'zh' gives Chinese
  // and any other value gives English. So LC_ALL=C overrides LANG=zh_CN.
  for (const char* v : {lcAll, lcMessages, lang}) {
    if (v == nullptr || *v == '\0') continue;
    const std::string_view s(v);
    return s.rfind("zh", 0) == 0 ? Language::Chinese : Language::English;
  }
  return Language::English;
}

Language ChosenLanguage(const Options& options) {
  if (options.language != Language::FromLocale) return options.language;
  return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

// Precedence is the password option, then the password file, then the environment value, and only
// a file that cannot be opened fails. Only the file's first line is used, with a trailing carriage
// return dropped for CRLF files, so an empty file gives an empty password.
PasswordSource ResolvePassword(const Options& options, const char* environmentValue) {
  PasswordSource src;
  if (options.password) {
    src.password = options.password;
    return src;
  }
  if (!options.passwordFile.empty()) {
    std::ifstream in(options.passwordFile, std::ios::binary);
    if (!in) {
      src.ok = false;
      src.error = "cannot read the password file " + Quoted(options.passwordFile);
      return src;
    }
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    src.password = line;
    return src;
  }
  if (environmentValue != nullptr) src.password = std::string(environmentValue);
  return src;
}

// Text that ParseInt reads as a number from 1 to 255 is a port number; anything else, including
// '0' or '300', is kept as a device path.
PortChoice ParsePort(const std::string& text) {
  PortChoice p;
  int n = 0;
  if (ParseInt(text, 1, 255, n))
    p.number = n;
  else
    p.devicePath = text;
  return p;
}

}  // namespace tq::cli
