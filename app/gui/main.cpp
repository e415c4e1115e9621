// TQ_318, the programming software: TQ_318 [--port DEVICE]
// --port DEVICE uses that serial device for this run (for example the
// pseudo-terminal of the simulated radio).
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "Program.h"
#include "platform/core/CoreDumps.h"
#include "platform/qt/PortArgument.h"
#include "platform/qt/QtUserFolder.h"

int main(int argc, char** argv) {
  // Secrets are held in memory: no core dump may write them to the disk.
  tq::SwitchOffCoreDumps();
  QApplication application(argc, argv);
  tq::UsePerUserPreferenceFolder();
  tq::gui::ProgramOptions options;
  options.executablePath = QCoreApplication::applicationFilePath().toStdString();

  if (!tq::ParsePortArgument(QCoreApplication::arguments(), options.portDevice)) {
    std::fprintf(stderr, "usage: TQ_318 [--port DEVICE]\n");
    return 2;
  }

  tq::gui::Program program(options);
  program.Start();
  return QApplication::exec();
}
