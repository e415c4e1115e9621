/*
 * Turns the secrets of a dealer request into values and checks every given text against what the
 * radio can store. FromLineOrFile takes an option's value or the first line of a file.
 * SecretOrTerminal adds the "-" case, which reads from the console: hidden at a terminal, a plain
 * line otherwise. The three Resolve functions are thin wrappers that supply the option name and
 * the prompt. DealerInputProblem takes the already resolved password and answers and returns the
 * first problem it finds, or an empty string.
 */
#include "cli/DealerRequest.h"

#include <fstream>

#include "setuptool/core/ProtectDialogModel.h"
#include "setuptool/core/SetupWindowModel.h"

namespace tq::cli {
namespace {

// A secret given on the command line, or the first line of a file (without
// its line end); nullopt when neither is given.
DealerPassword FromLineOrFile(const std::optional<std::string>& given, const std::string& file) {
  DealerPassword p;
  if (given) {
    p.password = *given;
  } else if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // The file must open. A getline that fails only at end of file (an empty file) still counts as
    // read, so an empty file gives an empty secret, not an error.
    if (!in || (!std::getline(in, line) && !in.eof())) {
      p.ok = false;
      p.error = file + ": cannot be read";
      return p;
    }
    // getline leaves the '\r' of a "\r\n" line end in place; one is dropped, so "abc\r\n" gives
    // "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    p.password = line;
  }
  return p;
}

}  // namespace

// The password has no "-" case: a --password-file of "-" is passed to FromLineOrFile and opened as
// an ordinary path.
DealerPassword ResolveDealerPassword(const DealerRequest& o) { return FromLineOrFile(o.password, o.passwordFile); }

namespace {

// A secret from the option, or the first line of a file; with "-" typed
// without echo at a terminal, else the first line of standard input.
DealerPassword SecretOrTerminal(const std::optional<std::string>& given, const std::string& file,
                                const std::string& option, const std::string& prompt, Console& console) {
  // Any file other than "-", including none, takes the plain route. With "-", the option's own
  // value is ignored even when it was given.
  if (file != "-") return FromLineOrFile(given, file);
  DealerPassword a;
  // At a terminal the prompt is shown and nothing is echoed; with piped input one line is read
  // without a prompt. nullopt means no line came.
  std::optional<std::string> line = console.Interactive() ? console.ReadHidden(prompt) : console.ReadLine();
  if (!line) {
    a.ok = false;
    a.error = option + " -: no answer on standard input";
    return a;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  a.password = *line;
  return a;
}

}  // namespace

DealerPassword ResolveDealerAnswer(const DealerRequest& o, Console& console) {
  return SecretOrTerminal(o.answer, o.answerFile, "--answer-file", "Protection answer: ", console);
}

DealerPassword ResolveDealerOldAnswer(const DealerRequest& o, Console& console) {
  return SecretOrTerminal(o.oldAnswer, o.oldAnswerFile, "--old-answer-file", "The radio's protection answer: ",
                          console);
}

std::string DealerInputProblem(const DealerRequest& o, const std::optional<std::string>& password,
                               const std::optional<std::string>& answer, const std::optional<std::string>& oldAnswer) {
  using setup::InputProblem;
  // Sizes are counted in bytes of the string, so a multi-byte character counts once for each of
  // its bytes.
  const auto bytes = [](const std::string& t) { return std::to_string(t.size()); };
  // The question is checked first, and each check returns on the first problem, so only one
  // message is given even when several fields are wrong.
  if (o.question) {
    switch (setup::CheckQuestion(*o.question)) {
      case InputProblem::None: break;
      case InputProblem::RefusedCharacter: return "--question may not contain '?'";
      case InputProblem::TooLong:
        return "--question holds at most " + std::to_string(setup::kQuestionBytes) +
               " bytes (16 English or 5 Chinese characters); this one has " + bytes(*o.question);
    }
  }
  // An answer is a secret: only its length is told. The radio's own answer
  // was written under the same rules: one that breaks them cannot be it.
  const struct {
    const char* name;
    const std::optional<std::string>* value;
  } answers[] = {{"the answer", &answer}, {"the old answer", &oldAnswer}};
  for (const auto& a : answers) {
    if (!*a.value) continue;
    switch (setup::CheckAnswer(**a.value)) {
      case InputProblem::None: break;
      case InputProblem::RefusedCharacter: return std::string(a.name) + " may not contain blanks or '?'";
      case InputProblem::TooLong:
        return std::string(a.name) + " holds at most " + std::to_string(setup::kAnswerBytes) +
               " bytes (8 English or 2 Chinese characters); the one given has " + bytes(**a.value);
    }
  }
  // These fields are checked only for a NUL byte and for length; each limit comes from BoxMaxBytes
  // for its box.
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
    if (v.find('\0') != std::string::npos) return std::string(f.option) + " may not contain a NUL byte";
    // For example, a seller limit of 8 and a 10-byte --seller give "--seller holds at most 8
    // bytes; the one given has 10".
    if (static_cast<int>(v.size()) > limit)
      return std::string(f.option) + " holds at most " + std::to_string(limit) + " bytes; the one given has " +
             bytes(v);
  }
  // An empty string tells the caller that everything fits.
  return {};
}

}  // namespace tq::cli
