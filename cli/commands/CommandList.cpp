// The commands of tq318, in the order of `tq318 --help`, the manual page and
// the bash completion. Each is one entry in its own file of this folder.
#include "cli/CliOptions.h"
#include "cli/commands/PrintCommand.h"

namespace tq::cli {

const CommandSpec& ReadCommand();
const CommandSpec& WriteCommand();
const CommandSpec& VerifyCommand();
const CommandSpec& InfoCommand();
const CommandSpec& ShowCommand();
const CommandSpec& NewCommand();
const CommandSpec& EditCommand();
const CommandSpec& BatchCommand();
const CommandSpec& SetCommand();
const CommandSpec& PortsCommand();
const CommandSpec& DealerCommand();
const CommandSpec& ImportCommand();
const CommandSpec& ExportCommand();

const std::vector<const CommandSpec*>& Commands() {
  static const std::vector<const CommandSpec*> commands = {
      &ReadCommand(),  &WriteCommand(), &VerifyCommand(), &InfoCommand(),   &ShowCommand(),
      &NewCommand(),   &EditCommand(),  &BatchCommand(),  &SetCommand(),    &PortsCommand(),
      &DealerCommand(), &PrintCommand(), &ImportCommand(), &ExportCommand(),
  };
  return commands;
}

ParseResult ParseArguments(const std::vector<std::string>& args) { return ParseCommandLine(args, Commands()); }

std::string ToolHelp() { return ToolHelp(Commands()); }

}  // namespace tq::cli
