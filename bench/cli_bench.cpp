// The command-line tool as a user runs it: whole processes of `tq318 read`,
// `tq318 write` (without its backup), `tq318 write` followed by `tq318 verify`,
// and `tq318 write --verify` with its backup (information, read, write, read
// back in one process), against radiosim paced at 9600 baud through a
// pseudo-terminal. Each is timed from
// the moment the process is started to the moment it has exited, and told as
// a ratio to the time its conversation needs on the wire (every request and
// reply byte, ten bits each at 9600 baud) and as the time it takes beyond that.
//
//   build/bench/cli_bench [--benchmark_filter=...]
//
// Three runs each; the counters give the fastest, the median and the slowest
// run, and the load average of the machine when the benchmark began (the
// figures mean little on a busy machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "link/MemoryMap.h"
#include "link/WireProtocol.h"

extern char** environ;

namespace tq {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBaud = 9600.0;
constexpr double kBitsPerByte = 10.0;

const std::string kProgramDir = TQ_PROGRAM_DIR;

// --- The conversations on the wire, without an echo and without resends ---

constexpr int kDataBlocks = mem::kMainSize / mem::kBlockLength;  // 177

// Handshake, identification and the password block open every read and write.
constexpr int kOpeningBytes = kHandshakeFrameLength + kHandshakeReplyLength + kIdentFrameLength +
                              kIdentReplyLength + kReadFrameLength + kReadReplyLength;
constexpr int kEndBytes = kEndFrameLength + kEndReplyLength;
constexpr int kReadBytes = kOpeningBytes + kDataBlocks * (kReadFrameLength + kReadReplyLength) + kEndBytes;
constexpr int kWriteBytes = kOpeningBytes + kDataBlocks * (kWriteFrameLength + kWriteReplyLength) + kEndBytes;
static_assert(kReadBytes == 4659 && kWriteBytes == 4128);
// The radio-information read before a backup: handshake, identification and
// the information blocks 0x0B10..0x0CFF, no password block.
constexpr int kInfoBlocks = mem::kInfoSize / mem::kBlockLength;  // 31
constexpr int kInfoReadBytes = kHandshakeFrameLength + kHandshakeReplyLength + kIdentFrameLength +
                               kIdentReplyLength + kInfoBlocks * (kReadFrameLength + kReadReplyLength) + kEndBytes;
// write --verify with its backup: information, read, write, read back.
constexpr int kSafeWriteBytes = kInfoReadBytes + kReadBytes + kWriteBytes + kReadBytes;

double WireSeconds(int bytes) { return bytes * kBitsPerByte / kBaud; }

// --- Processes ---

// Starts a program with its standard output on `outFd` (-1: /dev/null) and
// its standard error on /dev/null; its process id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, int outFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One run of the command-line tool: its exit status and its wall time.
struct Run {
  int status = -1;
  double seconds = 0;
};

// out: when given, the tool's standard output.
Run Tq318(const std::vector<std::string>& arguments, std::string* out = nullptr) {
  std::vector<std::string> argv{kProgramDir + "/tq318"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  int fds[2] = {-1, -1};
  if (out && ::pipe(fds) != 0) return {};
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(argv, out ? fds[1] : -1);
  if (out) ::close(fds[1]);
  if (pid < 0) return {};
  if (out) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
  }
  Run run;
  run.status = WaitExit(pid);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

// radiosim at 9600 baud; it names its device on its first output line.
class Radiosim {
 public:
  explicit Radiosim(const std::vector<std::string>& more = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<std::string> argv{kProgramDir + "/radiosim", "--baud", "9600"};
    argv.insert(argv.end(), more.begin(), more.end());
    pid_ = Spawn(argv, fds[1]);
    ::close(fds[1]);
    std::string line;
    char c = 0;
    pollfd p{fds[0], POLLIN, 0};
    while (pid_ > 0 && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(fds[0]);
    device_ = line;
  }
  ~Radiosim() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    WaitExit(pid_);
  }
  const std::string& Device() const { return device_; }

 private:
  pid_t pid_ = -1;
  std::string device_;
};

// A folder of its own for the files of the runs.
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/tq318-cli-bench-XXXXXX";
    if (::mkdtemp(name)) path_ = name;
  }
  ~Scratch() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  bool Ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

double LoadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

// The fastest, median and slowest of the runs' times, as ratios to the wire
// time and as the milliseconds beyond it.
void Report(benchmark::State& state, std::vector<double> seconds, double wire, double load) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  const double min = seconds.front();
  const double median = seconds[seconds.size() / 2];
  const double max = seconds.back();
  state.counters["wire_s"] = wire;
  state.counters["ratio_min"] = min / wire;
  state.counters["ratio_med"] = median / wire;
  state.counters["ratio_max"] = max / wire;
  state.counters["over_ms_min"] = (min - wire) * 1000;
  state.counters["over_ms_med"] = (median - wire) * 1000;
  state.counters["over_ms_max"] = (max - wire) * 1000;
  state.counters["load1"] = load;
}

