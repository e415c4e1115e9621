// The serial port adapter against a pseudo-terminal whose master end the test
// drives as the radio.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <string>
#include <vector>

#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/SerialPortList.h"
#include "pty_fixture.h"

namespace tq {
namespace {

using testing_pty::DrainEvents;
using testing_pty::PtyPair;
using testing_pty::RunUntil;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

PortSettings SettingsFor(const std::string& path, int stopBit = 1, int handshaking = 0) {
  PortSettings s;
  s.devicePath = path;
  s.stopBit = stopBit;
  s.handshaking = handshaking;
  return s;
}

// ---------------------------------------------------------------------------
// Line settings and flow-control mode

TEST(LineSettingsTest, StopBits) {
  EXPECT_EQ(StopBitsFor(1), QSerialPort::OneStop);
  EXPECT_EQ(StopBitsFor(2), QSerialPort::TwoStop);
  for (const int n : {0, 3, -1, 15}) EXPECT_FALSE(StopBitsFor(n).has_value()) << n;
}

TEST(LineSettingsTest, FlowControlModes) {
  EXPECT_EQ(FlowControlForMode(0), QSerialPort::NoFlowControl);
  EXPECT_EQ(FlowControlForMode(1), QSerialPort::SoftwareControl);
  EXPECT_EQ(FlowControlForMode(2), QSerialPort::HardwareControl);
  EXPECT_EQ(FlowControlForMode(3), QSerialPort::HardwareControl);
  EXPECT_FALSE(FlowControlForMode(-1).has_value());
  EXPECT_FALSE(FlowControlForMode(4).has_value());
}

// Qt tells a device this user may not open and one another program holds
// alike; whether the user may read and write the device tells them apart.
TEST(LineSettingsTest, OpenErrorsBecomeReasons) {
  struct Case {
    QSerialPort::SerialPortError error;
    bool exists, accessible;
    PortProblem problem;
  } cases[] = {
      {QSerialPort::DeviceNotFoundError, false, false, PortProblem::NotFound},
      {QSerialPort::PermissionError, false, false, PortProblem::NotFound},
      {QSerialPort::PermissionError, true, false, PortProblem::Permission},
      {QSerialPort::PermissionError, true, true, PortProblem::Busy},
      {QSerialPort::OpenError, true, true, PortProblem::Busy},
      {QSerialPort::UnsupportedOperationError, true, true, PortProblem::Settings},
      {QSerialPort::ResourceError, true, true, PortProblem::Other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyOpenError(c.error, c.exists, c.accessible), c.problem) << c.error << c.exists << c.accessible;
}

// ---------------------------------------------------------------------------
// Numbered ports

TEST(PortListTest, NumberedPortsAreTtyS) {
  EXPECT_EQ(DevicePathForPort(1), "/dev/ttyS0");
  EXPECT_EQ(DevicePathForPort(16), "/dev/ttyS15");
  EXPECT_EQ(DevicePathForPort(0), "");
  EXPECT_EQ(DevicePathForPort(-3), "");
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(PortNumberForDevice(DevicePathForPort(n)), n);
}

TEST(PortListTest, DevicesThatAreNoNumberedPort) {
  EXPECT_EQ(PortNumberForDevice("ttyS3"), 4);
  for (const char* device : {"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/pts/3", "/dev/ttyS", "/dev/ttyS1a",
                             "/dev/ttyS-1", "/dev/ttyS+1", "ttyS", "", "/dev/ttyS99999999"}) {
    EXPECT_EQ(PortNumberForDevice(device), 0) << device;
  }
}

TEST(PortListTest, PortNumbersAscendingWithoutRepeats) {
  EXPECT_THAT(PortNumbersOf({"/dev/ttyS3", "/dev/ttyUSB0", "/dev/ttyS0", "ttyS3", "/dev/ttyS16"}),
              ElementsAre(1, 4, 17));
  EXPECT_THAT(PortNumbersOf({}), IsEmpty());
}

TEST(PortListTest, SystemListIsConsistent) {
  const std::vector<int> numbers = ListSystemPorts();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_GE(numbers[i], 1);
    if (i > 0) {
      EXPECT_LT(numbers[i - 1], numbers[i]);
    }
  }
  for (const SerialDeviceInfo& d : ListSerialDevices()) {
    EXPECT_EQ(d.portNumber, PortNumberForDevice(d.path)) << d.path;
  }
}

// ---------------------------------------------------------------------------
// Opening

TEST(QtSerialPortTest, OpenFailsOnBadSettingsOrMissingDevice) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  QtSerialPort port;
  EXPECT_FALSE(port.Open(SettingsFor(pty.SlavePath(), 3)));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.LastError().isEmpty());
  EXPECT_EQ(port.OpenFailure().problem, PortProblem::Settings);
  EXPECT_FALSE(port.Open(SettingsFor(pty.SlavePath(), 1, 4)));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.OpenFailure().problem, PortProblem::Settings);
  EXPECT_FALSE(port.Open(SettingsFor("/dev/no-such-serial-device")));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.LastError().isEmpty());
  EXPECT_EQ(port.OpenFailure().problem, PortProblem::NotFound);
  EXPECT_EQ(port.OpenFailure().device, "/dev/no-such-serial-device");

  PortSettings noPort;
  noPort.comPort = 0;
  EXPECT_FALSE(port.Open(noPort));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.OpenFailure().problem, PortProblem::NotFound);

  // And a good open afterwards works.
  EXPECT_TRUE(port.Open(SettingsFor(pty.SlavePath())));
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(port.LastError().isEmpty());
}

