// tq318 read --port DEV -o FILE.dat [--raw FILE.bin]: the radio into a data file.
#include "cli/CommandSupport.h"
#include "cli/TestDataOption.h"
#include "cli/Transfer.h"
#include "model/DataFile.h"

namespace tq::cli {

namespace {

// Reads into a fresh document and writes nothing up front: the files are written only in
// afterRead, which the transfer calls during t.Run(), so a failed or aborted read leaves every
// output file untouched.
int RunRead(const Options& options, CommandContext& context) {
  EventLoopApplication app(context);
  Session s(options, context.executablePath, context.console);
  // A refused test-data request ends the command with the usage status before any document is made
  // or any transfer is set up.
  if (!EnterTestMode(s.options, s.core.ProgramFolder(), s.core.MySetupPath(), s.core.document, s.console))
    return kExitUsage;
  s.files.CreateNewDocument(false);
  Transfer t(s, Transfer::Kind::Read);
  // Captures the session and the transfer by reference; this is sound because the callback runs
  // inside t.Run(), while both still live on this stack frame.
  t.afterRead = [&s, &t]() {
    // Only now, after a successful read, is anything written: the data file
    // and its side file through the program's own save (atomic), then the raw bytes.
    Document& doc = s.core.document;
    doc.fileName = s.options.output;
    // The data file is saved first, so if the later test-data or raw step fails, the .dat and its
    // side file are already on disk even though the exit status is 2.
    if (!s.files.DirectSave()) return kExitUsage;
    if (!KeepTestDataAfterRead(s.options, doc, s.console)) return kExitUsage;
    if (!s.options.raw.empty()) {
      // The raw bytes are the transfer's main buffer as the read left it, not the saved document.
      const MainBuffer& main = t.Comm().Fun().Main();
      if (!ReplaceFile(s.options.raw, main, false)) {
        s.console.Err("tq318: cannot write " + s.options.raw + "\n");
        return kExitUsage;
      }
    }
    return kExitOk;
  };
  return t.Run();
}

}  // namespace

const CommandSpec& ReadCommand() {
  static const CommandSpec command{
      .name = "read",
      .synopsis = "--port DEV -o FILE.dat",
      .summary = "read the radio and save its data",
      .help = "Usage: tq318 read --port DEV -o FILE.dat [--raw FILE.bin] [OPTIONS]\n"
              "\n"
              "Reads the radio and saves its data as FILE.dat with its .NVD side file,\n"
              "exactly as the program's Save writes them. Nothing is written unless the\n"
              "read succeeded.\n"
              "\n",
      .options = Joined(
          {
              {.name = "output", .shortName = 'o', .value = "FILE.dat", .text = "the data file to write",
               .take = TakeOutput},
              {.name = "raw", .value = "FILE.bin", .text = "also keep the 2832 bytes of radio memory as read",
               .take = [](Options& o, const std::string& v) -> std::string {
                 // An empty string means success to the option parser; any text is the error it
                 // reports.
                 if (v.empty()) return "--raw needs a file";
                 o.raw = v;
                 return {};
               }},
              TestDataOption("factory test mode only: also read the radio's\n"
                             "16-byte test-data record and write it to FILE.ted"),
          },
          LinkOptions()),
      .check = [](Options& o, const std::vector<std::string>& arguments) -> std::string {
        if (std::string e = NoArguments(arguments); !e.empty()) return e;
        if (std::string e = CheckDataFileOutput(o); !e.empty()) return e;
        // The paths are compared as strings, which stops -o and --raw from overwriting each other
        // when both are spelled the same way.
        if (!o.raw.empty() && o.raw == o.output) return "--raw and -o name the same file";
        return {};
      },
      .run = RunRead,
  };
  return command;
}

}  // namespace tq::cli
