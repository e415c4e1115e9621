// tq318 export-config, import-config and diff, run as a user runs them; diff
// against the simulated radio after set and edit lists exactly what changed.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/TempDir.h"

namespace tq::clitest {
namespace {

using Args = std::vector<std::string>;

// True when part occurs anywhere in text.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
std::string Describe(const RunResult& r) {
  return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}
std::string Read(const std::string& path) { return fakes::ReadAll(path); }

// The sample radio image is taken from a sample folder beside the parent of TQ_DIST_ROOT.
const std::string kSampleRadio =
    (std::filesystem::path(TQ_DIST_ROOT).parent_path() / "sample" / "sample-radio.bin").string();

// Adds the simulator's device as --port, plus --yes and English messages. args is taken by value,
// so the caller's list is unchanged.
Args Link(const Radiosim& sim, Args args) {
  for (const char* a : {"--port", sim.Device().c_str(), "--yes", "--lang", "en"}) args.push_back(a);
  return args;
}

// Exporting the stock data to YAML and importing it again must reproduce both the .dat and its
// .NVD companion byte for byte. An import with no "filled in" notes means the text supplied every
// value.
TEST(ConfigCommands, ExportThenImportGivesTheFileBack) {
  fakes::TempDir dir;
  const std::string init = std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat";
  const RunResult exported = RunTool({"export-config", init, "-o", dir / "r.yaml"});
  ASSERT_EQ(exported.exitCode, 0) << Describe(exported);
  // The expected export layout: channel fields indented four spaces, frequencies with five
  // decimals.
  EXPECT_TRUE(Has(Read(dir / "r.yaml"), "    rx: 440.00000\n")) << Read(dir / "r.yaml");

  const RunResult imported = RunTool({"import-config", dir / "r.yaml", "-o", dir / "copy.dat"});
  ASSERT_EQ(imported.exitCode, 0) << Describe(imported);
  EXPECT_FALSE(Has(imported.err, "filled in")) << imported.err;
  EXPECT_EQ(Read(dir / "copy.dat"), Read(init));
  EXPECT_EQ(Read(dir / "copy.NVD"), Read(std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.NVD"));
  const RunResult same = RunTool({"diff", init, dir / "copy.dat"});
  EXPECT_EQ(same.exitCode, 0) << Describe(same);
  EXPECT_EQ(same.out, "No differences\n");
}

// The text names only channel 3's power and one setting. --into fills every omitted value from the
// existing file and lists each one on standard error.
TEST(ConfigCommands, ImportIntoAFileKeepsWhatTheTextLeavesOutAndReportsIt) {
  fakes::TempDir dir;
  const std::string file = dir / "f.dat";
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "--initialise", "-o", file}).exitCode, 0);
  const std::string before = Read(file);
  dir.Write("part.yaml", "channels:\n  - number: 3\n    power: Low\nSettings.Scan.Priority1Channel: 3\n");
  const RunResult r = RunTool({"import-config", dir / "part.yaml", "--into", file});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_TRUE(Has(r.err, "  CH 3 rx: 405.01250 (from channel 3 of " + file + ")")) << r.err;
  // A missing file makes diff exit 2, not 1, so errors and differences can be told apart.
  const RunResult d = RunTool({"diff", dir / "before.dat", file});  // missing file: an error
  EXPECT_EQ(d.exitCode, 2);
  // The copy of the earlier file gets the .NVD companion the original had.
  dir.Write("before.dat", before);
  dir.Write("before.NVD", Read(dir / "f.NVD"));
  const RunResult diff = RunTool({"diff", dir / "before.dat", file});
  EXPECT_EQ(diff.exitCode, 1) << Describe(diff);
  EXPECT_TRUE(Has(diff.out, "CH 3 power: High -> Low\n")) << diff.out;
  EXPECT_TRUE(Has(diff.out, "Settings.Scan.Priority1Channel: 1 -> 3\n")) << diff.out;
  // Channel 1 existed before but not after, so the text's channel list decides which channels
  // remain.
  EXPECT_TRUE(Has(diff.out, "CH 1: 440.00000 -> (no channel)\n")) << diff.out;
}

TEST(ConfigCommands, ARefusedTextWritesNothing) {
  fakes::TempDir dir;
  // Both faults must be reported in one run, each with line and column. "    power: " is 11
  // characters, so Mega begins at column 12. "  - number: " is 12, so the repeated 5 is at column
  // 13.
  dir.Write("bad.yaml", "channels:\n  - number: 5\n    rx: 446\n    power: Mega\n  - number: 5\n    rx: 447\n");
  const RunResult r = RunTool({"import-config", dir / "bad.yaml", "-o", dir / "n.dat"});
  EXPECT_EQ(r.exitCode, 2) << Describe(r);
  EXPECT_TRUE(Has(r.err, dir / "bad.yaml" + ":4:12: CH 5 power (TxPower): \"Mega\" is not one of the values it "
                                            "accepts; accepted: Low, Middle, High\n"))
      << r.err;
  EXPECT_TRUE(Has(r.err, dir / "bad.yaml" + ":5:13: number (ChNo): channel 5 is given twice\n")) << r.err;
  // A refused import leaves neither the .dat nor the .NVD behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "n.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir / "n.NVD"));
}

// A fresh read must show no differences from the radio. After set and edit, diff radio to file
// lists one line per changed value and then the count, here 5. The single edit is expected as two
// lines, decode and encode.
TEST(ConfigCommands, DiffAgainstTheRadioListsExactlyWhatSetAndEditChanged) {
  fakes::TempDir dir;
  Radiosim sim({"--memory", kSampleRadio});
  ASSERT_TRUE(sim.Running());
  ASSERT_EQ(RunTool(Link(sim, {"read", "-q", "-o", dir / "r.dat"})).exitCode, 0);
  const RunResult same = RunTool(Link(sim, {"diff", dir / "r.dat", "radio"}));
  EXPECT_EQ(same.exitCode, 0) << Describe(same);
  EXPECT_EQ(same.out, "No differences\n");

  ASSERT_EQ(RunTool({"set", dir / "r.dat", "Settings.Scan.PriorityMode=Priority CH1", "Settings.Scan.Priority1Channel=3",
                     "Settings.Dtmf.Bot=12#"}).exitCode, 0);
  ASSERT_EQ(RunTool({"edit", dir / "r.dat", "--channel", "17", "--item", "4", "--value", "13"}).exitCode, 0);
  const RunResult changed = RunTool(Link(sim, {"diff", "radio", dir / "r.dat"}));
  EXPECT_EQ(changed.exitCode, 1) << Describe(changed);
  EXPECT_EQ(changed.out, "CH 17 decode: Off -> 100.0\nCH 17 encode: Off -> 100.0\n"
                         "Settings.Dtmf.Bot: \"\" -> 12#\nSettings.Scan.PriorityMode: Off -> Priority CH1\n"
                         "Settings.Scan.Priority1Channel: 1 -> 3\n5 differences\n")
      << changed.out;

  // The JSON form names the internal field (RxTone) where the text form says decode.
  const RunResult json = RunTool(Link(sim, {"diff", "radio", dir / "r.dat", "--json"}));
  EXPECT_EQ(json.exitCode, 1) << Describe(json);
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  EXPECT_EQ(o["count"].toInt(), 5);
  const QJsonObject first = o["differences"].toArray()[0].toObject();
  EXPECT_EQ(first["channel"].toInt(), 17);
  EXPECT_EQ(first["field"].toString(), "RxTone");
  EXPECT_EQ(first["from"].toString(), "Off");
  EXPECT_EQ(first["to"].toString(), "100.0");
}

// Texts a hostile or foreign file brings: each refused with its place (or
// with why the file cannot be read), the file imported into left as it was,
// and standard error a few lines long whatever the text holds.
TEST(ConfigCommands, ATextThatIsNotOneOfOursIsRefusedAndChangesNothing) {
  fakes::TempDir dir;
  const std::string file = dir / "f.dat";
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "-o", file}).exitCode, 0);
  const std::string before = Read(file);
  // 4 × 1024 × 1000 = 4,096,000 bytes, under 4 MiB (4,194,304). The file is therefore read, and
  // refused for its value rather than its size.
  const std::string huge(4 * 1024 * 1000, 'A');
  struct Case {
    std::string name;
    std::string path;  // a file of the test's folder when the text is given
    std::string text;
    std::string says;
  };
  // "Settings.MessageLines[0]: " is 26 characters, so a value's opening quote is at column 27. The
  // byte order mark case also expects 27, so those three bytes do not count as columns.
  const std::vector<Case> cases{
      // A quote still open when the text ends (after a line break the parser
      // would take it as closed).
      {"open double quote", "open.yaml", "Settings.MessageLines[0]: \"HELLO\n",
       ":1:27: the quoted value has no closing \""},
      {"open single quote", "open1.yaml", "Settings.MessageLines[0]: 'HELLO\n",
       ":1:27: the quoted value has no closing '"},
      {"open quote after a byte order mark", "bom.yaml", "\xEF\xBB\xBFSettings.MessageLines[0]: \"HI\n",
       ":1:27: the quoted value has no closing \""},
      // Files whose size reads as 0 are read by what they hold.
      {"a file of the system", "/proc/self/status", "", "/proc/self/status:1:1: Name: unknown key"},
      {"missing", "missing.yaml", "", "cannot read '" + dir / "missing.yaml" + "': there is no such file"},
      {"a folder", dir.Path().string(), "", "': it is a folder, not a file"},
      {"a device", "/dev/zero", "", "cannot read '/dev/zero': it is a device or a pipe, not a file"},
      {"over 4 MiB", "large.yaml", std::string(4 * 1024 * 1024 + 1, '#'), "': it is larger than 4 MiB"},
      // The offending value quoted in part: a line's worth.
      {"a huge value", "huge.yaml", "Settings.MessageLines[0]: \"" + huge + "\"\n",
       ":1:27: Settings.MessageLines[0]: \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"... (4096000 bytes) is not a "
       "message line it accepts"},
      {"a long key", "longkey.yaml", "K" + std::string(999, 'k') + ": 1\n",
       ":1:1: Kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (1000 bytes): unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With no text, the case names an existing path: absolute ones as they are, others inside the
    // test folder. With text, the file is written first and its path used. /proc/self/status is
    // read by the tool itself.
    const std::string path = c.text.empty() ? (c.path.front() == '/' ? c.path : dir / c.path) : dir.Write(c.path, c.text);
    const RunResult r = RunTool({"import-config", path, "--into", file});
    // Output is cut to 2000 characters, because some cases produce megabytes of input.
    EXPECT_EQ(r.exitCode, 2) << Describe(r).substr(0, 2000);
    EXPECT_TRUE(Has(r.err, c.says)) << r.err.substr(0, 2000);
    EXPECT_TRUE(Has(r.err, "nothing was written")) << r.err.substr(0, 2000);
    // Standard error must stay under 8000 bytes, even for a 4 MB value or a 1000-byte key.
    EXPECT_LT(r.err.size(), 8000u);
    // Every refused case is checked against the file's original bytes.
    EXPECT_EQ(Read(file), before);
  }
}

