#pragma once
// The cable between the PC and the simulated radio: how long bytes take at
// the chosen baud rate (ten bits per byte), the radio's reply latency, and a
// cable that echoes every byte the PC sends. Driven by the caller's clock:
// bytes go in with the time they were written, and come out when their time
// has come.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "RadioCore.h"

namespace tq::sim {

struct WireTiming {
  int baud = 0;          // 0: bytes take no time at all
  Micros latency = 0;    // from a request's last byte to the reply's first
  bool echo = false;     // the cable returns every byte the PC sends
};

class RadioWire {
 public:
  RadioWire(RadioCore& radio, const WireTiming& timing);

  // Bytes the PC wrote at `now`. They reach the radio one byte time apart,
  // after whatever the PC sent before has gone through.
  void FromPc(std::span<const std::uint8_t> bytes, Micros now);
  // Everything that has reached the PC by `now`, in order: echoed bytes and
  // the radio's replies. Bytes that reached the radio by `now` are handed to
  // it first.
  std::vector<std::uint8_t> ToPc(Micros now);
  // When the next byte reaches either end; empty when nothing is under way.
  std::optional<Micros> NextEvent() const;
  // Bytes on their way to the PC (echo and replies) that have not reached it.
  std::size_t PendingToPc() const { return towardPc_.size(); }

  // Time one byte takes on the line (start, eight data bits, stop), in whole
  // microseconds rounded up; 0 when unpaced.
  Micros ByteTime() const { return byteTime_; }

 private:
  void ToRadio(Micros now);
  void Send(std::span<const std::uint8_t> bytes, Micros readyAt);

  RadioCore& radio_;
  WireTiming timing_;
  Micros byteTime_ = 0;
  std::deque<std::pair<std::uint8_t, Micros>> towardRadio_;  // byte, time it has fully arrived
  std::deque<std::pair<std::uint8_t, Micros>> towardPc_;
  Micros radioLineFree_ = 0;  // the PC → radio line is busy until then
  Micros pcLineFree_ = 0;     // the radio → PC line is busy until then
};

}  // namespace tq::sim
