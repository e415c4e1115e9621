/*
 * Starts the built programs as child processes with fork and execv, and collects their standard
 * output and error through pipes. If a terminal is requested, the child's input is the slave side
 * of a pseudo-terminal. The parent then watches standard error for each expected prompt and types
 * the paired answer into the master side. Every wait is bounded by one monotonic deadline: a child
 * still running at that point gets SIGKILL and is reported with exit code -1. Radiosim keeps the
 * simulator running between commands. It takes the first line of its output as the device name,
 * and Stop ends it with SIGTERM and reaps it.
 */
#include "CliProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/DataFile.h"
#include "model/VersionTable.h"
#include "support/OpenedDocument.h"
#include "support/FakeUi.h"

namespace tq::clitest {

namespace {

// Nothing a test starts may hang the test run: a child still running after
// this long is killed and reported as killed.
constexpr int kWatchdogMs = 120'000;

// Uses the monotonic clock so deadlines ignore wall-clock changes. For example, 3 s plus
// 250,000,000 ns gives 3250 ms.
long long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// argv holds pointers into the strings in storage. They are taken only after storage has stopped
// growing, because growing could move the strings. Storage must therefore outlive argv and stay
// unchanged until execv. The trailing nullptr ends the list as execv requires.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args,
                        std::vector<std::string>& storage) {
  storage.clear();
  storage.push_back(program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  return argv;
}

// Reads at most 4096 bytes per call. End of file or a real error closes fd and sets it to -1,
// which callers treat as a finished stream. EINTR and EAGAIN leave it open for another try.
void ReadSome(int& fd, std::string& into) {
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) {
    into.append(buf, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    close(fd);
    fd = -1;
  }
}

// waitpid is retried when a signal interrupts it. A child ended by a signal, including the SIGKILL
// sent here, yields -1 rather than a status.
int WaitFor(pid_t pid, bool kill) {
  if (kill) ::kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string ToolPath() { return std::string(TQ_PROGRAM_DIR) + "/tq318"; }
std::string RadiosimPath() { return std::string(TQ_PROGRAM_DIR) + "/radiosim"; }

// If either pipe or the pseudo-terminal cannot be made, this returns exitCode -1 without starting
// anything.
RunResult RunTool(const std::vector<std::string>& args, const RunOptions& options) {
  RunResult result;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  int master = -1, slave = -1;
  if (options.terminal && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;

  std::vector<std::string> storage;
  const auto argv = Argv(options.tool.empty() ? ToolPath() : options.tool, args, storage);
  const pid_t pid = fork();
  if (pid == 0) {
    // Input is never the test's own: it is the terminal's slave side or /dev/null, so a question
    // without a dialogue gets end of file.
    const int in = options.terminal ? slave : open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    // Leaves the child only descriptors 0 to 2. The check above STDERR_FILENO skips -1 and the
    // standard descriptors just set up.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], master, slave, in})
      if (fd > STDERR_FILENO) close(fd);
    // The environment is changed only in the child after fork, so the test process keeps its own.
    for (const auto& [name, value] : options.env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    // execv does not search PATH, so the path must be complete. _exit(127) ends a failed child
    // without running the forked copy's exit handlers.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes its write ends. Otherwise the reads would never see end of file, and every
  // run would last until the watchdog.
  close(outPipe[1]);
  close(errPipe[1]);
  if (slave >= 0) close(slave);
  int outFd = outPipe[0], errFd = errPipe[0];

  // step is the next dialogue entry. searchFrom makes each prompt match only text after the
  // previous match, so a prompt asked twice needs two entries.
  std::size_t step = 0;
  std::size_t searchFrom = 0;
  const long long deadline = NowMs() + kWatchdogMs;
  bool killed = false;
  // The loop ends once both output pipes are closed; the terminal does not keep it going.
  while (outFd >= 0 || errFd >= 0) {
    // Answer the next question once it has been asked.
    if (step < options.dialogue.size()) {
      const auto at = result.err.find(options.dialogue[step].first, searchFrom);
      if (at != std::string::npos) {
        // The callback runs before the answer is typed, while the tool is still waiting.
        if (options.whileAsked) options.whileAsked(pid);
        const std::string& typed = options.dialogue[step].second;
        // The answer is written exactly as given, so any line ending must be in the dialogue text.
        // A failed write is ignored.
        if (master >= 0 && write(master, typed.data(), typed.size()) < 0) {
        }
        searchFrom = at + options.dialogue[step].first.size();
        ++step;
        // Skipping the poll lets prompts already in the output be answered one after another
        // without waiting for more output.
        continue;
      }
    }
    pollfd fds[3];
    int n = 0;
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    if (master >= 0) fds[n++] = {master, POLLIN, 0};  // the terminal's echo, thrown away
    // The time left is recomputed on every pass, so all polls together never exceed kWatchdogMs.
    const long long left = deadline - NowMs();
    if (left <= 0) {
      killed = true;
      break;
    }
    // Any poll error other than an interruption ends reading without killing the child.
    if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left)) < 0 && errno != EINTR) break;
    for (int i = 0; i < n; ++i) {
      // Hang-up and error also lead to ReadSome, whose zero or failed read then closes that
      // descriptor.
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      if (fds[i].fd == outFd) ReadSome(outFd, result.out);
      else if (fds[i].fd == errFd) ReadSome(errFd, result.err);
      else {
        std::string echo;
        ReadSome(master, echo);
      }
    }
  }
  for (int fd : {outFd, errFd, master})
    if (fd >= 0) close(fd);
  // If the watchdog fired, the child is killed first. The -1 then replaces any status it might
  // have had.
  result.exitCode = WaitFor(pid, killed);
  if (killed) result.exitCode = -1;
  return result;
}

// If the pipe fails, pid_ stays -1 and Running() is false.
Radiosim::Radiosim(const std::vector<std::string>& args) {
  int outPipe[2];
  if (pipe(outPipe) != 0) return;
  std::vector<std::string> storage;
  const auto argv = Argv(RadiosimPath(), args, storage);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    // Standard error goes to /dev/null and only standard output is read; input is inherited.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(outPipe[0]);
    close(outPipe[1]);
    close(null);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  outFd_ = outPipe[0];
  // The first line of its output names the device.
  std::string out;
  // Output is read until the first newline, a poll timeout or end of file. With no newline,
  // device_ stays empty and Running() is false, but pid_ still lets Stop end the process.
  const long long deadline = NowMs() + kWatchdogMs;
  while (out.find('\n') == std::string::npos && outFd_ >= 0) {
    pollfd p{outFd_, POLLIN, 0};
    const long long left = deadline - NowMs();
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    ReadSome(outFd_, out);
  }
  const auto nl = out.find('\n');
  // Only the text before the first newline is kept: output "X\nY" gives the device "X".
  if (nl != std::string::npos) device_ = out.substr(0, nl);
}

// Setting pid_ to -1 makes a second call, such as the destructor after an explicit Stop, do
// nothing. SIGTERM, not SIGKILL, is used and the process is waited for, so its exit work finishes
// before Stop returns.
void Radiosim::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  WaitFor(pid_, false);
  pid_ = -1;
  if (outFd_ >= 0) close(outFd_);
  outFd_ = -1;
}

Radiosim::~Radiosim() { Stop(); }

Document OpenSaved(const std::string& path) { return fakes::OpenedDocument(path); }

// The non-overwriting std::filesystem copy calls throw when a target already exists, so root
// should be a fresh folder.
std::string CopyToolTree(const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path dist(TQ_DIST_ROOT), program(TQ_PROGRAM_DIR), to(root);
  fs::create_directories(to / "V200");
  fs::copy_file(dist / "Version.ini", to / "Version.ini");
  fs::copy(program / "language", to / "V200" / "language", fs::copy_options::recursive);
  fs::copy(program / "Init", to / "V200" / "Init", fs::copy_options::recursive);
  fs::copy_file(program / "tq318", to / "V200" / "tq318");
  fs::copy_file(program / "tq318-run", to / "V200" / "tq318-run");
  fs::copy_file(program / "tq318-print", to / "V200" / "tq318-print");
  return (to / "V200" / "tq318").string();
}

}  // namespace tq::clitest
