// Whole transfers through a pseudo-terminal against radiosim, the way the
// main window runs them: ModComm on the Qt serial port and Qt timers, in a
// Qt event loop.
//
// Paced runs (radiosim at 9600 baud, no reply latency) report their time as
// a ratio to the time the conversation needs on the wire: every request and
// reply byte actually exchanged, ten bits each at 9600 baud. A ratio of 1.00
// means the program adds nothing to what the line itself takes.
//
//   build-*/bench/link_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "link/MemoryMap.h"
#include "link/ModComm.h"
#include "link/WireProtocol.h"
#include "model/NewDocument.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"

namespace tq {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBaud = 9600.0;
constexpr double kBitsPerByte = 10.0;

// --- radiosim as a program of its own ---

class Radiosim {
 public:
  explicit Radiosim(const QStringList& options) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QString(TQ_PROGRAM_DIR) + "/radiosim", options);
    if (!process_.waitForStarted(10000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    if (process_.canReadLine()) device_ = process_.readLine().trimmed().toStdString();
  }
  ~Radiosim() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  const std::string& Device() const { return device_; }

 private:
  QProcess process_;
  std::string device_;
};

// --- The serial port, counting what goes over the line ---

class CountingPort : public SerialPort {
 public:
  explicit CountingPort(QtSerialPort& inner) : inner_(inner) {}

  bool Open(const PortSettings& s) override { return inner_.Open(s); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  void Write(std::span<const std::uint8_t> bytes) override {
    const Clock::time_point now = Clock::now();
    if (!firstWrite) firstWrite = now;
    if (lastEvent) {
      // From the receive event to the next request: the program's own share.
      pcSeconds += std::chrono::duration<double>(now - *lastEvent).count();
      lastEvent.reset();
    }
    lastWrite = now;
    lastWriteBytes = static_cast<long long>(bytes.size());
    ++requests;
    sent += static_cast<long long>(bytes.size());
    inner_.Write(bytes);
  }
  // Bytes came in from the device.
  void BytesCame() { lastBytes = Clock::now(); }
  // The receive event of the reply to the last request.
  void EventRaised(int threshold) {
    const Clock::time_point now = Clock::now();
    if (lastBytes) hopSeconds += std::chrono::duration<double>(now - *lastBytes).count();
    if (lastWrite) {
      // From the request to its reply's receive event, less the line time of
      // both: what the pseudo-terminal, radiosim and the scheduler add.
      const double round = std::chrono::duration<double>(now - *lastWrite).count();
      lineExtraSeconds += round - static_cast<double>(lastWriteBytes + threshold) * kBitsPerByte / kBaud;
      ++exchanges;
      lastWrite.reset();
    }
    lastEvent = now;
  }
  void ClearInput() override { inner_.ClearInput(); }
  void ClearOutput() override { inner_.ClearOutput(); }
  void SetThreshold(int bytes) override { inner_.SetThreshold(bytes); }
  std::vector<std::uint8_t> ReadAll() override {
    std::vector<std::uint8_t> bytes = inner_.ReadAll();
    received += static_cast<long long>(bytes.size());
    return bytes;
  }

  void Reset() {
    sent = received = exchanges = requests = 0;
    pcSeconds = lineExtraSeconds = hopSeconds = 0;
    lastBytes.reset();
    firstWrite.reset();
    lastWrite.reset();
    lastEvent.reset();
  }

  long long sent = 0;
  long long received = 0;
  long long exchanges = 0;
  long long requests = 0;  // frames sent, resends included
  double pcSeconds = 0;
  double lineExtraSeconds = 0;
  std::optional<Clock::time_point> firstWrite;
  std::optional<Clock::time_point> lastWrite;
  std::optional<Clock::time_point> lastEvent;
  std::optional<Clock::time_point> lastBytes;
  double hopSeconds = 0;  // from the bytes that reached the threshold to the receive event
  long long lastWriteBytes = 0;

 private:
  QtSerialPort& inner_;
};

// --- Quiet stand-ins for the windows ---

class AllOk : public TextSource, public MessageSink {
 public:
  std::string Text(int key) const override { return std::to_string(key); }
  Answer Show(const Message& m) override {
    if (m.key == 9008) ++failurePrompts;
    return m.key == 9008 ? Answer::Cancel : Answer::Ok;
  }
  int failurePrompts = 0;
};
class NoProgress : public ProgressWindow {
 public:
  void Show() override {}
  void Close() override {}
  bool IsVisible() const override { return false; }
  void SetCaption(const std::string&) override {}
  void SetLabel(const std::string&) override {}
  void SetPercent(int) override {}
};
class NoViews : public LinkViews {
 public:
  void StorePendingEdits(int) override {}
  void RadioInfoOutdated() override {}
  void ReadReceived() override {}
  void ShowResult(int) override {}
};
class NoPassword : public PasswordDialog {
 public:
  void ShowModal(PasswordState& state) override { state.PasswordAccepted = true; }
};
class NoHandOver : public VersionHandOver {
 public:
  void HandOver(const std::string&) override {}
};
class Finished : public TransferObserver {
 public:
  void TransferFinished(const TransferOutcome& outcome) override {
    done = true;
    success = outcome.Succeeded();
    at = Clock::now();
  }
  bool done = false;
  bool success = false;
  Clock::time_point at;
};

struct Rig {
  AllOk ui;
  Ui uiPair{ui, ui};
  QtSerialPort qtPort;
  CountingPort port{qtPort};
  QtLinkTimers timers;
  NoPassword password;
  NoProgress progress;
  NoViews views;
  NoHandOver handOver;
  Finished finished;
  VersionTable versions{{{"V200", "V100"}, {"V200", "V200"}}};
  Document doc;
  RememberedOptionBits remembered{};
  ModComm link{doc, remembered, LinkEnvironment{port, timers, uiPair, password, progress, views, versions, handOver}};

