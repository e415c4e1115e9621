// tq318 write FILE.dat --port DEV: a data file to the radio.
#include "cli/CommandSupport.h"
#include "cli/FleetRun.h"
#include "cli/SafeWrite.h"
#include "cli/Session.h"
#include "cli/TestDataOption.h"
#include "cli/Transfer.h"

namespace tq::cli {

namespace {

// The event loop and the session are set up before the branch, so the fleet write and the single
// write run on the same setup. Only a fleet request that sets 'each' goes to RunFleetWrite; every
// other request takes the backup-first safe write.
int RunWrite(const Options& options, CommandContext& context) {
  EventLoopApplication app(context);
  Session s(options, context.executablePath, context.console);
  if (options.fleet.each) return RunFleetWrite(s, options.fleet);
  return RunSafeWrite(s);
}

}  // namespace

// The option table joins four groups: safe-write options plus the test-data option, then the link
// options and the fleet options.
const CommandSpec& WriteCommand() {
  static const CommandSpec command{
      .name = "write",
      .synopsis = "FILE.dat --port DEV",
      .summary = "write a data file to the radio",
      .help = "Usage: tq318 write FILE.dat --port DEV [OPTIONS]\n"
              "\n"
              "Opens FILE.dat as the program opens a data file and writes it to the radio.\n"
              "First the radio is read and its data kept as a backup (a data file named\n"
              "after its serial number and the time, in the folder backups beside your\n"
              "settings); when the backup cannot be kept, nothing is sent.\n"
              "\n",
      .options = Joined(Joined(SafeWriteOptions(), {TestDataOption("factory test mode only: also write the 16-byte\n"
                                        "test-data record of FILE.ted (its last byte is sent\n"
                                        "as 0xA5, as the program sends it)")}),
                        Joined(LinkOptions(), FleetOptions())),
      .check = [](Options& o, const std::vector<std::string>& arguments) {
        // The fleet request is checked only after the data file was taken, so a missing file is
        // the error reported even when the fleet options are also wrong.
        const std::string error = TakeDataFile(o, arguments);
        return error.empty() ? CheckFleetRequest(o) : error;
      },
      .run = RunWrite,
  };
  return command;
}

}  // namespace tq::cli
