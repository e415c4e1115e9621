// tq318 write FILE.dat --port DEV: a data file to the radio.
#include "cli/CommandSupport.h"
#include "cli/FleetRun.h"
#include "cli/TestDataOption.h"
#include "cli/Transfer.h"

namespace tq::cli {

namespace {

int RunWrite(const Options& options, CommandContext& context) {
  EventLoopApplication app(context);
  Session s(options, context.executablePath, context.console);
  if (!EnterTestMode(s.options, s.core.ProgramFolder(), s.core.MySetupPath(), s.core.document, s.console))
    return kExitUsage;
  s.files.CreateNewDocument(false);
  if (!s.files.OpenFile(s.options.file)) return kExitUsage;
  if (!TakeTestDataForWrite(s.options, s.core.document, s.console)) return kExitUsage;
  if (options.fleet.each) return RunFleetWrite(s, options.fleet);
  Transfer t(s, Transfer::Kind::Write);
  return t.Run();
}

}  // namespace

const CommandSpec& WriteCommand() {
  static const CommandSpec command{
      .name = "write",
      .synopsis = "FILE.dat --port DEV",
      .summary = "write a data file to the radio",
      .help = "Usage: tq318 write FILE.dat --port DEV [OPTIONS]\n"
              "\n"
              "Opens FILE.dat as the program opens a data file and writes it to the radio.\n"
              "\n",
      .options = Joined(Joined({TestDataOption("factory test mode only: also write the 16-byte\n"
                                               "test-data record of FILE.ted (its last byte is sent\n"
                                               "as 0xA5, as the program sends it)")},
                               LinkOptions()),
                        FleetOptions()),
      .check = [](Options& o, const std::vector<std::string>& arguments) {
        const std::string error = TakeDataFile(o, arguments);
        return error.empty() ? CheckFleetRequest(o.fleet) : error;
      },
      .run = RunWrite,
  };
  return command;
}

}  // namespace tq::cli
