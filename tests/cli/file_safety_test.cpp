// The tool run as a user runs it, where files and the process meet the
// outside: a save killed at each of its renames, a damaged settings file,
// and core dumps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "app/core/LanguageTexts.h"
#include "support/TempDir.h"

namespace tq::clitest {
namespace {

namespace fs = std::filesystem;

std::string Text(int key) {
  static const LanguageTexts english(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  return english.Text(key);
}

std::string Strace() {
  for (const char* p : {"/usr/bin/strace", "/bin/strace", "/usr/local/bin/strace"})
    if (::access(p, X_OK) == 0) return p;
  return {};
}

RunOptions Via(const std::string& tool) {
  RunOptions options;
  options.tool = tool;
  return options;
}

std::vector<std::string> Folder(const fakes::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A real `tq318 set` killed (SIGKILL) at each rename it makes while saving,
// through strace's fault injection: the real program, stopped dead at the
// real system call, with no test hook in the product. Opening the file
// afterwards (tq318 show) gives the old pair or the new pair, and the next
// save leaves nothing of the killed one behind. Skipped where strace is not
// installed or may not trace; the in-process table of data_file_pair_test
// kills a save at every step, not only at the renames.
TEST(Tq318Save, KilledAtEachRenameOpensAsTheOldPairOrTheNewOne) {
  const std::string strace = Strace();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  if (RunTool({"-o", "/dev/null", "true"}, Via(strace)).exitCode != 0)
    GTEST_SKIP() << "strace may not trace here";

  fakes::TempDir dir;
  const std::string dat = dir / "d.dat", nvd = dir / "d.NVD", log = dir / "strace.log";
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "-o", dat, "-q"}).exitCode, 0);
  using Pair = std::pair<std::string, std::string>;
  const Pair oldPair{fakes::ReadAll(dat), fakes::ReadAll(nvd)};
  const std::vector<std::string> set = {ToolPath(), "set", dat, "SideRecord.Flag=Off", "Settings.Features.TotTime=30"};
  auto restoreOld = [&] {
    std::ofstream(dat, std::ios::binary | std::ios::trunc) << oldPair.first;
    std::ofstream(nvd, std::ios::binary | std::ios::trunc) << oldPair.second;
  };

  // The save run to its end, its renames counted.
  std::vector<std::string> args = {"-f", "-o", log, "-e", "trace=rename,renameat,renameat2"};
  args.insert(args.end(), set.begin(), set.end());
  const RunResult whole = RunTool(args, Via(strace));
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const Pair newPair{fakes::ReadAll(dat), fakes::ReadAll(nvd)};
  ASSERT_NE(newPair.first, oldPair.first);
  ASSERT_NE(newPair.second, oldPair.second);
  std::set<std::string> calls;
  int renames = 0;
  std::ifstream in(log);
  const std::regex call(R"(^\d+\s+(rename\w*)\()");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, call)) {
      calls.insert(m[1]);
      ++renames;
    }
  }
  ASSERT_EQ(calls.size(), 1u) << "one kind of rename call";
  ASSERT_GE(renames, 2);
  const std::string name = *calls.begin();
  fs::remove(log);

  for (int n = 1; n <= renames; ++n) {
    SCOPED_TRACE("killed at rename " + std::to_string(n) + " of " + std::to_string(renames));
    restoreOld();
    args = {"-f", "-o", "/dev/null", "-e", "trace=" + name, "-e",
            "inject=" + name + ":signal=KILL:when=" + std::to_string(n)};
    args.insert(args.end(), set.begin(), set.end());
    EXPECT_EQ(RunTool(args, Via(strace)).exitCode, -1);
    const RunResult show = RunTool({"show", dat, "-q"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    const Pair now{fakes::ReadAll(dat), fakes::ReadAll(nvd)};
    EXPECT_TRUE(now == oldPair || now == newPair) << "a mixed pair";
    EXPECT_EQ(RunTool({"set", dat, "SideRecord.Flag=Off", "Settings.Features.TotTime=30", "-q"}).exitCode, 0);
    EXPECT_EQ(Folder(dir), (std::vector<std::string>{"d.NVD", "d.dat"}));
  }
}

// A damaged mysetup.ini: the tool sets it aside as the programs do and says
// so on one line of standard error, once; the next run is quiet.
TEST(Tq318Settings, ADamagedSettingsFileIsSetAsideWithOneWarningLine) {
  fakes::TempDir dir;
  RunOptions run;
  run.tool = CopyToolTree(dir.Path().string());
  const std::string setup = dir.Write("language/mysetup.ini", "[language]\ncomPort=3\n\x89PNG\r\n\x1a\n");
  const RunResult first = RunTool({"new", "--model", "MV734G", "--band", "0", "-o", dir / "a.dat", "-q"}, run);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err, "tq318: warning: " + Text(9038) + " " + setup + " " + Text(9039) + " " + setup + ".damaged\n");
  EXPECT_TRUE(fs::exists(setup + ".damaged"));
  EXPECT_FALSE(fs::exists(setup));
  const RunResult second = RunTool({"show", dir / "a.dat", "-q"}, run);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.err, "");

  // A folder in its place stays, and the line says why nothing is saved there.
  fs::create_directory(setup);
  const RunResult folder = RunTool({"show", dir / "a.dat", "-q"}, run);
  EXPECT_EQ(folder.exitCode, 0);
  EXPECT_EQ(folder.err, "tq318: warning: " + Text(9040) + " " + setup + " " + Text(9041) + "\n");
  EXPECT_TRUE(fs::is_directory(setup));
}

