// tq318 info --port DEV [--json]: the radio information block.
#include "cli/CommandSupport.h"
#include "cli/JsonOutput.h"
#include "cli/ShowText.h"
#include "cli/Transfer.h"

namespace tq::cli {

namespace {

int RunInfo(const Options& options, CommandContext& context) {
  // As in diff, the application object is made before the session and outlives the transfer.
  EventLoopApplication app(context);
  Session s(options, context.executablePath, context.console);
  // A fresh document receives the read; afterRead takes the information block from
  // s.core.document.info.
  s.files.CreateNewDocument(false);
  Transfer t(s, Transfer::Kind::Info);
  // The record is printed as JSON when --json was given, otherwise as labelled text.
  t.afterRead = [&s]() {
    const RadioInfoRecord& info = s.core.document.info;
    if (s.options.json)
      s.console.Out(JsonText(RadioInfoToJson(info)).toStdString());
    else
      s.console.Out(ShowRadioInfo(info, s.core.texts));
    return kExitOk;
  };
  // The transfer's status is the command's, so a failed read is reported with the transfer's own
  // code.
  return t.Run();
}

}  // namespace

const CommandSpec& InfoCommand() {
  static const CommandSpec command{
      .name = "info",
      .synopsis = "--port DEV",
      .summary = "read the radio information block",
      .help = "Usage: tq318 info --port DEV [--json] [OPTIONS]\n"
              "\n"
              "Reads the radio information block and prints every field by its label.\n"
              "\n",
      .options = Joined({{.name = "json", .text = "print the record as JSON, fields under their names",
                          .take = [](Options& o, const std::string&) { o.json = true; return std::string(); }}},
                        LinkOptions()),
      .check = [](Options&, const std::vector<std::string>& arguments) { return NoArguments(arguments); },
      .run = RunInfo,
  };
  return command;
}

}  // namespace tq::cli
