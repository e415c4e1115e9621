// The offset-display habit changes what the transmit column shows and how a
// text typed into that column is read, and nothing else: an import, a batch
// Apply and the clipboard commands leave the same document with it on or off.
#include <gtest/gtest.h>

#include <functional>

#include "ChannelsFixture.h"
#include "channels/core/BatchPage.h"
#include "channels/core/ChannelCommands.h"
#include "channels/core/ChannelCsv.h"
#include "model/ModShowFreFun.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using testing_channels::NoDialogs;
using testing_channels::PutChannel;
using testing_channels::World;

struct FixedRandom : ToneRandom {
  void Randomize() override {}
  double Next() override { return 0.5; }
};

// The transmit frequency of channel n as the editor shows it with the habit off.
std::string Tx(const World& w, int n) {
  const ChannelRecord* c = w.Channel(n);
  if (!c) return "absent";
  return GetShowTxFre(c->RxFre.View(), c->OffSet.View(), c->OffSetDir, false, FreContext{w.doc.band, nullptr});
}

const char* const kRepeaterCsv =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,Power\r\n"
    "1,minus,439.125000,-,7.600000,Tone,88.5,88.5,FM,High\r\n"
    "2,split,435.000000,split,445.000000,,88.5,88.5,FM,High\r\n"
    "3,plus,442.000000,+,5.000000,,88.5,88.5,NFM,Low\r\n"
    "4,simplex,446.006250,,0.000000,,88.5,88.5,NFM,Low\r\n";

struct Action {
  const char* name;
  std::function<void(World&)> run;
  // What the document holds afterwards: channel and transmit frequency.
  std::vector<std::pair<int, const char*>> tx;
};

TEST(OffsetHabit, ImportBatchAndClipboardGiveTheSameDocumentWithTheHabitOnOrOff) {
  const Action actions[] = {
      {"csv import",
       [](World& w) {
         const CsvImportReport r = ImportChannelsCsv(w.store, kRepeaterCsv, {});
         EXPECT_EQ(r.imported, 4);
       },
       {{1, "431.52500"}, {2, "445.00000"}, {3, "447.00000"}, {4, "446.00625"}}},
      {"csv import over existing channels",
       [](World& w) {
         for (int n = 1; n <= 3; ++n) {
           ChannelRecord& c = PutChannel(w.doc, n, "45000000");
           c.OffSet = "0300000";
           c.OffSetDir = 2;
         }
         ImportChannelsCsv(w.store, kRepeaterCsv, {});
       },
       {{1, "431.52500"}, {2, "445.00000"}, {3, "447.00000"}}},
      {"batch apply, offset and start frequency",
       [](World& w) {
         BatchFlags flags;
         FixedRandom random;
         FrmCHBatch page(w.store, flags, "", random);
         flags.SetAll(false);
         flags.Set(kBatchRx, true);
         flags.Set(kBatchTx, true);
         page.SetAllChannels(false);
         page.SetText(BatchInput::RangeFrom, "1");
         page.SetText(BatchInput::RangeTo, "2");
         page.SetText(BatchInput::RxStart, "439.125");
         page.SetText(BatchInput::RxStep, "25");
         page.SetTxMode(TxMode::Offset);
         page.SetText(BatchInput::Offset, "7.6");
         page.SetOffsetMinus(true);
         page.Apply();
         page.SetText(BatchInput::RangeFrom, "3");
         page.SetText(BatchInput::RangeTo, "3");
         page.SetText(BatchInput::RxStart, "435");
         page.SetTxMode(TxMode::Start);
         page.SetText(BatchInput::TxStart, "445");
         page.Apply();
       },
       {{1, "431.52500"}, {2, "431.55000"}, {3, "445.00000"}}},
      {"clipboard copy, paste and paste with insert",
       [](World& w) {
         ChannelRecord& c = PutChannel(w.doc, 1, "43912500");
         c.OffSet = "0760000";
         c.OffSetDir = 1;
         PutChannel(w.doc, 5, "43500000");
         fakes::TempDir dir;
         NoDialogs dialogs;
         ChannelClipboard clip(w.store, w.habits, w.host, dialogs, HabitFilePath(dir.Path().string()));
         w.habits.pasteConfirmOff = true;
         clip.Copy(0, 1);
         clip.Paste(0, 2);
         w.habits.pasteInserts = true;
         clip.Paste(0, 5);
       },
       {{1, "431.52500"}, {2, "431.52500"}, {5, "431.52500"}, {6, "435.00000"}}},
      {"the store's explicit transmit operations",
       [](World& w) {
         PutChannel(w.doc, 1, "43912500");
         PutChannel(w.doc, 2, "43500000");
         w.store.SetTxFrequency(0, 1, "431.525");
         w.store.SetTxOffset(0, 2, "+10");
         w.store.SetTxOffset(0, 3, "+5");  // absent: nothing
       },
       {{1, "431.52500"}, {2, "445.00000"}, {3, "absent"}}},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    World off, on;
    on.habits.offsetDisplay = true;
    a.run(off);
    a.run(on);
    EXPECT_EQ(off.doc.working, on.doc.working);
    for (const auto& [channel, tx] : a.tx) EXPECT_EQ(Tx(on, channel), tx) << "channel " << channel;
  }
}

// The table cell and the editor box are the one place where the habit says
// how a typed text is read.
TEST(OffsetHabit, OnlyTheTypedTransmitColumnFollowsTheHabit) {
  World off, on;
  on.habits.offsetDisplay = true;
  for (World* w : {&off, &on}) {
    PutChannel(w->doc, 1, "43500000");
    w->store.SetChannelItem(0, 1, kItemTxColumn, "+5");
  }
  EXPECT_EQ(Tx(on, 1), "440.00000");
  // "+5" read as a frequency is below the band: clamped, with the warning.
  EXPECT_EQ(Tx(off, 1), "400.00000");
  EXPECT_EQ(off.fui.messages.Keys(), std::vector<int>{kKeyFreOutOfBand});
}

}  // namespace
}  // namespace tq
