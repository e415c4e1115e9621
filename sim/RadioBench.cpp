#include "RadioBench.h"

#include <algorithm>

namespace tq::sim {

std::string NthSerial(const std::string& serial, int n) {
  if (serial.size() < 8 || n <= 1) return serial;
  const std::string tail = serial.substr(serial.size() - 8);
  if (!std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; })) return serial;
  const long long value = (std::stoll(tail) + n - 1) % 100'000'000;
  std::string digits = std::to_string(value);
  digits.insert(0, 8 - digits.size(), '0');
  return serial.substr(0, serial.size() - 8) + digits;
}

RadioBench::RadioBench(MakeRadio make, const WireTiming& timing, const SwapPlan& plan)
    : make_(std::move(make)), timing_(timing), plan_(plan) {
  Plug(0);
}

void RadioBench::Trace(const std::string& line) const {
  if (trace_) trace_(line);
}

void RadioBench::Plug(Micros /*now*/) {
  ++number_;
  radio_ = make_(number_);
  wire_ = std::make_unique<RadioWire>(*radio_, timing_);
  writesSeen_ = 0;
  lastWriteAt_.reset();
  plugAt_.reset();
  if (number_ > 1) Trace("radio " + std::to_string(number_) + " plugged in");
}

void RadioBench::UnplugNow(Micros now) {
  if (!radio_ || !MayFollow()) return;
  Trace("radio " + std::to_string(number_) + " unplugged after " + std::to_string(radio_->Stats().writes) +
        " block write(s)");
  if (onUnplugged_) onUnplugged_(number_, *radio_);
  last_ = std::move(radio_);
  wire_.reset();
  plugAt_ = now + plan_.unpluggedFor;
}

void RadioBench::FromPc(std::span<const std::uint8_t> bytes, Micros now) {
  if (wire_) wire_->FromPc(bytes, now);  // unplugged: the bytes go nowhere
}

std::vector<std::uint8_t> RadioBench::ToPc(Micros now) {
  std::vector<std::uint8_t> out;
  if (wire_) {
    out = wire_->ToPc(now);
    const int writes = radio_->Stats().writes;
    if (writes != writesSeen_) {
      writesSeen_ = writes;
      lastWriteAt_ = now;
    }
    if (plan_.Scheduled() && lastWriteAt_ && now - *lastWriteAt_ >= plan_.unplugAfterWrite) UnplugNow(now);
  }
  if (!radio_ && plugAt_ && now >= *plugAt_) Plug(now);
  return out;
}

std::optional<Micros> RadioBench::NextEvent() const {
  std::optional<Micros> next;
  const auto consider = [&](Micros t) { next = next ? std::min(*next, t) : t; };
  if (wire_) {
    if (const auto w = wire_->NextEvent()) consider(*w);
    if (plan_.Scheduled() && lastWriteAt_ && MayFollow()) consider(*lastWriteAt_ + plan_.unplugAfterWrite);
  }
  if (plugAt_) consider(*plugAt_);
  return next;
}

}  // namespace tq::sim
