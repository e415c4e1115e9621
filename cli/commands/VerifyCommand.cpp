// tq318 verify FILE.dat --port DEV: the radio compared with a data file.
#include "cli/CommandSupport.h"
#include "cli/Transfer.h"
#include "cli/WrittenForm.h"

namespace tq::cli {

namespace {

int RunVerify(const Options& options, CommandContext& context) {
  EventLoopApplication app(context);
  Session s(options, context.executablePath, context.console);
  // The file, opened by the program's rules into a document of its own.
  Document fileDoc;
  FileCommands fileCommands(fileDoc, s.ui(), s.core.versions.Table(), s.handOver, s.core.ProgramFolder(),
                            s.dialogs, s.views);
  fileCommands.CreateNewDocument(false);
  if (!fileCommands.OpenFile(s.options.file)) return kExitUsage;

  // Packed as a write would send it, and read back as a read would take it.
  WrittenForm written;
  if (const std::string problem = PackAsWritten(fileDoc, s.options.file, written); !problem.empty()) {
    s.console.Err("tq318: " + problem + "\n");
    // As a write of this file is refused.
    return kExitTransfer;
  }

  s.files.CreateNewDocument(false);
  Transfer t(s, Transfer::Kind::Verify);
  t.afterRead = [&]() {
    const Comparison c = CompareWithWritten(s.core.document, t.Comm().Fun().Main(), written, s.core.texts);
    s.console.Out(ComparisonText(c, s.options.file, s.options.quiet));
    return c.Same() ? kExitOk : kExitTransfer;
  };
  return t.Run();
}

}  // namespace

const CommandSpec& VerifyCommand() {
  static const CommandSpec command{
      .name = "verify",
      .synopsis = "FILE.dat --port DEV",
      .summary = "compare the radio with a data file",
      .help = "Usage: tq318 verify FILE.dat --port DEV [OPTIONS]\n"
              "\n"
              "Reads the radio and compares its memory with FILE.dat as a write would\n"
              "pack it, block by block. Every field that differs is printed by name\n"
              "(\"CH 5 TxPower\", \"Settings.Features.SquelchLevel\"). The exit status is\n"
              "0 only when the radio holds what the file holds. Data that a data file\n"
              "does not keep (FM presets, test pairs 12 to 16, the firmware version and\n"
              "option bits of the radio) is not compared.\n"
              "\n",
      .options = LinkOptions(),
      .check = TakeDataFile,
      .run = RunVerify,
  };
  return command;
}

}  // namespace tq::cli
