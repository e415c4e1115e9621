#include "platform/qt/QtSerialPort.h"

#include <QEvent>
#include <QMetaObject>
#include <QSocketNotifier>
#include <charconv>

#include "platform/qt/SerialPortList.h"

#ifndef _WIN32
#include <poll.h>
#endif

namespace tq {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole field of decimal digits, at most 7 of them; -1 otherwise.
int FieldNumber(std::string_view field) {
  if (field.empty() || field.size() > 7) return -1;
  for (char c : field) {
    if (c < '0' || c > '9') return -1;
  }
  int value = -1;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

// Errors in a row, without a byte received in between, after which a port
// whose device still answers is given up all the same.
constexpr int kMaxDeviceErrors = 8;

}  // namespace

std::optional<LineSettings> ParseLineSettings(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = text.find(',');
    fields.push_back(Trimmed(text.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (fields.size() != 4) return std::nullopt;

  LineSettings s;
  const int baud = FieldNumber(fields[0]);
  if (baud <= 0) return std::nullopt;
  s.baudRate = baud;

  if (fields[1].size() != 1) return std::nullopt;
  switch (fields[1][0]) {
    case 'n': case 'N': s.parity = QSerialPort::NoParity; break;
    case 'e': case 'E': s.parity = QSerialPort::EvenParity; break;
    case 'o': case 'O': s.parity = QSerialPort::OddParity; break;
    default: return std::nullopt;
  }

  switch (FieldNumber(fields[2])) {
    case 5: s.dataBits = QSerialPort::Data5; break;
    case 6: s.dataBits = QSerialPort::Data6; break;
    case 7: s.dataBits = QSerialPort::Data7; break;
    case 8: s.dataBits = QSerialPort::Data8; break;
    default: return std::nullopt;
  }

  if (fields[3] == "1") {
    s.stopBits = QSerialPort::OneStop;
  } else if (fields[3] == "2") {
    s.stopBits = QSerialPort::TwoStop;
  } else {
    return std::nullopt;
  }
  return s;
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

bool QtSerialPort::Open(const PortOpenSettings& settings) {
  Close();
  lastError_.clear();
  deviceLost_ = false;
  failing_ = false;
  deviceErrors_ = 0;
  threshold_ = 1;

  devicePath_ = settings.devicePath.empty() ? QString::fromStdString(DevicePathForPort(settings.portNumber))
                                            : QString::fromStdString(settings.devicePath);
  const std::optional<LineSettings> line = ParseLineSettings(settings.settings);
  if (!line) {
    lastError_ = QStringLiteral("Invalid port settings: ") + QString::fromStdString(settings.settings);
    return false;
  }
  const std::optional<QSerialPort::FlowControl> flow = FlowControlForMode(settings.handshaking);
  if (!flow) {
    lastError_ = QStringLiteral("Invalid flow-control mode: %1").arg(settings.handshaking);
    return false;
  }
  if (devicePath_.isEmpty()) {
    lastError_ = QStringLiteral("No such port: %1").arg(settings.portNumber);
    return false;
  }

  port_.setPortName(devicePath_);
  // Set before opening: Qt applies them all while it opens the device and
  // fails the open when the device refuses one.
  const bool accepted = port_.setBaudRate(line->baudRate) && port_.setParity(line->parity) &&
                        port_.setDataBits(line->dataBits) && port_.setStopBits(line->stopBits) &&
                        port_.setFlowControl(*flow);
  if (!accepted || !port_.open(QIODevice::ReadWrite)) {
    lastError_ = port_.errorString();
    if (port_.isOpen()) port_.close();
    port_.clearError();
    return false;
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
