/*
 * Parses and runs the batch command. IsBatchCommandLine spots the command word.
 * ParseBatchCommandLine checks the whole line and keeps the raw arguments in Options, and RunBatch
 * later parses those arguments again into a BatchRequest, opens the file, applies the request and
 * saves. Parsing has two layers: Walk splits the arguments into named options and positionals
 * using the option tables, and ParseBatchRequest checks each value's form and the ties between
 * options. ApplyBatchRequest then drives a FrmCHBatch page over a ChannelStore the way the dialog
 * would, and calls Apply only once every text has been found in the page's lists.
 */
#include "cli/BatchCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "channels/core/BatchPage.h"
#include "channels/core/ChannelStore.h"
#include "channels/core/Habits.h"

namespace tq::cli {

namespace {

// Appended under every usage error from this file, by both ParseBatchCommandLine and RunBatch.
constexpr const char* kHint = "Try 'tq318 batch --help'.";

// The list options in the order of the dialog's lists, and the on/off ones
// in the order of its value boxes.
constexpr std::array<const char*, kBatchListCount> kListOptions = {
    "power", "signalling", "ptt-id", "spacing", "busy-lock", "rev-talk", "relation", "call1", "call2"};
// The order matters: an option's position here is the index ParseBatchRequest stores into checks
// and ApplyBatchRequest passes to the page.
constexpr std::array<const char*, kBatchCheckCount> kCheckOptions = {
    "scan-skip", "scramble", "tx-inhibit", "talkaround", "reverse", "whisper", "compander"};
// Options that always take a value but are neither lists nor on/off boxes; with the two tables
// above plus seed and lang they make up TakesValue.
constexpr std::array<const char*, 9> kValueOptions = {
    "range", "rx", "rx-step", "tx", "tx-step", "decode", "decode-interval", "encode", "encode-interval"};
// Options that never take a value; IsFlag adds help, quiet and version to these.
constexpr std::array<const char*, 6> kFlagOptions = {"all", "clear-outside", "down", "tx-down", "decode-down",
                                                     "encode-down"};

// Position of name in a table, or -1 when absent; for the list and check tables that position is
// the page's list or box index.
template <std::size_t N>
int IndexIn(const std::array<const char*, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// Wraps a value in single quotes for error messages.
std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Lower-cases byte by byte so that list texts, tones and the words same and random match in any
// case. The cast to unsigned char keeps bytes above 127 out of tolower's undefined range.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A text the dialog's box would take: only its accepted characters, not
// longer than the box, not empty.
bool TypedForm(BatchInput input, const std::string& text) {
  // The length cap and the accepted keys both come from the page, so the command line takes what
  // typing into that box would, except that control characters below 32 never count. For example,
  // with a cap of 3, '1234' is refused before any character is looked at.
  if (text.empty() || static_cast<int>(text.size()) > FrmCHBatch::MaxLength(input)) return false;
  return std::all_of(text.begin(), text.end(), [input](char c) {
    return FrmCHBatch::KeyAccepts(input, static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) >= 32;
  });
}

// The one common option that takes a separate value. IsBatchCommandLine skips the next word so
// that a language such as 'zh' is not read as the command word.
bool IsCommonWithValue(std::string_view a) { return a == "--lang"; }

// Splits "--name=value"; name without the dashes.
struct Arg {
  std::string name;
  std::optional<std::string> value;
};
// Takes the text after the leading two dashes and splits only at the first '='. So
// '--tx=offset:+5' gives name 'tx' and value 'offset:+5', and '--rx=' gives a value that is
// present but empty.
Arg SplitLong(const std::string& a) {
  Arg r;
  std::string body = a.substr(2);
  if (const auto eq = body.find('='); eq != std::string::npos) {
    r.value = body.substr(eq + 1);
    body = body.substr(0, eq);
  }
  r.name = body;
  return r;
}

// Options whose value may follow '=' or come as the next argument.
bool TakesValue(const std::string& name) {
  return IndexIn(kValueOptions, name) >= 0 || IndexIn(kListOptions, name) >= 0 ||
         IndexIn(kCheckOptions, name) >= 0 || name == "seed" || name == "lang";
}
// Options that must be given bare; Walk refuses '--quiet=1'.
bool IsFlag(const std::string& name) {
  return IndexIn(kFlagOptions, name) >= 0 || name == "help" || name == "quiet" || name == "version";
}

// Walks the arguments: every option with its value, and the positionals.
// False with an error for an unknown option or a missing value.
bool Walk(const std::vector<std::string>& args, std::vector<Arg>& options, std::vector<std::string>& positionals,
          std::string& error) {
  // After '--' every argument is a positional, even one starting with '-'. A lone '-' is shorter
  // than two and is positional too.
  bool ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!ended && a == "--") {
      ended = true;
      continue;
    }
    if (ended || a.size() < 2 || a[0] != '-') {
      positionals.push_back(a);
      continue;
    }
    Arg arg;
    // Only these three short forms exist: no bundling such as '-qh' and no attached value, so '-x'
    // or '-q1' is an unknown option.
    if (a == "-h") arg.name = "help";
    else if (a == "-q") arg.name = "quiet";
    else if (a == "-V") arg.name = "version";
    else if (a.rfind("--", 0) == 0) arg = SplitLong(a);
    else {
      error = "unknown option " + Quoted(a);
      return false;
    }
    // A missing '=value' is taken from the next argument whatever it looks like, so '--rx --down'
    // makes '--down' the value of --rx.
    if (TakesValue(arg.name)) {
      if (!arg.value) {
        if (i + 1 >= args.size()) {
          error = "option " + Quoted("--" + arg.name) + " needs a value";
          return false;
        }
        arg.value = args[++i];
      }
    } else if (IsFlag(arg.name)) {
      if (arg.value) {
        error = "option " + Quoted("--" + arg.name) + " takes no value";
        return false;
      }
    } else {
      error = "unknown option " + Quoted(a);
      return false;
    }
    // Options keep their command-line order, so in ParseBatchRequest a later option of the same
    // name overwrites an earlier one.
    options.push_back(arg);
  }
  return true;
}

}  // namespace

