// tq318: the programming software's transfers and data-file operations on
// the command line. See `tq318 --help`.
#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRunner.h"
#include "cli/Console.h"
#include "cli/DealerCommand.h"
#include "cli/DealerOptions.h"
#include "platform/core/CoreDumps.h"
#include "platform/qt/QtUserFolder.h"

int main(int argc, char** argv) {
  // Secrets are held in memory: no core dump may write them to the disk.
  tq::SwitchOffCoreDumps();
  using namespace tq::cli;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  PosixConsole console;
  if (IsDealerCommand(args)) return RunDealerMain(argc, argv, args, console);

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
    console.Out(options.command == Command::None ? ToolHelp() : CommandHelp(options.command));
    return kExitOk;
  }

  // Qt sees no arguments of ours: the command line is the tool's alone.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (options.command == Command::Print) {
    // The report is drawn with fonts, which need a (windowless) GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
  } else {
    app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
  }
  tq::UsePerUserPreferenceFolder();
  return RunCommand(options, QCoreApplication::applicationFilePath().toStdString(), console);
}