TEST(QtSerialPortTest, NumberedPortOpensItsTtyS) {
  QtSerialPort port;
  PortSettings s;
  s.comPort = 3;
  port.Open(s);  // whether this machine has the device does not matter here
  EXPECT_EQ(port.DevicePath(), QString("/dev/ttyS2"));
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

// The line as the device sees it: the pseudo-terminal's master end reports
// the settings the slave end was given. A pseudo-terminal always runs 8 data
// bits without parity, so those two are read back from the port object.
TEST(QtSerialPortTest, OpenSetsTheLineAsAsked) {
  struct Case {
    int stopBit;
    int handshaking;
    bool twoStop, rtsCts, xonXoff;
  };
  const Case cases[] = {
      {1, 0, false, false, false}, {2, 0, true, false, false}, {1, 1, false, false, true},
      {2, 2, true, true, false},   {1, 3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stop bits " + std::to_string(c.stopBit) + " mode " + std::to_string(c.handshaking));
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    QtSerialPort port;
    ASSERT_TRUE(port.Open(SettingsFor(pty.SlavePath(), c.stopBit, c.handshaking))) << port.LastError().toStdString();
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.MasterFd(), &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), B9600);
    EXPECT_EQ(::cfgetospeed(&t), B9600);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStop);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtsCts);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.xonXoff);
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xonXoff);
    // Binary: no byte is translated or swallowed on the way in or out.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(port.Port().dataBits(), QSerialPort::Data8);
    EXPECT_EQ(port.Port().parity(), QSerialPort::NoParity);
  }
}

// A port that another program holds says so.
TEST(QtSerialPortTest, APortInUseSaysSo) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  QtSerialPort holder, port;
  ASSERT_TRUE(holder.Open(SettingsFor(pty.SlavePath())));
  EXPECT_FALSE(port.Open(SettingsFor(pty.SlavePath())));
  EXPECT_EQ(port.OpenFailure().problem, PortProblem::Busy) << port.LastError().toStdString();
  EXPECT_EQ(port.OpenFailure().device, pty.SlavePath());
  holder.Close();
  EXPECT_TRUE(port.Open(SettingsFor(pty.SlavePath())));
}