// Options before the command word are skipped, and the first plain word, or the word right after
// '--', must be 'batch'. So '-q --lang zh batch x.dat' is a batch line and '-- batch' is one too,
// but '--lang batch' is not, because batch is read as the language.
bool IsBatchCommandLine(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") return i + 1 < args.size() && args[i + 1] == "batch";
    if (IsCommonWithValue(a)) {
      ++i;
      continue;
    }
    if (!a.empty() && a[0] == '-') continue;
    return a == "batch";
  }
  return false;
}

// The options are walked here for help, version, quiet and lang. The batch items are checked by a
// full ParseBatchRequest whose result is discarded, only so that form errors are reported now, and
// the raw arguments are kept for RunBatch.
ParseResult ParseBatchCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  o.command = Command::Batch;
  auto fail = [&](std::string error) {
    result.ok = false;
    result.error = std::move(error);
    result.hint = kHint;
    return result;
  };
  std::vector<Arg> options;
  std::vector<std::string> positionals;
  std::string error;
  if (!Walk(args, options, positionals, error)) return fail(error);
  for (const Arg& a : options) {
    if (a.name == "help") o.help = true;
    if (a.name == "version") o.version = true;
    if (a.name == "quiet") o.quiet = true;
    if (a.name == "lang") {
      if (*a.value == "en") o.language = Language::English;
      else if (*a.value == "zh") o.language = Language::Chinese;
      else return fail("--lang takes 'en' or 'zh', not " + Quoted(*a.value));
    }
  }
  // Help and version succeed without a file and without the batch values being checked.
  if (o.help || o.version) {
    result.ok = true;
    return result;
  }
  // The first positional is the command word.
  positionals.erase(positionals.begin());
  // With the command word removed, exactly one positional, the file, must remain; 'batch a.dat
  // b.dat' fails on 'b.dat'.
  if (positionals.empty()) return fail("'batch' needs a data file");
  if (positionals.size() > 1) return fail("unexpected argument " + Quoted(positionals[1]));
  o.file = positionals[0];
  BatchRequest request;
  if (!ParseBatchRequest(args, request, error)) return fail(error);
  o.batchArgs = args;
  result.ok = true;
  return result;
}

