// tq318 loads Qt's GUI library for no command but print, whose report is
// drawn by tq318-print: checked on the program files (the libraries the
// loader would map), on what the loader maps while each command runs, and
// in the memory map of a tool waiting for an answer. tq318 itself loads no
// Qt library: it answers --version and runs tq318-run for the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "app/core/LanguageTexts.h"
#include "support/TempDir.h"
#include "support/TextSearch.h"

namespace tq::clitest {
namespace {

using fakes::Contains;

using Args = std::vector<std::string>;

constexpr const char* kGui = "libQt6Gui";

std::string Describe(const RunResult& r) {
  return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out.substr(0, 2000) + "\nstderr:\n" +
         r.err.substr(0, 4000);
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of a default data file, with its side file.
std::string DataFile(fakes::TempDir& dir) {
  const std::string init = std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0";
  const std::string file = dir.Write("a.dat", FileText(init + ".dat"));
  dir.Write("a.NVD", FileText(init + ".NVD"));
  return file;
}

TEST(Tq318Footprint, TheProgramNeedsNoGuiLibrary) {
  // The loader lists what it would map, and runs nothing.
  const std::string commands = (std::filesystem::path(ToolPath()).parent_path() / "tq318-run").string();
  const RunResult r = RunTool({}, RunOptions{.env = {{"LD_TRACE_LOADED_OBJECTS", "1"}}, .tool = commands});
  ASSERT_TRUE(Contains(r.out, "libQt6Core")) << Describe(r);
  EXPECT_TRUE(Contains(r.out, "libQt6SerialPort")) << r.out;
  EXPECT_FALSE(Contains(r.out, kGui)) << r.out;

  const RunResult front = RunTool({}, RunOptions{.env = {{"LD_TRACE_LOADED_OBJECTS", "1"}}});
  ASSERT_TRUE(Contains(front.out, "libc.so")) << Describe(front);
  EXPECT_FALSE(Contains(front.out, "libQt6")) << front.out;
}

TEST(Tq318Footprint, NoCommandButPrintLoadsTheGuiLibrary) {
  fakes::TempDir dir;
  const std::string file = DataFile(dir);
  const std::string csv = dir / "a.csv";
  struct Case {
    Args args;
    int exitCode;
  };
  const Case cases[] = {
      {{"--help"}, 0},
      {{"show", "--help"}, 0},
      {{"show", file}, 0},
      {{"show", file, "--json"}, 0},
      {{"set", file, "--list", "Settings.Features.TotTime"}, 0},
      {{"set", file, "Settings.Features.TotTime=30"}, 0},
      {{"edit", file, "--channel", "2", "--item", "1", "--value", "441.0125"}, 0},
      {{"batch", file, "--range", "3-4", "--power", "Low"}, 0},
      {{"export", file, "-o", csv}, 0},
      {{"import", file, csv, "--start", "20"}, 0},
      {{"export-config", file, "-o", dir / "c.yaml"}, 0},
      {{"import-config", dir / "c.yaml", "-o", dir / "c.dat"}, 0},
      {{"diff", file, dir / "c.yaml"}, 0},
      {{"diff", file, dir / "c.dat", "--json"}, 0},
      {{"new", "--model", "MV734", "--band", "0", "-o", dir / "n.dat"}, 0},
      {{"ports"}, 0},
      {{"print", "--help"}, 0},
      {{"info", "--port", dir / "no-such-device", "--retries", "0"}, 1},
      {{"frobnicate"}, 2},
  };
  for (const Case& c : cases) {
    // The loader names every library it maps, at the start and later (dlopen).
    const RunResult r = RunTool(c.args, RunOptions{.env = {{"LD_DEBUG", "files"}}});
    ASSERT_TRUE(Contains(r.err, "libQt6Core")) << c.args[0] << ": the loader did not report\n" << Describe(r);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << "\n" << Describe(r);
    EXPECT_FALSE(Contains(r.err, kGui)) << c.args[0] << " loads the GUI library\n" << Describe(r);
  }

  // --version is answered before any Qt library is loaded.
  const RunResult version = RunTool({"--version"}, RunOptions{.env = {{"LD_DEBUG", "files"}}});
  EXPECT_EQ(version.exitCode, 0) << Describe(version);
  EXPECT_EQ(version.out.rfind("tq318 ", 0), 0u) << Describe(version);
  ASSERT_TRUE(Contains(version.err, "libc.so")) << "the loader did not report\n" << Describe(version);
  EXPECT_FALSE(Contains(version.err, "libQt6")) << Describe(version);

  // print does, through tq318-print: the check above sees it when it happens.
  const RunResult print = RunTool({"print", file, "-o", dir / "r.pdf", "-q"}, RunOptions{.env = {{"LD_DEBUG", "files"}}});
  EXPECT_EQ(print.exitCode, 0) << Describe(print);
  EXPECT_TRUE(Contains(print.err, kGui)) << Describe(print);
  EXPECT_EQ(FileText(dir / "r.pdf").rfind("%PDF", 0), 0u);
}

TEST(Tq318Footprint, ATransferWaitingForAnAnswerHasNoGuiLibraryMapped) {
  fakes::TempDir dir;
  Radiosim sim;
  ASSERT_TRUE(sim.Running());
  const LanguageTexts english(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  const std::string buttons = "[" + english.Text(9017) + " / " + english.Text(9018) + "]";
  std::string maps;
  RunOptions options;
  options.terminal = true;
  options.dialogue = {{buttons, "cancel\n"}};
  options.whileAsked = [&maps](int pid) { maps = FileText("/proc/" + std::to_string(pid) + "/maps"); };
  const RunResult r = RunTool({"read", "--port", sim.Device(), "-o", dir / "r.dat"}, options);
  EXPECT_EQ(r.exitCode, 1) << Describe(r);
  ASSERT_TRUE(Contains(maps, "libQt6SerialPort")) << maps;
  EXPECT_FALSE(Contains(maps, kGui)) << maps;
}

}  // namespace
}  // namespace tq::clitest
