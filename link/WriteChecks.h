#pragma once
// The checks of a write before it sends anything to a radio: the document
// must go to the radio as it stands (every channel packable, every value
// one its page offers: nothing is sent bent), and the radio must let itself
// be written (its remote-kill and remote-stun option bits). Whether the
// radio fits the document at all is link/RadioFit.h.
#include <optional>
#include <string>

#include "model/Document.h"

namespace tq {

// Why a document is not sent.
struct WriteRefusal {
  // ChNo of the channel at fault; 0 for a radio-wide setting.
  int channel = 0;
  // The value outside what its field takes, as named ("CH-2 TxPower = 4",
  // "Settings.Features.SquelchLevel = 12"); empty when the channel's receive
  // frequency is neither empty nor a number (it cannot be packed).
  std::string value;

  // The address a failed transfer names for it: the channel number, or
  // kNoAddress for a setting.
  int Address() const;
};

// The first reason the document cannot be sent: a channel that cannot be
// packed (in list order), then a value outside its field's values (the
// channels, then the settings). Nothing when it can be sent.
std::optional<WriteRefusal> CheckDocumentForWrite(const Document& doc);

// Language key of the message of a radio that refuses to be written: 9031
// with the remote-kill bit set, else 9032 with the remote-stun bit set; 0
// when it may be written.
int RadioRefusesWrite(bool remoteKill, bool remoteStun);

}  // namespace tq