enum class Command { Read, Write, WriteVerify, SafeWrite };

void WholeProcess(benchmark::State& state, Command command) {
  const double load = LoadAverage();
  Scratch scratch;
  Radiosim radio;
  if (!scratch.Ok() || radio.Device().empty()) {
    state.SkipWithError("radiosim did not start");
    return;
  }
  const std::string port = radio.Device();
  // A document that fits the simulated radio (MV734G, band 0).
  const std::string source = scratch.File("source.dat");
  if (command != Command::Read &&
      Tq318({"new", "--model", "MV734G", "--band", "0", "--initialise", "-o", source, "-q"}).status != 0) {
    state.SkipWithError("tq318 new failed");
    return;
  }
  const double wire = WireSeconds(command == Command::Read          ? kReadBytes
                                  : command == Command::Write       ? kWriteBytes
                                  : command == Command::WriteVerify ? kWriteBytes + kReadBytes
                                                                    : kSafeWriteBytes);
  std::vector<double> seconds;
  for (auto _ : state) {
    double total = 0;
    bool ok = true;
    if (command == Command::Read) {
      const Run r = Tq318({"read", "--port", port, "-o", scratch.File("read.dat"), "-y", "-q"});
      ok = r.status == 0;
      total = r.seconds;
    } else if (command == Command::SafeWrite) {
      // One process: the backup (information and read), the write, the read back.
      const Run w = Tq318({"write", source, "--port", port, "-y", "-q", "--verify", "--backup-dir",
                           scratch.File("backups")});
      ok = w.status == 0;
      total = w.seconds;
    } else {
      // The write alone, without the backup read before it.
      const Run w = Tq318({"write", source, "--port", port, "-y", "-q", "--no-backup"});
      ok = w.status == 0;
      total = w.seconds;
      if (ok && command == Command::WriteVerify) {
        const Run v = Tq318({"verify", source, "--port", port, "-y", "-q"});
        ok = v.status == 0;
        total += v.seconds;
      }
    }
    if (!ok) {
      state.SkipWithError("tq318 failed");
      return;
    }
    state.SetIterationTime(total);
    seconds.push_back(total);
  }
  Report(state, seconds, wire, load);
}

void BM_CliRead(benchmark::State& state) { WholeProcess(state, Command::Read); }
void BM_CliWrite(benchmark::State& state) { WholeProcess(state, Command::Write); }
void BM_CliWriteVerify(benchmark::State& state) { WholeProcess(state, Command::WriteVerify); }
void BM_CliSafeWrite(benchmark::State& state) { WholeProcess(state, Command::SafeWrite); }

// --- Many radios in a row: tq318 write --each against a bench of radios ---

