/*
 * Implements the platform-test helpers. A global gtest environment creates one QCoreApplication if
 * none exists yet, and RunUntil and DrainEvents pump its event loop. PtyPair opens and unlocks a
 * pseudo-terminal master, records the slave path and keeps the slave held through HoldDevice until
 * destruction. Send and Receive use the master descriptor directly with write, poll and read, so
 * they never depend on the event loop.
 */
#include "pty_fixture.h"

#include <algorithm>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <memory>

namespace tq::testing_pty {

namespace {

// One QCoreApplication for the whole test program.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
      static int argc = 1;
      static char name[] = "platform_tests";
      static char* argv[] = {name, nullptr};
      app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QCoreApplication> app_;
};

// Registered during static initialisation so gtest runs SetUp before the first test; gtest takes
// ownership of the environment object.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  QTimer wake;  // makes sure a waiting event loop comes back at the deadline
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Armed again while time is left: a timer may fire a little early, and a
    // loop with nothing else to wake it would then wait for ever.
    if (!wake.isActive()) wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    // WaitForMoreEvents blocks until some event arrives, and the armed timer guarantees one by the
    // deadline.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void DrainEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
}

PtyPair::PtyPair() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  // On any failure the master is closed and set to -1, so Ok() reports false and the rest of the
  // object stays inert.
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  char name[128] = {};
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  slavePath_ = name;
  // May be -1 when the slave cannot be opened; HangUpDevice then returns false.
  keeper_ = HoldDevice(slavePath_);
}

PtyPair::~PtyPair() {
  CloseMaster();
  ReleaseDevice(keeper_);
}

bool PtyPair::HangUpDevice() { return keeper_ >= 0 && ::ioctl(keeper_, TIOCVHANGUP) == 0; }

int HoldDevice(const std::string& slavePath) {
  return ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void ReleaseDevice(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void PtyPair::Send(const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    // Interrupted writes are retried; any other error or a zero-byte write ends the loop, leaving
    // the rest unsent.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::vector<std::uint8_t> PtyPair::Receive(std::size_t count, int timeoutMs) {
  std::vector<std::uint8_t> bytes;
  QDeadlineTimer deadline(timeoutMs);
  while (master_ >= 0 && bytes.size() < count && !deadline.hasExpired()) {
    pollfd p{master_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(deadline.remainingTime()));
    if (ready < 0 && errno == EINTR) continue;
    // A timeout, or a wake-up without POLLIN such as a hang-up, ends the loop and returns whatever
    // arrived.
    if (ready <= 0 || !(p.revents & POLLIN)) break;
    std::uint8_t chunk[256];
    // Capped by both the chunk and what is still wanted, so at most count bytes come back; for
    // count 300, the first read asks for 256 and the next for 44.
    const ssize_t n = ::read(master_, chunk, std::min(sizeof chunk, count - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

void PtyPair::CloseMaster() {
  // Resetting to -1 makes a second call, including the one in the destructor, harmless.
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

}  // namespace tq::testing_pty
