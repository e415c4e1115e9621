#include "link/WriteChecks.h"

#include "link/TransferOutcome.h"
#include "model/FieldCatalogue.h"
#include "model/MemoryImage.h"

namespace tq {
namespace {

inline constexpr const char* kLineBreak = "\r\n";
// "A value is outside what the program offers; nothing was sent".
inline constexpr int kKeyValueOutOfRange = 9090;
inline constexpr int kKeyRemoteKill = 9031;
inline constexpr int kKeyRemoteStun = 9032;

}  // namespace

Message WriteRefusal::Words(const TextSource& texts) const {
  if (value.empty())
    return Message{std::string("Not IsNumeric") + kLineBreak + "CH-" + std::to_string(channel), Buttons::Ok,
                   Icon::Critical, {}, 0};
  return Message{texts.Text(kKeyValueOutOfRange) + kLineBreak + value, Buttons::Ok, Icon::Critical, {},
                 kKeyValueOutOfRange};
}

int WriteRefusal::Address() const { return channel > 0 ? channel : kNoAddress; }

std::optional<WriteRefusal> CheckDocumentForWrite(const Document& doc) {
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
