#include "cli/CliOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>

#include "cli/BatchCommand.h"
#include "cli/DealerOptions.h"
#include "cli/ConfigCommands.h"
#include "cli/CsvCommands.h"
#include "cli/PrintCommand.h"
#include "cli/SetCommand.h"
#include "cli/TestDataOption.h"
#include "model/FieldCatalogue.h"
#include "model/VersionTable.h"

namespace tq::cli {

namespace {

constexpr unsigned Bit(Command c) { return 1u << static_cast<unsigned>(c); }
constexpr unsigned kLinkCommands =
    Bit(Command::Read) | Bit(Command::Write) | Bit(Command::Verify) | Bit(Command::Info) | Bit(Command::Diff);
constexpr unsigned kAllCommands = ~0u;

enum class Opt {
  Help, Version, Quiet, Lang, Port, Flow, StopBits, Yes, Password, PasswordFile, Retries,
  Output, Raw, Json, Offset, Model, Band, Initialise, Channel, Item, Value, OffsetDisplay,
  TestData, Start, Replace,
  List, Into
};

struct OptionSpec {
  const char* longName;
  char shortName;  // 0: none
  bool takesValue;
  unsigned commands;
  Opt id;
};

constexpr std::array<OptionSpec, 27> kOptions{{
    {"help", 'h', false, kAllCommands, Opt::Help},
    {"version", 'V', false, kAllCommands, Opt::Version},
    {"quiet", 'q', false, kAllCommands, Opt::Quiet},
    {"lang", 0, true, kAllCommands, Opt::Lang},
    {"port", 0, true, kLinkCommands, Opt::Port},
    {"flow", 0, true, kLinkCommands, Opt::Flow},
    {"stop-bits", 0, true, kLinkCommands, Opt::StopBits},
    {"yes", 'y', false, kLinkCommands, Opt::Yes},
    {"password", 0, true, kLinkCommands, Opt::Password},
    {"password-file", 0, true, kLinkCommands, Opt::PasswordFile},
    {"retries", 0, true, kLinkCommands, Opt::Retries},
    {"output", 'o', true,
     Bit(Command::Read) | Bit(Command::New) | Bit(Command::Export) | Bit(Command::ExportConfig) |
         Bit(Command::ImportConfig),
     Opt::Output},
    {"raw", 0, true, Bit(Command::Read), Opt::Raw},
    {"json", 0, false, Bit(Command::Show) | Bit(Command::Info) | Bit(Command::Diff), Opt::Json},
    {"offset", 0, false, Bit(Command::Show), Opt::Offset},
    {"model", 0, true, Bit(Command::New), Opt::Model},
    {"band", 0, true, Bit(Command::New), Opt::Band},
    {"initialise", 0, false, Bit(Command::New), Opt::Initialise},
    {"channel", 0, true, Bit(Command::Edit), Opt::Channel},
    {"item", 0, true, Bit(Command::Edit), Opt::Item},
    {"value", 0, true, Bit(Command::Edit), Opt::Value},
    {"offset-display", 0, false, Bit(Command::Edit), Opt::OffsetDisplay},
    {"test-data", 0, true, Bit(Command::Read) | Bit(Command::Write), Opt::TestData},
    {"start", 0, true, Bit(Command::Import), Opt::Start},
    {"replace", 0, false, Bit(Command::Import), Opt::Replace},
    {"list", 0, true, Bit(Command::Set), Opt::List},
    {"into", 0, true, Bit(Command::ImportConfig), Opt::Into},
}};

const OptionSpec* FindLong(std::string_view name) {
  for (const auto& o : kOptions)
    if (name == o.longName) return &o;
  // "--initialize" is a common spelling of the same option.
  if (name == "initialize") return FindLong("initialise");
  return nullptr;
}

const OptionSpec* FindShort(char c) {
  for (const auto& o : kOptions)
    if (o.shortName != 0 && o.shortName == c) return &o;
  return nullptr;
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
  if (text.empty()) return false;
  int v = 0;
  const auto* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || v < low || v > high) return false;
  value = v;
  return true;
}

bool EndsWithDat(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The side file takes the place of the last three characters, so the name
  // needs a real file name in front of ".dat".
  const std::string base = name.substr(0, name.size() - 4);
  return tail == ".dat" && !base.empty() && base.back() != '/';
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string HintFor(Command command) {
  if (command == Command::None) return "Try 'tq318 --help'.";
  return std::string("Try 'tq318 ") + CommandName(command) + " --help'.";
}

bool TakesFile(Command c) {
  return c == Command::Write || c == Command::Verify || c == Command::Show || c == Command::Edit ||
         c == Command::Set;
}

}  // namespace

const char* CommandName(Command command) {
  switch (command) {
    case Command::Read: return "read";
    case Command::Write: return "write";
    case Command::Verify: return "verify";
    case Command::Info: return "info";
    case Command::Show: return "show";
    case Command::New: return "new";
    case Command::Ports: return "ports";
    case Command::Edit: return "edit";
    case Command::Batch: return "batch";
    case Command::Dealer: return "dealer";
    case Command::Import: return "import";
    case Command::Export: return "export";
    case Command::Set: return "set";
    case Command::Print: return "print";
    case Command::ExportConfig: return "export-config";
    case Command::ImportConfig: return "import-config";
    case Command::Diff: return "diff";
    case Command::None: break;
  }
  return "";
}

Command CommandOf(const std::string& word) {
  for (Command c : {Command::Read, Command::Write, Command::Verify, Command::Info, Command::Show, Command::New,
                    Command::Ports, Command::Edit, Command::Batch, Command::Import, Command::Export,
                    Command::Set, Command::Print, Command::ExportConfig, Command::ImportConfig, Command::Diff})
    if (word == CommandName(c)) return c;
  return Command::None;
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
  // The batch command parses its own options.
  if (IsBatchCommandLine(args)) return ParseBatchCommandLine(args);
  if (IsPrintCommandLine(args)) return ParsePrintCommandLine(args);
  ParseResult result;
  Options& o = result.options;
  std::vector<std::string> positionals;
  // Options seen before the command word are checked once it is known.
  struct Seen {
    const OptionSpec* spec;
    std::string spelled;
    std::string value;
  };
  std::vector<Seen> seen;
  bool helpWord = false;

  auto fail = [&](std::string error) {
    result.ok = false;
    result.error = std::move(error);
    result.hint = HintFor(o.command);
    return result;
  };

  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    const bool isOption = !optionsEnded && a.size() > 1 && a[0] == '-';
    if (!isOption) {
      // The first word names the command ("help" asks for the help of the next).
      if (o.command == Command::None && !helpWord) {
        if (a == "help") {
          helpWord = true;
          o.help = true;
          continue;
        }
        const Command c = CommandOf(a);
        if (c == Command::None) return fail("unknown command " + Quoted(a));
        o.command = c;
        continue;
      }
      if (o.command == Command::None && helpWord) {
        const Command c = CommandOf(a);
        if (c == Command::None) return fail("unknown command " + Quoted(a));
        o.command = c;
        continue;
      }
      positionals.push_back(a);
      continue;
    }

    const OptionSpec* spec = nullptr;
    std::string spelled;
    std::optional<std::string> value;
    if (a.rfind("--", 0) == 0) {
      std::string name = a.substr(2);
      if (const auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
      spelled = "--" + name;
      spec = FindLong(name);
      if (!spec) return fail("unknown option " + Quoted(spelled));
      if (!spec->takesValue && value) return fail("option " + Quoted(spelled) + " takes no value");
    } else {
      spelled = a.substr(0, 2);
      spec = FindShort(a[1]);
      if (!spec) return fail("unknown option " + Quoted(spelled));
      if (a.size() > 2) {
        if (!spec->takesValue) return fail("unknown option " + Quoted(a));
        value = a.substr(2);
      }
    }
    if (spec->takesValue && !value) {
      if (i + 1 >= args.size()) return fail("option " + Quoted(spelled) + " needs a value");
      value = args[++i];
    }
    seen.push_back({spec, spelled, value.value_or("")});
  }

  bool itemWaitsForValue = false;
  for (const Seen& s : seen) {
    if (o.command != Command::None && (s.spec->commands & Bit(o.command)) == 0)
      return fail("option " + Quoted(s.spelled) + " does not apply to '" + CommandName(o.command) + "'");
    const std::string& v = s.value;
    int n = 0;
    switch (s.spec->id) {
      case Opt::Help: o.help = true; break;
      case Opt::Version: o.version = true; break;
      case Opt::Quiet: o.quiet = true; break;
      case Opt::Lang:
        if (v == "en") o.language = Language::English;
        else if (v == "zh") o.language = Language::Chinese;
        else return fail("--lang takes 'en' or 'zh', not " + Quoted(v));
        break;
      case Opt::Port:
        if (v.empty()) return fail("--port needs a device or a port number");
        o.port = v;
        break;
      case Opt::Flow:
        if (!ParseInt(v, 0, 3, n)) return fail("--flow takes 0 (none), 1 (XON/XOFF), 2 (RTS/CTS) or 3 (both)");
        o.flow = n;
        break;
      case Opt::StopBits:
        if (!ParseInt(v, 1, 2, n)) return fail("--stop-bits takes 1 or 2");
        o.stopBits = n;
        break;
      case Opt::Yes: o.yes = true; break;
      case Opt::Password: o.password = v; break;
      case Opt::PasswordFile:
        if (v.empty()) return fail("--password-file needs a file");
        o.passwordFile = v;
        break;
      case Opt::Retries:
        if (!ParseInt(v, 0, 1000, n)) return fail("--retries takes a count from 0 to 1000");
        o.retries = n;
        break;
      case Opt::Output:
        if (v.empty()) return fail("-o needs a file");
        o.output = v;
        break;
      case Opt::Raw:
        if (v.empty()) return fail("--raw needs a file");
        o.raw = v;
        break;
      case Opt::Json: o.json = true; break;
      case Opt::Offset: o.offsetColumn = true; break;
      case Opt::Model: o.model = v; break;
      case Opt::Band: o.band = v; break;
      case Opt::Initialise: o.initialise = true; break;
      case Opt::Channel:
        if (!ParseInt(v, 1, 128, n)) return fail("--channel takes a channel number from 1 to 128");
        o.channel = n;
        break;
      case Opt::Item:
        if (itemWaitsForValue) return fail("each --item needs its --value before the next --item");
        if (!ParseInt(v, 1, 99, n)) return fail("--item takes a channel item number, not " + Quoted(v));
        o.items.emplace_back(n, std::string());
        itemWaitsForValue = true;
        break;
      case Opt::Value:
        if (!itemWaitsForValue) return fail("--value needs an --item before it");
        o.items.back().second = v;  // may be empty: an empty receive frequency removes the channel
        itemWaitsForValue = false;
        break;
      case Opt::OffsetDisplay: o.offsetDisplay = true; break;
      case Opt::List: o.listName = v; break;
      case Opt::TestData:
        if (v.empty()) return fail("--test-data needs a file");
        o.testData = v;
        break;
      case Opt::Start:
        if (!ParseInt(v, 1, 128, n)) return fail("--start takes a channel number from 1 to 128");
        o.start = n;
        break;
      case Opt::Replace: o.replace = true; break;
      case Opt::Into:
        if (v.empty()) return fail("--into needs a file");
        o.into = v;
        break;
    }
  }
  if (itemWaitsForValue) return fail("--item " + std::to_string(o.items.back().first) + " has no --value");

  if (o.help || o.version) {
    result.ok = true;
    return result;
  }
  if (o.command == Command::None) return fail("no command given");

  if (IsCsvCommand(o.command)) {
    if (auto error = TakeCsvArguments(o, positionals)) return fail(*error);
  } else if (IsConfigCommand(o.command)) {
    if (auto error = TakeConfigArguments(o, positionals)) return fail(*error);
  } else if (TakesFile(o.command)) {
    if (positionals.empty()) return fail(std::string("'") + CommandName(o.command) + "' needs a data file");
    if (o.command == Command::Set) o.assignments.assign(positionals.begin() + 1, positionals.end());
    else if (positionals.size() > 1) return fail("unexpected argument " + Quoted(positionals[1]));
    o.file = positionals[0];
  } else if (!positionals.empty()) {
    return fail("unexpected argument " + Quoted(positionals[0]));
  }

  if (o.command == Command::Read || o.command == Command::New) {
    if (o.output.empty()) return fail(std::string("'") + CommandName(o.command) + "' needs -o FILE.dat");
    if (!EndsWithDat(o.output)) return fail("the data file name must end in .dat: " + Quoted(o.output));
  }
  if (o.command == Command::New) {
    if (o.model.empty()) return fail("'new' needs --model");
    if (o.band.empty()) return fail("'new' needs --band");
  }
  if (o.command == Command::Edit) {
    if (o.channel == 0) return fail("'edit' needs --channel N");
    if (o.items.empty()) return fail("'edit' needs at least one --item K --value V");
  }
  if (o.command == Command::Set)
    if (std::string e = CheckSetArguments(o); !e.empty()) return fail(e);
  if (!o.raw.empty() && o.raw == o.output) return fail("--raw and -o name the same file");

  result.ok = true;
  return result;
}

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* v : {lcAll, lcMessages, lang}) {
    if (v == nullptr || *v == '\0') continue;
    const std::string_view s(v);
    return s.rfind("zh", 0) == 0 ? Language::Chinese : Language::English;
  }
  return Language::English;
}

