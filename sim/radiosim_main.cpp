// radiosim: a simulated radio behind a pseudo-terminal.
//
// The pty master is ours; the slave is the "serial port" a client opens. We
// keep one slave descriptor open for the whole run: without it, every time
// the client closes the port the master reports a hang-up (POLLHUP, read
// gives EIO) until someone opens the slave again, and the terminal settings
// could fall back to cooked mode between opens. With it, the line stays up,
// stays raw, and the client may open and close the port as often as it
// likes. We never read or write through that descriptor, so everything the
// client writes comes to the master and everything we write reaches the
// client.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/RadioBench.h"
#include "sim/RadioCore.h"
#include "sim/RadioWire.h"
#include "sim/SimOptions.h"

namespace {

using tq::sim::Micros;

volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_unplug = 0;
volatile sig_atomic_t g_pull = 0;

void OnStopSignal(int signo) { g_stop = signo; }
void OnUnplugSignal(int) { g_unplug = 1; }
void OnPullSignal(int) { g_pull = 1; }

Micros Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Micros>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

Micros g_start = 0;

void Log(const std::string& line) {
  const Micros t = Now() - g_start;
  std::fprintf(stderr, "[%7lld.%03lld] %s\n", static_cast<long long>(t / 1'000'000),
               static_cast<long long>((t / 1000) % 1000), line.c_str());
}

struct Pty {
  int master = -1;
  int keeper = -1;  // our own slave descriptor, see above
  std::string slavePath;

  bool Open(std::string& error) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
      error = std::string("posix_openpt: ") + std::strerror(errno);
      return false;
    }
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
      error = std::string("grantpt/unlockpt: ") + std::strerror(errno);
      return false;
    }
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) {
      error = std::string("ptsname: ") + std::strerror(errno);
      return false;
    }
    slavePath = name;
    keeper = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (keeper < 0) {
      error = slavePath + ": " + std::strerror(errno);
      return false;
    }
    termios tio{};
    if (tcgetattr(keeper, &tio) != 0) {
      error = std::string("tcgetattr: ") + std::strerror(errno);
      return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    if (tcsetattr(keeper, TCSANOW, &tio) != 0) {
      error = std::string("tcsetattr: ") + std::strerror(errno);
      return false;
    }
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    return true;
  }

  ~Pty() {
    if (keeper >= 0) close(keeper);
    if (master >= 0) close(master);
  }
};

// Hands bytes to the client. Nobody may be reading: once the slave's input
// queue is full the rest is lost, as on a cable with nothing at the far end.
void WriteToClient(int master, const std::vector<std::uint8_t>& bytes, bool log) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (log) Log("line full: " + std::to_string(bytes.size() - done) + " byte(s) lost");
      return;
    }
  }
}

bool MakeLink(const std::string& link, const std::string& target, std::string& error) {
  struct stat st{};
  if (lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      error = link + ": exists and is not a symbolic link";
      return false;
    }
    unlink(link.c_str());  // left over from an earlier run
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    error = link + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void RemoveLink(const std::string& link, const std::string& target) {
  char buf[512];
  const ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
  if (n < 0) return;
  buf[n] = '\0';
  if (target == buf) unlink(link.c_str());
}

timespec Span(Micros us) {
  us = std::max<Micros>(us, 0);
  return timespec{static_cast<time_t>(us / 1'000'000), static_cast<long>((us % 1'000'000) * 1000)};
}

}  // namespace