// Walks the same full argument list, so the command word, the file and the common options pass
// through as positionals or as options with no branch below. The ties between options are checked
// only after the loop, so their order on the line does not matter. The local flags record that a
// step or an interval was typed, which the request's '0' defaults cannot show.
bool ParseBatchRequest(const std::vector<std::string>& args, BatchRequest& r, std::string& error) {
  std::vector<Arg> options;
  std::vector<std::string> positionals;
  if (!Walk(args, options, positionals, error)) return false;
  auto bad = [&](const std::string& message) {
    error = message;
    return false;
  };
  bool all = false;
  bool rxStep = false, txStep = false, decodeInterval = false, encodeInterval = false;
  for (const Arg& a : options) {
    const std::string& n = a.name;
    const std::string v = a.value.value_or("");
    if (n == "all") {
      all = true;
    } else if (n == "range") {
      // Splits at the first dash, so '20-5' gives from '20' and to '5' and the ordering is left to
      // the page. A value such as '-5' gives an empty first part, which TypedForm refuses.
      const auto dash = v.find('-');
      if (dash == std::string::npos) return bad("--range takes FIRST-LAST, for example 1-16");
      r.from = v.substr(0, dash);
      r.to = v.substr(dash + 1);
      if (!TypedForm(BatchInput::RangeFrom, r.from) || !TypedForm(BatchInput::RangeTo, r.to))
        return bad("--range takes two channel numbers FIRST-LAST, not " + Quoted(v));
      r.range = true;
    } else if (n == "clear-outside") {
      r.clearOutside = true;
    } else if (n == "rx") {
      if (!TypedForm(BatchInput::RxStart, v)) return bad("--rx takes a frequency in MHz, not " + Quoted(v));
      r.rx = v;
    } else if (n == "rx-step") {
      if (!TypedForm(BatchInput::RxStep, v)) return bad("--rx-step takes a step in kHz, not " + Quoted(v));
      r.rxStep = v;
      rxStep = true;
    } else if (n == "down") {
      r.rxDown = true;
    } else if (n == "tx") {
      // The word simplex and the prefixes offset: and start: are matched case-sensitively.
      if (v == "simplex") {
        r.tx = BatchRequest::Tx::Simplex;
      } else if (v.rfind("offset:", 0) == 0) {
        // The sign is optional and means plus when absent: 'offset:0.6' equals 'offset:+0.6',
        // while 'offset:-0.6' sets offsetMinus and keeps the value '0.6'.
        std::string value = v.substr(7);
        if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
          r.offsetMinus = value[0] == '-';
          value = value.substr(1);
        }
        if (!TypedForm(BatchInput::Offset, value)) return bad("--tx offset: takes an offset in MHz, not " + Quoted(v));
        r.tx = BatchRequest::Tx::Offset;
        r.txValue = value;
      } else if (v.rfind("start:", 0) == 0) {
        const std::string value = v.substr(6);
        if (!TypedForm(BatchInput::TxStart, value)) return bad("--tx start: takes a frequency in MHz, not " + Quoted(v));
        r.tx = BatchRequest::Tx::Start;
        r.txValue = value;
      } else {
        return bad("--tx takes simplex, offset:+MHZ, offset:-MHZ or start:FREQ, not " + Quoted(v));
      }
    } else if (n == "tx-step") {
      if (!TypedForm(BatchInput::TxStep, v)) return bad("--tx-step takes a step in kHz, not " + Quoted(v));
      r.txStep = v;
      txStep = true;
    } else if (n == "tx-down") {
      r.txDown = true;
    } else if (n == "decode" || n == "encode") {
      // Only emptiness and the word same are checked here; whether a tone exists depends on the
      // shown tone list and is checked in ApplyBatchRequest.
      if (v.empty()) return bad("--" + n + " takes a tone" + std::string(n == "encode" ? ", same" : "") + " or random");
      if (n == "decode" && Lower(v) == "same") return bad("--decode takes a tone or random, not 'same'");
      (n == "decode" ? r.decode : r.encode).value = v;
    } else if (n == "decode-interval" || n == "encode-interval") {
      // Both intervals are checked against the rules of the decode interval box.
      if (!TypedForm(BatchInput::DecodeInterval, v))
        return bad("--" + n + " takes a number of list positions from 0 to 99, not " + Quoted(v));
      (n == "decode-interval" ? r.decode : r.encode).interval = v;
      (n == "decode-interval" ? decodeInterval : encodeInterval) = true;
    } else if (n == "decode-down") {
      r.decode.down = true;
    } else if (n == "encode-down") {
      r.encode.down = true;
    } else if (const int l = IndexIn(kListOptions, n); l >= 0) {
      r.lists[l] = v;
    } else if (const int c = IndexIn(kCheckOptions, n); c >= 0) {
      // Here on and off are case-sensitive, unlike the tone words.
      if (v != "on" && v != "off") return bad("--" + n + " takes on or off, not " + Quoted(v));
      r.checks[c] = v == "on";
    } else if (n == "seed") {
      std::uint32_t seed = 0;
      // For an unsigned type, from_chars takes no sign and reports overflow, and the end-pointer
      // test refuses trailing text. So '12x', '-1' and '4294967296' are all usage errors.
      const auto res = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
        return bad("--seed takes a whole number from 0 to 4294967295, not " + Quoted(v));
      r.seed = seed;
    }
  }
  // Ties between options, checked once every option has been read.
  if (all && r.range) return bad("--range and --all exclude each other");
  if (r.clearOutside && !r.range) return bad("--clear-outside needs --range");
  if ((rxStep || r.rxDown) && !r.rx) return bad("--rx-step and --down need --rx");
  if ((txStep || r.txDown) && r.tx != BatchRequest::Tx::Start) return bad("--tx-step and --tx-down need --tx start:FREQ");
  if ((decodeInterval || r.decode.down) && !r.decode.value) return bad("--decode-interval and --decode-down need --decode");
  if ((encodeInterval || r.encode.down) && !r.encode.value) return bad("--encode-interval and --encode-down need --encode");
  return true;
}

