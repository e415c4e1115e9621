#include "platform/qt/QtSerialPort.h"

#include <QEvent>
#include <QMetaObject>
#include <QSocketNotifier>

#include "platform/qt/SerialPortList.h"

#ifndef _WIN32
#include <poll.h>
#include <unistd.h>
#endif

namespace tq {

namespace {

// Errors in a row, without a byte received in between, after which a port
// whose device still answers is given up all the same.
constexpr int kMaxDeviceErrors = 8;

}  // namespace

std::optional<QSerialPort::StopBits> StopBitsFor(int stopBit) {
  switch (stopBit) {
    case 1: return QSerialPort::OneStop;
    case 2: return QSerialPort::TwoStop;
    default: return std::nullopt;
  }
}

PortProblem ClassifyOpenError(QSerialPort::SerialPortError error, bool exists, bool accessible) {
  if (!exists || error == QSerialPort::DeviceNotFoundError) return PortProblem::NotFound;
  // Qt reports a device this user may not open and a device that another
  // program holds (its lock file, an exclusive open) alike.
  if (error == QSerialPort::PermissionError) return accessible ? PortProblem::Busy : PortProblem::Permission;
  if (error == QSerialPort::OpenError) return PortProblem::Busy;
  if (error == QSerialPort::UnsupportedOperationError) return PortProblem::Settings;
  return PortProblem::Other;
}

std::optional<QSerialPort::FlowControl> FlowControlForMode(int handshaking) {
  switch (handshaking) {
    case 0: return QSerialPort::NoFlowControl;
    case 1: return QSerialPort::SoftwareControl;
    case 2: return QSerialPort::HardwareControl;
    case 3: return QSerialPort::HardwareControl;  // no combined mode in Qt: RTS/CTS alone
    default: return std::nullopt;
  }
}

QtSerialPort::QtSerialPort(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::OnReadyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::OnError);
}

QtSerialPort::~QtSerialPort() {
  handler_ = nullptr;
  if (port_.isOpen()) port_.close();
}

bool QtSerialPort::Open(const PortSettings& settings) {
  Close();
  lastError_.clear();
  failure_ = PortFailure{};
  deviceLost_ = false;
  failing_ = false;
  deviceErrors_ = 0;
  threshold_ = 1;

  devicePath_ = settings.devicePath.empty() ? QString::fromStdString(DevicePathForPort(settings.comPort))
                                            : QString::fromStdString(settings.devicePath);
  const auto fail = [&](PortProblem problem, const QString& why) {
    lastError_ = why;
    failure_ = PortFailure{problem, devicePath_.toStdString(), why.toStdString()};
    return false;
  };
  const std::optional<QSerialPort::StopBits> stopBits = StopBitsFor(settings.stopBit);
  if (!stopBits) return fail(PortProblem::Settings, QStringLiteral("Invalid stop bits: %1").arg(settings.stopBit));
  const std::optional<QSerialPort::FlowControl> flow = FlowControlForMode(settings.handshaking);
  if (!flow)
    return fail(PortProblem::Settings, QStringLiteral("Invalid flow-control mode: %1").arg(settings.handshaking));
  if (devicePath_.isEmpty())
    return fail(PortProblem::NotFound, QStringLiteral("No such port: %1").arg(settings.comPort));

  port_.setPortName(devicePath_);
  // Set before opening: Qt applies them all while it opens the device and
  // fails the open when the device refuses one.
  const bool accepted = port_.setBaudRate(kLineBaudRate) && port_.setParity(QSerialPort::NoParity) &&
                        port_.setDataBits(QSerialPort::Data8) && port_.setStopBits(*stopBits) &&
                        port_.setFlowControl(*flow);
  if (!accepted || !port_.open(QIODevice::ReadWrite)) {
    const QSerialPort::SerialPortError error = port_.error();
    const QString why = port_.errorString();
    if (port_.isOpen()) port_.close();
    port_.clearError();
    const QByteArray path = devicePath_.toLocal8Bit();
    const bool exists = ::access(path.constData(), F_OK) == 0;
    const bool accessible = ::access(path.constData(), R_OK | W_OK) == 0;
    return fail(ClassifyOpenError(error, exists, accessible), why);
  }
  port_.clearError();
  WatchReadNotifier();
  return true;
}

