#pragma once
// What `tq318 batch` asks for (its options: cli/commands/BatchCommand.cpp),
// and how it is applied: the batch channel settings of the program.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    bool intervalGiven = false;
  };
  Tone decode, encode;

  // --power .. --call2 by their shown texts, in the order of the dialog's lists.
  std::array<std::optional<std::string>, 9> lists{};
  // --scan-skip .. --compander.
  std::array<std::optional<bool>, 7> checks{};
  std::optional<std::uint32_t> seed;

  // Given on the command line, for the checks that tie one option to another.
  bool all = false;
  bool rxStepGiven = false, txStepGiven = false;
};

// The options of the lists in the order of the dialog's lists, and of the
// on/off boxes in the order of its value boxes.
inline constexpr std::array<const char*, 9> kBatchListOptions = {
    "power", "signalling", "ptt-id", "spacing", "busy-lock", "rev-talk", "relation", "call1", "call2"};
inline constexpr std::array<const char*, 7> kBatchCheckOptions = {
    "scan-skip", "scramble", "tx-inhibit", "talkaround", "reverse", "whisper", "compander"};

// Applies the request to the open document with the dialog's own rules.
// False (document unchanged) with an error when a value is not offered.
bool ApplyBatchRequest(Document& doc, const Ui& ui, const BatchRequest& request, std::string& error);

}  // namespace tq::cli
