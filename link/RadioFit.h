#pragma once
// Whether the radio on the cable fits the document, judged before a read or
// a write moves any data: its model code, band code and firmware version
// (from the identification reply) against the document's model and band and
// the version table. A pure judgement: the link asks the questions that the
// verdict calls for and words the messages.
#include <cstdint>
#include <span>
#include <string>

#include "model/VersionTable.h"

namespace tq {

// The radio as its identification reply ('P', model code, band code,
// firmware version, option bits, ..., 0x06) describes it.
struct RadioIdentity {
  std::string model;    // bytes 1..7 up to the first 0x00
  int band = 0;         // byte 8
  std::string version;  // bytes 9..12 up to the first 0x00
};
RadioIdentity IdentityOf(std::span<const std::uint8_t, 16> identReply);

// What the document holds.
struct DocumentIdentity {
  std::string model;  // as compared: trailing blanks removed, cut at the first NUL
  int band = 0;
};

enum class RadioFit {
  Fits,              // the transfer goes on
  OtherModel,        // refused (9012, with the two model names)
  SameBandGroup,     // another band of the same group (0..3): asked (9014), OK goes on
  OtherBand,         // refused (9030)
  OtherVersion,      // refused; the radio's version may be handed over (the version message)
};

// transferKind: kTransferRead or kTransferWrite (model/Bands.h). In test mode
// a write may go to the other model of the family.
RadioFit JudgeRadioFit(const DocumentIdentity& document, const RadioIdentity& radio, int transferKind,
                       bool testMode, const VersionTable& versions);

}  // namespace tq
