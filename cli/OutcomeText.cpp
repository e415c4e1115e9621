/*
 * Turns a transfer's outcome into the closing line the terminal shows after a failed transfer.
 * Reason picks the wording from the failure kind, using KindName to name the transfer and Hex to
 * give the block address. TransferFailureLine adds a warning when part of the new data already
 * reached the radio. A successful outcome gives an empty text, so callers print only a non-empty
 * line.
 */
#include "cli/OutcomeText.h"

#include <cstdio>

#include "link/ModComm.h"

namespace tq::cli {

namespace {

// Masking to 16 bits keeps the text at six characters plus the terminator, which fits the
// eight-byte buffer: 0x1A2B3 prints as "0xA2B3" and 16 prints as "0x0010".
std::string Hex(int address) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", address & 0xFFFF);
  return buf;
}

// Any kind value other than the three named here is called "transfer".
const char* KindName(int kind) {
  switch (kind) {
    case kKindRead: return "read";
    case kKindWrite: return "write";
    case kKindInfoRead: return "radio information read";
    default: return "transfer";
  }
}

}  // namespace

namespace {

// Cancelled drops the "failed: " prefix. NoAnswer and RefusedBlock give the address as a hex
// block. BadData gives the address as a decimal channel number, or names a setting when there is
// no address.
std::string Reason(const TransferOutcome& o, const TextSource& texts) {
  const std::string failed = std::string(KindName(o.kind)) + " failed: ";
  switch (o.failure) {
    case TransferFailure::None: return {};
    case TransferFailure::Port: return failed + "the port did not open (" + PortFailureText(texts, o.port) + ")";
    case TransferFailure::NoAnswer:
      return failed + (o.address == kNoAddress ? "the radio did not answer the handshake or the identification"
                                               : "the radio stopped answering at block " + Hex(o.address));
    case TransferFailure::RefusedBlock:
      return failed + "the radio did not take block " + Hex(o.address) + ": it kept asking for it again";
    case TransferFailure::Refused: return failed + "the radio refuses programming (remote kill or stun is set)";
    case TransferFailure::WrongModel:
      return failed + "the radio does not fit the data (model, band or firmware version)";
    case TransferFailure::Password: return failed + "the radio's password was not given or did not match";
    case TransferFailure::Cancelled:
      return std::string(KindName(o.kind)) + " cancelled" + (o.partlyWritten ? "" : "; nothing was sent");
    case TransferFailure::BadData:
      return failed + (o.address == kNoAddress ? std::string("a setting")
                                               : "channel " + std::to_string(o.address)) +
             " cannot be sent to a radio; nothing was sent";
  }
  // Reached only for a failure value outside the cases above; the empty text reads as success.
  return {};
}

}  // namespace

std::string TransferFailureLine(const TransferOutcome& o, const TextSource& texts) {
  std::string line = Reason(o, texts);
  // Reason is empty only for None, so only a real failure gets the warning: a cancelled write with
  // partlyWritten reads "write cancelled; the radio now holds only part of the new data: ...".
  if (!line.empty() && o.partlyWritten)
    line += "; the radio now holds only part of the new data: write it again before using it";
  return line;
}

}  // namespace tq::cli
