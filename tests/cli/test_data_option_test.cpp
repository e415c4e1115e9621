// "tq318 read/write --test-data FILE.ted": taken only in factory test mode,
// refused otherwise with one line; with it, the record goes to the radio at
// 0x1FF0 with its last byte 0xA5 and comes back from it into the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/TempDir.h"
#include "support/TextSearch.h"

namespace tq::clitest {
namespace {

using fakes::Contains;

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

constexpr const char* kMarker = "HX858_8865_Wzztgsl_EvkflOfriVmi";

std::string Describe(const RunResult& r) { return "exit " + std::to_string(r.exitCode) + "\nstderr:\n" + r.err; }

// A copy of the built tree (root with Version.ini and language/mysetup.ini,
// program folder V200 with tq318, languages and default data), with or
// without the test marker, and with the given stored factory mode.
struct FactoryTree {
  fakes::TempDir dir;
  RunOptions run;

  FactoryTree(bool marker, int factory) {
    run.tool = CopyToolTree(dir.Path().string());
    dir.Write("language/mysetup.ini", "[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=" +
                                          std::to_string(factory) + "\nCurrentLanguage=1\n");
    if (marker) dir.Write("V200/TestData.ini", kMarker);
  }
};

std::string Record(int first, int last) {
  std::string r;
  for (int i = 0; i < 15; ++i) r += static_cast<char>(first + i);
  return r + static_cast<char>(last);
}

TEST(Tq318TestData, RefusedWithoutFactoryTestMode) {
  const struct {
    bool marker;
    int factory;
    const char* says;
  } cases[] = {{false, 1, "no test marker"}, {true, 0, "factory mode is off"}};
  for (const auto& c : cases) {
    FactoryTree tree(c.marker, c.factory);
    const std::string dat = tree.dir / "a.dat";
    ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "-o", dat, "-q"}, tree.run).exitCode, 0);
    tree.dir.Write("a.ted", Record(1, 0));
    for (const Args& args : {Args{"write", dat, "--test-data", tree.dir / "a.ted", "--port", "/dev/null", "--yes"},
                             Args{"read", "-o", tree.dir / "r.dat", "--test-data", tree.dir / "r.ted", "--port",
                                  "/dev/null", "--yes"}}) {
      const RunResult r = RunTool(args, tree.run);
      EXPECT_EQ(r.exitCode, 2) << Describe(r);
      EXPECT_TRUE(Contains(r.err, "--test-data needs factory test mode")) << r.err;
      EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
      EXPECT_FALSE(fs::exists(tree.dir / "r.dat"));
      EXPECT_FALSE(fs::exists(tree.dir / "r.ted"));
    }
  }
  // Other commands do not take it at all.
  const RunResult show = RunTool({"show", "x.dat", "--test-data", "x.ted"});
  EXPECT_EQ(show.exitCode, 2);
  EXPECT_TRUE(Contains(show.err, "does not apply to 'show'")) << show.err;
}

TEST(Tq318TestData, WriteSends0xA5InByte15AndReadKeepsTheRecord) {
  FactoryTree tree(true, 1);
  const std::string dat = tree.dir / "a.dat";
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "-o", dat, "-q"}, tree.run).exitCode, 0);
  const std::string ted = tree.dir.Write("bench.ted", Record(0x20, 0) + "kept");
  const std::string dump = tree.dir / "dump.bin";
  {
    Radiosim sim({"--dump-on-exit", dump});
    ASSERT_TRUE(sim.Running());
    const RunResult r = RunTool({"write", dat, "--test-data", ted, "--port", sim.Device(), "--yes", "--lang", "en"}, tree.run);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    sim.Stop();
  }
  const std::string memory = fakes::ReadAll(dump);
  ASSERT_EQ(memory.size(), 0x2000u);
  EXPECT_EQ(memory.substr(0x1FF0, 16), Record(0x20, 0xA5));
  // The file given is only read.
  EXPECT_EQ(fakes::ReadAll(ted), Record(0x20, 0) + "kept");

  Radiosim sim({"--memory", dump});
  ASSERT_TRUE(sim.Running());
  const std::string got = tree.dir / "got.ted";
  const RunResult r = RunTool({"read", "-o", tree.dir / "r.dat", "--test-data", got, "--port", sim.Device(), "--yes",
                               "--lang", "en"},
                              tree.run);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(fakes::ReadAll(got), Record(0x20, 0xA5));
  // As the program's Save in test mode: the record beside the data file too.
  EXPECT_EQ(fakes::ReadAll(tree.dir / "r.ted"), Record(0x20, 0xA5));
}

TEST(Tq318TestData, AMissingOrShortRecordFileStopsTheWrite) {
  FactoryTree tree(true, 1);
  const std::string dat = tree.dir / "a.dat";
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "-o", dat, "-q"}, tree.run).exitCode, 0);
  tree.dir.Write("short.ted", "0123456789");
  for (const std::string& ted : {tree.dir / "short.ted", tree.dir / "missing.ted"}) {
    const RunResult r = RunTool({"write", dat, "--test-data", ted, "--port", "/dev/null", "--yes"}, tree.run);
    EXPECT_EQ(r.exitCode, 2) << Describe(r);
    EXPECT_TRUE(Contains(r.err, "cannot read 16 bytes of test data from " + ted)) << r.err;
  }
}

}  // namespace
}  // namespace tq::clitest
