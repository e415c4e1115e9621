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
    : make_(std::move(make)), timing_(timing), plan_(plan), pulls_(plan.pullAfterWrites) {
  Plug(0);
}

void RadioBench::Trace(const std::string& line) const {
  if (trace_) trace_(line);
}

void RadioBench::Plug(Micros /*now*/) {
  if (comingBack_) {
    comingBack_ = false;
    Trace("radio " + std::to_string(number_) + " plugged in again");
  } else {
    ++number_;
    radio_ = make_(number_);
    if (number_ > 1) Trace("radio " + std::to_string(number_) + " plugged in");
  }
  // Put back after a pull, a radio waits to be written again like a new one.
  used_ = false;
  radio_->OnRequest([this](RadioCore::Kind kind, Micros at) { Seen(kind, at); });
  wire_ = std::make_unique<RadioWire>(*radio_, timing_);
  plugged_ = true;
  writesAtPlug_ = radio_->Stats().writes;
  unplugAt_.reset();
  plugAt_.reset();
}

// What the PC does with the radio decides when it goes (see the header).
void RadioBench::Seen(RadioCore::Kind kind, Micros at) {
  if (RadioCore::IsHandshake(kind)) {
    if (used_ && plan_.Scheduled() && MayFollow() && !unplugAt_) unplugAt_ = at + plan_.unplugAfterWrite;
    return;
  }
  if (kind == RadioCore::Kind::End) return;
  used_ = true;
  // A block request before the time is up keeps the radio; one that comes
  // later (the caller was late to look) does not bring it back.
  if (RadioCore::IsBlock(kind) && unplugAt_ && at < *unplugAt_) unplugAt_.reset();
}

void RadioBench::Leave(Micros now, bool comingBack) {
  const std::string writes = std::to_string(radio_->Stats().writes) + " block write(s)";
  Trace("radio " + std::to_string(number_) + (comingBack ? " pulled after " : " unplugged after ") + writes +
        (comingBack ? "; the same radio comes back" : ""));
  radio_->Disconnect();
  radio_->OnRequest(nullptr);
  wire_.reset();
  plugged_ = false;
  comingBack_ = comingBack;
  unplugAt_.reset();
  ++left_;
  plugAt_ = now + plan_.unpluggedFor;
  if (onUnplugged_) onUnplugged_(number_, *radio_);
}

void RadioBench::UnplugNow(Micros now) {
  if (plugged_ && MayFollow()) Leave(now, false);
}

void RadioBench::PullNow(Micros now) {
  if (plugged_) Leave(now, true);
}

// The planned pull comes once the radio has taken its count of block writes
// since it was plugged in and the last acknowledge has reached the PC.
bool RadioBench::PullDue() const {
  const auto it = pulls_.find(number_);
  return it != pulls_.end() && radio_->Stats().writes - writesAtPlug_ >= it->second && wire_->PendingToPc() == 0;
}

void RadioBench::FromPc(std::span<const std::uint8_t> bytes, Micros now) {
  if (wire_) wire_->FromPc(bytes, now);  // unplugged: the bytes go nowhere
}

std::vector<std::uint8_t> RadioBench::ToPc(Micros now) {
  std::vector<std::uint8_t> out;
  if (plugged_) {
    out = wire_->ToPc(now);
    if (PullDue()) {
      pulls_.erase(number_);
      Leave(now, true);
    } else if (unplugAt_ && now >= *unplugAt_ && MayFollow()) {
      Leave(now, false);
    }
  }
  if (!plugged_ && plugAt_ && now >= *plugAt_) Plug(now);
  return out;
}

std::optional<Micros> RadioBench::NextEvent() const {
  std::optional<Micros> next;
  const auto consider = [&](Micros t) { next = next ? std::min(*next, t) : t; };
  if (plugged_) {
    if (const auto w = wire_->NextEvent()) consider(*w);
    if (unplugAt_ && MayFollow()) consider(*unplugAt_);
  }
  if (plugAt_) consider(*plugAt_);
  return next;
}

}  // namespace tq::sim
