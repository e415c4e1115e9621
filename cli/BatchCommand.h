#pragma once
// tq318 batch FILE.dat [--range FIRST-LAST | --all] [--clear-outside] [items...]
// The batch channel settings of the program applied to a data file, saved
// with the atomic save. Its options are parsed here rather than by the
// shared option table: they are many and belong to this command alone.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/FileCommands.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "model/Document.h"
#include "model/Ui.h"

namespace tq::cli {

// What the command line asks for, checked for form only; the values that
// depend on the language and the file (tones, list texts, call memories)
// are checked when the file is open.
struct BatchRequest {
  bool range = false;  // --range given (otherwise all channels)
  std::string from = "1", to = "128";
  bool clearOutside = false;

  std::optional<std::string> rx;
  std::string rxStep = "0";
  bool rxDown = false;

  enum class Tx { None, Simplex, Offset, Start } tx = Tx::None;
  std::string txValue;  // the offset or the start frequency
  bool offsetMinus = false;
  std::string txStep = "0";
  bool txDown = false;

  struct Tone {
    std::optional<std::string> value;  // tone text, "random" (and "same" for encode)
    std::string interval = "0";
    bool down = false;
  };
  Tone decode, encode;

  // --power .. --call2 by their shown texts, in the order of the dialog's lists.
  std::array<std::optional<std::string>, 9> lists{};
  // --scan-skip .. --compander.
  std::array<std::optional<bool>, 7> checks{};
  std::optional<std::uint32_t> seed;
};

// Whether the first command word of the arguments is "batch".
bool IsBatchCommandLine(const std::vector<std::string>& args);
// The whole command line of the batch command: the common options (--help,
// --quiet, --lang) into Options, the file, and the batch arguments kept in
// options.batchArgs after checking their form.
ParseResult ParseBatchCommandLine(const std::vector<std::string>& args);
// The batch options of a command line (the file and the common options are
// skipped). False with a one-line error for a usage error.
bool ParseBatchRequest(const std::vector<std::string>& args, BatchRequest& request, std::string& error);

// Applies the request to the open document with the dialog's own rules.
// False (document unchanged) with an error when a value is not offered.
bool ApplyBatchRequest(Document& doc, const Ui& ui, const BatchRequest& request, std::string& error);

// Opens the file, applies, saves. Returns the exit status.
int RunBatch(const Options& options, FileCommands& files, Document& doc, const Ui& ui, Console& console);

std::string BatchHelp();

}  // namespace tq::cli
