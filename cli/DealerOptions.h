#pragma once
// The command line of `tq318 dealer`: the setup tool's conversation from a
// terminal.
//   tq318 dealer read  --port DEV [--json]
//   tq318 dealer write --port DEV [FIELDS]
//   tq318 dealer batch --port DEV --count N [FIELDS]
// FIELDS: --password PW | --password-file F, --stun on|off, --kill on|off,
// --dealer-code T, --stock-date T, --sell-date T, --seller T,
// --question Q, --answer A.
#include <optional>
#include <string>
#include <vector>

namespace tq::cli {

enum class DealerAction { None, Read, Write, Batch };

struct DealerOptions {
  DealerAction action = DealerAction::None;
  bool help = false;
  bool quiet = false;
  std::string lang;  // "", "en" or "zh"
  std::string port;
  bool json = false;
  int count = 0;
  std::optional<std::string> password;
  std::string passwordFile;
  std::optional<bool> stun;
  std::optional<bool> kill;
  std::optional<std::string> dealerCode;
  std::optional<std::string> stockDate;
  std::optional<std::string> sellDate;
  std::optional<std::string> seller;
  std::optional<std::string> question;
  std::optional<std::string> answer;
};

struct DealerParse {
  bool ok = false;
  DealerOptions options;
  std::string error;
};

// Whether the command word of the arguments (after the program name) is "dealer".
bool IsDealerCommand(const std::vector<std::string>& args);
// The arguments after the program name, "dealer" among them.
DealerParse ParseDealerArguments(const std::vector<std::string>& args);
std::string DealerHelp();

// The password to write: --password, else the first line of
// --password-file; nullopt when neither is given. False when the file
// cannot be read. (No environment variable: a stray one would give every
// radio of a batch a password nobody asked for.)
struct DealerPassword {
  bool ok = true;
  std::optional<std::string> password;
  std::string error;
};
DealerPassword ResolveDealerPassword(const DealerOptions& options);

}  // namespace tq::cli
