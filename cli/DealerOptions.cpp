/*
 * Parses and checks the dealer command line and resolves its secrets. IsDealerCommand looks
 * through the arguments to tell whether the dealer command was named. ParseDealerArguments turns
 * them into DealerOptions, enforcing every rule that links one option to another.
 * ResolveDealerPassword and ResolveDealerAnswer take each secret from its option, from a file, or
 * from standard input. DealerInputProblem checks those values against the setup model's byte
 * limits and refused characters, so a value the radio cannot store is refused rather than changed.
 */
#include "cli/DealerOptions.h"

#include <fstream>

#include "setuptool/core/ProtectDialogModel.h"
#include "setuptool/core/SetupWindowModel.h"

namespace tq::cli {
namespace {

// A secret given on the command line, or the first line of a file (without
// its line end); nullopt when neither is given.
DealerPassword FromLineOrFile(const std::optional<std::string>& given, const std::string& file) {
  // The value on the command line wins over the file. For example, a file holding "abc\r\nxyz"
  // gives "abc".
  DealerPassword p;
  if (given) {
    p.password = *given;
  } else if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // An empty file makes getline fail with eof set; it is accepted as an empty secret. A file
    // that cannot be opened, or any other read failure, is reported with the file name.
    if (!in || (!std::getline(in, line) && !in.eof())) {
      p.ok = false;
      p.error = file + ": cannot be read";
      return p;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    p.password = line;
  }
  return p;
}

// The options that need a value, either as "--name=value" or as the next argument. Any other name
// starting with '-' that is not a flag is unknown.
bool TakesValue(const std::string& name) {
  static const char* const kValued[] = {"--port", "--count", "--password", "--password-file", "--stun",
                                        "--kill", "--dealer-code", "--stock-date", "--sell-date", "--seller",
                                        "--question", "--answer", "--answer-file", "--lang"};
  for (const char* v : kValued)
    if (name == v) return true;
  return false;
}

}  // namespace

// The first argument that does not start with '-' decides. "--lang" is the only option whose
// separate value is skipped, so ["--lang", "zh", "dealer", "read"] is a dealer command while
// ["-q", "import"] is not. After "--", only the next argument counts.
bool IsDealerCommand(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") return i + 1 < args.size() && args[i + 1] == "dealer";
    if (a.rfind("-", 0) == 0) {
      if (a == "--lang") ++i;
      continue;
    }
    return a == "dealer";
  }
  return false;
}

