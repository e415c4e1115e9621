// The start of tq318 as a user sees it: the whole process, started and
// waited for, for `tq318 --version` and `tq318 show FILE.dat` (a default data
// file), beside /bin/true as the floor of starting any program here.
//
// Each iteration spawns the program (posix_spawn, output to /dev/null) and
// waits for it with wait4. Reported per iteration: the wall time (the
// benchmark's own time), and from the child's resource usage its peak
// resident memory (ru_maxrss, "peak_MB") and the processor time it used
// ("cpu_ms", user + system), which a busy machine disturbs less than the
// wall time. The peak of a spawned child can never show less than the
// spawning process had resident when it was spawned (the kernel carries
// that over), so "bench_MB" shows this program's own peak: a figure at or
// below it says nothing about the child.
//
//   build/bench/cli_start_bench --benchmark_repetitions=3
// prints for each figure the mean, median, standard deviation, min and max
// of the three runs. TQ_BENCH_PROGRAM_DIR=<other build>/dist/V200 measures
// the programs of another build the same way (before and after a change).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildUsage {
  bool ok = false;
  double peakMb = 0;
  double cpuMs = 0;
};

// Runs a program to its end with its output thrown away.
ChildUsage RunToEnd(const std::vector<std::string>& command) {
  ChildUsage usage;
  std::vector<std::string> storage = command;
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return usage;
  int status = 0;
  rusage r{};
  if (wait4(pid, &status, 0, &r) != pid) return usage;
  usage.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  usage.peakMb = static_cast<double>(r.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  usage.cpuMs = (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 +
                (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
  return usage;
}

double OwnPeakMb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024.0;
}

void RunProgram(benchmark::State& state, const std::vector<std::string>& command) {
  double peak = 0, cpu = 0, maxPeak = 0;
  for (auto _ : state) {
    const ChildUsage u = RunToEnd(command);
    if (!u.ok) {
      state.SkipWithError(("could not run " + command[0] + " to a successful end").c_str());
      return;
    }
    peak += u.peakMb;
    cpu += u.cpuMs;
    maxPeak = std::max(maxPeak, u.peakMb);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["peak_MB"] = peak / n;
  state.counters["peak_max_MB"] = maxPeak;
  state.counters["cpu_ms"] = cpu / n;
  state.counters["bench_MB"] = OwnPeakMb();
}

std::string ProgramDir() {
  const char* other = std::getenv("TQ_BENCH_PROGRAM_DIR");
  return other != nullptr && *other != '\0' ? other : TQ_PROGRAM_DIR;
}
std::string Tool() { return ProgramDir() + "/tq318"; }
std::string DataFile() { return ProgramDir() + "/Init/MV734G_0.dat"; }

void BM_True(benchmark::State& state) { RunProgram(state, {"/bin/true"}); }
void BM_Version(benchmark::State& state) { RunProgram(state, {Tool(), "--version"}); }
void BM_Help(benchmark::State& state) { RunProgram(state, {Tool(), "--help"}); }
void BM_Show(benchmark::State& state) { RunProgram(state, {Tool(), "show", DataFile()}); }
void BM_ShowJson(benchmark::State& state) { RunProgram(state, {Tool(), "show", DataFile(), "--json"}); }

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void Configure(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
  b->ComputeStatistics("min", Min)->ComputeStatistics("max", Max);
}

BENCHMARK(BM_True)->Apply(Configure);
BENCHMARK(BM_Version)->Apply(Configure);
BENCHMARK(BM_Help)->Apply(Configure);
BENCHMARK(BM_Show)->Apply(Configure);
BENCHMARK(BM_ShowJson)->Apply(Configure);

}  // namespace

BENCHMARK_MAIN();
