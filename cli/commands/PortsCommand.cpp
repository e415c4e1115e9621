// tq318 ports: the serial ports of the system.
#include "cli/CommandSupport.h"
#include "cli/Session.h"
#include "cli/ShowText.h"
#include "platform/qt/SerialPortList.h"

namespace tq::cli {

namespace {

int RunPorts(const Options& options, CommandContext& context) {
  // As every command: the language file is looked for, and its absence told.
  const Session session(options, context.executablePath, context.console);
  // Rows are built in the order in which ListSerialDevices returns the devices.
  const auto devices = ListSerialDevices();
  std::vector<std::vector<std::string>> rows;
  for (const auto& d : devices) {
    // The middle column is empty for ports with no number above 0, so only numbered ports show a
    // "--port N" hint.
    std::vector<std::string> row{d.path, d.portNumber > 0 ? "--port " + std::to_string(d.portNumber) : "",
                                 d.description};
    rows.push_back(row);
  }
  // No ports is not an error: a message goes to the error stream unless --quiet, standard output
  // stays empty, and the status is 0.
  if (rows.empty()) {
    if (!options.quiet) context.console.Err("No serial ports found.\n");
    return kExitOk;
  }
  // The table goes to standard output only when at least one port was found.
  context.console.Out(FormatTable(rows));
  return kExitOk;
}

}  // namespace

const CommandSpec& PortsCommand() {
  static const CommandSpec command{
      .name = "ports",
      .summary = "list the serial ports",
      .help = "Usage: tq318 ports\n"
              "\n"
              "Lists the serial ports the system offers, with their description and,\n"
              "for numbered ports, the number that --port accepts.\n",
      .check = [](Options&, const std::vector<std::string>& arguments) { return NoArguments(arguments); },
      .run = RunPorts,
  };
  return command;
}

}  // namespace tq::cli
