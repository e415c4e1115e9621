// tq318 batch FILE.dat [--range FIRST-LAST | --all] [--clear-outside] [items...]:
// the batch channel settings of the program applied to a data file, saved
// with the atomic save.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "channels/core/BatchPage.h"
#include "cli/CommandSupport.h"
#include "cli/Session.h"

namespace tq::cli {

namespace {

// Printed below an error from applying the request.
constexpr const char* kHint = "Try 'tq318 batch --help'.";

// Its options name themselves as typed in its errors, as they always have.
const OptionErrorWords kBatchErrorWords = {
    .unknown = "unknown option '{argument}'",
    .notForCommand = "unknown option '{argument}'",
    .needsValue = "option '{option}' needs a value",
    .takesNoValue = "option '{option}' takes no value",
};

// Lowers ASCII letters byte by byte; used to match "same" in any case.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A text the dialog's box would take: only its accepted characters, not
// longer than the box, not empty.
bool TypedForm(BatchInput input, const std::string& text) {
  // The length is counted in bytes against the box's maximum, and an empty text is refused.
  if (text.empty() || static_cast<int>(text.size()) > FrmCHBatch::MaxLength(input)) return false;
  return std::all_of(text.begin(), text.end(), [input](char c) {
    // Besides the box's own key rule, control characters below 32 are always refused.
    return FrmCHBatch::KeyAccepts(input, static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) >= 32;
  });
}

using Take = std::function<std::string(Options&, const std::string&)>;

// A pointer to member lets one helper set any bool of the request; the option's value is ignored.
Take Flag(bool BatchRequest::*field) {
  return [field](Options& o, const std::string&) {
    o.batch.*field = true;
    return std::string();
  };
}

// A value typed into one of the dialog's boxes.
Take Typed(BatchInput input, std::string BatchRequest::*field, bool BatchRequest::*given, const std::string& error) {
  return [=](Options& o, const std::string& v) -> std::string {
    // The error text is completed with the quoted value, for example "--rx-step takes a step in
    // kHz, not " followed by the quoted input.
    if (!TypedForm(input, v)) return error + Quoted(v);
    o.batch.*field = v;
    // given is optional: nullptr means there is no companion flag to set.
    if (given != nullptr) o.batch.*given = true;
    return {};
  };
}

Take Tone(BatchRequest::Tone BatchRequest::*tone, const std::string& name) {
  return [=](Options& o, const std::string& v) -> std::string {
    // An empty tone is refused; the message mentions same only for --encode, the only one that
    // accepts it.
    if (v.empty()) return "--" + name + " takes a tone" + (name == "encode" ? ", same" : "") + " or random";
    // same is refused for --decode in any case ("SAME", "Same"); every other text is stored as
    // typed and not checked here.
    if (name == "decode" && Lower(v) == "same") return "--decode takes a tone or random, not 'same'";
    (o.batch.*tone).value = v;
    return {};
  };
}

Take ToneInterval(BatchRequest::Tone BatchRequest::*tone, const std::string& name) {
  return [=](Options& o, const std::string& v) -> std::string {
    // Both intervals use the rules of the decode-interval box.
    if (!TypedForm(BatchInput::DecodeInterval, v))
      return "--" + name + " takes a number of list positions from 0 to 99, not " + Quoted(v);
    (o.batch.*tone).interval = v;
    (o.batch.*tone).intervalGiven = true;
    return {};
  };
}

Take ToneDown(BatchRequest::Tone BatchRequest::*tone) {
  return [=](Options& o, const std::string&) {
    (o.batch.*tone).down = true;
    return std::string();
  };
}

std::string TakeRange(Options& o, const std::string& v) {
  BatchRequest& r = o.batch;
  const auto dash = v.find('-');
  // Without a dash the value is no range at all.
  if (dash == std::string::npos) return "--range takes FIRST-LAST, for example 1-16";
  r.from = v.substr(0, dash);
  // Splits at the first dash: "1-16" gives 1 and 16, while "-5" leaves FIRST empty and is refused
  // below.
  r.to = v.substr(dash + 1);
  // from and to are stored before this check, but only success sets range, which CheckBatch relies
  // on.
  if (!TypedForm(BatchInput::RangeFrom, r.from) || !TypedForm(BatchInput::RangeTo, r.to))
    return "--range takes two channel numbers FIRST-LAST, not " + Quoted(v);
  r.range = true;
  return {};
}

std::string TakeTx(Options& o, const std::string& v) {
  BatchRequest& r = o.batch;
  // simplex must match exactly, case included.
  if (v == "simplex") {
    r.tx = BatchRequest::Tx::Simplex;
  } else if (v.rfind("offset:", 0) == 0) {
    // 7 is the length of "offset:". A leading sign sets the direction and is dropped, so
    // "offset:-0.6" gives minus and "0.6"; with no sign, offsetMinus keeps its earlier value.
    std::string value = v.substr(7);
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
      r.offsetMinus = value[0] == '-';
      value = value.substr(1);
    }
    if (!TypedForm(BatchInput::Offset, value)) return "--tx offset: takes an offset in MHz, not " + Quoted(v);
    r.tx = BatchRequest::Tx::Offset;
    r.txValue = value;
  } else if (v.rfind("start:", 0) == 0) {
    // 6 is the length of "start:".
    const std::string value = v.substr(6);
    if (!TypedForm(BatchInput::TxStart, value)) return "--tx start: takes a frequency in MHz, not " + Quoted(v);
    r.tx = BatchRequest::Tx::Start;
    r.txValue = value;
  } else {
    return "--tx takes simplex, offset:+MHZ, offset:-MHZ or start:FREQ, not " + Quoted(v);
  }
  return {};
}

std::string TakeSeed(Options& o, const std::string& v) {
  std::uint32_t seed = 0;
  // from_chars reads an unsigned decimal, so a sign, leading spaces or a value above 4294967295
  // make it fail; "-1" is refused.
  const auto res = std::from_chars(v.data(), v.data() + v.size(), seed);
  // res.ptr must reach the end so that the whole text is the number; "12x" is refused.
  if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
    return "--seed takes a whole number from 0 to 4294967295, not " + Quoted(v);
  o.batch.seed = seed;
  return {};
}

// --power .. --call2: the item as its list shows it, checked once the file is open.
OptionSpec ListOption(int index) {
  // Only the first list option has a help row, and that row names them all.
  OptionSpec o{.name = kBatchListOptions[static_cast<std::size_t>(index)], .value = "TEXT", .hasRow = index == 0,
               .take = [index](Options& opt, const std::string& v) {
                 // Stored as typed; it is matched against the list's items once the file is open.
                 opt.batch.lists[static_cast<std::size_t>(index)] = v;
                 return std::string();
               }};
  if (index == 0) {
    o.row = "--power, --signalling, --ptt-id, --spacing, --busy-lock, --rev-talk,\n--relation, --call1, --call2 TEXT";
    o.text = "the item as its list shows it (--lang chooses the\nlanguage of the texts)";
  }
  return o;
}

// --scan-skip .. --compander on|off.
OptionSpec CheckOption(int index) {
  const std::string name = kBatchCheckOptions[static_cast<std::size_t>(index)];
  OptionSpec o{.name = name, .value = "on|off", .hasRow = index == 0,
               .take = [index, name](Options& opt, const std::string& v) -> std::string {
                 // Only the exact words on and off are taken.
                 if (v != "on" && v != "off") return "--" + name + " takes on or off, not " + Quoted(v);
                 opt.batch.checks[static_cast<std::size_t>(index)] = v == "on";
                 return {};
               }};
  if (index == 0)
    o.row = "--scan-skip, --scramble, --tx-inhibit, --talkaround, --reverse, --whisper,\n--compander on|off";
  return o;
}

std::vector<OptionSpec> BatchOptions() {
  using R = BatchRequest;
  // The order of this table is the order of the help; before starts a new heading.
  std::vector<OptionSpec> options = {
      {.name = "all", .text = "channels 1-128 (the default)", .before = "Range:\n", .take = Flag(&R::all)},
      {.name = "range", .value = "FIRST-LAST", .text = "from one channel number to another (20-5 is 5-20)",
       .take = TakeRange},
      {.name = "clear-outside", .text = "remove the channels outside the range first", .take = Flag(&R::clearOutside)},
      {.name = "rx", .value = "START", .row = "--rx START --rx-step KHZ [--down]",
       .text = "receive frequency from START MHz, stepped per channel", .before = "Items:\n",
       .take = [](Options& o, const std::string& v) -> std::string {
         if (!TypedForm(BatchInput::RxStart, v)) return "--rx takes a frequency in MHz, not " + Quoted(v);
         o.batch.rx = v;
         return {};
       }},
      {.name = "rx-step", .value = "KHZ", .hasRow = false,
       .take = Typed(BatchInput::RxStep, &R::rxStep, &R::rxStepGiven, "--rx-step takes a step in kHz, not ")},
      {.name = "down", .hasRow = false, .take = Flag(&R::rxDown)},
      {.name = "tx", .value = "MODE",
       .row = "--tx simplex | --tx offset:+5 | --tx offset:-0.6 | --tx start:FREQ --tx-step KHZ [--tx-down]",
       .take = TakeTx},
      {.name = "tx-step", .value = "KHZ", .hasRow = false,
       .take = Typed(BatchInput::TxStep, &R::txStep, &R::txStepGiven, "--tx-step takes a step in kHz, not ")},
      {.name = "tx-down", .hasRow = false, .take = Flag(&R::txDown)},
      {.name = "decode", .value = "TONE", .row = "--decode TONE|random --decode-interval N [--decode-down]",
       .take = Tone(&R::decode, "decode")},
      {.name = "decode-interval", .value = "N", .hasRow = false, .take = ToneInterval(&R::decode, "decode-interval")},
      {.name = "decode-down", .hasRow = false, .take = ToneDown(&R::decode)},
      {.name = "encode", .value = "TONE", .row = "--encode same|TONE|random --encode-interval N [--encode-down]",
       .text = "tones as shown (88.5, 023N, 023I, or the off text);\nN list positions per channel",
       .take = Tone(&R::encode, "encode")},
      {.name = "encode-interval", .value = "N", .hasRow = false, .take = ToneInterval(&R::encode, "encode-interval")},
      {.name = "encode-down", .hasRow = false, .take = ToneDown(&R::encode)},
  };
  // List options, then check options, then --seed follow the table, in the order of
  // kBatchListOptions and kBatchCheckOptions.
  for (int l = 0; l < kBatchListCount; ++l) options.push_back(ListOption(l));
  for (int c = 0; c < kBatchCheckCount; ++c) options.push_back(CheckOption(c));
  options.push_back({.name = "seed", .value = "N", .text = "fixed random tones", .take = TakeSeed});
  return options;
}

// The options that need one another.
std::string CheckBatch(Options& o, const std::vector<std::string>& arguments) {
  // The data file argument is taken first, and only the first conflict found is reported.
  if (std::string e = TakeDataFile(o, arguments); !e.empty()) return e;
  const BatchRequest& r = o.batch;
  if (r.all && r.range) return "--range and --all exclude each other";
  if (r.clearOutside && !r.range) return "--clear-outside needs --range";
  // A modifier given without its base option is an error rather than being ignored.
  if ((r.rxStepGiven || r.rxDown) && !r.rx) return "--rx-step and --down need --rx";
  // Step and down apply only to the start mode, not to offset or simplex.
  if ((r.txStepGiven || r.txDown) && r.tx != BatchRequest::Tx::Start)
    return "--tx-step and --tx-down need --tx start:FREQ";
  if ((r.decode.intervalGiven || r.decode.down) && !r.decode.value)
    return "--decode-interval and --decode-down need --decode";
  if ((r.encode.intervalGiven || r.encode.down) && !r.encode.value)
    return "--encode-interval and --encode-down need --encode";
  return {};
}

// Opens the file, applies, saves.
int RunBatch(const Options& options, CommandContext& context) {
  Session s(options, context.executablePath, context.console);
  Document& doc = s.core.document;
  std::string error;
  // When OpenFile fails, the usage status is returned and nothing is printed here.
  if (!s.files.OpenFile(options.file)) return kExitUsage;
  // On an apply error the save below is never reached, so the file is left untouched, as the help
  // says.
  if (!ApplyBatchRequest(doc, s.ui(), options.batch, error)) {
    context.console.Err("tq318: " + error + "\n" + kHint + "\n");
    return kExitUsage;
  }
  if (!s.files.DirectSave()) return kExitUsage;
  // The count is of channels after applying; --quiet drops this line.
  if (!options.quiet)
    context.console.Err(options.file + ": " + std::to_string(doc.working.ChannelCount) + " channel" +
                        (doc.working.ChannelCount == 1 ? "" : "s") + " after the batch settings\n");
  return kExitOk;
}

}  // namespace

const CommandSpec& BatchCommand() {
  // Built once, on the first call, which is when BatchOptions runs.
  static const CommandSpec command{
      .name = "batch",
      .synopsis = "FILE.dat [--range A-B] [items...]",
      .summary = "batch channel settings",
      .help = "Usage: tq318 batch FILE.dat [--range FIRST-LAST | --all] [--clear-outside] [items...]\n"
              "\n"
              "Sets channel items on a range of channel numbers as the program's batch\n"
              "channel settings do (Apply), then saves the file. A channel number is\n"
              "(group - 1) x 16 + channel in the group. Only the items given are set;\n"
              "only --rx creates channels. Values are normalised as the dialog does\n"
              "(frequencies clamped into the band and snapped, steps at most 1000 kHz).\n"
              "\n",
      .options = BatchOptions(),
      .helpEnd = "\n"
                 "A value that no list offers is a usage error (exit 2); the file is then\n"
                 "left untouched.\n",
      .helpColumn = 28,
      .errorWords = &kBatchErrorWords,
      .ownOptions = true,
      .check = CheckBatch,
      .run = RunBatch,
  };
  return command;
}

}  // namespace tq::cli
