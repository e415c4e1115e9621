// tq318-print: the print report of `tq318 print`, which runs this program
// from its own folder with the same arguments. The report needs Qt's GUI
// libraries (fonts, PDF); keeping them in a program of their own keeps them
// out of every other command of tq318.
#include <QGuiApplication>
#include <string>
#include <vector>

#include "cli/CommandSupport.h"
#include "cli/commands/PrintCommand.h"
#include "platform/core/CoreDumps.h"
#include "platform/qt/QtUserFolder.h"

int main(int argc, char** argv) {
  // As every program of the software: no core dump of its memory.
  tq::SwitchOffCoreDumps();
  using namespace tq::cli;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  PosixConsole console;
  const ParseResult parsed = ParseCommandLine(args, {&PrintCommand()});
  if (!parsed.ok) {
    console.Err("tq318: " + parsed.error + "\n" + parsed.hint + "\n");
    return kExitUsage;
  }
  if (parsed.options.version || parsed.options.help) {
    console.Out(parsed.options.version ? VersionText() : CommandHelp(PrintCommand()));
    return kExitOk;
  }

  // The report is drawn with fonts, which need a (windowless) GUI application.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  tq::UsePerUserPreferenceFolder();
  return WriteReport(parsed.options, ThisExecutable(argc > 0 ? argv[0] : ""), console);
}