TEST(QtSerialPortTest, OpenClosesThePortItHadOpen) {
  PtyPair first, second;
  ASSERT_TRUE(first.Ok() && second.Ok());
  QtSerialPort port;
  ASSERT_TRUE(port.Open(SettingsFor(first.SlavePath())));
  ASSERT_TRUE(port.Open(SettingsFor(second.SlavePath())));
  EXPECT_EQ(port.DevicePath(), QString::fromStdString(second.SlavePath()));
  Bytes got;
  port.SetReceiveHandler([&] { got = port.ReadAll(); });
  first.Send({1});
  second.Send({2});
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_THAT(got, ElementsAre(2));
  port.Write(Bytes{0x41});
  EXPECT_THAT(second.Receive(1), ElementsAre(0x41));
  // The first device is free again: another port object may open it.
  QtSerialPort other;
  EXPECT_TRUE(other.Open(SettingsFor(first.SlavePath()))) << other.LastError().toStdString();
}

// ---------------------------------------------------------------------------
// Receiving

class ReceiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(port.Open(SettingsFor(pty.SlavePath()))) << port.LastError().toStdString();
    port.SetReceiveHandler([this] {
      ++events;
      if (onEvent) onEvent();
    });
  }
  // Lets the bytes sent so far reach the adapter.
  void WaitForWaiting(int count) { ASSERT_TRUE(RunUntil([&] { return port.Waiting() >= count; })); }

  PtyPair pty;
  QtSerialPort port;
  int events = 0;
  std::function<void()> onEvent;
};

TEST_F(ReceiveTest, ThresholdIsOneAfterOpen) {
  EXPECT_EQ(port.Threshold(), 1);
  pty.Send({0x06});
  ASSERT_TRUE(RunUntil([&] { return events == 1; }));
  EXPECT_THAT(port.ReadAll(), ElementsAre(0x06));
}