void QtSerialPort::WatchReadNotifier() {
  // Qt reads the device through a socket notifier of its own. A device that
  // hangs up (a USB adapter unplugged) reads as end of file, which some Qt
  // versions report as a read error and others not at all, leaving that
  // notifier firing without end. Looking at the device before each
  // notification catches the hang-up whatever Qt makes of it.
  for (QSocketNotifier* notifier : port_.findChildren<QSocketNotifier*>()) {
    if (notifier->type() == QSocketNotifier::Read) notifier->installEventFilter(this);
  }
}

bool QtSerialPort::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::SockAct && port_.isOpen() && !failing_ && DeviceGone()) {
    if (auto* notifier = qobject_cast<QSocketNotifier*>(watched)) notifier->setEnabled(false);
    MarkLost(QStringLiteral("The device hung up"));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void QtSerialPort::Close() {
  if (port_.isOpen()) port_.close();
  port_.clearError();
  buffer_.clear();
  failing_ = false;
}

bool QtSerialPort::IsOpen() const { return port_.isOpen() && !failing_; }

void QtSerialPort::Write(std::span<const std::uint8_t> bytes) {
  if (!IsOpen() || bytes.empty()) return;
  if (port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) < 0) return;
  // Hand the bytes to the device now rather than on the next pass of the
  // event loop; this never waits for them to be sent.
  port_.flush();
}

void QtSerialPort::ClearInput() {
  buffer_.clear();
  if (IsOpen()) port_.clear(QSerialPort::Input);
}

void QtSerialPort::ClearOutput() {
  if (IsOpen()) port_.clear(QSerialPort::Output);
}

void QtSerialPort::SetThreshold(int bytes) {
  threshold_ = bytes;
  // Bytes already waiting may now be enough; look on the next pass of the
  // event loop, never from inside this call.
  ScheduleCheck();
}

std::vector<std::uint8_t> QtSerialPort::ReadAll() {
  Pull();
  std::vector<std::uint8_t> bytes;
  bytes.swap(buffer_);
  return bytes;
}

int QtSerialPort::Waiting() {
  Pull();
  return static_cast<int>(buffer_.size());
}

void QtSerialPort::Pull() {
  if (!IsOpen()) return;
  const QByteArray bytes = port_.readAll();
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void QtSerialPort::OnReadyRead() {
  if (!IsOpen()) return;
  deviceErrors_ = 0;
  Pull();
  if (threshold_ > 0 && static_cast<int>(buffer_.size()) >= threshold_) ScheduleCheck();
}

void QtSerialPort::ScheduleCheck() {
  if (checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(this, &QtSerialPort::CheckThreshold, Qt::QueuedConnection);
}

void QtSerialPort::CheckThreshold() {
  checkQueued_ = false;
  if (raising_) {
    // The handler is running a nested event loop; look again once it returns.
    checkAgain_ = true;
    return;
  }
  if (!IsOpen() || threshold_ <= 0 || !handler_) return;
  Pull();
  if (static_cast<int>(buffer_.size()) < threshold_) return;

  raising_ = true;
  checkAgain_ = false;
  handler_();
  raising_ = false;
  if (checkAgain_) {
    checkAgain_ = false;
    ScheduleCheck();
  }
}

bool QtSerialPort::DeviceGone() const {
#ifdef _WIN32
  return true;
#else
  const int fd = static_cast<int>(port_.handle());
  if (fd < 0) return true;
  pollfd p{fd, POLLIN | POLLOUT, 0};
  if (::poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#endif
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  if (!port_.isOpen() || failing_) return;
  if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError && error != QSerialPort::WriteError) {
    return;
  }
  if (DeviceGone() || ++deviceErrors_ > kMaxDeviceErrors) {
    MarkLost(port_.errorString());
    return;
  }
  // The device is still there: a read that found nothing after all (input
  // flushed between the notification and the read) or a full output queue.
  // Qt stops reading after a resource error; start it again.
  port_.clearError();
  if (error == QSerialPort::ResourceError) port_.setReadBufferSize(port_.readBufferSize());
}

void QtSerialPort::MarkLost(const QString& why) {
  failing_ = true;
  deviceLost_ = true;
  lastError_ = why;
  buffer_.clear();
  // Qt is in the middle of its own notification: close on the next pass.
  QMetaObject::invokeMethod(this, &QtSerialPort::CloseLostPort, Qt::QueuedConnection);
}

void QtSerialPort::CloseLostPort() {
  if (!failing_) return;  // reopened or closed meanwhile
  Close();
  emit deviceLost();
}

}  // namespace tq
