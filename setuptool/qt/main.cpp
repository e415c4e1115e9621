// TQ_318SetO, the dealer setup tool: TQ_318SetO [--port DEVICE]
// --port DEVICE uses that serial device for this run (for example the
// pseudo-terminal of a simulated radio); it is offered first in the port list
// and not stored.
#include <QApplication>
#include <cstdio>

#include "platform/core/CoreDumps.h"
#include "platform/qt/PortArgument.h"
#include "platform/qt/QtUserFolder.h"
#include "setuptool/qt/SetupProgram.h"

int main(int argc, char** argv) {
  // Secrets are held in memory: no core dump may write them to the disk.
  tq::SwitchOffCoreDumps();
  QApplication app(argc, argv);
  // An installed tree keeps each user's mysetup.ini in the per-user folder.
  tq::UsePerUserPreferenceFolder();
  tq::setup::SetupProgramOptions options;
  options.programDir = QCoreApplication::applicationDirPath().toStdString();
  if (!tq::ParsePortArgument(QCoreApplication::arguments(), options.portDevice)) {
    std::fprintf(stderr, "usage: TQ_318SetO [--port DEVICE]\n");
    return 2;
  }
  tq::setup::SetupProgram program(options);
  program.Window().show();
  return app.exec();
}
