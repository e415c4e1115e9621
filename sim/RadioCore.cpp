/*
 * Turns PC bytes into radio replies: each byte joins a pending buffer, Recognise decides whether
 * its start is a whole request, part of one or a byte to skip, Serve applies the silence and
 * handshake gates and the fault plan, and Answer builds the reply while changing memory and
 * programming mode. A handshake must come before any other request is answered, and End or
 * Disconnect ends programming mode. Expire drops a half-received request after a pause. Counters
 * in stats_, readReplies_ and resendsAt_ run for the radio's whole life.
 */
#include "RadioCore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifndef TQ_DEFAULT_FIRMWARE
// A build can set the reported firmware by defining this macro; otherwise this text is used.
#define TQ_DEFAULT_FIRMWARE "V100"
#endif

namespace tq::sim {
namespace {

constexpr std::size_t WordLength(const char* word) { return std::char_traits<char>::length(word); }

std::string Hex4(std::size_t address) {
  char text[8];
  // Addresses stay below kMemorySize (0x2000), so four digits always suffice, e.g. 0x0B00 gives
  // "0B00".
  std::snprintf(text, sizeof text, "%04zX", address);
  return text;
}

// Address of a block request or write frame (bytes 1 and 2, high byte first).
std::size_t AddressOf(std::span<const std::uint8_t> request) {
  // For example 'R' 0x0B 0x10 gives 0x0B10.
  return (static_cast<std::size_t>(request[1]) << 8) | request[2];
}

const char* KindName(int kind) {
  // Indexed by the enumerator's value, so this must keep the order of enum Kind.
  static const char* const names[] = {"PROGRAM", "UEJMBDX", "ident", "read", "write", "END"};
  return names[kind];
}

}  // namespace

const char* DefaultFirmware() { return TQ_DEFAULT_FIRMWARE; }

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  char one[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // No blank before the first byte, so {0x06, 0x0A} gives "06 0A".
    std::snprintf(one, sizeof one, i ? " %02X" : "%02X", bytes[i]);
    text += one;
  }
  return text;
}

std::uint8_t RadioCore::Checksum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  // Only the low byte counts: 0xFF + 0x02 = 0x101 gives 0x01.
  return static_cast<std::uint8_t>(sum & 0xFF);
}

// Seeding from the plan makes drops and stray bytes repeat from run to run with the same seed.
RadioCore::RadioCore(const FaultPlan& faults) : faults_(faults), rng_(faults.seed) {
  memory_.fill(kErased);
  SetModelCode("MV734G");
  SetBandCode(0);
  SetFirmware(DefaultFirmware());
  SetOptionBits(kOptDtmf | kOptScrambler);
  // A radio fresh from the factory: dealer data filled in, no password, no
  // service history, no protection question.
  SetText(kAreaCode, "0001");
  SetText(kManufactureCode, "01-1-E-1");
  SetText(kUserCode, "001A");
  SetText(kSerialNumber, "2024010100000001");
  SetText(kProducedDate, "2024-01-01");
  SetText(kDealerCode, "SIM DEALER");
  SetText(kStockDate, "2024-01-02");
  SetText(kSellDate, "2024-01-03");
  SetText(kSeller, "RADIOSIM");
  for (std::size_t i = 0; i < kBlockLength; ++i)
    memory_[kTestDataBlock + i] = static_cast<std::uint8_t>(i + 1);
  // The test block holds 0x01..0x0F, with 0xA5 in its last byte instead of 0x10.
  memory_[kTestDataBlock + kBlockLength - 1] = 0xA5;
}

bool RadioCore::LoadMemory(std::span<const std::uint8_t> image) {
  // On a wrong size nothing is copied and memory stays as it was.
  if (image.size() != kMemorySize) return false;
  std::copy(image.begin(), image.end(), memory_.begin());
  return true;
}

bool RadioCore::LoadMainBuffer(std::span<const std::uint8_t> buffer) {
  if (buffer.size() != kMainBufferSize) return false;
  std::copy(buffer.begin(), buffer.end(), memory_.begin() + kMainBufferBase);
  return true;
}

