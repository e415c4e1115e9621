// The values the pages offer, as the write checks them.
#include <gtest/gtest.h>

#include <vector>

#include "model/FieldRanges.h"

namespace tq {
namespace {

TEST(FieldRanges, WhatEachKindOfRangeAllows) {
  struct Case { const char* name; bool setting; int value; bool allowed; };
  for (const Case& c : std::vector<Case>{
           {"TxPower", false, 2, true}, {"TxPower", false, 3, false}, {"TxPower", false, -1, false},
           {"RxTone", false, 282, true}, {"RxTone", false, 283, false},
           {"BusyLock", false, 3, true}, {"AutoDial2", false, 16, true}, {"AutoDial2", false, 17, false},
           {"OffSetDir", false, 2, true}, {"OffSetDir", false, 9, false},
           // A step: only multiples of 15 seconds.
           {"Settings.Features.TotTime", true, 240, true}, {"Settings.Features.TotTime", true, 100, false},
           {"Settings.Features.TotTime", true, 255, false},
           // A list of values.
           {"Settings.Dtmf.StarHashTime", true, 10, true}, {"Settings.Dtmf.StarHashTime", true, 5, false},
           // The value of a cleared image is accepted below the page's range.
           {"Settings.Features.ChannelGroup", true, 0, true}, {"Settings.Features.ChannelGroup", true, 9, false},
           {"Settings.Scan.ScanBackTimeA", true, 0, true}, {"Settings.Scan.ScanBackTimeA", true, 4, false},
           {"Settings.Keys.LongPressTime", true, 10, true}, {"Settings.Keys.LongPressTime", true, 0, false},
           // In range although the radio keeps fewer values: allowed.
           {"Settings.Features.VoxDelay", true, 9, true}, {"Settings.Features.VoxDelay", true, 10, false}}) {
    const FieldRange* range = c.setting ? SettingRange(c.name) : ChannelFieldRange(c.name);
    ASSERT_NE(range, nullptr) << c.name;
    EXPECT_EQ(range->Allows(c.value), c.allowed) << c.name << " = " << c.value;
  }
  EXPECT_EQ(ChannelFieldRange("RxFre"), nullptr);
}

TEST(FieldRanges, FirstProblemNamesChannelOrSetting) {
  RadioImage img;
  img.Settings.Keys.LongPressTime = 10;
  img.Settings.Keys.AlarmLongPressTime = 10;
  SideRecord side;
  EXPECT_FALSE(FirstRangeProblem(img, side));

  img.ChannelCount = 2;
  img.Channels[0].ChNo = 9;
  img.Channels[0].RxFre = std::string(1, '\0') + "3510000";  // no frequency: its bytes count for nothing
  img.Channels[0].TxPower = 7;
  img.Channels[1].ChNo = 5;
  img.Channels[1].RxFre = "43510000";
  img.Settings.Features.SquelchLevel = 10;
  ASSERT_TRUE(FirstRangeProblem(img, side));
  EXPECT_EQ(FirstRangeProblem(img, side)->Describe(), "Settings.Features.SquelchLevel = 10");
  img.Channels[1].PttId = 4;
  EXPECT_EQ(FirstRangeProblem(img, side)->Describe(), "CH-5 PttId = 4");
  side.Flag = 3;
  EXPECT_EQ(SettingRangeProblems(img, side).size(), 2u);
}

}  // namespace
}  // namespace tq
