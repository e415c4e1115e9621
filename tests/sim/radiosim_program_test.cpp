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

#include <algorithm>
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

Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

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
  EXPECT_EQ(Exchange(fd, Ascii("PROGRAM"), 3), Bytes({0x4D, 0x56, 0x06}));
  close(fd);

  // Second transfer, through the link: handshake, identification, a block
  // write, end.
  fd = OpenPort(link);
  ASSERT_GE(fd, 0) << link;
  EXPECT_EQ(Exchange(fd, Ascii("PROGRAM"), 3), Bytes({0x4D, 0x56, 0x06}));
  const Bytes ident = Exchange(fd, {0x02}, 16);
  ASSERT_EQ(ident.size(), 16u);
  EXPECT_EQ(ident[0], 'P');
  EXPECT_EQ(ident[8], 9);
  Bytes frame = {'W', 0x00, 0x50, 0x10};
  for (int i = 0; i < 16; ++i) frame.push_back(static_cast<std::uint8_t>(0x0D + i));  // 0x0D..0x1C
  frame.push_back(static_cast<std::uint8_t>(0x50 + 0x10 + (0x0D + 0x1C) * 8));
  frame.push_back(0x06);
  EXPECT_EQ(Exchange(fd, frame, 1), Bytes({0x06}));
  EXPECT_EQ(Exchange(fd, Ascii("END"), 1), Bytes({0x06}));
  close(fd);

  // Third: the setup tool's handshake on a port opened once more; the bytes
  // 0x0D and 0x11 above went through unchanged (no line discipline).
  fd = OpenPort(device);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Exchange(fd, Ascii("UEJMBDX"), 3), Bytes({0x4D, 0x56, 0x06}));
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

// The programming application's side of a bench of radios, request by
// request: write, verify read and information read of each radio, then
// handshake polls until the radio has gone and another one answers.
class Pc {
 public:
  explicit Pc(int fd) : fd_(fd) {}

