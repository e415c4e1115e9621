#pragma once
// The radios behind one cable, one after another, as on a dealer's bench:
// the radio plugged in answers; when it is unplugged the line is silent for a
// while, then the next radio (with memory of its own) answers.
//
// When a radio goes follows what the PC does with it, as the person at the
// bench would: once the PC has used a radio (an identification, a block read
// or a block write) and then comes back with a bare handshake, it is waiting
// for the next radio, and the radio is unplugged a while later unless the PC
// reads or writes a block of it again first. So a write followed by a verify
// read and an information read keeps the radio on the cable (each transfer's
// own handshake is followed by block requests at once), while the handshake
// polls with which a tool waits for the next radio move it on. radiosim also
// unplugs the radio when asked (SIGUSR1).
//
// A radio may also be pulled and put back (SIGUSR2, or in the middle of a
// write on a plan): the line is silent for the same while, then the same
// radio answers again, its memory as the cut write left it, and stays until
// the PC has used it again and polls for the next one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "RadioCore.h"
#include "RadioWire.h"

namespace tq::sim {

struct SwapPlan {
  // Unplug a radio this long after the PC, done with it, started polling it
  // with handshakes (see above); -1: never.
  Micros unplugAfterWrite = -1;
  Micros unpluggedFor = 1'500'000;  // silence between two radios, and while a pulled one is away
  int radios = 0;                   // radios in all; 0: no limit
  // Radio number → block writes after which that radio is pulled once, in
  // the middle of a write, and put back.
  std::map<int, int> pullAfterWrites;
  bool Scheduled() const { return unplugAfterWrite >= 0; }
  // Radios come and go on this bench (each has its own memory dump).
  bool Bench() const { return Scheduled() || radios > 0 || !pullAfterWrites.empty(); }
};

// Block writes after which a radio is pulled when the plan names no count:
// about half of a programming write (177 blocks).
inline constexpr int kDefaultPullAfterWrites = 88;

class RadioBench {
 public:
  // make(n) builds radio number n (1, 2, ...).
  using MakeRadio = std::function<std::unique_ptr<RadioCore>(int number)>;
  using Unplugged = std::function<void(int number, const RadioCore& radio)>;

  RadioBench(MakeRadio make, const WireTiming& timing, const SwapPlan& plan);

  // Told when a radio leaves the cable, unplugged or pulled (for its memory
  // dump and the log).
  void OnUnplugged(Unplugged handler) { onUnplugged_ = std::move(handler); }
  void SetTrace(RadioCore::TraceSink sink) { trace_ = std::move(sink); }

  void FromPc(std::span<const std::uint8_t> bytes, Micros now);
  std::vector<std::uint8_t> ToPc(Micros now);
  std::optional<Micros> NextEvent() const;

  // Unplugs the radio now (if one is plugged in and another may follow).
  void UnplugNow(Micros now);
  // Pulls the radio out now; the same radio comes back after the unplugged
  // time (if one is plugged in).
  void PullNow(Micros now);

  int Number() const { return number_; }
  bool PluggedIn() const { return plugged_; }
  // The radio plugged in, or the last one when none is.
  const RadioCore& Radio() const { return *radio_; }
  // A radio has left the cable at least once.
  bool Swapped() const { return left_ > 0; }
  // When the radio plugged in will be unplugged unless the PC reads or
  // writes a block first; empty when no such time is set.
  std::optional<Micros> UnplugAt() const { return unplugAt_; }

 private:
  void Plug(Micros now);
  void Leave(Micros now, bool comingBack);
  void Seen(RadioCore::Kind kind, Micros at);
  bool MayFollow() const { return plan_.radios == 0 || number_ < plan_.radios; }
  bool PullDue() const;
  void Trace(const std::string& line) const;

  MakeRadio make_;
  WireTiming timing_;
  SwapPlan plan_;
  Unplugged onUnplugged_;
  RadioCore::TraceSink trace_;
  std::unique_ptr<RadioCore> radio_;
  std::unique_ptr<RadioWire> wire_;
  int number_ = 0;
  bool plugged_ = false;
  bool comingBack_ = false;  // the radio away is the one to plug in again
  int left_ = 0;             // times a radio left the cable
  bool used_ = false;        // the PC has gone past the handshake with this radio
  std::optional<Micros> unplugAt_;
  std::optional<Micros> plugAt_;
  int writesAtPlug_ = 0;     // the radio's block writes when it was last plugged in
  std::map<int, int> pulls_;  // pulls still to come: radio number → block writes
};

// Radio n's serial number: the last 8 digits of serial advanced by n - 1
// (unchanged when they are not digits).
std::string NthSerial(const std::string& serial, int n);

}  // namespace tq::sim
