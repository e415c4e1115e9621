#include "cli/DealerOptions.h"

#include <fstream>

namespace tq::cli {
namespace {

bool TakesValue(const std::string& name) {
  static const char* const kValued[] = {"--port", "--count", "--password", "--password-file", "--stun",
                                        "--kill", "--dealer-code", "--stock-date", "--sell-date", "--seller",
                                        "--question", "--answer", "--lang"};
  for (const char* v : kValued)
    if (name == v) return true;
  return false;
}

}  // namespace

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
    }
  }
  if (o.help) {
    r.ok = true;
    return r;
  }
  if (o.action == DealerAction::None) return fail("no dealer command given (read, write or batch)");
  if (o.port.empty()) return fail("--port is required");
  const bool fields = o.password || !o.passwordFile.empty() || o.stun || o.kill || o.dealerCode || o.stockDate ||
                      o.sellDate || o.seller || o.question || o.answer;
  if (o.action == DealerAction::Read && fields) return fail("dealer read takes only --port and --json");
  if (o.action != DealerAction::Read && o.json) return fail("--json belongs to dealer read");
  if (o.action == DealerAction::Batch && o.count == 0) return fail("dealer batch needs --count N");
  if (o.action != DealerAction::Batch && o.count != 0) return fail("--count belongs to dealer batch");
  if (o.password && !o.passwordFile.empty()) return fail("give --password or --password-file, not both");
  if (o.question && !o.answer) return fail("--question needs --answer");
  r.ok = true;
  return r;
}

DealerPassword ResolveDealerPassword(const DealerOptions& o) {
  DealerPassword p;
  if (o.password) {
    p.password = *o.password;
  } else if (!o.passwordFile.empty()) {
    std::ifstream in(o.passwordFile, std::ios::binary);
    std::string line;
    if (!in || (!std::getline(in, line) && !in.eof())) {
      p.ok = false;
      p.error = o.passwordFile + ": cannot be read";
      return p;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    p.password = line;
  }
  return p;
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
      "          N radios as they are connected one after another (a radio is\n"
      "          taken as new once the previous one has been silent for two\n"
      "          polls); one line per radio; Ctrl+C stops it\n"
      "\n"
      "  --port DEV           the serial device (/dev/ttyUSB0)\n"
      "  --json               read: JSON instead of text\n"
      "  --count N            batch: how many radios to write\n"
      "\n"
      "FIELDS:\n"
      "  --password PW        the programming password to write (up to 4\n"
      "                       characters; visible in the process list)\n"
      "  --password-file FILE the same, from the first line of FILE\n"
      "  --stun on|off        the remote stun bit\n"
      "  --kill on|off        the remote kill bit\n"
      "  --dealer-code T      the dealer fields (up to 16 characters each)\n"
      "  --stock-date T\n"
      "  --sell-date T\n"
      "  --seller T\n"
      "  --answer A           the answer to the radio's protection question,\n"
      "                       needed to change a protected password; a wrong\n"
      "                       answer keeps the old password and exits 1\n"
      "  --question Q         with --answer: the new question and answer, when\n"
      "                       a password is written that needs them\n"
      "\n"
      "  --lang en|zh, -q/--quiet, -h/--help as for every command.\n"
      "The remembered protection question and answer are those of the setup\n"
      "tool (its mysetup.ini beside the program, or the file named by\n"
      "TQ_SETUP_CONFIG); the answer is kept there only as a salted hash.\n"
      "Exit status: 0 success, 1 the transfer failed or was stopped, or a\n"
      "wrong answer kept the old password, 2 a usage error.\n";
}

}  // namespace tq::cli
