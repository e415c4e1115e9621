// The per-item rule applied when one field of an existing channel is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ModShowFreFun.h"
#include "support/FakeUi.h"

namespace tq {
namespace {

using fakes::FakeUi;

class ChannelItemTest : public ::testing::Test {
 protected:
  // A channel as the store creates it: 435.1 MHz, offset of seven NULs, power 2.
  ChannelItemTest() {
    ch.ChNo = 5;
    ch.RxFre = "43510000";
    ch.OffSet = std::string(7, '\0');
    ch.OffSetDir = 0;
    ch.TxPower = 2;
  }

  void Set(int item, const std::string& value, bool offsetDisplay = false) {
    ApplyChannelItem(ch, item, value, offsetDisplay, ctx);
  }
  std::string Tx(bool offsetDisplay = false) const {
    return GetShowTxFre(ch.RxFre.View(), ch.OffSet.View(), ch.OffSetDir, offsetDisplay, ctx);
  }

  FakeUi fake;
  FreContext ctx{BandLimits{400, 480}, &fake.ui};
  ChannelRecord ch;
};

// --- Tones and busy lock ---

TEST_F(ChannelItemTest, ReceiveToneOnSilentChannelSetsBothAndOffLeavesTransmit) {
  Set(kItemRxTone, "5");
  EXPECT_EQ(ch.RxTone, 5);
  EXPECT_EQ(ch.TxTone, 5);
  Set(kItemRxTone, "0");
  EXPECT_EQ(ch.RxTone, 0);
  EXPECT_EQ(ch.TxTone, 5);
}

TEST_F(ChannelItemTest, ToneCopiedOnlyWhenBothWereOff) {
  ch.TxTone = 3;
  Set(kItemRxTone, "7");
  EXPECT_EQ(ch.RxTone, 7);
  EXPECT_EQ(ch.TxTone, 3);
  Set(kItemRxTone, "9");  // receive tone was already set
  EXPECT_EQ(ch.TxTone, 3);

  ChannelRecord other;
  ApplyChannelItem(other, kItemTxTone, "200", false, ctx);
  EXPECT_EQ(other.TxTone, 200);
  EXPECT_EQ(other.RxTone, 200);
  ApplyChannelItem(other, kItemTxTone, "0", false, ctx);
  EXPECT_EQ(other.TxTone, 0);
  EXPECT_EQ(other.RxTone, 200);
  ApplyChannelItem(other, kItemTxTone, "4", false, ctx);  // receive tone set: stays
  EXPECT_EQ(other.RxTone, 200);
}

TEST_F(ChannelItemTest, ReceiveToneOffDropsBusyLockTwo) {
  ch.RxTone = ch.TxTone = 12;
  ch.BusyLock = 2;
  ch.Reverse = 0;
  Set(kItemRxTone, "0");
  EXPECT_EQ(ch.BusyLock, 1);

  ch.BusyLock = 3;  // only value 2 needs a tone
  Set(kItemRxTone, "0");
  EXPECT_EQ(ch.BusyLock, 3);
}

TEST_F(ChannelItemTest, OptionalSignallingRule) {
  struct Case { Integer rxTone, busyLock, after; };
  for (const Case& c : std::vector<Case>{{0, 2, 1}, {0, 3, 1}, {0, 1, 1}, {0, 0, 0}, {8, 2, 2}}) {
    ch.RxTone = c.rxTone;
    ch.BusyLock = c.busyLock;
    Set(kItemOptSignal, "1");
    EXPECT_EQ(ch.OptSignal, 1);
    EXPECT_EQ(ch.BusyLock, c.after) << c.rxTone << ' ' << c.busyLock;
  }
}

// --- Plain items and items without a field ---

TEST_F(ChannelItemTest, PlainItemsSetOnlyTheirField) {
  struct Case { int item; Integer ChannelRecord::*field; };
  for (const Case& c : std::vector<Case>{
           {kItemTxPower, &ChannelRecord::TxPower}, {kItemScanSkip, &ChannelRecord::ScanSkip},
           {kItemChSpace, &ChannelRecord::ChSpace}, {kItemPttId, &ChannelRecord::PttId},
           {kItemBusyLock, &ChannelRecord::BusyLock}, {kItemRevTalkSel, &ChannelRecord::RevTalkSel},
           {kItemAutoDial1, &ChannelRecord::AutoDial1}, {kItemScramble, &ChannelRecord::Scramble},
           {kItemTxInhibit, &ChannelRecord::TxInhibit}, {kItemTalkAround, &ChannelRecord::TalkAround},
           {kItemReverse, &ChannelRecord::Reverse}, {kItemWhisper, &ChannelRecord::Whisper},
           {kItemCompander, &ChannelRecord::Compander},
           {kItemSignalRelation, &ChannelRecord::SignalRelation},
           {kItemAutoDial2, &ChannelRecord::AutoDial2}}) {
    ChannelRecord expected = ch;
    expected.*c.field = 16;
    Set(c.item, "16");
    EXPECT_EQ(ch, expected) << "item " << c.item;
    ch = expected;
  }
}

TEST_F(ChannelItemTest, ItemsWithoutFieldAndBadValuesChangeNothing) {
  ch.RxTone = 3;
  ch.OffSet = "0500000";
  ch.OffSetDir = 2;
  const ChannelRecord before = ch;
  for (int item : std::vector<int>{kItemName, kItemOwnIdCode, 0, -1, 23, 99}) {
    Set(item, "1");
    Set(item, "ABC");
    EXPECT_EQ(ch, before) << "item " << item;
  }
  for (const std::string& bad : std::vector<std::string>{"", "x", "1.5", "2x", "99999", "+", "++1",
                                                         std::string(3, '\0'), "0x1"}) {
    for (int item : {kItemRxTone, kItemTxTone, kItemOptSignal, kItemTxPower, kItemAutoDial2}) {
      Set(item, bad);
      EXPECT_EQ(ch, before) << "item " << item << " value \"" << bad << '"';
    }
  }
  Set(kItemRxFre, "");  // clearing is the store's business (it removes the channel)
  EXPECT_EQ(ch, before);
  EXPECT_TRUE(fake.messages.shown.empty());

  Set(kItemTxPower, " -1 ");  // a whole number is taken as it is
  EXPECT_EQ(ch.TxPower, -1);
}

// --- Receive frequency (item 1) ---

TEST_F(ChannelItemTest, ReceiveEditWithPreferenceOffKeepsTransmitFrequency) {
  // Direction none: the old transmit frequency stays, giving an offset.
  Set(kItemRxFre, "435.20000");
  EXPECT_EQ(ch.RxFre.Raw(), "43520000");
  EXPECT_EQ(ch.OffSet.Raw(), "0010000");
  EXPECT_EQ(ch.OffSetDir, 1);  // receive went up: minus
  EXPECT_EQ(Tx(), "435.10000");

  ch.OffSetDir = 0;
  ch.RxFre = "43510000";
  Set(kItemRxFre, "434.5");
  EXPECT_EQ(ch.OffSet.Raw(), "0060000");
  EXPECT_EQ(ch.OffSetDir, 2);  // receive went down: plus
  EXPECT_EQ(Tx(), "435.10000");

  Set(kItemRxFre, "435.1");  // back onto the transmit frequency: none, old digits kept
  EXPECT_EQ(ch.OffSetDir, 0);
  EXPECT_EQ(ch.OffSet.Raw(), "0060000");
  EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(ChannelItemTest, ReceiveEditWithPreferenceOnKeepsSignedOffset) {
  ch.OffSet = "0500000";
  ch.OffSetDir = 2;
  Set(kItemRxFre, "440.0", true);
  EXPECT_EQ(ch.RxFre.Raw(), "44000000");
  EXPECT_EQ(ch.OffSet.Raw(), "0500000");
  EXPECT_EQ(ch.OffSetDir, 2);
  EXPECT_EQ(Tx(), "445.00000");

  // The new channel's NUL offset becomes seven zeros, direction none.
  ch.OffSet = std::string(7, '\0');
  ch.OffSetDir = 0;
  Set(kItemRxFre, "450", true);
  EXPECT_EQ(ch.OffSet.Raw(), "0000000");
  EXPECT_EQ(ch.OffSetDir, 0);
}

TEST_F(ChannelItemTest, ReceiveEditClampsTransmitIntoBandWithOneWarning) {
  ch.RxFre = "47500000";
  ch.OffSet = "0500000";
  ch.OffSetDir = 2;  // transmit 480.00000, on the upper edge
  Set(kItemRxFre, "479.0", true);  // the offset would put transmit at 484
  EXPECT_EQ(ch.RxFre.Raw(), "47900000");
  EXPECT_EQ(Tx(), "480.00000");
  EXPECT_EQ(ch.OffSet.Raw(), "0100000");
  EXPECT_EQ(ch.OffSetDir, 2);
  EXPECT_EQ(fake.messages.Keys(), std::vector<int>{9021});
}

TEST_F(ChannelItemTest, ReceiveEditSnapsToStep) {
  Set(kItemRxFre, "400.02499");
  EXPECT_EQ(ch.RxFre.Raw(), "40002500");
  EXPECT_EQ(ch.RxStep, 2);
  // The transmit frequency (435.1, kept) is on the 5 kHz grid.
  EXPECT_EQ(ch.TxStep, 0);
  EXPECT_EQ(ch.OffSetDir, 2);
  EXPECT_EQ(ch.OffSet.Raw(), "3507500");

  Set(kItemRxFre, "400.00700");
  EXPECT_EQ(ch.RxFre.Raw(), "40000500");
  EXPECT_EQ(ch.RxStep, 0);
}

// A transmit frequency just below the lower limit snaps up onto the limit,
// never further out of the band.
TEST_F(ChannelItemTest, ReceiveEditSnapsTransmitBelowLimitUpOntoIt) {
  ch.ChNo = 3;
  ch.RxFre = "40000000";  // simplex at the lower limit
  Set(kItemRxFre, "407.121314");
  EXPECT_EQ(ch.RxFre.Raw(), "40712000");
  EXPECT_EQ(ch.OffSet.Raw(), "0712000");
  EXPECT_EQ(ch.OffSetDir, 1);
  EXPECT_EQ(Tx(), "400.00000");
  EXPECT_TRUE(fake.messages.shown.empty());
}

// --- Transmit column (item 2) ---

TEST_F(ChannelItemTest, TransmitColumnTable) {
  struct Case { const char* typed; bool pref; const char* oldOff; Byte oldDir; const char* off; Byte dir; int txStep; };
  for (const Case& c : std::vector<Case>{
           {"+5", true, "0000000", 0, "0500000", 2, 0},
           {"5", true, "0000000", 0, "0500000", 0, 0},
           {"-0.6", true, "0500000", 2, "0060000", 1, 0},
           {"+0.00625", true, "0000000", 0, "0000625", 2, 1},   // 435.10625: 6.25 kHz grid
           {"+0.007", true, "0000000", 0, "0000500", 2, 0},     // 435.107 snapped to 435.105
           {"440.1", false, "0000000", 0, "0500000", 2, 0},
           {"430.10000", false, "0000000", 0, "0500000", 1, 0},
           {"435.10000", false, "0123400", 2, "0123400", 0, 0},  // equal: none, digits kept
           {"", false, "0500000", 2, "0500000", 0, 0},
       }) {
    ch.OffSet = c.oldOff;
    ch.OffSetDir = c.oldDir;
    Set(kItemTxColumn, c.typed, c.pref);
    EXPECT_EQ(ch.OffSet.Raw(), c.off) << '"' << c.typed << "\" " << c.pref;
    EXPECT_EQ(ch.OffSetDir, c.dir) << '"' << c.typed << "\" " << c.pref;
    EXPECT_EQ(ch.RxStep, 0) << '"' << c.typed << '"';
    EXPECT_EQ(ch.TxStep, c.txStep) << '"' << c.typed << '"';
    EXPECT_EQ(ch.RxFre.Raw(), "43510000");
  }
  EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(ChannelItemTest, TypedOffsetIsNotBandTested) {
  Set(kItemTxColumn, "+50", true);
  EXPECT_EQ(Tx(), "485.10000");
  EXPECT_EQ(ch.OffSetDir, 2);
  EXPECT_TRUE(fake.messages.shown.empty());
}

}  // namespace
}  // namespace tq
