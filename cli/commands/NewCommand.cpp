// tq318 new --model M --band B -o FILE.dat [--initialise]: a new data file.
#include "cli/CommandSupport.h"
#include "cli/Session.h"
#include "model/Bands.h"

namespace tq::cli {

namespace {

// A model given as its code or as the name the user sees.
std::optional<std::string> ModelFromArgument(const std::string& arg) {
  // Each model code is accepted as typed or as its display name. The code is returned, so the
  // document always holds the code.
  for (const std::string code : {kModelMV734, kModelMV734G})
    if (arg == code || arg == DisplayModelName(code)) return code;
  return std::nullopt;
}

// A band given as its code or as its text.
std::optional<std::string> BandFromArgument(const std::string& arg) {
  const PortChoice asNumber = ParsePort(arg);  // a plain number 1..255
  // "0" is handled on its own because it lies outside the 1..255 that ParsePort recognises.
  if (arg == "0") return BandText(0);
  // A number with no band text is refused here without being tried as a band text. For example,
  // "8" maps through BandText(8), while an unused number gives no band.
  if (asNumber.number > 0) {
    const std::string text = BandText(asNumber.number);
    if (!text.empty()) return text;
    return std::nullopt;
  }
  // Any other argument must match one band text exactly, spaces included.
  int count = 0;
  const char* const* texts = BandTexts(count);
  for (int i = 0; i < count; ++i)
    if (arg == texts[i]) return arg;
  return std::nullopt;
}

int RunNew(const Options& options, CommandContext& context) {
  Session s(options, context.executablePath, context.console);
  // The model and band are validated here at run time; check only ensures that they were given.
  const auto model = ModelFromArgument(s.options.model);
  if (!model) {
    s.console.Err("tq318: unknown model '" + s.options.model + "' (MV734, MV734G, TQ-318G or TQ-318)\n" +
                  "Try 'tq318 new --help'.\n");
    return kExitUsage;
  }
  const auto band = BandFromArgument(s.options.band);
  if (!band) {
    s.console.Err("tq318: unknown band '" + s.options.band + "' (a band code such as 0 or 8, or its text such as \"136 - 174 MHz\")\n" +
                  "Try 'tq318 new --help'.\n");
    return kExitUsage;
  }
  Document& doc = s.core.document;
  // Model and band are set on the document before CreateNewDocument is called. The file name is
  // set after it, just before the save that writes to it.
  doc.modelName = *model;
  doc.SetBandText(*band);
  // With --initialise every channel of the default data is kept, otherwise only channel 1.
  s.files.CreateNewDocument(s.options.initialise);
  doc.fileName = s.options.output;
  if (!s.files.DirectSave()) return kExitUsage;
  // The summary goes to the error stream unless --quiet. The plural follows the count: 1 gives "1
  // channel", 16 gives "16 channels".
  if (!s.options.quiet)
    s.console.Err(s.options.output + ": " + DisplayModelName(doc.modelName) + ", " + doc.bandText + ", " +
                  std::to_string(doc.working.ChannelCount) + " channel" + (doc.working.ChannelCount == 1 ? "" : "s") +
                  "\n");
  return kExitOk;
}

}  // namespace

const CommandSpec& NewCommand() {
  static const CommandSpec command{
      .name = "new",
      .synopsis = "--model M --band B -o FILE.dat",
      .summary = "create a new data file",
      .help = "Usage: tq318 new --model MODEL --band BAND -o FILE.dat [--initialise]\n"
              "\n"
              "Creates a new document, as File New of the program does, and saves it.\n"
              "\n",
      .options =
          {
              {.name = "model", .value = "MODEL",
               .text = "MV734 or MV734G, or the names shown for them,\nTQ-318G and TQ-318",
               .take = [](Options& o, const std::string& v) { o.model = v; return std::string(); }},
              {.name = "band", .value = "BAND", .text = "a band code (0, 8, ...) or its text (\"136 - 174 MHz\")",
               .take = [](Options& o, const std::string& v) { o.band = v; return std::string(); }},
              {.name = "output", .shortName = 'o', .value = "FILE.dat", .text = "the data file to write",
               .take = TakeOutput},
              // "--initialize" is a common spelling of the same option.
              {.name = "initialise",
               .text = "keep every channel of the model's default data\n(otherwise only channel 1)",
               .alias = "initialize",
               .take = [](Options& o, const std::string&) { o.initialise = true; return std::string(); }},
          },
      .check = [](Options& o, const std::vector<std::string>& arguments) -> std::string {
        // The order of these checks fixes which error is shown first: stray arguments, then the -o
        // file, then --model, then --band.
        if (std::string e = NoArguments(arguments); !e.empty()) return e;
        if (std::string e = CheckDataFileOutput(o); !e.empty()) return e;
        if (o.model.empty()) return "'new' needs --model";
        if (o.band.empty()) return "'new' needs --band";
        return {};
      },
      .run = RunNew,
  };
  return command;
}

}  // namespace tq::cli