int main(int argc, char** argv) {
  g_start = Now();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = tq::sim::ParseSimOptions(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "radiosim: %s\n%s\n", parsed.error.c_str(), tq::sim::UsageLine().c_str());
    return 2;
  }
  const auto& options = parsed.options;
  if (options.help) {
    std::fputs(tq::sim::UsageText().c_str(), stdout);
    return 0;
  }

  // Every radio of the bench starts from the same memory: the file, read
  // once, or a new radio's.
  std::string error;
  std::vector<std::uint8_t> startMemory;
  {
    tq::sim::RadioCore probe(options.faults);
    if (!options.memoryFile.empty() && !tq::sim::LoadMemoryFile(options.memoryFile, probe, error)) {
      std::fprintf(stderr, "radiosim: %s\n", error.c_str());
      return 1;
    }
    startMemory.assign(probe.Memory().begin(), probe.Memory().end());
  }
  auto makeRadio = [&](int number) {
    auto radio = tq::sim::MakeBenchRadio(options, startMemory, number);
    if (options.log) radio->SetTrace(Log);
    return radio;
  };

  // SIGINT, SIGTERM and SIGHUP stop the program; they are let through only
  // while it waits in ppoll, so a stop never lands in the middle of a write.
  sigset_t stopSignals, waitMask;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  sigdelset(&waitMask, SIGHUP);
  struct sigaction sa{};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // SIGUSR1 unplugs the radio on the bench, SIGUSR2 pulls it and puts it
  // back; let through in ppoll like the others.
  sigset_t benchSignals;
  sigemptyset(&benchSignals);
  sigaddset(&benchSignals, SIGUSR1);
  sigaddset(&benchSignals, SIGUSR2);
  sigprocmask(SIG_BLOCK, &benchSignals, nullptr);
  sigdelset(&waitMask, SIGUSR1);
  sigdelset(&waitMask, SIGUSR2);
  struct sigaction su{};
  su.sa_handler = OnUnplugSignal;
  sigemptyset(&su.sa_mask);
  sigaction(SIGUSR1, &su, nullptr);
  struct sigaction sp{};
  sp.sa_handler = OnPullSignal;
  sigemptyset(&sp.sa_mask);
  sigaction(SIGUSR2, &sp, nullptr);

  Pty pty;
  if (!pty.Open(error)) {
    std::fprintf(stderr, "radiosim: %s\n", error.c_str());
    return 1;
  }
  if (!options.linkPath.empty() && !MakeLink(options.linkPath, pty.slavePath, error)) {
    std::fprintf(stderr, "radiosim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", pty.slavePath.c_str());
  std::fflush(stdout);
  if (options.log) {
    Log("serving on " + pty.slavePath + (options.timing.echo ? ", echo" : "") +
        (options.timing.baud ? ", " + std::to_string(options.timing.baud) + " baud" : ", unpaced"));
  }

  // Bytes are due at exact instants, one byte time apart. Linux lets a
  // sleeping process's timers run late by its timer slack (50 us by default)
  // to batch wake-ups; that would make every wake-up, and so the last byte of
  // every reply, that much later than the line itself.
#ifdef __linux__
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif

  tq::sim::RadioBench wire(makeRadio, options.timing, options.swap);
  if (options.log) wire.SetTrace(Log);
  int exitCode = 0;
  const auto dumpAs = [&](const std::string& path, const tq::sim::RadioCore& radio) {
    std::string why;
    if (!tq::sim::DumpMemoryFile(path, radio, why)) {
      std::fprintf(stderr, "radiosim: %s\n", why.c_str());
      exitCode = 1;
    }
  };
  wire.OnUnplugged([&](int number, const tq::sim::RadioCore& radio) {
    if (!options.dumpFile.empty()) dumpAs(options.dumpFile + "." + std::to_string(number), radio);
  });
  std::vector<std::uint8_t> buffer(4096);
  while (!g_stop) {
    if (g_unplug) {
      g_unplug = 0;
      wire.UnplugNow(Now());
    }
    if (g_pull) {
      g_pull = 0;
      wire.PullNow(Now());
    }
    const auto out = wire.ToPc(Now());
    if (!out.empty()) WriteToClient(pty.master, out, options.log);

    // Sleep until the next byte is due, or until the client writes; wake
    // once a second regardless.
    Micros wait = 1'000'000;
    if (const auto next = wire.NextEvent()) wait = std::min(wait, *next - Now());
    timespec timeout = Span(wait);
    pollfd pfd{pty.master, POLLIN, 0};
    const int r = ppoll(&pfd, 1, &timeout, &waitMask);
    if (r < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "radiosim: poll: %s\n", std::strerror(errno));
      exitCode = 1;
      break;
    }
    if (r == 0) continue;
    if (pfd.revents & POLLIN) {
      const ssize_t n = read(pty.master, buffer.data(), buffer.size());
      if (n > 0) {
        wire.FromPc(std::span(buffer.data(), static_cast<std::size_t>(n)), Now());
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    }
    if (pfd.revents & (POLLHUP | POLLERR | POLLIN)) {
      // No slave open (should not happen while we keep ours): wait a little
      // without watching the master, which would report the hang-up at once.
      timespec pause = Span(20'000);
      ppoll(nullptr, 0, &pause, &waitMask);
    }
  }

  if (options.log) Log(g_stop ? "stopped by signal " + std::to_string(g_stop) : "stopped");
  if (!options.linkPath.empty()) RemoveLink(options.linkPath, pty.slavePath);
  // The radio on the cable (or the last one) as FILE, and on a bench also
  // as FILE.n; the radios before it were written when they left.
  if (!options.dumpFile.empty()) {
    dumpAs(options.dumpFile, wire.Radio());
    if (options.swap.Bench() || wire.Swapped())
      dumpAs(options.dumpFile + "." + std::to_string(wire.Number()), wire.Radio());
  }
  return exitCode;
}
