// The print list dialog without its window: the checks, the details check
// that follows check 0, and OK with its warning and its job.
#include <gtest/gtest.h>

#include "print/core/PrintListModel.h"
#include "support/FakeUi.h"

namespace tq::report {
namespace {

struct ScriptedJob : PrintJob {
  bool result = true;
  std::vector<Choices> runs;
  bool Run(const Choices& choices) override {
    runs.push_back(choices);
    return result;
  }
};

struct PrintListFixture : ::testing::Test {
  fakes::FakeUi fui;
  PrintListModel model{fui.ui};
  ScriptedJob job;
};

TEST_F(PrintListFixture, OpensWithNothingTickedAndTheDetailsDisabled) {
  for (int i = 0; i < kSectionCount; ++i) EXPECT_FALSE(model.Checked(i));
  EXPECT_FALSE(model.DetailsChecked());
  EXPECT_FALSE(model.DetailsEnabled());
  EXPECT_EQ(model.Title(), "T29200");
  EXPECT_EQ(model.CheckCaption(7), "T29257");
  EXPECT_EQ(model.DetailsCaption(), "T29270");
}

TEST_F(PrintListFixture, TheChannelCheckEnablesTheDetails) {
  model.SetDetails(true);  // disabled: ignored
  EXPECT_FALSE(model.DetailsChecked());
  model.SetCheck(0, true);
  EXPECT_TRUE(model.DetailsEnabled());
  model.SetDetails(true);
  EXPECT_TRUE(model.DetailsChecked());
  model.SetCheck(0, false);
  EXPECT_FALSE(model.DetailsEnabled());
  // Unticking the channels leaves the details tick, which no longer counts.
  model.SetCheck(2, true);
  EXPECT_FALSE(model.Current().details);
  // Select all enables it again; clear all disables it; neither ticks it.
  model.ClearAll();
  model.SetCheck(0, true);
  model.SetDetails(false);
  model.ClearAll();
  model.SelectAll();
  for (int i = 0; i < kSectionCount; ++i) EXPECT_TRUE(model.Checked(i));
  EXPECT_TRUE(model.DetailsEnabled());
  EXPECT_FALSE(model.DetailsChecked());
  model.ClearAll();
  for (int i = 0; i < kSectionCount; ++i) EXPECT_FALSE(model.Checked(i));
  EXPECT_FALSE(model.DetailsEnabled());
}

TEST_F(PrintListFixture, OkWithNothingChosenWarnsAndPrintsNothing) {
  model.SetCheck(0, true);
  model.SetDetails(true);
  model.SetCheck(0, false);  // the details alone are no section
  EXPECT_FALSE(model.Ok(job));
  EXPECT_TRUE(job.runs.empty());
  ASSERT_EQ(fui.messages.Keys(), std::vector<int>{29230});
  EXPECT_EQ(fui.messages.shown[0].icon, Icon::Exclamation);
}

TEST_F(PrintListFixture, OkRunsTheJobAndClosesOnlyWhenItRanToItsEnd) {
  model.SetCheck(4, true);
  model.SetCheck(0, true);
  model.SetDetails(true);
  job.result = false;  // cancelled or failed: the dialog stays for another try
  EXPECT_FALSE(model.Ok(job));
  job.result = true;
  EXPECT_TRUE(model.Ok(job));
  ASSERT_EQ(job.runs.size(), 2u);
  Choices expected;
  expected.sections[0] = expected.sections[4] = true;
  expected.details = true;
  EXPECT_EQ(job.runs[1].sections, expected.sections);
  EXPECT_TRUE(job.runs[1].details);
  EXPECT_EQ(LastPrintChoices().sections, expected.sections);  // kept until the next OK
  EXPECT_TRUE(fui.messages.shown.empty());
}

}  // namespace
}  // namespace tq::report
