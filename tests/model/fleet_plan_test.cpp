// Per-radio values of a run over many radios, and its log lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "model/FleetLog.h"
#include "model/FleetPlan.h"
#include "support/TempDir.h"

namespace tq {
namespace {

TEST(FleetPlan, OwnIdsCountUpFromTheStartKeepingItsWidth) {
  EXPECT_EQ(OwnIdAt("101", 1), "101");
  EXPECT_EQ(OwnIdAt("101", 5), "105");
  EXPECT_EQ(OwnIdAt("0010", 3), "0012");
  EXPECT_EQ(OwnIdAt("999", 2), "1000");
  EXPECT_EQ(OwnIdAt("9999999998", 2), "9999999999");
  EXPECT_EQ(OwnIdAt("12a", 1), "");
}

TEST(FleetPlan, TheOwnIdStartIsCheckedForTheWholeCount) {
  struct Case {
    std::string start;
    int count;
    bool ok;
  };
  const std::vector<Case> cases{
      {"101", 30, true},         {"000", 1, true},          {"9999999990", 10, true},
      {"9999999990", 11, false},  // the eleventh would need 11 digits
      {"12", 1, false},           {"12345678901", 1, false}, {"1O1", 1, false},
      {"", 1, false},             {"-101", 1, false},        {"9999999999", 0, true},
  };
  for (const Case& c : cases) {
    const std::string why = CheckOwnIdStart(c.start, c.count);
    EXPECT_EQ(why.empty(), c.ok) << c.start << " x" << c.count << ": " << why;
  }
  EXPECT_NE(CheckOwnIdStart("9999999990", 11).find("10000000000"), std::string::npos);
}

TEST(FleetPlan, PatternsTakeThePosition) {
  EXPECT_EQ(ExpandPattern("{n}", 7), "7");
  EXPECT_EQ(ExpandPattern("CAR{n}-{n}", 12), "CAR12-12");
  EXPECT_EQ(ExpandPattern("plain", 3), "plain");
  EXPECT_EQ(ExpandPattern("{N}{n", 3), "{N}{n");
  std::string error;
  const auto v = ParseFleetValue("Settings.MessageLines[0]=UNIT {n}=A", error);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->name, "Settings.MessageLines[0]");
  EXPECT_EQ(v->pattern, "UNIT {n}=A");
  EXPECT_FALSE(ParseFleetValue("=5", error));
  EXPECT_FALSE(ParseFleetValue("TotTime", error));
}

class RecordingSetter : public FieldSetter {
 public:
  bool Set(const std::string& name, const std::string& value, std::string& error) override {
    if (name == refuse) {
      error = "not offered";
      return false;
    }
    set.emplace_back(name, value);
    return true;
  }
  std::string refuse;
  std::vector<std::pair<std::string, std::string>> set;
};

TEST(FleetPlan, ValuesAreAppliedOwnIdFirstAndNamedInTheLog) {
  FleetPlan plan;
  plan.ownIdStart = "101";
  plan.values = {{"Settings.MessageLines[0]", "UNIT {n}"}, {"TotTime", "30"}};
  RecordingSetter setter;
  std::string error;
  ASSERT_TRUE(ApplyFleetValues(plan, 3, setter, error)) << error;
  const std::vector<std::pair<std::string, std::string>> want{
      {kOwnIdField, "103"}, {"Settings.MessageLines[0]", "UNIT 3"}, {"TotTime", "30"}};
  EXPECT_EQ(setter.set, want);
  EXPECT_EQ(FleetValuesText(plan, 3), "Settings.Dtmf.OwnId=103; Settings.MessageLines[0]=UNIT 3; TotTime=30");

  setter.refuse = "TotTime";
  EXPECT_FALSE(ApplyFleetValues(plan, 2, setter, error));
  EXPECT_EQ(error, "radio 2: TotTime=30: not offered");
}

TEST(FleetLog, LinesAreCsvWithEveryFieldInOrder) {
  FleetLogEntry e{"2026-12-13 09:41:07", "18120001", "TQ-318G", "400 - 470 MHz", "V1.0",
                  "fleet, \"blue\".dat", "ab12", "Settings.Dtmf.OwnId=101", "failed: PassWord\r\nFailure!"};
  EXPECT_EQ(FleetLogLine(e),
            "2026-12-13 09:41:07,18120001,TQ-318G,400 - 470 MHz,V1.0,\"fleet, \"\"blue\"\".dat\",ab12,"
            "Settings.Dtmf.OwnId=101,failed: PassWord  Failure!\n");
}

TEST(FleetLog, AppendsWholeLinesFromManyWritersAtOnce) {
  fakes::TempDir dir;
  const std::string path = dir / "log.csv";
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&, w] {
      const std::string line = std::string(300, static_cast<char>('a' + w)) + "\n";
      for (int i = 0; i < 200; ++i) {
        std::string error;
        ASSERT_TRUE(AppendLogLine(path, line, error)) << error;
      }
    });
  for (auto& t : writers) t.join();
  std::ifstream in(path);
  std::map<char, int> lines;
  std::string line;
  while (std::getline(in, line)) {
    ASSERT_EQ(line.size(), 300u);
    ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos);
    ++lines[line[0]];
  }
  for (int w = 0; w < 4; ++w) EXPECT_EQ(lines[static_cast<char>('a' + w)], 200);
}

TEST(FleetLog, ALogThatCannotBeWrittenSaysWhy) {
  std::string error;
  EXPECT_FALSE(AppendLogLine("/nonexistent-folder/log.csv", "x\n", error));
  EXPECT_FALSE(error.empty());
  if (access("/dev/full", W_OK) == 0) {
    error.clear();
    EXPECT_FALSE(AppendLogLine("/dev/full", "x\n", error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tq
