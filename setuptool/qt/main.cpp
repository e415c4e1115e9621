// TQ_318SetO, the dealer setup tool: TQ_318SetO [--port DEVICE]
// --port DEVICE uses that serial device for this run (for example the
// pseudo-terminal of a simulated radio); it is offered first in the port list
// and not stored.
#include <QApplication>
#include <cstdio>

#include "platform/qt/QtUserFolder.h"
#include "setuptool/qt/SetupProgram.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // An installed tree keeps each user's mysetup.ini in the per-user folder.
  tq::UsePerUserPreferenceFolder();
  tq::setup::SetupProgramOptions options;
  options.programDir = QCoreApplication::applicationDirPath().toStdString();
  const QStringList args = QCoreApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--port" && i + 1 < args.size()) {
      options.portDevice = args[++i].toStdString();
    } else if (args[i].startsWith("--port=")) {
      options.portDevice = args[i].mid(7).toStdString();
    } else {
      std::fprintf(stderr, "usage: TQ_318SetO [--port DEVICE]\n");
      return 2;
    }
  }
  tq::setup::SetupProgram program(options);
  program.Window().show();
  return app.exec();
}
