/*
 * Carries bytes between the PC and the radio as two queues of byte and arrival time, each line
 * busy until its last byte is through. ToPc first hands the radio every byte due by then, echoing
 * it and queuing the radio's reply after the latency, and then returns what is due at the PC.
 * NextEvent tells the caller when to call again.
 */
#include "RadioWire.h"

#include <algorithm>

namespace tq::sim {

RadioWire::RadioWire(RadioCore& radio, const WireTiming& timing) : radio_(radio), timing_(timing) {
  // Ten bits per byte in microseconds, rounded up: 9600 baud gives (10,000,000 + 9599) / 9600 =
  // 1042.
  if (timing.baud > 0) byteTime_ = (10'000'000 + timing.baud - 1) / timing.baud;
}

void RadioWire::FromPc(std::span<const std::uint8_t> bytes, Micros now) {
  for (auto b : bytes) {
    // A byte starts once both the write time and the line allow: two bytes written at 0 at 9600
    // baud arrive at 1042 and 2084.
    const Micros arrives = std::max(now, radioLineFree_) + byteTime_;
    radioLineFree_ = arrives;
    towardRadio_.emplace_back(b, arrives);
  }
}

void RadioWire::Send(std::span<const std::uint8_t> bytes, Micros readyAt) {
  for (auto b : bytes) {
    const Micros arrives = std::max(readyAt, pcLineFree_) + byteTime_;
    pcLineFree_ = arrives;
    towardPc_.emplace_back(b, arrives);
  }
}

void RadioWire::ToRadio(Micros now) {
  while (!towardRadio_.empty() && towardRadio_.front().second <= now) {
    const auto [byte, at] = towardRadio_.front();
    towardRadio_.pop_front();
    if (timing_.echo) {
      // The echo comes back while the byte goes out: it is complete at the
      // PC when the byte is complete at the radio.
      const Micros arrives = std::max(at, pcLineFree_ + byteTime_);
      pcLineFree_ = arrives;
      towardPc_.emplace_back(byte, arrives);
    }
    const auto reply = radio_.Receive(byte, at);
    if (!reply.empty()) Send(reply, at + timing_.latency);
  }
  // Expire is called only once every byte sent to the radio has been handed over.
  if (towardRadio_.empty()) radio_.Expire(now);
}

std::vector<std::uint8_t> RadioWire::ToPc(Micros now) {
  ToRadio(now);
  std::vector<std::uint8_t> out;
  while (!towardPc_.empty() && towardPc_.front().second <= now) {
    out.push_back(towardPc_.front().first);
    towardPc_.pop_front();
  }
  return out;
}

std::optional<Micros> RadioWire::NextEvent() const {
  std::optional<Micros> next;
  if (!towardRadio_.empty()) next = towardRadio_.front().second;
  if (!towardPc_.empty()) {
    const Micros t = towardPc_.front().second;
    next = next ? std::min(*next, t) : t;
  }
  // The stall deadline counts only when nothing is on its way to the radio, the same condition
  // under which ToRadio calls Expire.
  if (const auto stall = radio_.StallDeadline(); stall && towardRadio_.empty())
    next = next ? std::min(*next, *stall) : *stall;
  return next;
}

}  // namespace tq::sim