  // Stale bytes are dropped before each request, as the link does.
  Bytes Ask(const Bytes& request, std::size_t replyLength, int waitMs = kWaitMs) {
    tcflush(fd_, TCIFLUSH);
    if (write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return {};
    return ReadSome(fd_, replyLength, waitMs);
  }
  bool Handshake(int waitMs = kWaitMs) { return Ask(Ascii("PROGRAM"), 3, waitMs) == Bytes({0x4D, 0x56, 0x06}); }
  Bytes Ident() {
    const Bytes r = Ask({0x02}, 16);
    return r.size() == 16 && r[0] == 'P' && r[15] == 0x06 ? r : Bytes{};
  }
  // A block's 16 bytes; empty when no good reply came.
  Bytes Read(int address) {
    const Bytes r = Ask({'R', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0x10}, 22);
    if (r.size() != 22 || r[0] != 'W' || r[1] != (address >> 8) || r[2] != (address & 0xFF) || r[21] != 0x06)
      return {};
    unsigned sum = 0;
    for (int i = 1; i < 20; ++i) sum += r[i];
    if (static_cast<std::uint8_t>(sum) != r[20]) return {};
    return Bytes(r.begin() + 4, r.begin() + 20);
  }
  bool Write(int address, const Bytes& data) {
    Bytes f{'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0x10};
    f.insert(f.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::size_t i = 1; i < f.size(); ++i) sum += f[i];
    f.push_back(static_cast<std::uint8_t>(sum));
    f.push_back(0x06);
    return Ask(f, 1) == Bytes{0x06};
  }
  void End() { Ask(Ascii("END"), 1); }

  // Polls with bare handshakes (150 ms each, as the link waits) until a
  // radio answers; with `silenceFirst`, only once the radio on the cable has
  // gone silent. False when none does before the deadline.
  bool AwaitRadio(bool silenceFirst, int deadlineMs = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    bool silence = !silenceFirst;
    while (std::chrono::steady_clock::now() < deadline) {
      const bool answered = Handshake(150);
      if (answered && silence) return true;
      silence = silence || !answered;
    }
    return false;
  }
  bool AwaitNextRadio() { return AwaitRadio(true); }

 private:
  int fd_;
};

constexpr int kProgramBlocks = 177;  // 0x0000..0x0B00

// What a write sends to radio n up to 0x0AFF: a pattern of its own.
Bytes Pattern(int n) {
  Bytes b(0x0B00);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + n * 31);
  return b;
}

// The whole write: the pattern, then the model block the radio itself
// reported (identification bytes 1..14) and two fill bytes.
Bytes MainBuffer(int n, const Bytes& ident) {
  Bytes b = Pattern(n);
  b.insert(b.end(), ident.begin() + 1, ident.begin() + 15);
  b.insert(b.end(), 2, 0xFF);
  return b;
}

struct RadioSeen {
  int band = -1;
  std::string password;
  int blocksWritten = 0;
};

// Write transfer: handshake, identification, password block, the blocks,
// end. Nothing is written when the band is not `band`. Stops at the first
// block that is not acknowledged (the cable pulled).
RadioSeen WriteRadio(Pc& pc, int n, int band) {
  RadioSeen seen;
  if (!pc.Handshake()) return seen;
  const Bytes ident = pc.Ident();
  if (ident.empty()) return seen;
  seen.band = ident[8];
  const Bytes passwordBlock = pc.Read(0x0B30);
  if (passwordBlock.empty()) return seen;
  for (int i = 12; i < 16 && passwordBlock[i] != 0x00 && passwordBlock[i] != 0xFF; ++i)
    seen.password.push_back(static_cast<char>(passwordBlock[i]));
  if (seen.band != band) {
    pc.End();
    return seen;
  }
  const Bytes buffer = MainBuffer(n, ident);
  for (int block = 0; block < kProgramBlocks; ++block, ++seen.blocksWritten)
    if (!pc.Write(block * 16, Bytes(buffer.begin() + block * 16, buffer.begin() + block * 16 + 16))) return seen;
  pc.End();
  return seen;
}

// Verify read: the radio's main buffer as read back.
Bytes ReadBack(Pc& pc) {
  Bytes all;
  if (!pc.Handshake() || pc.Ident().empty() || pc.Read(0x0B30).empty()) return all;
  for (int block = 0; block < kProgramBlocks; ++block) {
    const Bytes b = pc.Read(block * 16);
    if (b.empty()) return {};
    all.insert(all.end(), b.begin(), b.end());
  }
  pc.End();
  return all;
}

// Information read (0x0B10..0x0CFF): the serial number.
std::string SerialNumber(Pc& pc) {
  std::string serial;
  if (!pc.Handshake() || pc.Ident().empty()) return serial;
  for (int address = 0x0B10; address < 0x0D00; address += 16) {
    const Bytes b = pc.Read(address);
    if (b.empty()) return {};
    if (address == 0x0B40)
      for (auto c : b) {
        if (c == 0x00 || c == 0xFF) break;
        serial.push_back(static_cast<char>(c));
      }
  }
  pc.End();
  return serial;
}

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A fleet write against the bench: every radio is written, verified and
// its information read while it stays on the cable; each has its own
// serial number and its own dump, and radio 2, of another band, is refused
// and moved on like the others. Radio 3 carries a password of its own.
TEST_F(RadiosimProgramTest, ABenchServesTheProgrammingRoundOnEachRadio) {
  const std::string dump = (dir_ / "radio.bin").string();
  Radiosim sim;
  ASSERT_NO_FATAL_FAILURE(sim.Start({"--radios", "3", "--swap-after-write-ms", "2000", "--unplugged-ms", "1000",
                                     "--radio-band", "2=9", "--radio-password", "3=1234", "--dump-on-exit", dump}));
  const std::string device = sim.DevicePath();
  ASSERT_FALSE(device.empty()) << sim.Stop() << sim.Errors();
  const int fd = OpenPort(device);
  ASSERT_GE(fd, 0) << device;
  Pc pc(fd);
  for (int n = 1; n <= 3; ++n) {
    if (n > 1) {
      ASSERT_TRUE(pc.AwaitNextRadio()) << "radio " << n << " never answered";
    }
    const RadioSeen seen = WriteRadio(pc, n, 0);
    EXPECT_EQ(seen.band, n == 2 ? 9 : 0) << n;
    EXPECT_EQ(seen.password, n == 3 ? "1234" : "") << n;
    if (n == 2) {
      EXPECT_EQ(seen.blocksWritten, 0);
      continue;
    }
    ASSERT_EQ(seen.blocksWritten, kProgramBlocks) << n;
    const Bytes back = ReadBack(pc);
    ASSERT_EQ(back.size(), kProgramBlocks * 16u) << n;
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 0x0B00), Pattern(n)) << n;
    EXPECT_EQ(SerialNumber(pc), "202401010000000" + std::to_string(n)) << n;
  }
  close(fd);
  EXPECT_EQ(sim.Stop(), 0) << sim.Errors();
  for (int n = 1; n <= 3; ++n) {
    const Bytes m = FileBytes(dump + "." + std::to_string(n));
    ASSERT_EQ(m.size(), 8192u) << n;
    EXPECT_EQ(std::string(m.begin() + 0x0B40, m.begin() + 0x0B50), "202401010000000" + std::to_string(n)) << n;
    if (n == 2) {
      EXPECT_EQ(m[0x0B07], 9);
      EXPECT_EQ(Bytes(m.begin(), m.begin() + 0x0B00), Bytes(0x0B00, 0xFF)) << "the refused radio was written";
    } else {
      EXPECT_EQ(m[0x0B07], 0) << n;
      EXPECT_EQ(Bytes(m.begin(), m.begin() + 0x0B00), Pattern(n)) << n;
    }
  }
  EXPECT_EQ(FileBytes(dump + ".3")[0x0B3C], '1');
}