// Bare words are taken in order: the first must be "dealer", the second is the action, and any
// later one is an error. Options may come anywhere among them. Only "--" options split at '=', so
// "-q=x" is unknown.
DealerParse ParseDealerArguments(const std::vector<std::string>& args) {
  DealerParse r;
  DealerOptions& o = r.options;
  auto fail = [&](const std::string& why) {
    r.ok = false;
    r.error = why;
    return r;
  };
  bool seenDealer = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      if (const auto eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    if (name.rfind("-", 0) != 0) {
      if (!seenDealer) {
        if (name != "dealer") return fail("unknown command '" + name + "'");
        seenDealer = true;
      } else if (o.action == DealerAction::None) {
        if (name == "read") o.action = DealerAction::Read;
        else if (name == "write") o.action = DealerAction::Write;
        else if (name == "batch") o.action = DealerAction::Batch;
        else return fail("unknown dealer command '" + name + "' (read, write or batch)");
      } else {
        return fail("unexpected argument '" + name + "'");
      }
      continue;
    }
    if (name == "-h" || name == "--help") {
      o.help = true;
      continue;
    }
    if (name == "-q" || name == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (name == "--json") {
      o.json = true;
      continue;
    }
    if (!TakesValue(name)) return fail("unknown option '" + name + "'");
    std::string v;
    if (inlineValue) {
      v = *inlineValue;
    } else {
      // A value option as the last argument fails. A separate value may itself start with '-', so
      // "--seller -x" stores "-x".
      if (i + 1 >= args.size()) return fail(name + " needs a value");
      v = args[++i];
    }
    auto onOff = [&](std::optional<bool>& out) {
      if (v == "on") out = true;
      else if (v == "off") out = false;
      else return false;
      return true;
    };
    if (name == "--port") {
      if (v.empty()) return fail("--port needs a device");
      o.port = v;
    } else if (name == "--lang") {
      if (v != "en" && v != "zh") return fail("--lang takes en or zh");
      o.lang = v;
    } else if (name == "--count") {
      int n = 0;
      // At most six digits, so the sum cannot overflow int. "0", "" and "1e3" are all refused,
      // while "12" gives 12.
      bool digits = !v.empty() && v.size() <= 6;
      for (const char c : v) {
        if (c < '0' || c > '9') digits = false;
        else n = n * 10 + (c - '0');
      }
      if (!digits || n < 1) return fail("--count needs a number of radios (1 or more)");
      o.count = n;
    } else if (name == "--password") {
      o.password = v;
    } else if (name == "--password-file") {
      o.passwordFile = v;
    } else if (name == "--stun") {
      if (!onOff(o.stun)) return fail("--stun takes on or off");
    } else if (name == "--kill") {
      if (!onOff(o.kill)) return fail("--kill takes on or off");
    } else if (name == "--dealer-code") {
      o.dealerCode = v;
    } else if (name == "--stock-date") {
      o.stockDate = v;
    } else if (name == "--sell-date") {
      o.sellDate = v;
    } else if (name == "--seller") {
      o.seller = v;
    } else if (name == "--question") {
      o.question = v;
    } else if (name == "--answer") {
      o.answer = v;
    } else if (name == "--answer-file") {
      // "-" is accepted here and means standard input in ResolveDealerAnswer.
      if (v.empty()) return fail("--answer-file needs a file (or - for standard input)");
      o.answerFile = v;
    }
  }
  // Help skips every later check, so "dealer --help" works without --port or an action.
  if (o.help) {
    r.ok = true;
    return r;
  }
  if (o.action == DealerAction::None) return fail("no dealer command given (read, write or batch)");
  if (o.port.empty()) return fail("--port is required");
  // True when any option that changes the radio, or any secret, was given; read takes none of
  // them.
  const bool fields = o.password || !o.passwordFile.empty() || o.stun || o.kill || o.dealerCode || o.stockDate ||
                      o.sellDate || o.seller || o.question || o.answer || !o.answerFile.empty();
  if (o.action == DealerAction::Read && fields) return fail("dealer read takes only --port and --json");
  if (o.action != DealerAction::Read && o.json) return fail("--json belongs to dealer read");
  // A count of 0 means --count was not given, since parsing refuses 0.
  if (o.action == DealerAction::Batch && o.count == 0) return fail("dealer batch needs --count N");
  if (o.action != DealerAction::Batch && o.count != 0) return fail("--count belongs to dealer batch");
  if (o.password && !o.passwordFile.empty()) return fail("give --password or --password-file, not both");
  if (o.answer && !o.answerFile.empty()) return fail("give --answer or --answer-file, not both");
  // A new question is stored only together with its answer.
  if (o.question && !o.answer && o.answerFile.empty()) return fail("--question needs --answer or --answer-file");
  r.ok = true;
  return r;
}

DealerPassword ResolveDealerPassword(const DealerOptions& o) { return FromLineOrFile(o.password, o.passwordFile); }

// With "-", an interactive console asks for the answer without echo; otherwise the first line of
// standard input is taken. End of input without a line is an error, and a trailing "\r" is dropped
// here too.
DealerPassword ResolveDealerAnswer(const DealerOptions& o, Console& console) {
  if (o.answerFile != "-") return FromLineOrFile(o.answer, o.answerFile);
  DealerPassword a;
  std::optional<std::string> line =
      console.Interactive() ? console.ReadHidden("Protection answer: ") : console.ReadLine();
  if (!line) {
    a.ok = false;
    a.error = "--answer-file -: no answer on standard input";
    return a;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  a.password = *line;
  return a;
}

// The checks run in order (question, then answer, then the five stored fields), and the first
// problem found is returned. An empty string means every value is acceptable.
std::string DealerInputProblem(const DealerOptions& o, const std::optional<std::string>& password,
                               const std::optional<std::string>& answer) {
  using setup::InputProblem;
  // Counts bytes, not characters, so a multibyte character uses up several bytes of a limit.
  const auto bytes = [](const std::string& t) { return std::to_string(t.size()); };
  if (o.question) {
    switch (setup::CheckQuestion(*o.question)) {
      case InputProblem::None: break;
      case InputProblem::RefusedCharacter: return "--question may not contain '?'";
      case InputProblem::TooLong:
        return "--question holds at most " + std::to_string(setup::kQuestionBytes) +
               " bytes (16 English or 5 Chinese characters); this one has " + bytes(*o.question);
    }
  }
  if (answer) {
    // The answer itself is a secret: only its length is told.
    switch (setup::CheckAnswer(*answer)) {
      case InputProblem::None: break;
      case InputProblem::RefusedCharacter: return "the answer may not contain blanks or '?'";
      case InputProblem::TooLong:
        return "the answer holds at most " + std::to_string(setup::kAnswerBytes) +
               " bytes (8 English or 2 Chinese characters); the one given has " + bytes(*answer);
    }
  }
  // The password entry points at the resolved password, so a value read from --password-file is
  // checked like one given directly.
  const struct {
    const char* option;
    const std::optional<std::string>* value;
    setup::Box box;
  } fields[] = {{"--password", &password, setup::Box::ProgramPassword},
                {"--dealer-code", &o.dealerCode, setup::Box::DealerCode},
                {"--stock-date", &o.stockDate, setup::Box::StockDate},
                {"--sell-date", &o.sellDate, setup::Box::SellDate},
                {"--seller", &o.seller, setup::Box::Seller}};
  for (const auto& f : fields) {
    if (!*f.value) continue;
    const std::string& v = **f.value;
    const int limit = setup::BoxMaxBytes(f.box);
    // A NUL byte is refused before the length check. With a limit of 16, a 20-byte --seller gives
    // "--seller holds at most 16 bytes; the one given has 20".
    if (v.find('\0') != std::string::npos) return std::string(f.option) + " may not contain a NUL byte";
    if (static_cast<int>(v.size()) > limit)
      return std::string(f.option) + " holds at most " + std::to_string(limit) + " bytes; the one given has " +
             bytes(v);
  }
  return {};
}

std::string DealerHelp() {
  return
      "Usage: tq318 dealer read  --port DEV [--json]\n"
      "       tq318 dealer write --port DEV [FIELDS]\n"
      "       tq318 dealer batch --port DEV --count N [FIELDS]\n"
      "\n"
      "The dealer setup tool's conversation with the radio (model block and\n"
      "information block, 0x0B00..0x0CFF).\n"
      "\n"
      "  read    prints every field of the setup tool's window by its label\n"
      "          (--json: as JSON); the programming password is not printed,\n"
      "          only whether one is set\n"
      "  write   reads the radio, changes the fields given and writes it back;\n"
      "          fields not given keep the radio's own values\n"
      "  batch   reads the first radio, changes the fields given, then writes\n"
      "          N radios as they are connected one after another (each keeps\n"
      "          its own serial number, dates and codes); one line per radio;\n"
      "          Ctrl+C stops it, and a port that goes away ends it. A radio\n"
      "          is taken as the next one once one handshake (500 ms) went\n"
      "          unanswered; one with the serial number of the radio just\n"
      "          written needs two (so keep a radio away for at least 0.6 s)\n"
      "\n"
      "  --port DEV           the serial device (/dev/ttyUSB0)\n"
      "  --json               read: JSON instead of text\n"
      "  --count N            batch: how many radios to write\n"
      "\n"
      "FIELDS (a value the radio cannot store as given is refused, exit 2):\n"
      "  --password PW        the programming password to write (up to 4\n"
      "                       characters; visible in the process list)\n"
      "  --password-file FILE the same, from the first line of FILE\n"
      "  --stun on|off        the remote stun bit\n"
      "  --kill on|off        the remote kill bit\n"
      "  --dealer-code T      the dealer fields (up to 16 bytes each)\n"
      "  --stock-date T\n"
      "  --sell-date T\n"
      "  --seller T\n"
      "  --answer A           the protection answer (up to 8 bytes, no blanks\n"
      "                       or '?'): for write, the answer to the radio's\n"
      "                       question, needed to change a protected password\n"
      "                       (a wrong answer keeps the old password, exit 1);\n"
      "                       with --question, the new question and answer\n"
      "                       that write and batch store with a password.\n"
      "                       --answer is visible to every user in the process\n"
      "                       list: prefer --answer-file.\n"
      "  --answer-file FILE   the same, from the first line of FILE; with '-'\n"
      "                       it is typed without echo at the terminal (or\n"
      "                       taken from the first line of standard input)\n"
      "  --question Q         the new protection question (up to 16 bytes,\n"
      "                       no '?'); needs the answer\n"
      "\n"
      "  --lang en|zh, -q/--quiet, -h/--help as for every command.\n"
      "The remembered protection question and answer are those of the setup\n"
      "tool (its mysetup.ini beside the program, or the file named by\n"
      "TQ_SETUP_CONFIG); the answer is kept there only as a salted hash.\n"
      "A request the radio does not answer is sent again (a handshake 3 times,\n"
      "a block 3 times, 500 ms each) before the transfer fails; a failure says\n"
      "what went unanswered and, for a write, which fields were written.\n"
      "Exit status: 0 success, 1 the transfer failed or was stopped, the port\n"
      "went away, or a wrong answer kept the old password, 2 a usage error or\n"
      "a value the radio cannot store.\n";
}

}  // namespace tq::cli
