#pragma once
// The commands of tq318 as one table. Each command is one entry, in a file of
// its own under cli/commands/: its name, its help, its options, the checks of
// its command line and its run. The entries are listed once, in
// cli/commands/CommandList.cpp. The parser (CliOptions.h), `tq318 --help`,
// every `tq318 COMMAND --help`, the manual page and the bash completion are
// all made from this table.
//
// Adding a command: a file in cli/commands/ with its entry, and its line in
// the list. Adding an option: one OptionSpec in its command's entry (and the
// field of Options it fills).
#include <functional>
#include <string>
#include <vector>

namespace tq::cli {

struct Options;
class Console;

// One option of a command, with its row in the command's help.
struct OptionSpec {
  std::string name{};       // the long name without "--" ("output")
  char shortName = 0;     // 'o' for -o; 0: none
  std::string value{};      // the value as the help names it ("FILE.dat", "en|zh"); empty: a flag
  // Its row in the help: the left column is `row` when given (lines
  // separated by '\n'), else the option itself ("-o, --output FILE.dat"); the
  // text (lines separated by '\n') starts at the command's help column.
  // hasRow false: the option is named elsewhere in the help (in another
  // option's row, or in the text).
  bool hasRow = true;
  std::string row{};
  std::string text{};
  std::string before{};     // help text printed as it stands before the row (a heading)
  std::string alias{};      // another long spelling taken as this option ("initialize")
  // Takes the value (a flag: ""), or returns the one-line usage error.
  std::function<std::string(Options&, const std::string& value)> take{};

  bool TakesValue() const { return !value.empty(); }
};

// How a command words the usage errors of its options. In the texts,
// {option} is the option as named ("--port", "-o"), {typed} the argument as
// typed without an "=value", {argument} the argument as typed and {command}
// the command's name.
struct OptionErrorWords {
  std::string unknown;        // an option no command takes
  std::string notForCommand;  // an option of other commands
  std::string needsValue;
  std::string takesNoValue;
};
// The words of every command, unless its entry keeps its own.
extern const OptionErrorWords kOptionErrorWords;

// What a run gets besides its options.
struct CommandContext {
  int argc = 0;                    // the program's own arguments, for a Qt application object
  char** argv = nullptr;
  std::vector<std::string> args;   // the arguments after the program name
  std::string executablePath;      // this program, "<root>/V200/tq318"
  Console& console;
};

struct CommandSpec {
  std::string name{};
  // Its lines in the overview of `tq318 --help`: the arguments and what it does.
  std::string synopsis{};
  std::string summary{};
  // Its help: `help` ("Usage: ..." and what it does), the options' rows, then `helpEnd`.
  std::string help{};
  std::vector<OptionSpec> options{};  // in the order of its help
  std::string helpEnd{};
  int helpColumn = 20;              // where the options' texts start
  // Takes the options of every command (-h, -V, --lang, -q), named at the
  // end of its help. A command without them declares its own.
  bool commonOptions = true;
  const OptionErrorWords* errorWords = &kOptionErrorWords;
  // Its options are its own: once its word is given it knows no option of
  // another command (an unknown option, as typed, "-oFILE" included), and the
  // other commands do not know its options.
  bool ownOptions = false;
  // With ownOptions: its options and arguments are taken in the order of the
  // command line, each when it is met, so that an error names the first thing
  // wrong from the left; `argument` takes each argument that is not an option.
  std::function<std::string(Options&, const std::string& argument)> argument{};
  // Once the options are taken: checks the command line and takes the
  // arguments that are not options. Returns the one-line usage error, or "".
  std::function<std::string(Options&, const std::vector<std::string>& arguments)> check{};
  // Runs the command; returns the exit status.
  std::function<int(const Options&, CommandContext&)> run{};

  // Every option it takes: its own, then the common ones.
  std::vector<const OptionSpec*> AllOptions() const;
  const OptionSpec* FindOption(const std::string& longName) const;
  const OptionSpec* FindShortOption(char shortName) const;
};

// The commands, in the order of `tq318 --help` (cli/commands/CommandList.cpp).
const std::vector<const CommandSpec*>& Commands();

// The options of every command: -h/--help, -V/--version, --lang, -q/--quiet.
const std::vector<OptionSpec>& CommonOptions();

}  // namespace tq::cli
