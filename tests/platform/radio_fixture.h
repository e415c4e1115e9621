#pragma once
// The platform tests' radio: radiosim started as a program on its own
// pseudo-terminal, and the real link (ModComm) wired to the Qt serial port
// and Qt timers, with recording stand-ins for the windows.
#include <QProcess>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/ModComm.h"
#include "platform/qt/QtLinkTimers.h"
#include "platform/qt/QtSerialPort.h"
#include "support/FakeUi.h"

namespace tq::testing_pty {

using Bytes = std::vector<std::uint8_t>;

std::string RadiosimPath();

class Radiosim {
 public:
  // Starts radiosim with the given options and waits for its device line.
  explicit Radiosim(const std::vector<std::string>& options);
  ~Radiosim();
  Radiosim(const Radiosim&) = delete;
  Radiosim& operator=(const Radiosim&) = delete;

  bool Ok() const { return !device_.empty(); }
  const std::string& Device() const { return device_; }
  // Stops it as Ctrl+C would (it writes --dump-on-exit then) and waits for
  // the end; true when it ended by itself with status 0.
  bool Stop();
  // Ends it at once, as a pulled cable: the device goes away under the port.
  void Kill();

 private:
  std::unique_ptr<QProcess> process_;
  std::string device_;
  int keeper_ = -1;  // HoldDevice: the device number stays taken until this object goes
};

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

// --- Stand-ins for the windows ---

class RecordingProgress : public ProgressWindow {
 public:
  bool visible = false;
  std::vector<int> percents;
  std::function<void(int)> onPercent;  // lets a test act in the middle of a transfer
  void Show() override { visible = true; }
  void Close() override { visible = false; }
  bool IsVisible() const override { return visible; }
  void SetCaption(const std::string&) override {}
  void SetLabel(const std::string&) override {}
  void SetPercent(int p) override {
    percents.push_back(p);
    if (onPercent) onPercent(p);
  }
};

class RecordingViews : public LinkViews {
 public:
  int afterRead = 0;       // a read was applied and shown
  int radioInfoShown = 0;
  void StorePendingEdits(int) override {}
  void RadioInfoOutdated() override {}
  void ReadReceived() override {}
  void ShowResult(int kind) override {
    if (kind == kKindRead) ++afterRead;
    if (kind == kKindInfoRead) ++radioInfoShown;
  }
};

class TypedPassword : public PasswordDialog {
 public:
  int shows = 0;
  std::string typed;
  void ShowModal(PasswordState& state) override {
    ++shows;
    state.PasswordAccepted = true;
    state.RadioPassword = typed;
  }
};

class NoHandOver : public VersionHandOver {
 public:
  void HandOver(const std::string&) override {}
};

class FinishRecorder : public TransferObserver {
 public:
  std::vector<std::pair<int, bool>> finished;
  std::function<void(const TransferOutcome&)> then;  // what the owner does next
  void TransferFinished(const TransferOutcome& o) override {
    finished.emplace_back(o.kind, o.Succeeded());
    outcomes.push_back(o);
    if (then) then(o);
  }
  std::vector<TransferOutcome> outcomes;
};

// The link on the real serial port, as the main window wires it.
struct QtLinkRig {
  fakes::FakeUi ui;
  QtSerialPort port;
  QtLinkTimers timers;
  TypedPassword password;
  RecordingProgress progress;
  RecordingViews views;
  NoHandOver handOver;
  FinishRecorder observer;
  VersionTable versions{{{"V200", "V100"}, {"V200", "V200"}}};
  Document doc;
  RememberedOptionBits remembered{};
  ModComm link{doc, remembered, LinkEnvironment{port, timers, ui.ui, password, progress, views, versions, handOver}};

  explicit QtLinkRig(const std::string& device);
  QtLinkRig(const QtLinkRig&) = delete;

  // Runs the event loop until the transfer has ended and, after a successful
  // read, the image has been unpacked (at once, as the command-line tool
  // does). False when it did not end in time.
  bool RunTransfer(int timeoutMs = 60000);
  bool Succeeded() const { return observer.finished.size() == 1 && observer.finished[0].second; }
};

// A document with something in every kind of record, for the radio to hold.
Document SampleDocument();
// The main buffer that a write of `doc` sends.
Bytes PackedImage(const Document& doc);

}  // namespace tq::testing_pty