// A text as a YAML library writes it in its canonical style, every value
// tagged with its type: taken wherever the value is right for its field.
TEST(ConfigCommands, YamlsOwnTagsAreTakenWhereTheValueFitsTheField) {
  fakes::TempDir dir;
  const std::string file = dir / "f.dat";
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "--initialise", "-o", file}).exitCode, 0);
  // Each tag must be accepted where the field takes that kind of value. An !!int "12" for a
  // message line and an !!str "0101" are expected to come back as quoted text. 15e-1 comes back as
  // 1.5, "True" as true, and a !!null offset is accepted.
  dir.Write("canonical.yaml",
            "%YAML 1.1\n---\n!!map {\n"
            "  ? !!str \"model\" : !!str \"TQ-318\",\n"
            "  ? !!str \"channels\" : !!seq [\n"
            "    !!map { ? !!str \"number\" : !!int \"3\", ? !!str \"rx\" : !!float \"446.00625\",\n"
            "            ? !!str \"scan-skip\" : !!bool \"true\", ? !!str \"power\" : !!str \"Low\",\n"
            "            ? !!str \"offset\" : !!null \"\" },\n"
            "  ],\n"
            "  ? !!str \"Settings.Features.TotTime\" : !!int \"30\",\n"
            "  ? !!str \"Settings.Features.VoxDelay\" : !!float \"1.0\",\n"
            "  ? !!str \"Settings.Keys.LongPressTime\" : !!float \"15e-1\",\n"
            "  ? !!str \"Settings.Dtmf.OwnId\" : !!str \"0101\",\n"
            "  ? !!str \"Settings.Features.VoxEnable\" : !!bool \"True\",\n"
            "  ? !!str \"Settings.MessageLines[1]\" : !!int \"12\",\n"
            "}\n");
  const RunResult r = RunTool({"import-config", dir / "canonical.yaml", "--into", file, "-q"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const RunResult shown = RunTool({"export-config", file, "-o", "-"});
  ASSERT_EQ(shown.exitCode, 0) << Describe(shown);
  for (const char* line : {"  - number: 3\n    rx: 446.00625\n", "    scan-skip: true\n", "    power: Low\n",
                           "Settings.Features.TotTime: 30\n", "Settings.Features.VoxDelay: 1.0\n",
                           "Settings.Keys.LongPressTime: 1.5\n", "Settings.Dtmf.OwnId: \"0101\"\n",
                           "Settings.Features.VoxEnable: true\n", "Settings.MessageLines[1]: \"12\"\n"})
    EXPECT_TRUE(Has(shown.out, line)) << line << "\n" << shown.out;

  // A value of the wrong type for its field, or not of its own type, is refused.
  const std::string before = Read(file);
  // Each column points at the tag or value. "Settings.Features.TotTime: " is 27 characters, so the
  // !!bool is at column 28. The other two lines are 2 and 5 characters longer, giving 30 and 33.
  dir.Write("wrong.yaml",
            "Settings.Features.TotTime: !!bool true\nSettings.Features.VoxEnable: !!int 1\n"
            "Settings.Features.SquelchLevel: !!int 3x\n");
  const RunResult wrong = RunTool({"import-config", dir / "wrong.yaml", "--into", file});
  EXPECT_EQ(wrong.exitCode, 2) << Describe(wrong);
  EXPECT_TRUE(Has(wrong.err, ":1:28: Settings.Features.TotTime: a value tagged !!bool does not go here")) << wrong.err;
  EXPECT_TRUE(Has(wrong.err, ":2:30: Settings.Features.VoxEnable: a value tagged !!int does not go here")) << wrong.err;
  EXPECT_TRUE(Has(wrong.err, ":3:33: Settings.Features.SquelchLevel: \"3x\" is not a whole number")) << wrong.err;
  EXPECT_EQ(Read(file), before);
}

// Usage errors and failed reads share exit 2. The cases are an export without -o, an import with
// neither -o nor --into or with both, and diff with one file. diff against radio also fails with
// no --port, or with a port that does not exist.
TEST(ConfigCommands, UsageErrorsAndAFailedReadExitTwo) {
  fakes::TempDir dir;
  const std::string init = std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat";
  EXPECT_EQ(RunTool({"export-config", init}).exitCode, 2);
  EXPECT_EQ(RunTool({"import-config", dir / "x.yaml"}).exitCode, 2);
  EXPECT_EQ(RunTool({"import-config", dir / "x.yaml", "-o", dir / "a.dat", "--into", init}).exitCode, 2);
  EXPECT_EQ(RunTool({"diff", init}).exitCode, 2);
  EXPECT_EQ(RunTool({"diff", init, "radio"}).exitCode, 2);  // no --port
  EXPECT_EQ(RunTool({"diff", init, "radio", "--port", dir / "no-such-port", "--yes"}).exitCode, 2);
}

}  // namespace
}  // namespace tq::clitest