PasswordSource ResolvePassword(const Options& options, const char* environmentValue) {
  PasswordSource src;
  if (options.password) {
    src.password = options.password;
    return src;
  }
  if (!options.passwordFile.empty()) {
    std::ifstream in(options.passwordFile, std::ios::binary);
    if (!in) {
      src.ok = false;
      src.error = "cannot read the password file " + Quoted(options.passwordFile);
      return src;
    }
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    src.password = line;
    return src;
  }
  if (environmentValue != nullptr) src.password = std::string(environmentValue);
  return src;
}

PortChoice ParsePort(const std::string& text) {
  PortChoice p;
  int n = 0;
  if (ParseInt(text, 1, 255, n))
    p.number = n;
  else
    p.devicePath = text;
  return p;
}

std::string VersionText() {
  return std::string("tq318 ") + kOwnVersionShown + " (TQ-318 programming software, command-line tool)\n";
}

std::string ToolHelp() {
  return
      "Usage: tq318 COMMAND [OPTIONS]\n"
      "\n"
      "The TQ-318 programming software on the command line: every transfer with\n"
      "the radio and every data-file operation of the program.\n"
      "\n"
      "Commands:\n"
      "  read    --port DEV -o FILE.dat   read the radio and save its data\n"
      "  write   FILE.dat --port DEV      write a data file to the radio\n"
      "  verify  FILE.dat --port DEV      compare the radio with a data file\n"
      "  info    --port DEV               read the radio information block\n"
      "  show    FILE.dat                 print a data file (--json: as JSON)\n"
      "  new     --model M --band B -o FILE.dat   create a new data file\n"
      "  edit    FILE.dat --channel N --item K --value V ...\n"
      "                                   set channel items as the channel table does\n"
      "  batch   FILE.dat [--range A-B] [items...]   batch channel settings\n"
      "  set     FILE.dat NAME=VALUE ...  set radio-wide settings as their pages do\n"
      "  ports                            list the serial ports\n"
      "  dealer  read|write|batch --port DEV   the dealer setup tool's fields\n"
      "                                   ('tq318 dealer --help')\n"
      "  print   FILE.dat -o REPORT.pdf   the print report as a PDF file\n" +
      CsvToolHelp() + ConfigToolHelp() +
      "\n"
      "Options for every command:\n"
      "  -h, --help        this help; 'tq318 COMMAND --help' for a command\n"
      "  -V, --version     the version of the tool\n"
      "  --lang en|zh      language of the messages (default: from LC_ALL,\n"
      "                    LC_MESSAGES or LANG; 'zh...' selects Chinese)\n"
      "  -q, --quiet       no progress and no success messages\n"
      "\n"
      "Exit status: 0 success, 1 the radio transfer failed, was refused or\n"
      "cancelled, 2 a usage error or a file that cannot be read or written.\n";
}

