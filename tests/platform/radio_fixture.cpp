/*
 * Supplies the platform tests' radio and link. Radiosim starts the radiosim program, takes the
 * device path it prints as its first line, holds that device number while it lives, and ends the
 * process gently with Stop or at once with Kill. QtLinkRig routes the serial port's receive events
 * and the timer expiries into the link, and makes a successful read be unpacked as soon as it
 * finishes. SampleDocument fills a document with varied records, and PackedImage packs a copy of
 * one into the main buffer that a write would send.
 */
#include "radio_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <fstream>
#include <iterator>

#include "pty_fixture.h"

namespace tq::testing_pty {

std::string RadiosimPath() { return std::string(TQ_PROGRAM_DIR) + "/radiosim"; }

Radiosim::Radiosim(const std::vector<std::string>& options) : process_(std::make_unique<QProcess>()) {
  QStringList args;
  for (const std::string& o : options) args << QString::fromStdString(o);
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->start(QString::fromStdString(RadiosimPath()), args);
  // A process that fails to start is only a non-fatal failure: device_ stays empty, so Ok() is
  // false and the test can stop at its ASSERT.
  if (!process_->waitForStarted(10000)) {
    ADD_FAILURE() << "radiosim did not start: " << process_->errorString().toStdString();
    return;
  }
  // RunUntil also ends when the process has exited, so the second canReadLine check separates a
  // process that died silently from one that printed its device line.
  if (!RunUntil([&] { return process_->canReadLine() || process_->state() == QProcess::NotRunning; }, 10000) ||
      !process_->canReadLine()) {
    ADD_FAILURE() << "radiosim printed no device";
    return;
  }
  device_ = process_->readLine().trimmed().toStdString();
  keeper_ = HoldDevice(device_);
}

Radiosim::~Radiosim() {
  // Only a process still running is killed, so an earlier Stop or Kill leaves nothing to do here.
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(10000);
  }
  // The device number is released only after the process has gone, so no other test can take it
  // while this radiosim might still hold the device.
  ReleaseDevice(keeper_);
}

bool Radiosim::Stop() {
  if (process_->state() == QProcess::NotRunning) return false;
  process_->terminate();
  if (!process_->waitForFinished(10000)) return false;
  // False in three cases: the process had already ended, it did not end within 10 s of the
  // terminate request, or it crashed or exited with a non-zero code.
  return process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
}

void Radiosim::Kill() {
  if (process_->state() == QProcess::NotRunning) return;
  process_->kill();
  process_->waitForFinished(10000);
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives a failed stream, and the iterators then yield nothing, so
  // the result is an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

QtLinkRig::QtLinkRig(const std::string& device) {
  // Port data and timer expiries both go to the link, which drives the transfer from the event
  // loop.
  port.SetReceiveHandler([this] { link.OnComm(); });
  timers.SetHandler([this](LinkTimer t) { link.OnTimer(t); });
  link.SetObserver(&observer);
  observer.then = [this](const TransferOutcome& o) {
    // A successful read is unpacked into doc inside the finish callback; a failed read and every
    // other kind of transfer skip ApplyRead.
    if (o.kind == kKindRead && o.Succeeded()) link.ApplyRead();
  };
  link.Settings().devicePath = device;
  doc.modelName = "MV734G";
  doc.SetBandText("400 - 480 MHz");
}

bool QtLinkRig::RunTransfer(int timeoutMs) {
  return RunUntil(
      [this] {
        if (observer.finished.empty()) return false;
        const auto [kind, success] = observer.finished.back();
        // Done when the last finished transfer is anything but a successful read, or when it is a
        // successful read that the views have shown. For example, a failed read, recorded as
        // (kKindRead, false), ends the wait at once.
        return !(kind == kKindRead && success) || views.afterRead > 0;
      },
      timeoutMs);
}

Document SampleDocument() {
  Document doc;
  doc.modelName = "MV734G";
  doc.SetBandText("400 - 480 MHz");
  RadioImage& img = doc.working;
  // Twenty channel numbers with gaps between them, spanning 1 to 128.
  const int chNos[] = {1, 2, 3, 5, 8, 13, 16, 17, 18, 30, 33, 47, 64, 65, 80, 96, 100, 112, 127, 128};
  for (int i = 0; i < static_cast<int>(std::size(chNos)); ++i) {
    ChannelRecord& ch = img.Channels[static_cast<std::size_t>(i)];
    ch.ChNo = static_cast<Integer>(chNos[i]);
    // The step per record is 125000 in the stored units. For i = 3 this gives 40012500 + 375000 =
    // 40387500, and the last record, i = 19, gets 42387500.
    ch.RxFre = std::to_string(40012500 + 125 * 1000 * i);  // 400.12500 MHz upwards
    // Direction cycles 0, 1, 2, and only direction 0 has a zero offset.
    ch.OffSetDir = static_cast<Byte>(i % 3);
    ch.OffSet = i % 3 == 0 ? "0000000" : "0500000";
    // The modulus keeps both tone indices in the range 0 to 282. For i = 19, Rx is 703 % 283 = 137
    // and Tx is 1014 % 283 = 165.
    ch.RxTone = static_cast<Integer>((i * 37) % 283);
    ch.TxTone = static_cast<Integer>((i * 53 + 7) % 283);
    ch.TxInhibit = static_cast<Integer>(i % 5 == 4);
    ch.Scramble = static_cast<Integer>(i % 4 == 1);
    ch.BusyLock = static_cast<Integer>(i % 2);
    ch.TalkAround = static_cast<Integer>(i % 3 == 2);
    ch.ChSpace = static_cast<Integer>(i % 2);
    ch.Compander = static_cast<Integer>(i % 6 == 5);
    ch.TxPower = static_cast<Integer>(i % 2);
    ch.ScanSkip = static_cast<Integer>(i % 3 == 1);
  }
  // The count matches the number of records filled above.
  img.ChannelCount = static_cast<Integer>(std::size(chNos));
  img.Settings.Dtmf.OwnId = "123";
  img.Settings.Dtmf.OwnIdLength = 3;
  img.Settings.Keys.LongPressTime = 10;  // the key times of a cleared image: a write refuses 0
  img.Settings.Keys.AlarmLongPressTime = 10;
  img.Settings.MessageLines[0] = "HELLO";
  img.Settings.MessageLines[3] = "RADIO 7";
  img.TestPairs[0].RxFre = "43500000";
  img.TestPairs[0].TxFre = "43600000";
  return doc;
}

Bytes PackedImage(const Document& source) {
  // Packing works on a copy, so the caller's document is never changed.
  Document doc = source;
  RememberedOptionBits remembered{};
  ModCommFun fun(doc, remembered);
  fun.ClearMain();
  // EXPECT rather than ASSERT, so the buffer is still returned when packing fails.
  EXPECT_TRUE(fun.PackImage());
  return Bytes(fun.Main().begin(), fun.Main().end());
}

}  // namespace tq::testing_pty
