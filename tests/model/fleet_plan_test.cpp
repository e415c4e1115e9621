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
#include "model/ModShowFreFun.h"
#include "model/NewDocument.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

// OwnIdAt gives the own id of the radio at a 1-based position. It is the start plus the position
// minus one, zero-padded to the start's width. At position 2, "999" grows to "1000", and a start
// with a non-digit gives "".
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
  // The start must be all digits and the whole run must fit in ten digits: "9999999990" with 11
  // radios would reach 10000000000. Two-digit and eleven-digit starts are refused, as are a letter
  // O, a sign and the empty string. A count of 0 takes even the largest start.
  const std::vector<Case> cases{
      {"101", 30, true},         {"000", 1, true},          {"9999999990", 10, true},
      {"9999999990", 11, false},  // the eleventh would need 11 digits
      {"12", 1, false},           {"12345678901", 1, false}, {"1O1", 1, false},
      {"", 1, false},             {"-101", 1, false},        {"9999999999", 0, true},
  };
  // A failing case prints its start, its count and the returned reason.
  for (const Case& c : cases) {
    const std::string why = CheckOwnIdStart(c.start, c.count);
    EXPECT_EQ(why.empty(), c.ok) << c.start << " x" << c.count << ": " << why;
  }
  // The refusal names the first id that no longer fits.
  EXPECT_NE(CheckOwnIdStart("9999999990", 11).find("10000000000"), std::string::npos);
}

// Each "{n}" becomes the decimal position, as often as it occurs. Other braces, such as "{N}" or
// an unclosed "{n", stay as written.
TEST(FleetPlan, PatternsTakeThePosition) {
  EXPECT_EQ(ExpandPattern("{n}", 7), "7");
  EXPECT_EQ(ExpandPattern("CAR{n}-{n}", 12), "CAR12-12");
  EXPECT_EQ(ExpandPattern("plain", 3), "plain");
  EXPECT_EQ(ExpandPattern("{N}{n", 3), "{N}{n");
  std::string error;
  // The name ends at the first '=', so the pattern may itself hold '='. An empty name, or no '='
  // at all, gives no value.
  const auto v = ParseFleetValue("Settings.MessageLines[0]=UNIT {n}=A", error);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->name, "Settings.MessageLines[0]");
  EXPECT_EQ(v->pattern, "UNIT {n}=A");
  EXPECT_FALSE(ParseFleetValue("=5", error));
  EXPECT_FALSE(ParseFleetValue("TotTime", error));
}

// A FieldSetter that records each name and value in call order. It refuses only the name held in
// refuse, with the error "not offered", and records nothing for it.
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
  // Position 3 with start "101" gives own id "103". It is set under kOwnIdField before the plan's
  // values, which follow in plan order with {n} expanded to 3.
  ASSERT_TRUE(ApplyFleetValues(plan, 3, setter, error)) << error;
  const std::vector<std::pair<std::string, std::string>> want{
      {kOwnIdField, "103"}, {"Settings.MessageLines[0]", "UNIT 3"}, {"TotTime", "30"}};
  EXPECT_EQ(setter.set, want);
  // The log text lists the same pairs as name=value, joined by "; ".
  EXPECT_EQ(FleetValuesText(plan, 3), "Settings.Dtmf.OwnId=103; Settings.MessageLines[0]=UNIT 3; TotTime=30");

  // A refusal makes ApplyFleetValues fail. Its error puts the radio's position and the refused
  // pair in front of the setter's own message.
  setter.refuse = "TotTime";
  EXPECT_FALSE(ApplyFleetValues(plan, 2, setter, error));
  EXPECT_EQ(error, "radio 2: TotTime=30: not offered");
}

// A file of the 400 - 480 MHz band with channels 1, 2 and 5.
Document ThreeChannels() {
  Document doc;
  doc.SetBandText("400 - 480 MHz");
  // ChannelCount matches the three filled entries. The numbers 1, 2 and 5 leave gaps, so a refusal
  // can list the file's channels.
  doc.working.ChannelCount = 3;
  doc.working.Channels[0] = NewChannelRecord(1, "44012500");
  doc.working.Channels[1] = NewChannelRecord(2, "45000000");
  doc.working.Channels[2] = NewChannelRecord(5, "46000000");
  return doc;
}