TEST_F(ReceiveTest, EventOnlyOnceTheThresholdIsReached) {
  Bytes all;
  onEvent = [&] {
    const Bytes got = port.ReadAll();
    all.insert(all.end(), got.begin(), got.end());
  };
  port.SetThreshold(5);
  pty.Send({1, 2, 3});
  WaitForWaiting(3);
  DrainEvents();
  EXPECT_EQ(events, 0);
  pty.Send({4, 5, 6});
  ASSERT_TRUE(RunUntil([&] { return events >= 1; }));
  // Everything waiting, in order (a sixth byte that came late still waits).
  const Bytes rest = port.ReadAll();
  all.insert(all.end(), rest.begin(), rest.end());
  if (all.size() < 6) {
    ASSERT_TRUE(RunUntil([&] { return port.Waiting() > 0; }));
    const Bytes late = port.ReadAll();
    all.insert(all.end(), late.begin(), late.end());
  }
  EXPECT_EQ(events, 1);
  EXPECT_THAT(all, ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(port.Waiting(), 0);
}

TEST_F(ReceiveTest, LoweringTheThresholdRaisesTheEventLaterNotInside) {
  port.SetThreshold(10);
  pty.Send({1, 2, 3, 4});
  WaitForWaiting(4);
  DrainEvents();
  ASSERT_EQ(events, 0);
  port.SetThreshold(4);
  port.Write(Bytes{0x52});
  EXPECT_EQ(events, 0) << "raised inside SetThreshold or Write";
  ASSERT_TRUE(RunUntil([&] { return events == 1; }));
  EXPECT_THAT(port.ReadAll(), ElementsAre(1, 2, 3, 4));
}

TEST_F(ReceiveTest, NoEventWithoutAThreshold) {
  port.SetThreshold(0);
  pty.Send({1, 2});
  WaitForWaiting(2);
  DrainEvents();
  EXPECT_EQ(events, 0);
}

TEST_F(ReceiveTest, EventIsNotRaisedAgainForTheSameBytes) {
  // A handler that leaves the bytes waiting hears of them once, and again
  // only when more arrive.
  port.SetThreshold(2);
  pty.Send({1, 2});
  ASSERT_TRUE(RunUntil([&] { return events == 1; }));
  DrainEvents();
  DrainEvents();
  EXPECT_EQ(events, 1);
  pty.Send({3});
  ASSERT_TRUE(RunUntil([&] { return events == 2; }));
  EXPECT_THAT(port.ReadAll(), ElementsAre(1, 2, 3));
}

TEST_F(ReceiveTest, HandlerMayAnswerAndCloseFromInside) {
  // The link reads, sends the next request and, at the end, closes the port,
  // all from inside the receive event.
  onEvent = [this] {
    const Bytes got = port.ReadAll();
    if (got.size() >= 3) {
      port.ClearOutput();
      port.ClearInput();
      port.SetThreshold(1);
      port.Write(Bytes{0x02});
    } else {
      port.Close();
    }
  };
  port.SetThreshold(3);
  pty.Send({'M', 'V', 0x06});
  ASSERT_TRUE(RunUntil([&] { return events == 1; }));
  EXPECT_THAT(pty.Receive(1), ElementsAre(0x02));
  pty.Send({0x06});
  ASSERT_TRUE(RunUntil([&] { return !port.IsOpen(); }));
  EXPECT_EQ(events, 2);
  pty.Send({0x06});  // nobody listens: ignored
  DrainEvents();
  EXPECT_EQ(events, 2);
}

TEST_F(ReceiveTest, ClearInputDropsWhatWaits) {
  port.SetThreshold(10);
  pty.Send({1, 2, 3, 4});
  WaitForWaiting(4);
  port.ClearInput();
  EXPECT_EQ(port.Waiting(), 0);
  port.SetThreshold(1);
  pty.Send({9});
  ASSERT_TRUE(RunUntil([&] { return events == 1; }));
  EXPECT_THAT(port.ReadAll(), ElementsAre(9));
}

TEST_F(ReceiveTest, ClearInputDropsBytesTheAdapterHasNotSeenYet) {
  port.SetThreshold(1);
  pty.Send({1, 2, 3});
  // The bytes wait in the device; the event loop has not run yet.
  pollfd p{static_cast<int>(port.Port().handle()), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);
  port.ClearInput();
  pty.Send({9});
  ASSERT_TRUE(RunUntil([&] { return events >= 1; }));
  EXPECT_THAT(port.ReadAll(), ElementsAre(9));
}

TEST_F(ReceiveTest, InputFlushedUnderTheNotifierKeepsThePortWorking) {
  // The device says it is readable, then (in the same pass of the event
  // loop) the link empties the input before Qt gets to read: Qt's read finds
  // nothing, which it reports as a device error. The port must stay usable.
  port.SetThreshold(1);
  pty.Send({1, 2, 3});
  pollfd p{static_cast<int>(port.Port().handle()), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);
  QMetaObject::invokeMethod(&port, [this] { port.ClearInput(); }, Qt::QueuedConnection);
  DrainEvents();
  EXPECT_TRUE(port.IsOpen());
  EXPECT_FALSE(port.DeviceLost());
  pty.Send({9});
  ASSERT_TRUE(RunUntil([&] { return events >= 1; }));
  EXPECT_TRUE(port.IsOpen());
  const Bytes got = port.ReadAll();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), 9);
}

// ---------------------------------------------------------------------------
// Writing

TEST_F(ReceiveTest, WriteGoesOutWithoutTheEventLoop) {
  Bytes frame(22);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(0x57 + 3 * i);
  port.Write(frame);
  // No event loop runs between the write and this read.
  EXPECT_EQ(pty.Receive(frame.size()), frame);
  port.Write(Bytes{0x45, 0x4E, 0x44});
  EXPECT_THAT(pty.Receive(3), ElementsAre(0x45, 0x4E, 0x44));
}

TEST_F(ReceiveTest, WritesAfterCloseAreIgnored) {
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  port.Write(Bytes{1, 2, 3});
  port.ClearInput();
  port.ClearOutput();
  port.SetThreshold(1);
  EXPECT_THAT(port.ReadAll(), IsEmpty());
  DrainEvents();
  EXPECT_EQ(events, 0);
}

// ---------------------------------------------------------------------------
// A pulled cable

