#pragma once
// How a transfer ended: what failed, where, and for a port that would not
// open, why. The link reports one outcome at the end of every transfer it
// started (TransferObserver); the windows and the command-line tool word
// their messages from it.
#include <string>
#include <utility>

#include "link/LinkPorts.h"
#include "model/Ui.h"

namespace tq {

enum class TransferFailure {
  None,        // the transfer succeeded
  Port,        // the port would not open (PortFailure tells why)
  NoAnswer,    // the radio stopped answering and the user gave up
  RefusedBlock,  // the radio kept asking for a block again (0x0A) and the user gave up
  Refused,     // the radio refuses programming (remote kill or stun)
  WrongModel,  // the radio does not fit the document (model, band or version)
  Password,    // the radio's password was not given or did not match
  Cancelled,   // the user cancelled: the confirmation (nothing was sent), or the
               // progress window's Cancel during the transfer
  BadData,     // the document holds a channel the radio cannot take; nothing sent
};

inline constexpr int kNoAddress = -1;

struct TransferOutcome {
  int kind = 0;  // kKindRead, kKindWrite or kKindInfoRead
  TransferFailure failure = TransferFailure::None;
  // NoAnswer: the address of the request the radio did not answer (a block,
  // the password block 0x0B30, the test-data block 0x1FF0); kNoAddress when
  // it did not answer the handshake or the identification.
  // RefusedBlock: the block the radio would not take.
  // Cancelled: as NoAnswer for a transfer cancelled under way.
  // BadData: the channel number; kNoAddress for a radio-wide setting.
  int address = kNoAddress;
  PortFailure port = {};  // Port
  // A write that failed after it had begun sending the data: the radio holds
  // part of the new data and part of its old.
  bool partlyWritten = false;

  bool Succeeded() const { return failure == TransferFailure::None; }

  static TransferOutcome Success(int kind) { return Failed(kind, TransferFailure::None); }
  static TransferOutcome Failed(int kind, TransferFailure why, int address = kNoAddress, PortFailure port = {}) {
    TransferOutcome o;
    o.kind = kind;
    o.failure = why;
    o.address = address;
    o.port = std::move(port);
    return o;
  }
};

// Language keys of the reasons shown beside message 9003.
inline constexpr int kKeyPortNotFound = 9080;
inline constexpr int kKeyPortPermission = 9081;
inline constexpr int kKeyPortBusy = 9082;
inline constexpr int kKeyPortSettings = 9083;
inline constexpr int kKeyPortOther = 9084;

// Why the port would not open, in the user's language, naming the device;
// empty when nothing is known.
std::string PortFailureText(const TextSource& texts, const PortFailure& failure);

}  // namespace tq
