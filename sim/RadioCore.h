#pragma once
// The simulated radio: its memory and the radio side of the programming
// protocol. Bytes go in with the time they arrived, reply bytes come out.
// Nothing here does I/O or reads a clock; pacing, latency and the cable echo
// are RadioWire's business.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "RadioMemoryMap.h"

namespace tq::sim {

// Time in microseconds on whatever clock the caller runs (virtual in tests).
using Micros = std::int64_t;

// The firmware version a new radio reports unless told otherwise.
const char* DefaultFirmware();

// Misbehaviour on purpose, to exercise the PC side's error handling.
// Counters start when the radio is made and run for its whole life.
struct FaultPlan {
  double dropRate = 0.0;   // each reply is lost with this probability
  int dropEvery = 0;       // every Nth reply (of any kind) is lost; 0: never
  int corruptEvery = 0;    // every Nth block-read reply carries a wrong checksum; 0: never
  int resendCount = 0;     // every block write is answered with 0x0A this often before it is taken
  int garbageEvery = 0;    // 1..4 stray bytes go out before every Nth reply; 0: never
  int silentAfter = -1;    // after this many block requests the radio answers nothing, for good; -1: never
  int badBlock = -1;       // writes to the block at this address are acknowledged but not kept; -1: none
  std::uint32_t seed = 1;  // for dropRate and the stray bytes
};

// What the radio did, for logs and tests.
struct RadioStats {
  int requests = 0;          // complete requests recognised
  int replies = 0;           // replies produced (before drops)
  int dropped = 0;           // replies lost on purpose
  int corrupted = 0;         // read replies sent with a wrong checksum
  int resendsAsked = 0;      // 0x0A answers (bad checksum or fault)
  int badChecksums = 0;      // write frames whose checksum was wrong
  int garbageBursts = 0;     // stray-byte bursts sent
  int blocks = 0;            // block requests (read or write) that were served
  int writes = 0;            // block writes taken into memory
  int strayBytes = 0;        // input bytes skipped while looking for a request
  int stalls = 0;            // half-received requests dropped after a pause
  int ignored = 0;           // requests left unanswered (no handshake yet, silent)
  int lostWrites = 0;        // block writes acknowledged but not kept (badBlock)
};

class RadioCore {
 public:
  // The requests the radio recognises; Program and Setup are the two handshakes.
  enum class Kind { Program, Setup, Ident, Read, Write, End };
  using TraceSink = std::function<void(const std::string&)>;
  // Told of every request the radio takes up (a handshake, or anything after
  // one), answered or not (faults), with the time its last byte arrived: the
  // bench watches what the PC does with a radio.
  using RequestSink = std::function<void(Kind, Micros)>;

  // A radio with erased memory, the default model block (MV734G, band 0,
  // DefaultFirmware(), DTMF and scrambler bits) and a filled-in information block.
  explicit RadioCore(const FaultPlan& faults = {});

  // --- memory ---
  std::span<const std::uint8_t> Memory() const { return memory_; }
  // A whole memory image (exactly kMemorySize bytes). False for any other size.
  bool LoadMemory(std::span<const std::uint8_t> image);
  // The programming part 0x0000..0x0B0F (exactly kMainBufferSize bytes), as a
  // PC would have packed it before a write; the rest of memory is kept.
  // False for any other size. This is the way in for a data file too: pack
  // the file's image with the program's own packer into a main buffer and
  // hand that buffer here.
  // Note that the buffer's model block (0x0B00..0x0B0F) replaces the radio's
  // model code, band and firmware; set them again afterwards to keep them.
  bool LoadMainBuffer(std::span<const std::uint8_t> buffer);

  // --- model block and password (written straight into memory) ---
  // Texts longer than their field are cut; the caller checks lengths.
  void SetModelCode(const std::string& code);      // 7 bytes, 0x00 padded
  void SetBandCode(std::uint8_t band);
  void SetFirmware(const std::string& version);    // 4 bytes, 0x00 padded
  void SetOptionBits(std::uint8_t bits);
  void SetPassword(const std::string& password);   // 4 bytes at 0x0B3C, 0x00 padded
  // Writes a text field: its characters, then 0x00 up to the field's length.
  void SetText(const TextField& field, const std::string& text);
  // A text field's characters, up to the first 0x00 or 0xFF.
  std::string Text(const TextField& field) const;

  void SetFaults(const FaultPlan& faults);
  // Receives one line per request, reply and fault; none when unset.
  void SetTrace(TraceSink sink) { trace_ = std::move(sink); }
  void OnRequest(RequestSink sink) { onRequest_ = std::move(sink); }
  static bool IsHandshake(Kind kind) { return kind == Kind::Program || kind == Kind::Setup; }
  static bool IsBlock(Kind kind) { return kind == Kind::Read || kind == Kind::Write; }

  // --- the wire ---
  // One byte from the PC, arrived at `at` (times never go backwards). Returns
  // what the radio sends back once the byte completes a request: the reply,
  // possibly preceded by stray bytes, or nothing.
  std::vector<std::uint8_t> Receive(std::uint8_t byte, Micros at);
  // Several bytes arrived at the same time; the replies, concatenated.
  std::vector<std::uint8_t> Receive(std::span<const std::uint8_t> bytes, Micros at);
  // Drops a half-received request when nothing has arrived for longer than
  // kStallTimeoutUs (Receive also checks this before taking a new byte).
  void Expire(Micros now);
  // The cable was pulled: a half-received request is lost and the radio
  // leaves programming mode (the next PC must start with a handshake).
  // Memory, faults and counters stay.
  void Disconnect();

  std::size_t PendingBytes() const { return pending_.size(); }
  // When a half-received request will be dropped unless more bytes come;
  // empty when nothing is pending.
  std::optional<Micros> StallDeadline() const {
    if (pending_.empty()) return std::nullopt;
    return lastByteAt_ + kStallTimeoutUs + 1;
  }
  bool Programming() const { return programming_; }
  bool Silent() const { return silent_; }
  const RadioStats& Stats() const { return stats_; }

  // Low 8 bits of the sum of the given bytes (address, length and data).
  static std::uint8_t Checksum(std::span<const std::uint8_t> bytes);

 private:
  enum class Match { NeedMore, Stray, Complete };
  struct Found {
    Match match;
    Kind kind = Kind::End;
    std::size_t length = 0;
  };

  Found Recognise() const;
  std::vector<std::uint8_t> Serve(Kind kind, std::span<const std::uint8_t> request, Micros at);
  std::vector<std::uint8_t> Answer(Kind kind, std::span<const std::uint8_t> request);
  void NoteStray();
  void Trace(const std::string& line) const;
  std::uint32_t Random();

  std::array<std::uint8_t, kMemorySize> memory_{};
  FaultPlan faults_;
  std::mt19937 rng_;
  TraceSink trace_;
  RequestSink onRequest_;

  std::vector<std::uint8_t> pending_;
  Micros lastByteAt_ = 0;
  int straySinceLast_ = 0;
  bool programming_ = false;
  bool silent_ = false;
  int readReplies_ = 0;
  std::map<std::size_t, int> resendsAt_;  // write address → 0x0A answers given so far
  RadioStats stats_;
};

// Hexadecimal bytes separated by blanks, for traces.
std::string HexBytes(std::span<const std::uint8_t> bytes);

}  // namespace tq::sim
