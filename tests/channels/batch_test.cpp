// Batch channel settings: the item flags file, the input rules, the snapping
// rules, the enabling rules and Apply.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ChannelsFixture.h"
#include "channels/core/BatchPage.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using testing_channels::PutChannel;
using testing_channels::World;

// A random source that returns a fixed sequence and counts its seeding.
struct ScriptedRandom : ToneRandom {
  std::vector<double> values;
  std::size_t next = 0;
  int randomized = 0;
  void Randomize() override { ++randomized; }
  // Next cycles through values using the modulo of the call count, and gives 0.0 every time when
  // the list is empty.
  double Next() override { return values.empty() ? 0.0 : values[next++ % values.size()]; }
};

// The page is built with an empty flags file path, and its tone source is the scripted one.
struct BatchWorld : World {
  BatchFlags flags;
  ScriptedRandom random;
  FrmCHBatch page{store, flags, "", random};

  // Only the given items are offered.
  void Offer(std::initializer_list<int> items) {
    // Every item is cleared first, so Apply touches only the listed items.
    flags.SetAll(false);
    for (int i : items) flags.Set(i, true);
  }
  void Range(int from, int to) {
    // All channels is unchecked first, because the range boxes are enabled only while it is off.
    page.SetAllChannels(false);
    page.SetText(BatchInput::RangeFrom, std::to_string(from));
    page.SetText(BatchInput::RangeTo, std::to_string(to));
  }
  std::string Rx(int n) const {
    const ChannelRecord* c = Channel(n);
    // Rx shows a stored receive frequency as the grid does, for example 400.01250. A missing
    // channel gives an empty string.
    return c ? GetShowFre(c->RxFre.View(), FreContext{doc.band, nullptr}) : "";
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The flags file is a 20-byte record with one byte per item: 1 means offered and 0 means hidden. A
// missing file is created with every item offered.
TEST(BatchFlagsFile, AMissingFileIsCreatedWithEveryItemAndChangesAreWrittenInPlace) {
  fakes::TempDir dir;
  const std::string path = BatchFunFilePath(dir.Path().string());
  EXPECT_EQ(path, dir / "BatchFun.ini");
  BatchFlags flags = BatchFlags::LoadOrCreate(path);
  for (int i = 0; i < kBatchItemCount; ++i) EXPECT_TRUE(flags.Offered(i));
  EXPECT_EQ(ReadFile(path), std::string(20, '\x01'));

  // An item check box rewrites the file at once; bytes after the record stay.
  dir.Write("BatchFun.ini", std::string(20, '\x01') + "tail");
  World w;
  ScriptedRandom random;
  FrmCHBatch page(w.store, flags, path, random);
  page.SetItemFlag(kBatchEncode, false);
  std::string expected(20, '\x01');
  expected[kBatchEncode] = 0;
  // Only the changed item's byte is rewritten, and any bytes after the record stay.
  EXPECT_EQ(ReadFile(path), expected + "tail");
  EXPECT_FALSE(BatchFlags::LoadOrCreate(path).Offered(kBatchEncode));
  page.SelectAll(false);
  // SelectAll(false) hides every item at once and writes the whole record as zeros.
  EXPECT_EQ(ReadFile(path).substr(0, 20), std::string(20, '\0'));

  // A short file gives what it holds; the rest stays hidden.
  dir.Write("short.ini", std::string(3, '\x01'));
  // A 3-byte file offers items 0 to 2, and every later item reads as hidden.
  const BatchFlags shortFlags = BatchFlags::LoadOrCreate(dir / "short.ini");
  EXPECT_TRUE(shortFlags.Offered(2));
  EXPECT_FALSE(shortFlags.Offered(3));
  // A folder that cannot be written: the flags still come up offered.
  EXPECT_TRUE(BatchFlags::LoadOrCreate("/nonexistent-folder/BatchFun.ini").Offered(0));
}

// Digits are accepted in every box. The point is accepted only in the frequency, step and offset
// boxes, not in the range or interval boxes. Backspace (8) is accepted, while control codes 3, 22
// and 24, letters, the minus sign and wide characters are refused.
TEST(BatchInputs, KeyFilterOfEveryBox) {
  struct Case {
    BatchInput input;
    int code;
    bool accepted;
  };
  const Case cases[] = {
      {BatchInput::RxStart, '4', true},        {BatchInput::RxStart, '.', true},
      {BatchInput::RxStart, '-', false},       {BatchInput::RxStep, 'a', false},
      {BatchInput::RangeFrom, '.', false},     {BatchInput::DecodeInterval, '.', false},
      {BatchInput::Offset, '.', true},         {BatchInput::TxStep, 8, true},  // Backspace
      {BatchInput::RxStart, 24, false},        {BatchInput::Offset, 22, false},
      {BatchInput::TxStart, 3, false},         {BatchInput::RangeTo, 0x4E2D, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrmCHBatch::KeyAccepts(c.input, c.code), c.accepted) << c.code;
  EXPECT_EQ(FrmCHBatch::MaxLength(BatchInput::RangeFrom), 3);
  EXPECT_EQ(FrmCHBatch::MaxLength(BatchInput::RxStart), 9);
  EXPECT_EQ(FrmCHBatch::MaxLength(BatchInput::RxStep), 6);
  EXPECT_EQ(FrmCHBatch::MaxLength(BatchInput::Offset), 8);
  EXPECT_EQ(FrmCHBatch::MaxLength(BatchInput::EncodeInterval), 2);
}

// Input is checked in two stages. While typing, only the range bounds and the step ceiling are
// corrected: 200 becomes 128 and 1500 becomes 1000. On leaving a field, values snap to a step
// grid, get five decimals and are clamped to the band. For example, an offset of 0.607 lands on
// the 5 kHz grid as 0.60500, and a receive start of 500 becomes the upper limit 480.
TEST(BatchInputs, NormalisingAfterChangesAndOnLeaving) {
  struct Case {
    BatchInput input;
    const char* typed;
    const char* shown;  // after the change
    const char* left;   // after leaving the field
  };
  const Case cases[] = {
      {BatchInput::RangeFrom, "", "1", "1"},
      {BatchInput::RangeFrom, "0", "1", "1"},
      {BatchInput::RangeTo, "200", "128", "128"},
      {BatchInput::RangeTo, "045", "45", "45"},
      {BatchInput::RxStep, "1500", "1000", "1000"},
      {BatchInput::TxStep, "7", "7", "5"},
      {BatchInput::RxStep, "12.5", "12.5", "12.5"},
      {BatchInput::RxStep, "6.25", "6.25", "6.25"},
      {BatchInput::RxStep, "8", "8", "5"},
      {BatchInput::RxStep, ".", ".", "0"},
      {BatchInput::Offset, "5", "5", "5.00000"},
      {BatchInput::Offset, "0.607", "0.607", "0.60500"},
      {BatchInput::Offset, "0.00625", "0.00625", "0.00625"},
      {BatchInput::Offset, "x", "x", "0.00000"},
      {BatchInput::RxStart, "435.0121", "435.0121", "435.01000"},   // onto 5 kHz from 400
      {BatchInput::RxStart, "400.00625", "400.00625", "400.00625"}, // 6.25 kHz grid stays
      {BatchInput::RxStart, "500", "500", "480.00000"},             // clamped, no warning
      {BatchInput::TxStart, "", "", "400.00000"},                   // not numeric: lower limit
      {BatchInput::DecodeInterval, "", "", "0"},
      {BatchInput::EncodeInterval, "12", "12", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    BatchWorld w;
    w.page.SetText(c.input, c.typed);
    EXPECT_EQ(w.page.GetText(c.input), c.shown);
    w.page.LeaveField(c.input);
    EXPECT_EQ(w.page.GetText(c.input), c.left);
    // None of these corrections shows a message; a value outside the band is clamped without a
    // word.
    EXPECT_TRUE(w.fui.messages.shown.empty());
  }
}

// Values are in units of 10 Hz and the grid is counted from the lower limit. 13601250 lies 1250
// above 13600000, on the 12.5 kHz grid, so it stays. 13601300 lies 1300 above, which is off that
// grid, so it falls to 1000. Measured from 13600300, the same input lies 1000 above and stays.
TEST(BatchInputs, SnappingCountsTheFrequencyGridFromTheLowerBandLimit) {
  // 136.00000 as the lower limit: 136.0125 is 12.5 kHz from it, 136.013 is not.
  EXPECT_EQ(FrmCHBatch::StepDataFre(13601250, 13600000), 13601250);
  EXPECT_EQ(FrmCHBatch::StepDataFre(13601300, 13600000), 13601000);
  EXPECT_EQ(FrmCHBatch::StepDataFre(13601300, 13600300), 13601300);
}

// Load starts both frequencies at the lower band limit 400 and the range end at 128. A call list
// holds text 14013 followed by the index of each DTMF memory with a nonzero length, here 2 and 9.
TEST(BatchPage, InitialValuesListsAndEnabling) {
  BatchWorld w;
  w.doc.working.Settings.Dtmf.CodeTable[2].Length = 3;
  w.doc.working.Settings.Dtmf.CodeTable[9].Length = 1;
  w.page.Load();
  EXPECT_EQ(w.page.GetText(BatchInput::RxStart), "400.00000");
  EXPECT_EQ(w.page.GetText(BatchInput::TxStart), "400.00000");
  EXPECT_EQ(w.page.GetText(BatchInput::RangeTo), "128");
  EXPECT_EQ(w.page.GetText(BatchInput::Offset), "0.00000");
  EXPECT_EQ(w.page.GetText(BatchInput::RxStep), "0");
  EXPECT_TRUE(w.page.EncodeSame());
  EXPECT_FALSE(w.page.ItemPaneShown());
  EXPECT_EQ(w.page.EditItemsText(), "T29005");
  w.page.ToggleItemPane();
  EXPECT_EQ(w.page.EditItemsText(), "T29006");
  EXPECT_EQ(w.page.ToneItems().size(), 283u);
  EXPECT_EQ(w.page.ToneItems()[0], "T15030");
  EXPECT_EQ(w.page.ListItems(7), (std::vector<std::string>{"T14013", "2", "9"}));
  EXPECT_EQ(w.page.ListItems(4).size(), 4u);
  EXPECT_EQ(w.page.ItemTitle(kBatchCall2), "T29022 2");

  // Enabling.
  EXPECT_FALSE(w.page.RangeEnabled());
  w.page.SetAllChannels(false);
  EXPECT_TRUE(w.page.RangeEnabled());
  EXPECT_FALSE(w.page.OffsetEnabled());
  EXPECT_FALSE(w.page.TxStartEnabled());
  w.page.SetTxMode(TxMode::Offset);
  EXPECT_TRUE(w.page.OffsetEnabled());
  EXPECT_FALSE(w.page.TxStartEnabled());
  w.page.SetTxMode(TxMode::Start);
  EXPECT_TRUE(w.page.TxStartEnabled());
  EXPECT_FALSE(w.page.EncodeRandomEnabled());
  EXPECT_FALSE(w.page.EncodeInputsEnabled());
  w.page.SetEncodeSame(false);
  EXPECT_TRUE(w.page.EncodeInputsEnabled());
  w.page.Encode().random = true;
  EXPECT_TRUE(w.page.EncodeRandomEnabled());
  EXPECT_FALSE(w.page.EncodeInputsEnabled());
  w.page.Decode().random = true;
  EXPECT_FALSE(w.page.DecodeInputsEnabled());
}

// With all channels selected, Apply creates all 128 channels. Receive frequency equals start plus
// (n-1) times step, so channel 128 is 400 + 127 × 0.0125 = 401.58750. New channels get power 2,
// direction 0, and a transmit step equal to the receive step.
TEST(BatchApply, ReceiveStepsOverAllChannelsCreateEveryChannel) {
  BatchWorld w;
  w.Offer({kBatchRx});
  w.page.SetText(BatchInput::RxStart, "400.00000");
  w.page.SetText(BatchInput::RxStep, "12.5");
  EXPECT_TRUE(w.page.Apply());
  ASSERT_EQ(w.doc.working.ChannelCount, 128);
  EXPECT_EQ(w.Rx(1), "400.00000");
  EXPECT_EQ(w.Rx(2), "400.01250");
  EXPECT_EQ(w.Rx(3), "400.02500");
  EXPECT_EQ(w.Rx(128), "401.58750");
  const ChannelRecord* c = w.Channel(2);
  EXPECT_EQ(c->TxPower, 2);
  EXPECT_EQ(c->OffSetDir, 0);
  EXPECT_EQ(c->RxStep, c->TxStep);
}

TEST(BatchApply, RangeIsSwappedAndTheRestStaysUntouched) {
  BatchWorld w;
  PutChannel(w.doc, 4, "45000000");
  PutChannel(w.doc, 21, "45000000");
  w.Offer({kBatchRx});
  // From 20 to 5 is taken as 5 to 20. Going down by 25 kHz, channel 20 is 410 - 15 × 0.025 =
  // 409.625. The 16 channels created plus the untouched channels 4 and 21 make 18.
  w.Range(20, 5);
  w.page.SetText(BatchInput::RxStart, "410");
  w.page.SetText(BatchInput::RxStep, "25");
  w.page.SetRxDown(true);
  w.page.Apply();
  EXPECT_EQ(w.Rx(5), "410.00000");
  EXPECT_EQ(w.Rx(6), "409.97500");
  EXPECT_EQ(w.Rx(20), "409.62500");
  EXPECT_EQ(w.Rx(4), "450.00000");
  EXPECT_EQ(w.Rx(21), "450.00000");
  EXPECT_EQ(w.doc.working.ChannelCount, 18);
}

// ClearOutside deletes channels 17, 40 and 128, leaving only channel 3, which gets power list
// index 1. The alarm references are repointed to group 1 and channel 3, and the Alert and Scan
// pages are reshown.
TEST(BatchApply, ClearOutsideRemovesTheOtherChannelsAndRepairsReferences) {
  BatchWorld w;
  for (int n : {3, 17, 40, 128}) PutChannel(w.doc, n);
  SettingsRecord& s = w.doc.working.Settings;
  s.Alert[AlarmGroup] = 3;  // channel 40
  s.Alert[AlarmChannel] = 8;
  w.Offer({kBatchPower});
  w.page.SetList(0, 1);
  w.Range(1, 16);
  w.page.SetClearOutside(true);
  EXPECT_TRUE(w.page.Apply());
  ASSERT_EQ(w.doc.working.ChannelCount, 1);
  EXPECT_EQ(w.Channel(3)->TxPower, 1);
  EXPECT_EQ(s.Alert[AlarmGroup], 1);
  EXPECT_EQ(s.Alert[AlarmChannel], 3);
  EXPECT_EQ(w.host.reshown, (std::vector<std::string>{"FrmAlert", "FrmScan"}));
}

// Without the receive item, only existing channels are changed. None lies in 1 to 16, so Apply
// returns false and leaves the image and the views untouched.
TEST(BatchApply, WithoutTheReceiveItemAnEmptyRangeChangesNothing) {
  BatchWorld w;
  PutChannel(w.doc, 30);
  const RadioImage before = w.doc.working;
  w.flags.SetAll(true);
  w.flags.Set(kBatchRx, false);
  w.Range(1, 16);
  w.page.SetTxMode(TxMode::Offset);
  w.page.SetText(BatchInput::Offset, "5");
  w.page.SetCheck(0, true);
  EXPECT_FALSE(w.page.Apply());
  EXPECT_TRUE(w.doc.working == before);
  EXPECT_TRUE(w.host.reshown.empty());
}

// Tones wrap modulo the 283 tone items. 280 + 10 = 290 wraps to 7, then 7 + 10 gives 17. With
// encode the same as decode, each transmit tone copies the receive tone. Randomize runs once per
// Apply even when no item is drawn at random.
TEST(BatchApply, TonesStepWrapCopyAndDrawAtRandom) {
  BatchWorld w;
  w.Offer({kBatchRx, kBatchDecode, kBatchEncode});
  w.Range(1, 3);
  w.page.Decode().start = 280;
  w.page.SetText(BatchInput::DecodeInterval, "10");
  w.page.Apply();
  EXPECT_EQ(w.Channel(1)->RxTone, 280);
  EXPECT_EQ(w.Channel(2)->RxTone, 7);
  EXPECT_EQ(w.Channel(3)->RxTone, 17);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(w.Channel(n)->TxTone, w.Channel(n)->RxTone);  // same as decode
  EXPECT_EQ(w.random.randomized, 1);

  // Decrease wraps below 0; the encode inputs of their own; random draws.
  w.page.Decode().start = 3;
  w.page.Decode().down = true;
  w.page.SetEncodeSame(false);
  w.page.Encode().random = true;
  w.random.values = {0.0, 0.5, 0.99999};
  w.page.Apply();
  // Going down from 3 wraps to 3 - 10 + 283 = 276. Random draws take the value times 283 and
  // truncate it: 0.5 gives 141 and 0.99999 gives 282.
  EXPECT_EQ(w.Channel(1)->RxTone, 3);
  EXPECT_EQ(w.Channel(2)->RxTone, 276);
  EXPECT_EQ(w.Channel(1)->TxTone, 0);
  EXPECT_EQ(w.Channel(2)->TxTone, 141);
  EXPECT_EQ(w.Channel(3)->TxTone, 282);
}

// Offsets are stored as seven digits in units of 10 Hz, so 5 MHz is 0500000. Direction is 2 for
// plus, 1 for minus and 0 for simplex. 450 - 60 would fall below 400, so the transmit frequency is
// clamped to 400, giving offsets of 50.00000 and 50.01000. A transmit start of 410 lies below
// receive, so it is stored as a minus offset.
TEST(BatchApply, TransmitModes) {
  struct Case {
    TxMode mode;
    const char* value;
    bool minusOrDown;
    int dir1;
    const char* offset1;
    const char* offset2;
  };
  // Receive 450.00000 and 450.01000 on channels 1 and 2.
  const Case cases[] = {
      {TxMode::Offset, "5", false, 2, "0500000", "0500000"},
      {TxMode::Offset, "0.6", true, 1, "0060000", "0060000"},
      {TxMode::Offset, "60", true, 1, "5000000", "5001000"},  // clamped to the lower limit 400
      {TxMode::Start, "410", false, 1, "4000000", "4001000"},
      {TxMode::Simplex, "", false, 0, "0000000", "0000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset1);
    BatchWorld w;
    w.Offer({kBatchRx, kBatchTx});
    w.Range(1, 2);
    w.page.SetText(BatchInput::RxStart, "450");
    w.page.SetText(BatchInput::RxStep, "10");
    w.page.SetTxMode(c.mode);
    if (c.mode == TxMode::Offset) {
      w.page.SetText(BatchInput::Offset, c.value);
      w.page.SetOffsetMinus(c.minusOrDown);
    }
    if (c.mode == TxMode::Start) {
      w.page.SetText(BatchInput::TxStart, c.value);
      w.page.SetText(BatchInput::TxStep, "0");
    }
    w.page.Apply();
    EXPECT_EQ(w.Channel(1)->OffSetDir, c.dir1);
    EXPECT_EQ(std::string(w.Channel(1)->OffSet.View()), c.offset1);
    EXPECT_EQ(std::string(w.Channel(2)->OffSet.View()), c.offset2);
  }
}

// Busy lock index 2 (on the tone) is stored as 2 only for a channel that has a receive tone; a
// channel without one gets 1. For a reversed channel the transmit tone decides. Call list index 1
// stores memory 5, the first memory with a length. Check box 6 sets the compander.
TEST(BatchApply, ListsBoxesCallsAndTheBusyLockRule) {
  BatchWorld w;
  w.doc.working.Settings.Dtmf.CodeTable[5].Length = 2;
  w.page.Load();
  PutChannel(w.doc, 1).RxTone = 0;
  PutChannel(w.doc, 2).RxTone = 9;
  ChannelRecord& reversed = PutChannel(w.doc, 3);
  reversed.Reverse = 1;
  reversed.TxTone = 0;
  reversed.RxTone = 9;
  w.flags.SetAll(true);
  w.flags.Set(kBatchRx, false);
  w.flags.Set(kBatchTx, false);
  w.flags.Set(kBatchDecode, false);
  w.flags.Set(kBatchEncode, false);
  w.flags.Set(kBatchReverse, false);
  w.Range(1, 3);
  w.page.SetList(4, 2);  // busy lock on the tone
  w.page.SetList(0, 0);
  w.page.SetList(7, 1);  // call 1: memory 5
  w.page.SetCheck(6, true);
  w.page.Apply();
  EXPECT_EQ(w.Channel(1)->BusyLock, 1);  // no tone: stored as 1
  EXPECT_EQ(w.Channel(2)->BusyLock, 2);
  EXPECT_EQ(w.Channel(3)->BusyLock, 1);  // reversed: the transmit tone counts
  EXPECT_EQ(w.Channel(2)->AutoDial1, 5);
  EXPECT_EQ(w.Channel(2)->AutoDial2, 0);
  EXPECT_EQ(w.Channel(2)->Compander, 1);
  EXPECT_EQ(w.Channel(2)->TxPower, 0);

  // Index 3 is stored as 3 whatever tone the channel has.
  w.page.SetList(4, 3);
  w.page.Apply();
  EXPECT_EQ(w.Channel(1)->BusyLock, 3);
}

// Once a table is attached, Apply redraws the whole table a single time rather than row by row.
TEST(BatchApply, RefreshesTheOpenViews) {
  BatchWorld w;
  w.Offer({kBatchScanSkip});
  testing_channels::RecordingTable table;
  w.store.AttachTable(&table);
  w.page.Apply();
  EXPECT_EQ(table.allReshown, 1);
}

}  // namespace
}  // namespace tq