void RadioCore::SetText(const TextField& field, const std::string& text) {
  for (std::size_t i = 0; i < field.length; ++i)
    memory_[field.address + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0x00;
}

std::string RadioCore::Text(const TextField& field) const {
  std::string text;
  for (std::size_t i = 0; i < field.length; ++i) {
    const std::uint8_t b = memory_[field.address + i];
    // An erased field (all 0xFF) reads as an empty text.
    if (b == 0x00 || b == kErased) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

void RadioCore::SetModelCode(const std::string& code) { SetText({kModelCode, kModelCodeLength}, code); }
void RadioCore::SetBandCode(std::uint8_t band) { memory_[kBandCode] = band; }
void RadioCore::SetFirmware(const std::string& version) { SetText({kFirmware, kFirmwareLength}, version); }
void RadioCore::SetOptionBits(std::uint8_t bits) { memory_[kOptionBits] = bits; }
void RadioCore::SetPassword(const std::string& password) { SetText(kProgramPassword, password); }

void RadioCore::SetFaults(const FaultPlan& faults) {
  faults_ = faults;
  // Reseeding restarts the random sequence, but the counters that dropEvery, corruptEvery and
  // resendCount go by are kept.
  rng_.seed(faults.seed);
}

void RadioCore::Trace(const std::string& line) const {
  if (trace_) trace_(line);
}

std::uint32_t RadioCore::Random() { return static_cast<std::uint32_t>(rng_()); }

void RadioCore::NoteStray() {
  // A run of skipped bytes becomes one trace line, written when the next whole request is found.
  if (straySinceLast_ == 0) return;
  Trace("skipped " + std::to_string(straySinceLast_) + " stray byte(s)");
  straySinceLast_ = 0;
}

void RadioCore::Expire(Micros now) {
  // Strictly longer than the timeout: with the last byte at 0, the pending bytes are dropped from
  // 100001 on, the time StallDeadline reports.
  if (pending_.empty() || now - lastByteAt_ <= kStallTimeoutUs) return;
  ++stats_.stalls;
  Trace("line quiet: dropped half-received " + HexBytes(pending_));
  pending_.clear();
}

void RadioCore::Disconnect() {
  if (!pending_.empty()) Trace("cable pulled: lost half-received " + HexBytes(pending_));
  pending_.clear();
  straySinceLast_ = 0;
  // Without this the next PC could skip the handshake.
  programming_ = false;
}

std::vector<std::uint8_t> RadioCore::Receive(std::span<const std::uint8_t> bytes, Micros at) {
  std::vector<std::uint8_t> out;
  for (auto b : bytes) {
    auto reply = Receive(b, at);
    out.insert(out.end(), reply.begin(), reply.end());
  }
  return out;
}

std::vector<std::uint8_t> RadioCore::Receive(std::uint8_t byte, Micros at) {
  // Expiry must run before lastByteAt_ moves to this byte, or the gap would never show.
  Expire(at);
  lastByteAt_ = at;
  pending_.push_back(byte);
  std::vector<std::uint8_t> out;
  // Skipping one byte can bring a request start further on to the front, so the buffer is looked
  // at again until it needs more bytes or is empty.
  while (!pending_.empty()) {
    const Found found = Recognise();
    if (found.match == Match::NeedMore) break;
    if (found.match == Match::Stray) {
      // Not the start of any request: skip one byte and look again.
      pending_.erase(pending_.begin());
      ++straySinceLast_;
      ++stats_.strayBytes;
      continue;
    }
    NoteStray();
    // The request is copied out before those bytes are erased from pending_.
    std::vector<std::uint8_t> request(pending_.begin(), pending_.begin() + found.length);
    pending_.erase(pending_.begin(), pending_.begin() + found.length);
    auto reply = Serve(found.kind, request, at);
    out.insert(out.end(), reply.begin(), reply.end());
  }
  return out;
}

// Looks at the start of the pending bytes: a whole request, the beginning of
// one that needs more bytes, or a byte that cannot begin a request.
RadioCore::Found RadioCore::Recognise() const {
  const auto& p = pending_;
  auto word = [&](const char* text, Kind kind) -> Found {
    const std::size_t n = WordLength(text);
    // Only the bytes present are compared: "PRO" needs more, "PRX" is stray at once.
    for (std::size_t i = 0; i < p.size() && i < n; ++i)
      if (p[i] != static_cast<std::uint8_t>(text[i])) return {Match::Stray};
    if (p.size() < n) return {Match::NeedMore};
    return {Match::Complete, kind, n};
  };
  // Block requests: the address must leave room for a whole block inside
  // memory and the length byte must be 16; anything else is not a request.
  auto block = [&](Kind kind, std::size_t length) -> Found {
    // The high byte alone is checked as soon as it arrives: 0x20 puts any block past 0x2000. With
    // 0x1F, a low byte of 0xF8 is rejected (0x2008), 0xF0 is accepted (ends at 0x2000).
    if (p.size() >= 2 && (static_cast<std::size_t>(p[1]) << 8) + kBlockLength > kMemorySize)
      return {Match::Stray};
    if (p.size() >= 3 && AddressOf(p) + kBlockLength > kMemorySize) return {Match::Stray};
    if (p.size() >= 4 && p[3] != kBlockLength) return {Match::Stray};
    if (p.size() < length) return {Match::NeedMore};
    // A write frame whose 22nd byte is not 0x06 is stray, so its first byte is skipped.
    if (kind == Kind::Write && p[length - 1] != kAck) return {Match::Stray};
    return {Match::Complete, kind, length};
  };
  switch (p[0]) {
    case kProgramWord[0]: return word(kProgramWord, Kind::Program);
    case kSetupWord[0]: return word(kSetupWord, Kind::Setup);
    case kEndWord[0]: return word(kEndWord, Kind::End);
    // The identification request is a single byte and complete at once.
    case kIdentRequest: return {Match::Complete, Kind::Ident, 1};
    case kReadTag: return block(Kind::Read, kReadRequestLength);
    case kWriteTag: return block(Kind::Write, kWriteFrameLength);
    default: return {Match::Stray};
  }
}

std::vector<std::uint8_t> RadioCore::Serve(Kind kind, std::span<const std::uint8_t> request, Micros at) {
  ++stats_.requests;
  std::string what = std::string("PC> ") + KindName(static_cast<int>(kind));
  if (IsBlock(kind)) what += " " + Hex4(AddressOf(request));
  Trace(what);
  // The sink is told before the gates, so the bench also sees requests that are then ignored or
  // whose replies are dropped.
  if (onRequest_ && (IsHandshake(kind) || programming_)) onRequest_(kind, at);

  const bool isBlock = IsBlock(kind);
  // silentAfter counts served block requests: with 3, the fourth block request starts the silence;
  // with 0, the first. From then on handshakes are ignored too.
  if (!silent_ && isBlock && faults_.silentAfter >= 0 && stats_.blocks >= faults_.silentAfter) {
    silent_ = true;
    Trace("fault: radio goes silent for good");
  }
  if (silent_) {
    ++stats_.ignored;
    return {};
  }
  // Every request other than a handshake needs programming mode.
  if (!IsHandshake(kind) && !programming_) {
    ++stats_.ignored;
    Trace("ignored: no handshake yet");
    return {};
  }
  // Counted only past both gates, so ignored requests never bring silence nearer.
  if (isBlock) ++stats_.blocks;

  std::vector<std::uint8_t> reply = Answer(kind, request);
  ++stats_.replies;
  const int n = stats_.replies;
  // Drops come after Answer, so a lost reply's write or mode change has still taken effect.
  // Random() is uniform over 32 bits: a dropRate of 0.25 drops when it is below 2^30, about one
  // reply in four.
  if ((faults_.dropEvery > 0 && n % faults_.dropEvery == 0) ||
      (faults_.dropRate > 0.0 && Random() < faults_.dropRate * 4294967296.0)) {
    ++stats_.dropped;
    Trace("fault: reply lost (" + HexBytes(reply) + ")");
    return {};
  }
  if (faults_.garbageEvery > 0 && n % faults_.garbageEvery == 0) {
    // Stray bytes on the line; never 0x06 or 0x0A, so that they cannot pass
    // for an acknowledge or a resend request of their own.
    std::vector<std::uint8_t> junk(1 + Random() % 4);
    for (auto& b : junk) {
      do b = static_cast<std::uint8_t>(Random() & 0xFF); while (b == kAck || b == kResend);
    }
    ++stats_.garbageBursts;
    Trace("fault: stray bytes " + HexBytes(junk));
    reply.insert(reply.begin(), junk.begin(), junk.end());
  }
  Trace("RADIO> " + HexBytes(reply));
  return reply;
}

std::vector<std::uint8_t> RadioCore::Answer(Kind kind, std::span<const std::uint8_t> request) {
  std::vector<std::uint8_t> reply;
  switch (kind) {
    case Kind::Program:
    case Kind::Setup:
      programming_ = true;
      reply = {static_cast<std::uint8_t>(kHandshakeReply[0]),
               static_cast<std::uint8_t>(kHandshakeReply[1]), kAck};
      break;
    case Kind::Ident:
      reply.push_back(kIdentReplyTag);
      // 'P', the first 14 model-block bytes and 0x06: 16 bytes.
      reply.insert(reply.end(), memory_.begin() + kModelBlock,
                   memory_.begin() + kModelBlock + kIdentLength);
      reply.push_back(kAck);
      break;
    case Kind::Read: {
      const std::size_t address = AddressOf(request);
      reply = {kWriteTag, request[1], request[2], static_cast<std::uint8_t>(kBlockLength)};
      reply.insert(reply.end(), memory_.begin() + address,
                   memory_.begin() + address + kBlockLength);
      // The sum covers everything but the tag: address, length and the 16 data bytes; with the sum
      // and 0x06 the reply is 22 bytes.
      std::uint8_t sum = Checksum(std::span(reply).subspan(1));
      ++readReplies_;
      // readReplies_ counts read replies only, apart from stats_.replies.
      if (faults_.corruptEvery > 0 && readReplies_ % faults_.corruptEvery == 0) {
        ++stats_.corrupted;
        Trace("fault: wrong checksum on " + Hex4(address));
        sum = static_cast<std::uint8_t>(sum + 1);
      }
      reply.push_back(sum);
      reply.push_back(kAck);
      break;
    }
    case Kind::Write: {
      const std::size_t address = AddressOf(request);
      // Bytes 1..19 are address, length and data; the frame's sum is byte 20.
      const std::uint8_t sum = Checksum(request.subspan(1, 3 + kBlockLength));
      if (sum != request[4 + kBlockLength]) {
        ++stats_.badChecksums;
        ++stats_.resendsAsked;
        Trace("bad checksum: expected " + HexBytes(std::span(&sum, 1)) + ", asking again");
        reply = {kResend};
        break;
      }
      // Per address: with resendCount 2, the first two frames for an address get 0x0A and the
      // third is taken; the count then resets, so the next write there is refused twice again.
      int& asked = resendsAt_[address];
      if (asked < faults_.resendCount) {
        ++asked;
        ++stats_.resendsAsked;
        Trace("fault: asking for " + Hex4(address) + " again");
        reply = {kResend};
        break;
      }
      asked = 0;
      ++stats_.writes;
      // Counted in writes and acknowledged, but memory keeps its old contents.
      if (faults_.badBlock >= 0 && address == static_cast<std::size_t>(faults_.badBlock)) {
        ++stats_.lostWrites;
        Trace("fault: block " + Hex4(address) + " acknowledged but not kept");
        reply = {kAck};
        break;
      }
      std::copy(request.begin() + 4, request.begin() + 4 + kBlockLength, memory_.begin() + address);
      reply = {kAck};
      break;
    }
    case Kind::End:
      // After End, only a new handshake brings the radio back into programming mode.
      programming_ = false;
      reply = {kAck};
      break;
  }
  return reply;
}

}  // namespace tq::sim
