// Setting channel items of a document without a window.
#include <gtest/gtest.h>

#include "ChannelsFixture.h"
#include "channels/core/EditChannelItems.h"

namespace tq {
namespace {

using testing_channels::PutChannel;
using testing_channels::World;

// Each item is a pair of item number and text, applied to channel 18, which does not exist yet.
// With the last argument false, item 2 is read as a transmit frequency, not an offset.
TEST(EditChannelItems, CreatesAChannelAndSetsItsItemsInOrder) {
  World w;
  std::string error;
  ASSERT_TRUE(EditChannelItems(w.doc, w.fui.ui, 18,
                               {{1, "435.1"}, {4, "12"}, {6, "0"}, {2, "440.1"}}, false, &error))
      << error;
  const ChannelRecord* c = w.Channel(18);
  ASSERT_NE(c, nullptr);
  // 435.1 is stored as eight digits in 10 Hz units: 435,100,000 Hz / 10 = 43510000. Item 4 sets
  // both tones, so both read 12.
  EXPECT_EQ(c->RxFre.Raw(), "43510000");
  EXPECT_EQ(c->RxTone, 12);
  EXPECT_EQ(c->TxTone, 12);
  EXPECT_EQ(c->TxPower, 0);
  // 440.1 lies above 435.1, so the direction is 2. The 5 MHz difference is stored as seven digits
  // of 10 Hz units, "0500000".
  EXPECT_EQ(c->OffSetDir, 2);
  EXPECT_EQ(c->OffSet.Raw(), "0500000");
}

// With the last argument true, "-0.6" is read as an offset. That gives direction 1 and 0.6 MHz,
// which is "0060000" in the same units.
TEST(EditChannelItems, TheOffsetPreferenceReadsTheTransmitColumnAsAnOffset) {
  World w;
  PutChannel(w.doc, 1);
  ASSERT_TRUE(EditChannelItems(w.doc, w.fui.ui, 1, {{2, "-0.6"}}, true));
  EXPECT_EQ(w.Channel(1)->OffSetDir, 1);
  EXPECT_EQ(w.Channel(1)->OffSet.Raw(), "0060000");
}

// 300 is below the band, so the frequency is stored as 400.00000. Exactly one message key goes
// through the fake UI.
TEST(EditChannelItems, BandWarningsGoThroughTheUi) {
  World w;
  ASSERT_TRUE(EditChannelItems(w.doc, w.fui.ui, 1, {{1, "300"}}, false));
  EXPECT_EQ(w.Channel(1)->RxFre.Raw(), "40000000");
  EXPECT_EQ(w.fui.messages.Keys(), std::vector<int>{9021});
}

// Channels 0 and 129 are out of range, and every other case adds one bad item after a valid one.
// Each case must fail, fill the error text and leave the working image equal, so no item of a
// failing call may be applied.
TEST(EditChannelItems, BadArgumentsChangeNothing) {
  struct Case {
    int channel;
    std::vector<std::pair<int, std::string>> items;
  };
  const Case cases[] = {
      {0, {{1, "435"}}},
      {129, {{1, "435"}}},
      {1, {{1, "435"}, {23, "1"}}},
      {1, {{1, "435"}, {6, "3"}}},
      {1, {{1, "435"}, {4, "283"}}},
      {1, {{1, "435"}, {17, "x"}}},
      {1, {{1, "435"}, {13, "-1"}}},
      {1, {{1, "435"}, {0, "0"}}},
  };
  for (const auto& k : cases) {
    World w;
    PutChannel(w.doc, 2);
    const RadioImage before = w.doc.working;
    std::string error;
    EXPECT_FALSE(EditChannelItems(w.doc, w.fui.ui, k.channel, k.items, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(w.doc.working, before);
  }
}

// Channel 1 is removed while channel 2 still exists. Clearing the last channel still returns true
// but keeps it.
TEST(EditChannelItems, ClearingTheReceiveFrequencyRemovesAChannelButNotTheLast) {
  World w;
  PutChannel(w.doc, 1);
  PutChannel(w.doc, 2);
  ASSERT_TRUE(EditChannelItems(w.doc, w.fui.ui, 1, {{1, ""}}, false));
  EXPECT_EQ(w.Channel(1), nullptr);
  ASSERT_TRUE(EditChannelItems(w.doc, w.fui.ui, 2, {{1, ""}}, false));
  EXPECT_NE(w.Channel(2), nullptr);
}

}  // namespace
}  // namespace tq
