#pragma once
// The command line of `tq318 dealer`: the setup tool's conversation from a
// terminal.
//   tq318 dealer read  --port DEV [--json]
//   tq318 dealer write --port DEV [FIELDS]
//   tq318 dealer batch --port DEV --count N [FIELDS]
// FIELDS: --password PW | --password-file F, --stun on|off, --kill on|off,
// --dealer-code T, --stock-date T, --sell-date T, --seller T,
// --question Q, --answer A | --answer-file F (F "-": standard input).
#include <optional>
#include <string>
#include <vector>

#include "cli/Console.h"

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
  std::string answerFile;  // "-": standard input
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

// The protection answer: --answer, else the first line of --answer-file;
// with "-" it is typed without echo when standard input is a terminal, else
// the first line of standard input. nullopt when neither is given.
DealerPassword ResolveDealerAnswer(const DealerOptions& options, Console& console);

// What the radio could not store as given (it would be cut or changed):
// a text longer than its field, a "?" in the question, a blank or "?" in the
// answer. Empty when everything fits.
std::string DealerInputProblem(const DealerOptions& options, const std::optional<std::string>& password,
                               const std::optional<std::string>& answer);

}  // namespace tq::cli
