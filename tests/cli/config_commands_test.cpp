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

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
std::string Describe(const RunResult& r) {
  return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}
std::string Read(const std::string& path) { return fakes::ReadAll(path); }

const std::string kSampleRadio =
    (std::filesystem::path(TQ_DIST_ROOT).parent_path() / "sample" / "sample-radio.bin").string();

Args Link(const Radiosim& sim, Args args) {
  for (const char* a : {"--port", sim.Device().c_str(), "--yes", "--lang", "en"}) args.push_back(a);
  return args;
}

TEST(ConfigCommands, ExportThenImportGivesTheFileBack) {
  fakes::TempDir dir;
  const std::string init = std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat";
  const RunResult exported = RunTool({"export-config", init, "-o", dir / "r.yaml"});
  ASSERT_EQ(exported.exitCode, 0) << Describe(exported);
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

TEST(ConfigCommands, ImportIntoAFileKeepsWhatTheTextLeavesOutAndReportsIt) {
  fakes::TempDir dir;
  const std::string file = dir / "f.dat";
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "--initialise", "-o", file}).exitCode, 0);
  const std::string before = Read(file);
  dir.Write("part.yaml", "channels:\n  - number: 3\n    power: Low\nSettings.Scan.Priority1Channel: 3\n");
  const RunResult r = RunTool({"import-config", dir / "part.yaml", "--into", file});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_TRUE(Has(r.err, "  CH 3 rx: 405.01250 (from channel 3 of " + file + ")")) << r.err;
  const RunResult d = RunTool({"diff", dir / "before.dat", file});  // missing file: an error
  EXPECT_EQ(d.exitCode, 2);
  dir.Write("before.dat", before);
  dir.Write("before.NVD", Read(dir / "f.NVD"));
  const RunResult diff = RunTool({"diff", dir / "before.dat", file});
  EXPECT_EQ(diff.exitCode, 1) << Describe(diff);
  EXPECT_TRUE(Has(diff.out, "CH 3 power: High -> Low\n")) << diff.out;
  EXPECT_TRUE(Has(diff.out, "Settings.Scan.Priority1Channel: 1 -> 3\n")) << diff.out;
  EXPECT_TRUE(Has(diff.out, "CH 1: 440.00000 -> (no channel)\n")) << diff.out;
}

TEST(ConfigCommands, ARefusedTextWritesNothing) {
  fakes::TempDir dir;
  dir.Write("bad.yaml", "channels:\n  - number: 5\n    rx: 446\n    power: Mega\n  - number: 5\n    rx: 447\n");
  const RunResult r = RunTool({"import-config", dir / "bad.yaml", "-o", dir / "n.dat"});
  EXPECT_EQ(r.exitCode, 2) << Describe(r);
  EXPECT_TRUE(Has(r.err, dir / "bad.yaml" + ":4:12: CH 5 power (TxPower): \"Mega\" is not one of the values it "
                                            "accepts; accepted: Low, Middle, High\n"))
      << r.err;
  EXPECT_TRUE(Has(r.err, dir / "bad.yaml" + ":5:13: number (ChNo): channel 5 is given twice\n")) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "n.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir / "n.NVD"));
}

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
