#pragma once
// What `tq318 dealer` asks for (its options: cli/commands/DealerCommand.cpp):
// the action and the setup tool's fields to write.
#include <optional>
#include <string>
#include <vector>

#include "cli/Console.h"

namespace tq::cli {

enum class DealerAction { None, Read, Write, Batch };

struct DealerRequest {
  DealerAction action = DealerAction::None;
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
  // The answer to the radio's own protection question, which a new password
  // or a new question and answer need.
  std::optional<std::string> oldAnswer;
  std::string oldAnswerFile;  // "-": standard input
};

// The password to write: --password, else the first line of
// --password-file; nullopt when neither is given. False when the file
// cannot be read. (No environment variable: a stray one would give every
// radio of a batch a password nobody asked for.)
struct DealerPassword {
  bool ok = true;
  std::optional<std::string> password;
  std::string error;
};
DealerPassword ResolveDealerPassword(const DealerRequest& options);

// The protection answer: --answer, else the first line of --answer-file;
// with "-" it is typed without echo when standard input is a terminal, else
// the first line of standard input. nullopt when neither is given.
DealerPassword ResolveDealerAnswer(const DealerRequest& options, Console& console);
// The radio's own answer: --old-answer, else --old-answer-file in the same way.
DealerPassword ResolveDealerOldAnswer(const DealerRequest& options, Console& console);

// What the radio could not store as given (it would be cut or changed):
// a text longer than its field, a "?" in the question, a blank or "?" in the
// answer. Empty when everything fits.
std::string DealerInputProblem(const DealerRequest& options, const std::optional<std::string>& password,
                               const std::optional<std::string>& answer,
                               const std::optional<std::string>& oldAnswer = std::nullopt);

}  // namespace tq::cli