// The values of positions 1..count set on copies of the file as a run checks
// them before its first radio: "" or the first refusal.
std::string CheckAll(const std::string& name, const std::string& pattern, int count, Document* last = nullptr) {
  fakes::FakeTexts english;
  FleetPlan plan;
  plan.values = {{name, pattern}};
  // Each position gets a fresh copy of the file, so values set for one radio never carry into the
  // next. The loop stops at the first refusal, and last receives the document of the final
  // position.
  for (int n = 1; n <= count; ++n) {
    Document doc = ThreeChannels();
    CatalogueFields fields(doc, english);
    std::string error;
    if (!ApplyFleetValues(plan, n, fields, error)) return error;
    if (last) *last = doc;
  }
  return {};
}

TEST(FleetPlan, AnyFieldOfTheCatalogueTakesAPatternCheckedForTheWholeCount) {
  struct Case {
    std::string name;
    std::string pattern;
    int count;
    std::string refusal;  // "" when taken; else a part of the message
  };
  // "4{n}0.0" gives 490.0 at radio 9, past the 480 MHz top, while radio 8's 480.0 is taken, so the
  // top of the band is included. call1 takes {n} up to 16 and refuses 17. "{n}01.0" at radio 1 is
  // "101.0", which is not an accepted tone. Channel numbers 0 and 129 are refused as no channel
  // number, while 9 is a number the file lacks.
  const std::vector<Case> cases{
      // Taken: each channel field in the configuration text's form.
      {"CH 1 rx", "44{n}.12500", 8, ""},
      {"CH 5 decode", "D023N", 1, ""},
      {"CH 5 decode", "023N", 1, ""},
      {"CH 5 encode", "67.0", 1, ""},
      {"CH 2 power", "T15044", 1, ""},  // an item's text in the language read
      {"CH 2 scan-skip", "true", 1, ""},
      {"CH 2 scan-skip", "off", 1, ""},
      {"CH 1 offset", "{n}", 5, ""},
      {"CH 2 call1", "{n}", 16, ""},
      {"CH 2 call1", "{n}", 17, "radio 17: CH 2 call1=17"},
      // Refused, naming the field and what it accepts.
      {"CH 1 rx", "4{n}0.0", 9, "radio 9: CH 1 rx=490.0: CH 1 rx (RxFre): \"490.0\" is outside the band; accepted: "},
      {"CH 1 rx", "4{n}0.0", 8, ""},  // the last radio's value is still in the band
      {"CH 5 decode", "{n}01.0", 1, "CH 5 decode (RxTone): \"101.0\" is not one of the values it accepts; accepted: "},
      {"CH 2 power", "Mega", 1, "accepted: T15044, T15045, T15046"},
      {"CH 2 scan-skip", "maybe", 1, "is not true or false"},
      {"CH 1 offset", "{n}x", 1, "is not an offset in MHz"},
      // A channel the file does not have, or a name of no channel field.
      {"CH 9 rx", "440.0", 1, "CH 9 rx (RxFre): the file has no channel 9; its channels are: 1, 2, 5"},
      {"CH 0 rx", "440.0", 1, "no channel number"},
      {"CH 129 rx", "440.0", 1, "no channel number"},
      {"CH x rx", "440.0", 1, "no channel number"},
      {"CH 5 loudness", "1", 1, "unknown channel field 'loudness'; the channel fields are: rx, "},
      {"CH 5", "1", 1, "no channel field"},
      {"CH 5 number", "6", 1, "unknown channel field 'number'"},
      {"NoSuchField", "1", 1, "unknown field 'NoSuchField'"},
      // The document's other fields by their names.
      {"FmPresets[0].Frequency", "9{n}.5", 9, ""},
      {"FmPresets[0].Frequency", "abc{n}", 1, "FmPresets[0].Frequency: \"abc1\" is not a frequency in MHz; accepted: "},
      {"TestPairs[2].RxFre", "44{n}.00000", 3, ""},
  };
  // An empty refusal means every position must be taken. Otherwise the reason only has to contain
  // the expected fragment, so the rest of the message may grow.
  for (const Case& c : cases) {
    const std::string why = CheckAll(c.name, c.pattern, c.count);
    if (c.refusal.empty())
      EXPECT_EQ(why, "") << c.name << "=" << c.pattern;
    else
      EXPECT_NE(why.find(c.refusal), std::string::npos) << c.name << "=" << c.pattern << ": " << why;
  }
}

