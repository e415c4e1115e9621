/*
 * Gates a write before any byte is sent: the document's first unpackable channel or out-of-range
 * value becomes a refusal, and the radio's kill and stun bits choose a message key.
 */
#include "link/WriteChecks.h"

#include "link/TransferOutcome.h"
#include "model/FieldCatalogue.h"
#include "model/MemoryImage.h"

namespace tq {
namespace {

inline constexpr int kKeyRemoteKill = 9031;
inline constexpr int kKeyRemoteStun = 9032;

}  // namespace

int WriteRefusal::Address() const { return channel > 0 ? channel : kNoAddress; }

std::optional<WriteRefusal> CheckDocumentForWrite(const Document& doc) {
  // Unpackable channels are checked first and carry no value text; a nonzero result names the
  // channel.
  if (const int bad = FirstUnpackableChannel(doc.working); bad != 0) return WriteRefusal{bad, {}};
  if (const auto problem = fields::FirstRangeProblem(doc.working, doc.workingSide))
    return WriteRefusal{problem->channel, problem->Describe()};
  return std::nullopt;
}

int RadioRefusesWrite(bool remoteKill, bool remoteStun) {
  if (remoteKill) return kKeyRemoteKill;
  if (remoteStun) return kKeyRemoteStun;
  return 0;
}

}  // namespace tq
