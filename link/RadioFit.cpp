#include "link/RadioFit.h"

#include "model/Bands.h"

namespace tq {
namespace {

// Text of single-byte characters up to the first 0x00.
std::string TextUpToNul(std::span<const std::uint8_t> bytes) {
  std::string s;
  for (std::uint8_t b : bytes) {
    if (b == 0x00) break;
    s.push_back(static_cast<char>(b));
  }
  return s;
}

// The group of a band code: the low byte divided by 8.
int BandGroup(int band) { return (band & 0xFF) / 8; }

}  // namespace

RadioIdentity IdentityOf(std::span<const std::uint8_t, 16> reply) {
  RadioIdentity id;
  id.model = TextUpToNul(reply.subspan(1, 7));
  id.band = reply[8];
  id.version = TextUpToNul(reply.subspan(9, 4));
  return id;
}

// The three tests for the transfer's own kind; when one fails, the model is
// judged again as for a write, and the first reason that holds is the verdict.
RadioFit JudgeRadioFit(const DocumentIdentity& document, const RadioIdentity& radio, int transferKind,
                       bool testMode, const VersionTable& versions) {
  const bool modelOk = ModelCompatible(document.model, radio.model, transferKind, testMode);
  const bool bandOk = BandCompatible(document.band, radio.band, transferKind);
  const bool versionOk = versions.Supports(kOwnVersion, radio.version);
  if (modelOk && bandOk && versionOk) return RadioFit::Fits;

  if (!ModelCompatible(document.model, radio.model, kTransferWrite, testMode)) return RadioFit::OtherModel;
  if (!versionOk) return RadioFit::OtherVersion;
  const int group = BandGroup(document.band);
  return group == BandGroup(radio.band) && group <= 3 ? RadioFit::SameBandGroup : RadioFit::OtherBand;
}

}  // namespace tq