TEST(FleetPlan, AChannelFieldFollowsThePositionAndItsDerivedFieldsFollowIt) {
  Document doc;
  // At position 3, "44{n}.00625" is 443.00625 MHz, stored as "44300625": the MHz times 100000,
  // with no point.
  ASSERT_EQ(CheckAll("CH 1 rx", "44{n}.00625", 3, &doc), "");
  const ChannelRecord& ch1 = doc.working.Channels[0];
  EXPECT_EQ(ch1.RxFre.Trimmed(), "44300625");
  // 443.00625 MHz is on the 6.25 kHz raster: the step kinds follow, as the channel table sets them.
  Document stepped = ThreeChannels();
  stepped.working.Channels[0].RxFre = std::string("44300625");
  StepChannelFre(stepped.working.Channels[0], stepped.Fre());
  EXPECT_EQ(ch1.RxStep, stepped.working.Channels[0].RxStep);
  EXPECT_NE(ch1.RxStep, ThreeChannels().working.Channels[0].RxStep);
  // The other channels are the file's.
  EXPECT_EQ(doc.working.Channels[1].RxFre.Trimmed(), "45000000");
  EXPECT_EQ(doc.working.ChannelCount, 3);
}

TEST(FleetLog, LinesAreCsvWithEveryFieldInOrder) {
  FleetLogEntry e{"2026-12-13 09:41:07", "18120001", "TQ-318G", "400 - 470 MHz", "V1.0",
                  "fleet, \"blue\".dat", "ab12", "Settings.Dtmf.OwnId=101", "failed: PassWord\r\nFailure!"};
  // Fields are comma-separated in the struct's order. The one with a comma and quotes is enclosed
  // in quotes, with each inner quote doubled. The CR and the LF in the last field each become a
  // space, and the line ends in a single "\n".
  EXPECT_EQ(FleetLogLine(e),
            "2026-12-13 09:41:07,18120001,TQ-318G,400 - 470 MHz,V1.0,\"fleet, \"\"blue\"\".dat\",ab12,"
            "Settings.Dtmf.OwnId=101,failed: PassWord  Failure!\n");
}

TEST(FleetLog, AppendsWholeLinesFromManyWritersAtOnce) {
  fakes::TempDir dir;
  const std::string path = dir / "log.csv";
  std::vector<std::thread> writers;
  // Four threads each append 200 lines of 300 copies of their own letter. Any interleaving inside
  // a line would show up as a line of the wrong length or of mixed letters.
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
  // The header once, by whoever found the log empty, then the lines whole.
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line + "\n", FleetLogHeader());
  // Every line after the header must be 300 characters of one letter.
  while (std::getline(in, line)) {
    ASSERT_EQ(line.size(), 300u);
    ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos);
    ++lines[line[0]];
  }
  // Each writer's 200 lines must all arrive, none lost and none doubled.
  for (int w = 0; w < 4; ++w) EXPECT_EQ(lines[static_cast<char>('a' + w)], 200);
}

TEST(FleetLog, ALogThatCannotBeWrittenSaysWhy) {
  std::string error;
  // A folder that does not exist makes the open fail, and the error must carry a reason.
  EXPECT_FALSE(AppendLogLine("/nonexistent-folder/log.csv", "x\n", error));
  EXPECT_FALSE(error.empty());
  // /dev/full opens but fails every write for lack of space, which tests the failure after a
  // successful open. The check is skipped where the device cannot be written.
  if (access("/dev/full", W_OK) == 0) {
    error.clear();
    EXPECT_FALSE(AppendLogLine("/dev/full", "x\n", error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tq