// Builds a fresh page over the document as the dialog does. Every item starts hidden in
// BatchFlags, and each part of the request both shows its item and sets its box, so Apply changes
// only the items asked for. Text boxes get the raw texts for the page to normalise. Lists and
// tones are looked up by their shown text, and any miss returns before Apply, leaving the document
// unchanged.
bool ApplyBatchRequest(Document& doc, const Ui& ui, const BatchRequest& r, std::string& error) {
  Habits habits;
  ChannelStore store(doc, ui, habits);
  BatchFlags flags;  // every item hidden until asked for
  // With --seed the random tones repeat from run to run.
  SeededToneRandom random = r.seed ? SeededToneRandom(*r.seed) : SeededToneRandom();
  FrmCHBatch page(store, flags, "", random);

  // Values as the dialog's lists show them.
  auto find = [](const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (Lower(items[i]) == Lower(text)) return static_cast<int>(i);
    return -1;
  };
  auto offered = [](const std::vector<std::string>& items) {
    std::string list;
    for (const auto& i : items) list += (list.empty() ? "" : ", ") + i;
    return list;
  };

  // Without --range the page keeps its own channel choice.
  if (r.range) {
    page.SetAllChannels(false);
    page.SetText(BatchInput::RangeFrom, r.from);
    page.SetText(BatchInput::RangeTo, r.to);
    page.SetClearOutside(r.clearOutside);
  }
  if (r.rx) {
    flags.Set(kBatchRx, true);
    page.SetText(BatchInput::RxStart, *r.rx);
    // The step is set even when it was not given, as its default '0'.
    page.SetText(BatchInput::RxStep, r.rxStep);
    page.SetRxDown(r.rxDown);
  }
  // For Simplex only the item is shown; no mode or value is set here.
  if (r.tx != BatchRequest::Tx::None) {
    flags.Set(kBatchTx, true);
    if (r.tx == BatchRequest::Tx::Offset) {
      page.SetTxMode(TxMode::Offset);
      page.SetText(BatchInput::Offset, r.txValue);
      page.SetOffsetMinus(r.offsetMinus);
    } else if (r.tx == BatchRequest::Tx::Start) {
      page.SetTxMode(TxMode::Start);
      page.SetText(BatchInput::TxStart, r.txValue);
      page.SetText(BatchInput::TxStep, r.txStep);
      page.SetTxDown(r.txDown);
    }
  }
  // Shared by decode and encode. 'random' in any case sets random and leaves start as the page had
  // it. Otherwise the tone's index in the shown list becomes the start, and the interval text goes
  // into the given box.
  auto tone = [&](const BatchRequest::Tone& t, BatchTone& target, BatchInput interval, const char* option) {
    target.random = Lower(*t.value) == "random";
    if (!target.random) {
      const int i = find(page.ToneItems(), *t.value);
      if (i < 0) {
        const auto& tones = page.ToneItems();  // off, 50 CTCSS, 116 DCS normal, 116 DCS inverted
        error = std::string("--") + option + ": no tone " + Quoted(*t.value) + " (tones as shown: " + tones[0] +
                ", " + tones[1] + " ... " + tones[50] + ", " + tones[51] + " ... " + tones[166] + ", " +
                tones[167] + " ... " + tones[282] + ", or random)";
        return false;
      }
      target.start = i;
    }
    target.down = t.down;
    page.SetText(interval, t.interval);
    return true;
  };
  if (r.decode.value) {
    flags.Set(kBatchDecode, true);
    if (!tone(r.decode, page.Decode(), BatchInput::DecodeInterval, "decode")) return false;
  }
  if (r.encode.value) {
    flags.Set(kBatchEncode, true);
    // same uses the page's own switch, so no tone is looked up and the encode interval and
    // direction are not passed on.
    const bool same = Lower(*r.encode.value) == "same";
    page.SetEncodeSame(same);
    if (!same && !tone(r.encode, page.Encode(), BatchInput::EncodeInterval, "encode")) return false;
  }
  // Each list is shown only when given, and its item is found by its text in the page's current
  // list.
  for (int l = 0; l < kBatchListCount; ++l) {
    if (!r.lists[l]) continue;
    const int i = find(page.ListItems(l), *r.lists[l]);
    if (i < 0) {
      error = std::string("--") + kListOptions[l] + ": " + Quoted(*r.lists[l]) + " is not offered (" +
              offered(page.ListItems(l)) + ")";
      return false;
    }
    flags.Set(FrmCHBatch::ItemOfList(l), true);
    page.SetList(l, i);
  }
  // On/off boxes need no lookup, since the value is already a bool.
  for (int c = 0; c < kBatchCheckCount; ++c) {
    if (!r.checks[c]) continue;
    flags.Set(FrmCHBatch::ItemOfCheck(c), true);
    page.SetCheck(c, *r.checks[c]);
  }
  // Reached only after every lookup has succeeded.
  page.Apply();
  return true;
}