namespace {

const char* kLinkOptionsHelp =
    "  --port DEV        the serial device (/dev/ttyUSB0), or a number N for the\n"
    "                    numbered port N (default: the program's port setting)\n"
    "  --flow N          flow control 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both\n"
    "                    (default: the program's setting)\n"
    "  --stop-bits 1|2   stop bits (default: the program's setting)\n"
    "  -y, --yes         answer OK to the confirmations and to the band-group\n"
    "                    question; without it, and without a terminal, they are\n"
    "                    answered Cancel\n"
    "  --password PW     the radio password (visible to other users in the\n"
    "                    process list: prefer one of the next two)\n"
    "  --password-file FILE   the radio password, first line of FILE\n"
    "                    (the environment variable TQ318_PASSWORD works too)\n"
    "                    On a terminal the tool asks when the radio wants one.\n"
    "  --retries N       how often the failure prompt may start the transfer\n"
    "                    again before it is cancelled (default 0; on a terminal\n"
    "                    without --retries the tool asks)\n";

// The values a channel item takes, as the field catalogue accepts them:
// "0/1" for a check or a two-item list, else "min..max".
std::string ItemMax(int item) { return std::to_string(fields::ChannelItemField(item)->values.Max()); }
std::string ItemRange(int item) {
  const fields::Values& v = fields::ChannelItemField(item)->values;
  if (v.Min() == 0 && v.Max() == 1) return "0/1";
  return std::to_string(v.Min()) + ".." + std::to_string(v.Max());
}

}  // namespace