// The cable pulled in the middle of a write: the line goes silent, then the
// same radio (same serial number, the write cut short) answers again and
// takes the whole write; only after that does the next radio come.
TEST_F(RadiosimProgramTest, APulledRadioAnswersAgainAsItself) {
  const std::string dump = (dir_ / "radio.bin").string();
  Radiosim sim;
  ASSERT_NO_FATAL_FAILURE(sim.Start({"--radios", "2", "--swap-after-write-ms", "2000", "--unplugged-ms", "1000",
                                     "--pull-during-write", "1:60", "--dump-on-exit", dump}));
  const std::string device = sim.DevicePath();
  ASSERT_FALSE(device.empty()) << sim.Stop() << sim.Errors();
  const int fd = OpenPort(device);
  ASSERT_GE(fd, 0) << device;
  Pc pc(fd);
  EXPECT_EQ(WriteRadio(pc, 1, 0).blocksWritten, 60);
  // The unanswered block was the silence; it may be back by now.
  ASSERT_TRUE(pc.AwaitRadio(false));
  EXPECT_EQ(SerialNumber(pc), "2024010100000001");
  EXPECT_EQ(WriteRadio(pc, 1, 0).blocksWritten, kProgramBlocks);
  EXPECT_EQ(ReadBack(pc).size(), kProgramBlocks * 16u);
  ASSERT_TRUE(pc.AwaitNextRadio());
  EXPECT_EQ(SerialNumber(pc), "2024010100000002");
  close(fd);
  EXPECT_EQ(sim.Stop(), 0) << sim.Errors();
  const Bytes m = FileBytes(dump + ".1");
  ASSERT_EQ(m.size(), 8192u);
  EXPECT_EQ(Bytes(m.begin(), m.begin() + 0x0B00), Pattern(1));
  EXPECT_EQ(FileBytes(dump + ".2")[0x0000], 0xFF);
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