long long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// The soft core size limit of a running process, from /proc/<pid>/limits;
// -1 when it cannot be read, -2 for "unlimited".
long long CoreLimitOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    std::istringstream fields(line.substr(18));
    std::string soft;
    fields >> soft;
    return soft == "unlimited" ? -2 : std::stoll(soft);
  }
  return -1;
}

// The tool, started with a core size limit that allows dumps, talking to a
// pseudo-terminal that never answers: once it has sent its first byte (so
// main() has run), its limit is read. Off, unless TQ318_CORE_DUMPS=1.
long long CoreLimitOfTheRunningTool(bool askForDumps) {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -3;
  const std::string device = ::ttyname(slave);
  fakes::TempDir dir;
  const std::string out = dir / "r.dat";
  const pid_t pid = ::fork();
  if (pid == 0) {
    rlimit allow{};
    ::getrlimit(RLIMIT_CORE, &allow);
    allow.rlim_cur = allow.rlim_max;
    ::setrlimit(RLIMIT_CORE, &allow);
    if (askForDumps) ::setenv("TQ318_CORE_DUMPS", "1", 1);
    else ::unsetenv("TQ318_CORE_DUMPS");
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) ::dup2(null, fd);
    ::close(master);
    ::close(slave);
    const std::string tool = ToolPath();
    ::execl(tool.c_str(), tool.c_str(), "read", "--port", device.c_str(), "--yes", "-o", out.c_str(), "-q",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(slave);
  long long limit = -1;
  const long long deadline = NowMs() + 60'000;
  while (NowMs() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 1000) > 0 && (p.revents & POLLIN)) {
      limit = CoreLimitOf(pid);
      break;
    }
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return -4;  // ended before it spoke
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return limit;
}

TEST(Tq318CoreDumps, TheToolRunsWithoutCoreDumpsUnlessAskedFor) {
  EXPECT_EQ(CoreLimitOfTheRunningTool(false), 0);
  rlimit limit{};
  ::getrlimit(RLIMIT_CORE, &limit);
  if (limit.rlim_max == 0) GTEST_SKIP() << "core dumps are not allowed here at all";
  EXPECT_NE(CoreLimitOfTheRunningTool(true), 0);
}

}  // namespace
}  // namespace tq::clitest
