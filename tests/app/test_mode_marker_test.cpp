// The factory test mode marker file.
#include <gtest/gtest.h>

#include "app/core/TestModeMarker.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using fakes::TempDir;

TEST(TestModeMarker, OnlyTheExactMarkerTextSwitchesTestModeOn) {
  const std::string marker = "HX858_8865_Wzztgsl_EvkflOfriVmi";
  struct Case {
    std::string content;
    bool on;
  } cases[] = {
      {marker, true},
      {marker + "      ", true},
      {marker + std::string(128 - marker.size(), ' ') + "beyond the record", true},
      {marker + '\0' + "rest", true},
      {marker + "\r\n", false},
      {"hx858_8865_wzztgsl_evkflofrivmi", false},
      {" " + marker, false},
      {"", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("TestData.ini", c.content);
    Document doc;
    doc.workingTest.fill(7);
    EXPECT_EQ(CheckTestMode(doc, dir.Path().string()), c.on) << c.content;
    EXPECT_EQ(doc.testMode, c.on);
    EXPECT_EQ(doc.workingTest, TestDataRecord{});
    EXPECT_EQ(doc.referenceTest, TestDataRecord{});
  }
  TempDir none;
  Document doc;
  doc.testMode = true;
  EXPECT_FALSE(CheckTestMode(doc, none.Path().string()));
  EXPECT_FALSE(doc.testMode);
}

}  // namespace
}  // namespace tq