TEST_F(ReceiveTest, PulledCableClosesThePortQuietly) {
  int lost = 0;
  QObject::connect(&port, &QtSerialPort::deviceLost, [&] { ++lost; });
  port.SetThreshold(5);
  pty.Send({1, 2});
  WaitForWaiting(2);
  pty.CloseMaster();
  ASSERT_TRUE(RunUntil([&] { return !port.IsOpen(); }));
  EXPECT_TRUE(port.DeviceLost());
  EXPECT_FALSE(port.LastError().isEmpty());
  EXPECT_THAT(port.ReadAll(), IsEmpty());
  port.Write(Bytes{1, 2, 3});
  port.SetThreshold(1);
  DrainEvents();
  DrainEvents();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ReceiveTest, UnpluggedDeviceClosesThePortQuietly) {
  // A hung-up device reads as end of file, which Qt does not report as an
  // error; the port must notice all the same, and not spin on it.
  port.SetThreshold(5);
  pty.Send({1, 2});
  WaitForWaiting(2);
  if (!pty.HangUpDevice()) GTEST_SKIP() << "hanging up a terminal needs CAP_SYS_ADMIN";
  ASSERT_TRUE(RunUntil([&] { return !port.IsOpen(); }));
  EXPECT_TRUE(port.DeviceLost());
  EXPECT_THAT(port.ReadAll(), IsEmpty());
  port.Write(Bytes{1, 2, 3});
  DrainEvents();
  EXPECT_EQ(events, 0);
}

TEST_F(ReceiveTest, PulledCableFoundByTheNextWrite) {
  // The cable goes while nothing is read: the write that follows finds it.
  pty.CloseMaster();
  port.Write(Bytes{0x50, 0x52});
  ASSERT_TRUE(RunUntil([&] { return !port.IsOpen(); }));
  EXPECT_TRUE(port.DeviceLost());
  port.Write(Bytes{0x4F});
  EXPECT_EQ(events, 0);
}

TEST_F(ReceiveTest, ReopenAfterALostDevice) {
  pty.CloseMaster();
  ASSERT_TRUE(RunUntil([&] { return !port.IsOpen(); }));
  PtyPair other;
  ASSERT_TRUE(other.Ok());
  ASSERT_TRUE(port.Open(SettingsFor(other.SlavePath())));
  EXPECT_FALSE(port.DeviceLost());
  other.Send({7});
  ASSERT_TRUE(RunUntil([&] { return events == 1; }));
  EXPECT_THAT(port.ReadAll(), ElementsAre(7));
}

// ---------------------------------------------------------------------------
// Link timers

TEST(QtLinkTimersTest, ExpiredTimerIsStoppedBeforeItsHandlerRuns) {
  QtLinkTimers timers;
  std::vector<LinkTimer> fired;
  bool activeInHandler = true;
  timers.SetHandler([&](LinkTimer t) {
    fired.push_back(t);
    activeInHandler = timers.IsActive(t);
  });
  timers.Start(LinkTimer::WaitTimer, 1);
  EXPECT_TRUE(timers.IsActive(LinkTimer::WaitTimer));
  ASSERT_TRUE(RunUntil([&] { return !fired.empty(); }));
  EXPECT_THAT(fired, ElementsAre(LinkTimer::WaitTimer));
  EXPECT_FALSE(activeInHandler);
}

TEST(QtLinkTimersTest, StoppedTimerNeverFiresAndRestartFiresOnce) {
  QtLinkTimers timers;
  std::vector<LinkTimer> fired;
  timers.SetHandler([&](LinkTimer t) { fired.push_back(t); });
  timers.Start(LinkTimer::WaitTimer, 0);
  timers.Stop(LinkTimer::WaitTimer);
  EXPECT_FALSE(timers.IsActive(LinkTimer::WaitTimer));
  DrainEvents();
  EXPECT_TRUE(fired.empty());
  timers.Start(LinkTimer::WaitTimer, 0);
  timers.Start(LinkTimer::WaitTimer, 1);  // restarted
  ASSERT_TRUE(RunUntil([&] { return !fired.empty(); }));
  DrainEvents();
  EXPECT_THAT(fired, ElementsAre(LinkTimer::WaitTimer));
}

}  // namespace
}  // namespace tq
