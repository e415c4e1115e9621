// Program > Write to many radios...: the dialog's rows, counts, cue and
// checks, without Qt.
#include <gtest/gtest.h>

#include "app/core/FleetPageModel.h"
#include "support/FakeUi.h"

namespace tq {
namespace {

struct Page {
  fakes::FakeTexts texts;
  FleetPageModel model{texts};
  int changes = 0;
  Page() {
    texts.texts[kKeyFleetWriting] = "Writing radio %1...";
    texts.texts[kKeyFleetFailedWhy] = "Failed: %1";
    texts.texts[kKeyFleetTimeout] = "No new radio for %1 minutes.";
    model.changed = [this] { ++changes; };
  }
};

TEST(FleetPage, ARunGrowsOneRowPerRadioWithCountsAndTheCue) {
  Page p;
  p.model.Started();
  EXPECT_TRUE(p.model.Running());
  EXPECT_TRUE(p.model.NextRadioCue());  // connect the first radio
  EXPECT_EQ(p.model.Status(), "T10332");

  const FleetRadio a{"S1", "TQ-318", "400 - 480 MHz", "V100"};
  p.model.RadioStarted(1, a);
  EXPECT_FALSE(p.model.NextRadioCue());
  ASSERT_EQ(p.model.Rows().size(), 1u);
  EXPECT_EQ(p.model.Rows()[0].result, "Writing radio 1...");
  EXPECT_FALSE(p.model.Rows()[0].finished);
  p.model.RadioFinished(FleetRecord{1, a, FleetResult::Verified, "", 9460});
  p.model.WaitingForNext();
  EXPECT_TRUE(p.model.NextRadioCue());
  EXPECT_EQ(p.model.Status(), "T10333");

  const FleetRadio b{"S2", "TQ-318", "136 - 174 MHz", "V100"};
  p.model.RadioStarted(2, b);
  p.model.RadioFinished(FleetRecord{2, b, FleetResult::Failed, "password refused", 1200});
  ASSERT_EQ(p.model.Rows().size(), 2u);
  EXPECT_EQ(p.model.Rows()[0].result, "T10335");
  EXPECT_EQ(p.model.Rows()[0].seconds, "9.5");
  EXPECT_TRUE(p.model.Rows()[0].verified);
  EXPECT_EQ(p.model.Rows()[1].result, "Failed: password refused");
  EXPECT_EQ(p.model.Verified(), 1);
  EXPECT_EQ(p.model.Failed(), 1);
  EXPECT_EQ(p.model.CountsText(), "T10330 1    T10331 1");

  p.model.timeoutMinutes = 240;
  p.model.RunEnded(FleetEnd::Timeout);
  EXPECT_FALSE(p.model.Running());
  EXPECT_FALSE(p.model.NextRadioCue());
  EXPECT_EQ(p.model.Status(), "No new radio for 240 minutes.");
  EXPECT_GT(p.changes, 5);

  // A new run starts with an empty table.
  p.model.Started();
  EXPECT_TRUE(p.model.Rows().empty());
  EXPECT_EQ(p.model.Verified(), 0);
}

TEST(FleetPage, StartIsRefusedForACountOrIdThatCannotBe) {
  Page p;
  int count = -1;
  for (const char* bad : {"x", "-1", "1234567"}) {
    p.model.countText = bad;
    EXPECT_EQ(p.model.CheckStart(count), "T10344") << bad;
  }
  p.model.countText = "30";
  EXPECT_EQ(p.model.CheckStart(count), "");
  EXPECT_EQ(count, 30);
  p.model.ownIdOn = true;
  p.model.ownIdStart = "9999999990";
  EXPECT_NE(p.model.CheckStart(count), "");
  p.model.ownIdStart = "101";
  EXPECT_EQ(p.model.CheckStart(count), "");
  p.model.ownIdOn = false;
  p.model.ownIdStart = "1";
  EXPECT_EQ(p.model.CheckStart(count), "");  // not used
}

}  // namespace
}  // namespace tq