  explicit Rig(const std::string& device) {
    qtPort.SetReceiveHandler([this] {
      port.EventRaised(qtPort.Threshold());
      link.OnComm();
    });
    timers.SetHandler([this](LinkTimer t) { link.OnTimer(t); });
    QObject::connect(&qtPort.Port(), &QSerialPort::readyRead, [this] { port.BytesCame(); });
    link.SetObserver(&finished);
    link.Settings().devicePath = device;
    doc.modelName = "MV734G";
    doc.SetBandText("400 - 480 MHz");
  }

  // One transfer, from its first byte on the line to its end. False when it
  // failed or did not end within a minute.
  bool Run(int kind, double& seconds) {
    port.Reset();
    finished.done = false;
    if (kind == kKindRead) {
      link.StartRead();
    } else {
      link.StartWrite();
    }
    QDeadlineTimer deadline(60000);
    QTimer wake;
    wake.start(1000);
    while (!finished.done && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!finished.done || !finished.success || !port.firstWrite) return false;
    seconds = std::chrono::duration<double>(finished.at - *port.firstWrite).count();
    // A read is taken in before the next transfer can start.
    link.ApplyRead();
    return true;
  }

  double WireSeconds() const { return static_cast<double>(port.sent + port.received) * kBitsPerByte / kBaud; }
};

void Transfer(benchmark::State& state, int kind, bool paced) {
  QStringList options;
  if (paced) options << "--baud" << "9600";
  Radiosim radio(options);
  if (radio.Device().empty()) {
    state.SkipWithError("radiosim did not start");
    return;
  }
  Rig rig(radio.Device());
  // A write sends the model's default data with all its channels; a cleared
  // image is refused before the first byte goes out.
  if (kind == kKindWrite) LoadDefaultData(rig.doc, TQ_PROGRAM_DIR, true, rig.uiPair);
  double ratioSum = 0, wireSum = 0, bytesSum = 0, pcSum = 0, lineSum = 0, requestSum = 0, hopSum = 0;
  double bestRatio = 0;
  int runs = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!rig.Run(kind, seconds)) {
      state.SkipWithError("transfer failed");
      return;
    }
    state.SetIterationTime(seconds);
    ++runs;
    const double ratio = seconds / rig.WireSeconds();
    ratioSum += ratio;
    if (runs == 1 || ratio < bestRatio) bestRatio = ratio;
    wireSum += rig.WireSeconds();
    bytesSum += static_cast<double>(rig.port.sent + rig.port.received);
    requestSum += static_cast<double>(rig.port.requests);
    if (rig.port.exchanges > 0) {
      pcSum += rig.port.pcSeconds * 1000 / static_cast<double>(rig.port.exchanges);
      lineSum += rig.port.lineExtraSeconds * 1000 / static_cast<double>(rig.port.exchanges);
      hopSum += rig.port.hopSeconds * 1000 / static_cast<double>(rig.port.exchanges);
    }
  }
  if (runs == 0) return;
  state.counters["bytes"] = bytesSum / runs;
  state.counters["wire_s"] = wireSum / runs;
  state.counters["requests"] = requestSum / runs;
  // Per request: the program's time from a reply's receive event to the next
  // request (pc_ms), from the reply's last bytes leaving the device to the
  // receive event (event_ms), and what the rest of the way (pseudo-terminal,
  // radiosim, scheduler) adds to the line time of request and reply (extra_ms,
  // which includes event_ms).
  state.counters["pc_ms"] = pcSum / runs;
  state.counters["event_ms"] = hopSum / runs;
  if (paced) {
    state.counters["extra_ms"] = lineSum / runs;
    state.counters["ratio"] = ratioSum / runs;
    state.counters["ratio_best"] = bestRatio;
  }
}