std::string CommandHelp(Command command) {
  std::string h;
  switch (command) {
    case Command::Batch: h = BatchHelp(); break;
    case Command::Print: h = PrintHelp(); break;
    case Command::Read:
      h = "Usage: tq318 read --port DEV -o FILE.dat [--raw FILE.bin] [OPTIONS]\n"
          "\n"
          "Reads the radio and saves its data as FILE.dat with its .NVD side file,\n"
          "exactly as the program's Save writes them. Nothing is written unless the\n"
          "read succeeded.\n"
          "\n"
          "  -o, --output FILE.dat   the data file to write\n"
          "  --raw FILE.bin    also keep the 2832 bytes of radio memory as read\n";
      h += TestDataOptionHelp(command);
      h += kLinkOptionsHelp;
      break;
    case Command::Write:
      h = "Usage: tq318 write FILE.dat --port DEV [OPTIONS]\n"
          "\n"
          "Opens FILE.dat as the program opens a data file and writes it to the radio.\n"
          "\n";
      h += TestDataOptionHelp(command);
      h += kLinkOptionsHelp;
      break;
    case Command::Verify:
      h = "Usage: tq318 verify FILE.dat --port DEV [OPTIONS]\n"
          "\n"
          "Reads the radio and compares its memory with FILE.dat as a write would\n"
          "pack it, block by block. Every field that differs is printed by name\n"
          "(\"CH 5 TxPower\", \"Settings.Features.SquelchLevel\"). The exit status is\n"
          "0 only when the radio holds what the file holds. Data that a data file\n"
          "does not keep (FM presets, test pairs 12 to 16, the firmware version and\n"
          "option bits of the radio) is not compared.\n"
          "\n";
      h += kLinkOptionsHelp;
      break;
    case Command::Info:
      h = "Usage: tq318 info --port DEV [--json] [OPTIONS]\n"
          "\n"
          "Reads the radio information block and prints every field by its label.\n"
          "\n"
          "  --json            print the record as JSON, fields under their names\n";
      h += kLinkOptionsHelp;
      break;
    case Command::Show:
      h = "Usage: tq318 show FILE.dat [--json] [--offset]\n"
          "\n"
          "Prints a data file: the channels in channel order as the channel table\n"
          "shows them, then the radio-wide settings by name.\n"
          "\n"
          "  --json            the whole image as JSON: every record and field under\n"
          "                    its name (the used channels only), and the side record\n"
          "  --offset          the transmit column as the offset, not the frequency\n";
      break;
    case Command::New:
      h = "Usage: tq318 new --model MODEL --band BAND -o FILE.dat [--initialise]\n"
          "\n"
          "Creates a new document, as File New of the program does, and saves it.\n"
          "\n"
          "  --model MODEL     MV734 or MV734G, or the names shown for them,\n"
          "                    TQ-318G and TQ-318\n"
          "  --band BAND       a band code (0, 8, ...) or its text (\"136 - 174 MHz\")\n"
          "  -o, --output FILE.dat   the data file to write\n"
          "  --initialise      keep every channel of the model's default data\n"
          "                    (otherwise only channel 1)\n";
      break;
    case Command::Ports:
      h = "Usage: tq318 ports\n"
          "\n"
          "Lists the serial ports the system offers, with their description and,\n"
          "for numbered ports, the number that --port accepts.\n";
      break;
    case Command::Edit:
      h = "Usage: tq318 edit FILE.dat --channel N --item K --value V [--item K --value V ...]\n"
          "                  [--offset-display]\n"
          "\n"
          "Sets items of channel N (1..128; group g, member m is (g - 1) x 16 + m) with\n"
          "the rules of the channel table and saves the file. The pairs are applied in\n"
          "the order given. A receive frequency typed into an empty channel creates it;\n"
          "an empty receive frequency removes the channel (not the last one). A\n"
          "frequency outside the band is moved to the band edge and the warning is\n"
          "printed.\n"
          "\n"
          "  --channel N       the channel number\n"
          "  --item K --value V   item number and value:\n"
          "                    1 receive frequency (MHz, e.g. 435.1)\n"
          "                    2 transmit column: frequency, or offset such as +5\n"
          "                      with --offset-display\n"
          "                    4 receive tone, 5 transmit tone (0 off, 1..50 CTCSS,\n"
          "                      51..166 DCS normal, 167.." + ItemMax(kItemRxTone) + " DCS inverted)\n"
          "                    6 power (" + ItemRange(kItemTxPower) + "), 7 scan skip (" + ItemRange(kItemScanSkip) +
          "), 8 optional\n"
          "                      signalling (" + ItemRange(kItemOptSignal) + "), 9 spacing (" +
          ItemRange(kItemChSpace) + "), 10 PTT ID (" + ItemRange(kItemPttId) + "),\n"
          "                    11 busy lock (" + ItemRange(kItemBusyLock) + "), 12 reverse/talkaround (" +
          ItemRange(kItemRevTalkSel) + "),\n"
          "                    13 call 1, 22 call 2 (0 off, 1.." + ItemMax(kItemAutoDial1) + " DTMF code memory),\n"
          "                    14 scramble, 15 transmit inhibit, 16 talkaround,\n"
          "                    17 reverse, 18 whisper, 19 compander,\n"
          "                    21 signalling relation (all " + ItemRange(kItemSignalRelation) + ")\n"
          "  --offset-display  the transmit column takes a signed offset\n";
      break;
    case Command::Set:
      h = SetCommandHelp();
      break;
    case Command::Dealer:
      return DealerHelp();
    case Command::Import:
    case Command::Export: h = CsvCommandHelp(command); break;
    case Command::ExportConfig:
    case Command::ImportConfig: h = ConfigCommandHelp(command); break;
    case Command::Diff: h = ConfigCommandHelp(command) + "\n" + kLinkOptionsHelp; break;
    case Command::None:
      return ToolHelp();
  }
  h += "\nCommon options: -h/--help, --lang en|zh, -q/--quiet. '--' ends the options.\n";
  return h;
}

}  // namespace tq::cli
