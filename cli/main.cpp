// tq318: the programming software's transfers and data-file operations on
// the command line. See `tq318 --help`; the commands: cli/commands/.
#include <string>
#include <vector>

#include "cli/CommandSupport.h"
#include "cli/Console.h"
#include "platform/core/CoreDumps.h"
#include "platform/core/ConfigLocation.h"
#include "platform/core/PreferenceFiles.h"

int main(int argc, char** argv) {
  // Secrets are held in memory: no core dump may write them to the disk.
  tq::SwitchOffCoreDumps();
  using namespace tq::cli;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  PosixConsole console;

  const ParseResult parsed = ParseArguments(args);
  if (!parsed.ok) {
    console.Err("tq318: " + parsed.error + "\n" + parsed.hint + "\n");
    return kExitUsage;
  }
  const Options& options = parsed.options;
  if (options.version) {
    console.Out(VersionText());
    return kExitOk;
  }
  if (options.help) {
    console.Out(options.command == nullptr ? ToolHelp() : CommandHelp(*options.command));
    return kExitOk;
  }

  // The same folder the windows find through Qt, found without it: Qt's
  // path machinery cost every command about half a megabyte of memory.
  tq::SetUserPreferenceFolder(tq::UserConfigFolderOfEnvironment());
  CommandContext context{.argc = argc, .argv = argv, .args = args,
                         .executablePath = ThisExecutable(argc > 0 ? argv[0] : ""), .console = console};
  return options.command->run(options, context);
}
