// The print list dialog without its window: the checks, the details check
// that follows check 0, and OK with its warning and its job.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "print/core/PrintListModel.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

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

// The ticks of an OK come back the next time the dialog opens, from the
// user's settings file, whatever else that file holds.
TEST_F(PrintListFixture, TheTicksOfTheLastOkAreRememberedInTheSettingsFile) {
  fakes::TempDir dir;
  const std::string setup = dir.Write("language/mysetup.ini", "[language]\ncomPort=3\nCurrentLanguage=2\n");
  struct Case {
    std::vector<int> ticked;
    bool details;
  };
  for (const Case& c : {Case{{0, 2, 7}, true}, Case{{1, 6}, false}, Case{{0}, false}}) {
    PrintListModel first(fui.ui, setup);
    first.ClearAll();
    first.SetDetails(false);
    for (int i : c.ticked) first.SetCheck(i, true);
    first.SetDetails(c.details);
    ASSERT_TRUE(first.Ok(job));

    const PrintListModel next(fui.ui, setup);
    for (int i = 0; i < kSectionCount; ++i)
      EXPECT_EQ(next.Checked(i), std::find(c.ticked.begin(), c.ticked.end(), i) != c.ticked.end()) << i;
    EXPECT_EQ(next.DetailsChecked(), c.details);
  }
  std::ifstream in(setup);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("comPort=3"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Sections=channels"), std::string::npos) << text.str();

  // A cancelled warning (nothing ticked) remembers nothing.
  PrintListModel empty(fui.ui, setup);
  empty.ClearAll();
  EXPECT_FALSE(empty.Ok(job));
  EXPECT_TRUE(PrintListModel(fui.ui, setup).Checked(0));
}

TEST_F(PrintListFixture, RememberedTicksThatMakeNoSenseAreLeftOut) {
  fakes::TempDir dir;
  const std::string setup =
      dir.Write("mysetup.ini", "[Print]\nSections=fm,,dtmf,CHANNELS,info;rm -rf\nDetails=yes\n");
  const PrintListModel model(fui.ui, setup);
  for (int i = 0; i < kSectionCount; ++i) EXPECT_EQ(model.Checked(i), i == 2) << i;
  EXPECT_FALSE(model.DetailsChecked());
  // Without a settings file nothing is ticked, and nothing is written.
  const PrintListModel none(fui.ui, dir / "missing/mysetup.ini");
  for (int i = 0; i < kSectionCount; ++i) EXPECT_FALSE(none.Checked(i));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace tq::report