// The arguments are parsed again from options.batchArgs. The file is saved only after the request
// has been applied, so a text that no list offers leaves the file as it was. OpenFile and
// DirectSave failures return the usage status without a message from here.
int RunBatch(const Options& options, FileCommands& files, Document& doc, const Ui& ui, Console& console) {
  BatchRequest request;
  std::string error;
  if (!ParseBatchRequest(options.batchArgs, request, error)) {
    console.Err("tq318: " + error + "\n" + kHint + "\n");
    return kExitUsage;
  }
  if (!files.OpenFile(options.file)) return kExitUsage;
  if (!ApplyBatchRequest(doc, ui, request, error)) {
    console.Err("tq318: " + error + "\n" + kHint + "\n");
    return kExitUsage;
  }
  if (!files.DirectSave()) return kExitUsage;
  // The count is read from the document after the save; 1 gives 'channel', 16 gives 'channels'.
  if (!options.quiet)
    console.Err(options.file + ": " + std::to_string(doc.working.ChannelCount) + " channel" +
                (doc.working.ChannelCount == 1 ? "" : "s") + " after the batch settings\n");
  return kExitOk;
}

// The text of 'tq318 batch --help'; its claims about defaults and normalising rest on the page's
// behaviour.
std::string BatchHelp() {
  return "Usage: tq318 batch FILE.dat [--range FIRST-LAST | --all] [--clear-outside] [items...]\n"
         "\n"
         "Sets channel items on a range of channel numbers as the program's batch\n"
         "channel settings do (Apply), then saves the file. A channel number is\n"
         "(group - 1) x 16 + channel in the group. Only the items given are set;\n"
         "only --rx creates channels. Values are normalised as the dialog does\n"
         "(frequencies clamped into the band and snapped, steps at most 1000 kHz).\n"
         "\n"
         "Range:\n"
         "  --all                     channels 1-128 (the default)\n"
         "  --range FIRST-LAST        from one channel number to another (20-5 is 5-20)\n"
         "  --clear-outside           remove the channels outside the range first\n"
         "Items:\n"
         "  --rx START --rx-step KHZ [--down]\n"
         "                            receive frequency from START MHz, stepped per channel\n"
         "  --tx simplex | --tx offset:+5 | --tx offset:-0.6 | --tx start:FREQ --tx-step KHZ [--tx-down]\n"
         "  --decode TONE|random --decode-interval N [--decode-down]\n"
         "  --encode same|TONE|random --encode-interval N [--encode-down]\n"
         "                            tones as shown (88.5, 023N, 023I, or the off text);\n"
         "                            N list positions per channel\n"
         "  --power, --signalling, --ptt-id, --spacing, --busy-lock, --rev-talk,\n"
         "  --relation, --call1, --call2 TEXT\n"
         "                            the item as its list shows it (--lang chooses the\n"
         "                            language of the texts)\n"
         "  --scan-skip, --scramble, --tx-inhibit, --talkaround, --reverse, --whisper,\n"
         "  --compander on|off\n"
         "  --seed N                  fixed random tones\n"
         "\n"
         "A value that no list offers is a usage error (exit 2); the file is then\n"
         "left untouched.\n";
}

}  // namespace tq::cli