// The information read: handshake, identification, the information blocks, end.
constexpr int kInfoBytes = kHandshakeFrameLength + kHandshakeReplyLength + kIdentFrameLength + kIdentReplyLength +
                           (mem::kInfoEnd + 1 - mem::kModelBlock - mem::kBlockLength) / mem::kBlockLength *
                               (kReadFrameLength + kReadReplyLength) +
                           kEndBytes;
constexpr int kFleetRadios = 3;
constexpr int kSwapAfterMs = 2000;   // the radio is taken off this long after the tool starts polling
constexpr int kUnpluggedMs = 1500;   // the line is silent this long between two radios
constexpr int kPollPauseMs = 250;    // the tool's pause before its first poll after a radio

// Time per radio: what the tool reports from the radio's answer to its
// result (information read, write, read back; with a backup, the whole
// read before the write besides), against the wire time of those; and the
// wait beyond the bench's own swap time between two radios, that is, from
// the next radio answering until the tool starts on it.
void FleetRun(benchmark::State& state, bool backup) {
  const double load = LoadAverage();
  Scratch scratch;
  Radiosim bench({"--radios", std::to_string(kFleetRadios), "--swap-after-write-ms", std::to_string(kSwapAfterMs),
                  "--unplugged-ms", std::to_string(kUnpluggedMs)});
  if (!scratch.Ok() || bench.Device().empty()) {
    state.SkipWithError("radiosim did not start");
    return;
  }
  const std::string source = scratch.File("source.dat");
  if (Tq318({"new", "--model", "MV734G", "--band", "0", "--initialise", "-o", source, "-q"}).status != 0) {
    state.SkipWithError("tq318 new failed");
    return;
  }
  const double wire = WireSeconds(kInfoBytes + (backup ? kReadBytes : 0) + kWriteBytes + kReadBytes);
  std::vector<double> perRadio;
  double waitMs = 0;
  for (auto _ : state) {
    std::string out;
    std::vector<std::string> args{"write", source, "--port", bench.Device(), "--each", "--count",
                                  std::to_string(kFleetRadios), "-q"};
    if (backup) {
      args.push_back("--backup-dir");
      args.push_back(scratch.File("backups"));
    } else {
      args.push_back("--no-backup");
    }
    const Run r = Tq318(args, &out);
    if (r.status != 0) {
      state.SkipWithError("tq318 write --each failed");
      return;
    }
    // "n  SERIAL  written and verified  9.8 s"
    double busy = 0;
    std::size_t at = 0;
    while ((at = out.find(" s\n", at)) != std::string::npos) {
      const std::size_t from = out.rfind("  ", at) + 2;
      const double s = std::atof(out.substr(from, at - from).c_str());
      perRadio.push_back(s);
      busy += s;
      at += 3;
    }
    state.SetIterationTime(r.seconds);
    const double swaps = kFleetRadios - 1;
    const double idle = r.seconds - busy;  // start-up, and between radios
    waitMs = (idle / swaps - (kPollPauseMs + kSwapAfterMs + kUnpluggedMs) / 1000.0) * 1000.0;
  }
  if (perRadio.empty()) return;
  std::sort(perRadio.begin(), perRadio.end());
  state.counters["radios"] = static_cast<double>(perRadio.size());
  state.counters["wire_s"] = wire;
  state.counters["radio_s_med"] = perRadio[perRadio.size() / 2];
  state.counters["radio_s_max"] = perRadio.back();
  state.counters["over_ms_med"] = (perRadio[perRadio.size() / 2] - wire) * 1000;
  // Includes the tool's start once per run, spread over the swaps.
  state.counters["next_wait_ms"] = waitMs;
  state.counters["load1"] = load;
}

void BM_CliFleet(benchmark::State& state) { FleetRun(state, false); }
void BM_CliFleetBackup(benchmark::State& state) { FleetRun(state, true); }

BENCHMARK(BM_CliRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliWriteVerify)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliSafeWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliFleet)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliFleetBackup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq

BENCHMARK_MAIN();
