// The real radiosim program, driven through its pseudo-terminal the way a
// serial port would drive it: the port is opened and closed for every
// transfer.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr int kWaitMs = 5000;  // generous: only a hang ever waits this long

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Reads until `count` bytes have come or the time is up; whatever came.
Bytes ReadSome(int fd, std::size_t count, int timeoutMs = kWaitMs) {
  Bytes got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
    std::uint8_t buf[256];
    const ssize_t n = read(fd, buf, std::min(sizeof buf, count - got.size()));
    if (n > 0) {
      got.insert(got.end(), buf, buf + n);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      break;
    }
  }
  return got;
}

// Everything up to end of file, which comes when the program has exited;
// false when the time ran out first.
bool ReadToEnd(int fd, std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n > 0) text.append(buf, buf + n);
    else if (errno != EAGAIN && errno != EINTR) return true;
  }
}

class Radiosim {
 public:
  // Starts the program with standard output and standard error on pipes.
  void Start(const std::vector<std::string>& args) {
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const std::string program = TQ_PROGRAM_DIR "/radiosim";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    ASSERT_EQ(rc, 0) << program;
  }

  // The first line of standard output: the serial device.
  std::string DevicePath() {
    std::string line;
    for (;;) {
      const Bytes b = ReadSome(out_, 1);
      if (b.empty()) return line;
      if (b[0] == '\n') return line;
      line.push_back(static_cast<char>(b[0]));
    }
  }

  // Stops it as a user would and returns its exit status; its standard
  // error is kept in Errors().
  int Stop(int signo = SIGTERM) {
    if (pid_ > 0 && signo) kill(pid_, signo);
    std::string ignored;
    const bool ended = ReadToEnd(err_, errors_) && ReadToEnd(out_, ignored);
    int status = 0;
    if (pid_ > 0) {
      if (!ended) {
        kill(pid_, SIGKILL);  // it hung: fail, but do not hang the test run
        ADD_FAILURE() << "radiosim did not stop";
      }
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    return status;
  }

  const std::string& Errors() const { return errors_; }

  ~Radiosim() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string errors_;
};

// Opens the serial device the way a serial port does: raw, no echo.
int OpenPort(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fd;
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  cfsetispeed(&tio, B9600);
  cfsetospeed(&tio, B9600);
  tcsetattr(fd, TCSANOW, &tio);
  tcflush(fd, TCIOFLUSH);
  return fd;
}

Bytes Exchange(int fd, const Bytes& request, std::size_t replyLength) {
  EXPECT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  return ReadSome(fd, replyLength);
}

class RadiosimProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("radiosim_prog_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(RadiosimProgramTest, ServesOneTransferAfterAnotherOnAReopenedPort) {
  const std::string link = (dir_ / "ttyRADIO").string();
  const std::string dump = (dir_ / "dump.bin").string();
  Radiosim sim;
  ASSERT_NO_FATAL_FAILURE(sim.Start({"--link", link, "--dump-on-exit", dump, "--band", "9"}));
  const std::string device = sim.DevicePath();
  ASSERT_THAT(device, ::testing::StartsWith("/dev/pts/"));
  ASSERT_EQ(fs::read_symlink(link).string(), device);

  // First transfer: handshake only.
  int fd = OpenPort(device);
  ASSERT_GE(fd, 0) << device;
  EXPECT_EQ(Exchange(fd, Text("PROGRAM"), 3), Bytes({0x4D, 0x56, 0x06}));
  close(fd);

  // Second transfer, through the link: handshake, identification, a block
  // write, end.
  fd = OpenPort(link);
  ASSERT_GE(fd, 0) << link;
  EXPECT_EQ(Exchange(fd, Text("PROGRAM"), 3), Bytes({0x4D, 0x56, 0x06}));
  const Bytes ident = Exchange(fd, {0x02}, 16);
  ASSERT_EQ(ident.size(), 16u);
  EXPECT_EQ(ident[0], 'P');
  EXPECT_EQ(ident[8], 9);
  Bytes frame = {'W', 0x00, 0x50, 0x10};
  for (int i = 0; i < 16; ++i) frame.push_back(static_cast<std::uint8_t>(0x0D + i));  // 0x0D..0x1C
  frame.push_back(static_cast<std::uint8_t>(0x50 + 0x10 + (0x0D + 0x1C) * 8));
  frame.push_back(0x06);
  EXPECT_EQ(Exchange(fd, frame, 1), Bytes({0x06}));
  EXPECT_EQ(Exchange(fd, Text("END"), 1), Bytes({0x06}));
  close(fd);

  // Third: the setup tool's handshake on a port opened once more; the bytes
  // 0x0D and 0x11 above went through unchanged (no line discipline).
  fd = OpenPort(device);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Exchange(fd, Text("UEJMBDX"), 3), Bytes({0x4D, 0x56, 0x06}));
  close(fd);

  EXPECT_EQ(sim.Stop(), 0) << sim.Errors();
  EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "link left behind";
  std::ifstream in(dump, std::ios::binary);
  const Bytes memory(std::istreambuf_iterator<char>(in), {});
  ASSERT_EQ(memory.size(), 8192u);
  EXPECT_EQ(Bytes(memory.begin() + 0x50, memory.begin() + 0x60),
            Bytes(frame.begin() + 4, frame.begin() + 20));
  EXPECT_EQ(memory[0x0B07], 9);
}

TEST_F(RadiosimProgramTest, BadOptionGivesTheUsageLine) {
  Radiosim sim;
  ASSERT_NO_FATAL_FAILURE(sim.Start({"--band", "300"}));
  const int status = sim.Stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_THAT(sim.Errors(), ::testing::HasSubstr("--band"));
  EXPECT_THAT(sim.Errors(), ::testing::HasSubstr("usage: radiosim"));
}

}  // namespace