// The floor: the same read conversation with plain blocking-free POSIX calls
// and no Qt, no link, no checks. What the pseudo-terminal, radiosim and the
// scheduler add on this machine at this moment; the difference to the
// ratio of BM_PacedRead is the program's own share.
void BM_PacedReadFloor(benchmark::State& state) {
  Radiosim radio(QStringList{"--baud", "9600"});
  if (radio.Device().empty()) {
    state.SkipWithError("radiosim did not start");
    return;
  }
  const int fd = ::open(radio.Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    state.SkipWithError("cannot open the device");
    return;
  }
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
  // One request, then wait until `reply` bytes have come.
  auto exchange = [fd](const Bytes& frame, int reply, long long& bytes) {
    ::tcflush(fd, TCIFLUSH);
    if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return false;
    int got = 0;
    std::uint8_t buffer[256];
    while (got < reply) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) return false;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) got += static_cast<int>(n);
    }
    bytes += static_cast<long long>(frame.size()) + got;
    return true;
  };
  double ratioSum = 0;
  int runs = 0;
  for (auto _ : state) {
    long long bytes = 0;
    const Clock::time_point start = Clock::now();
    bool ok = exchange(HandshakeFrame(), kHandshakeReplyLength, bytes) &&
              exchange(IdentFrame(), kIdentReplyLength, bytes) &&
              exchange(ReadFrame(mem::kPasswordBlock), kReadReplyLength, bytes);
    for (int a = 0; ok && a <= mem::kModelBlock; a += mem::kBlockLength) {
      ok = exchange(ReadFrame(a), kReadReplyLength, bytes);
    }
    ok = ok && exchange(EndFrame(), kEndReplyLength, bytes);
    if (!ok) {
      state.SkipWithError("no reply");
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    ratioSum += seconds / (static_cast<double>(bytes) * kBitsPerByte / kBaud);
    ++runs;
  }
  ::close(fd);
  if (runs > 0) state.counters["ratio"] = ratioSum / runs;
}

void BM_PacedRead(benchmark::State& state) { Transfer(state, kKindRead, true); }
void BM_PacedWrite(benchmark::State& state) { Transfer(state, kKindWrite, true); }
void BM_UnpacedRead(benchmark::State& state) { Transfer(state, kKindRead, false); }

BENCHMARK(BM_PacedReadFloor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpacedRead)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
