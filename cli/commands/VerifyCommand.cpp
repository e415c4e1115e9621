// tq318 verify FILE.dat --port DEV: the radio compared with a data file.
#include <cstdio>

#include "cli/CommandSupport.h"
#include "cli/Transfer.h"
#include "cli/VerifyCompare.h"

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
  RememberedOptionBits unused{};
  ModCommFun packer(fileDoc, unused);
  packer.ClearMain();
  if (const int bad = packer.FirstUnpackableChannel(); bad != 0) {
    s.console.Err("tq318: " + s.options.file + ": channel " + std::to_string(bad) +
                  " has a receive frequency that is not a number; it cannot be sent to a radio\n");
    // As a write of this file is refused.
    return kExitTransfer;
  }
  if (const auto problem = packer.FirstRangeProblem()) {
    s.console.Err("tq318: " + s.options.file + ": " + PrintableText(problem->Describe()) +
                  " is outside what the program offers; it cannot be sent to a radio\n");
    return kExitTransfer;
  }
  packer.PackImage();
  const Document fileView = AsReadBack(fileDoc, packer.Main());

  s.files.CreateNewDocument(false);
  Transfer t(s, Transfer::Kind::Verify);
  t.afterRead = [&]() {
    const Document& radio = s.core.document;
    const auto blocks = DifferingBlocks(t.Comm().Fun().Main(), packer.Main());
    const auto diffs = CompareImages(radio.working, radio.workingSide, fileView.working, fileView.workingSide,
                                     s.core.texts, radio.Fre(nullptr));
    std::string out;
    for (const Difference& d : diffs) out += PrintableText(FormatDifference(d)) + "\n";
    if (diffs.empty()) {
      if (!s.options.quiet) {
        out += "The radio holds the data of " + s.options.file + ".\n";
        if (!blocks.empty())
          out += "(" + std::to_string(blocks.size()) + " of " + std::to_string(mem::kMainSize / mem::kBlockLength) +
                 " blocks differ only in bytes the file does not hold: firmware version,\n"
                 " option bits, unused bytes.)\n";
      }
      s.console.Out(out);
      return kExitOk;
    }
    std::string list;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "0x%04X", blocks[i]);
      list += (i ? ", " : "") + std::string(buf);
    }
    out += std::to_string(diffs.size()) + " field" + (diffs.size() == 1 ? "" : "s") + " differ" +
           (diffs.size() == 1 ? "s" : "") + " between the radio and " + s.options.file + " (blocks " + list + ").\n";
    s.console.Out(out);
    return kExitTransfer;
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
