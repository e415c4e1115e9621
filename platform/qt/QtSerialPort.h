#pragma once
// The programming cable's serial port on Qt SerialPort, with the behaviour of
// the link's SerialPort interface: binary input collected in a buffer, a
// receive event raised once at least the threshold number of bytes is
// waiting, writes that go out at once without blocking.
//
// The receive event is never raised from inside a call into this class (Open,
// SetThreshold, Write, ...) nor from inside Qt's own notification: it always
// comes from a queued call of the event loop, so the handler may close the
// port, open a modal dialog or send the next request freely. The handler is
// never entered twice at the same time; bytes that arrive while it runs (in a
// nested event loop) are looked at again once it has returned.
//
// When the device fails under an open port (a USB cable pulled, the other end
// of a pseudo-terminal gone) the port closes quietly: IsOpen() turns false,
// writes are ignored, nothing more is received, and the link's reply timer
// takes the transfer to its failure prompt.
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/LinkPorts.h"

namespace tq {

// Stop bits 1 or 2 of the port settings; nullopt for anything else. The rest
// of the line is fixed: 9600 baud, no parity, 8 data bits.
std::optional<QSerialPort::StopBits> StopBitsFor(int stopBit);

// What a failed open means for the user: Qt's error, whether the device
// exists and whether this user may read and write it.
PortProblem ClassifyOpenError(QSerialPort::SerialPortError error, bool exists, bool accessible);

// Flow-control mode 0..3 of the port settings: 0 none, 1 XON/XOFF, 2 RTS/CTS,
// 3 RTS/CTS and XON/XOFF. Qt offers only one kind at a time, so mode 3 runs
// with RTS/CTS alone. nullopt outside 0..3.
std::optional<QSerialPort::FlowControl> FlowControlForMode(int handshaking);

class QtSerialPort : public QObject, public SerialPort {
  Q_OBJECT

 public:
  explicit QtSerialPort(QObject* parent = nullptr);
  ~QtSerialPort() override;

  // The receive event: called when at least Threshold() bytes are waiting
  // (wire it to ModComm::OnComm).
  void SetReceiveHandler(std::function<void()> handler) { handler_ = std::move(handler); }

  // --- SerialPort ---
  // Closes first when open. The device is settings.devicePath when not
  // empty, else DevicePathForPort(settings.comPort). False (and the port
  // closed) when the stop bits or the flow-control mode are invalid or the
  // device cannot be opened with them; OpenFailure() and LastError() tell why.
  bool Open(const PortSettings& settings) override;
  PortFailure OpenFailure() const override { return failure_; }
  void Close() override;
  bool IsOpen() const override;
  void Write(std::span<const std::uint8_t> bytes) override;
  void ClearInput() override;
  void ClearOutput() override;
  // A threshold of 0 or less raises no receive event at all.
  void SetThreshold(int bytes) override;
  std::vector<std::uint8_t> ReadAll() override;

  // --- For the windows and for tests ---
  int Threshold() const { return threshold_; }
  // Bytes received and not yet taken.
  int Waiting();
  // The device in use, or last tried.
  const QString& DevicePath() const { return devicePath_; }
  // Why the last Open failed, or why the port closed by itself; empty otherwise.
  const QString& LastError() const { return lastError_; }
  // True once the port closed by itself because the device failed (until the next Open).
  bool DeviceLost() const { return deviceLost_; }
  // The underlying port, read-only (its settings, for tests).
  const QSerialPort& Port() const { return port_; }

 signals:
  // The device failed and the port was closed.
  void deviceLost();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WatchReadNotifier();
  bool DeviceGone() const;
  void MarkLost(const QString& why);
  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);
  void ScheduleCheck();
  void CheckThreshold();
  void Pull();
  void CloseLostPort();

  QSerialPort port_;
  std::function<void()> handler_;
  std::vector<std::uint8_t> buffer_;
  int threshold_ = 1;
  QString devicePath_;
  QString lastError_;
  PortFailure failure_;
  bool checkQueued_ = false;  // a CheckThreshold is on its way through the event loop
  bool raising_ = false;      // the receive handler is running
  bool checkAgain_ = false;   // a check was asked for while the handler ran
  bool failing_ = false;      // the device failed; the port closes on the next loop pass
  bool deviceLost_ = false;
  int deviceErrors_ = 0;      // device errors since the last byte received
};

}  // namespace tq
