#pragma once
// The radios behind one cable, one after another, as on a dealer's bench:
// the radio plugged in answers; when it is unplugged the line is silent for a
// while, then the next radio (with memory of its own) answers. A radio is
// unplugged on a schedule (some time after the last block written to it) or
// when asked (radiosim does it on SIGUSR1).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "RadioCore.h"
#include "RadioWire.h"

namespace tq::sim {

struct SwapPlan {
  Micros unplugAfterWrite = -1;     // unplug this long after the last block write; -1: never
  Micros unpluggedFor = 1'500'000;  // silence between two radios
  int radios = 0;                   // radios in all; 0: no limit
  bool Scheduled() const { return unplugAfterWrite >= 0; }
};

class RadioBench {
 public:
  // make(n) builds radio number n (1, 2, ...).
  using MakeRadio = std::function<std::unique_ptr<RadioCore>(int number)>;
  using Unplugged = std::function<void(int number, const RadioCore& radio)>;

  RadioBench(MakeRadio make, const WireTiming& timing, const SwapPlan& plan);

  // Told when a radio is unplugged (for its memory dump and the log).
  void OnUnplugged(Unplugged handler) { onUnplugged_ = std::move(handler); }
  void SetTrace(RadioCore::TraceSink sink) { trace_ = std::move(sink); }

  void FromPc(std::span<const std::uint8_t> bytes, Micros now);
  std::vector<std::uint8_t> ToPc(Micros now);
  std::optional<Micros> NextEvent() const;

  // Unplugs the radio now (if one is plugged in and another may follow).
  void UnplugNow(Micros now);

  int Number() const { return number_; }
  bool PluggedIn() const { return radio_ != nullptr; }
  // The radio plugged in, or the last one when none is.
  const RadioCore& Radio() const { return radio_ ? *radio_ : *last_; }
  bool Swapped() const { return number_ > 1 || !radio_; }

 private:
  void Plug(Micros now);
  bool MayFollow() const { return plan_.radios == 0 || number_ < plan_.radios; }
  void Trace(const std::string& line) const;

  MakeRadio make_;
  WireTiming timing_;
  SwapPlan plan_;
  Unplugged onUnplugged_;
  RadioCore::TraceSink trace_;
  std::unique_ptr<RadioCore> radio_;
  std::unique_ptr<RadioCore> last_;
  std::unique_ptr<RadioWire> wire_;
  int number_ = 0;
  int writesSeen_ = 0;
  std::optional<Micros> lastWriteAt_;
  std::optional<Micros> plugAt_;
};

// Radio n's serial number: the last 8 digits of serial advanced by n - 1
// (unchanged when they are not digits).
std::string NthSerial(const std::string& serial, int n);

}  // namespace tq::sim
