// The checks of a write before anything is sent: a channel that cannot be
// packed, a value outside what its field takes, and a radio that refuses
// being written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/TransferOutcome.h"
#include "link/WriteChecks.h"

namespace tq {
namespace {

Document Sendable() {
  Document doc;
  doc.modelName = "MV734G";
  doc.SetBandText("400 - 480 MHz");
  doc.working.Settings.Dtmf.OwnId = "000";
  doc.working.Settings.Dtmf.OwnIdLength = 3;
  doc.working.Settings.Keys = KeyRecord{10, 10, 1, 2, 3, 4};
  for (int chNo : {1, 5, 9}) {
    ChannelRecord ch;
    ch.ChNo = static_cast<Integer>(chNo);
    ch.RxFre = "43510000";
    ch.OffSet = "0000000";
    doc.working.Channels[static_cast<std::size_t>(doc.working.ChannelCount++)] = ch;
  }
  return doc;
}

TEST(WriteChecks, TheFirstReasonNotToSendIsNamed) {
  struct Case {
    const char* what;
    std::function<void(Document&)> bend;
    int channel;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"a frequency that is no number", [](Document& d) { d.working.Channels[2].RxFre = "43X20000"; }, 9, ""},
      {"a channel value", [](Document& d) { d.working.Channels[1].TxPower = 4; }, 5, "CH-5 TxPower = 4"},
      {"a setting", [](Document& d) { d.working.Settings.Features.SquelchLevel = 12; }, 0,
       "Settings.Features.SquelchLevel = 12"},
      // A channel that cannot be packed comes first, wherever it stands.
      {"both", [](Document& d) {
         d.working.Channels[0].TxPower = 4;
         d.working.Channels[2].RxFre = "43X20000";
       }, 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc = Sendable();
    c.bend(doc);
    const auto refusal = CheckDocumentForWrite(doc);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->channel, c.channel);
    EXPECT_EQ(refusal->value, c.value);
    EXPECT_EQ(refusal->Address(), c.channel > 0 ? c.channel : kNoAddress);
  }
  const auto none = CheckDocumentForWrite(Sendable());
  EXPECT_FALSE(none) << none->value;
}

TEST(WriteChecks, ARadioWithTheKillOrStunBitIsNotWritten) {
  EXPECT_EQ(RadioRefusesWrite(false, false), 0);
  EXPECT_EQ(RadioRefusesWrite(true, false), 9031);
  EXPECT_EQ(RadioRefusesWrite(false, true), 9032);
  EXPECT_EQ(RadioRefusesWrite(true, true), 9031);
}

}  // namespace
}  // namespace tq
