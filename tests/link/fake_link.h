#pragma once
// Test doubles for the radio link: a virtual clock that runs named one-shot
// timers and byte arrivals in time order, a serial port that hands every
// written frame to a scripted radio, and recorders for the progress window,
// the views, the password dialog and the version hand-over.
//
// The scripted radio is written from the protocol description alone: it does
// not use the link's frame builders or its classification.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkPorts.h"
#include "link/ModComm.h"
#include "model/Document.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"

namespace tq::fakes {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// --- Virtual clock ---
class VirtualClock {
 public:
  long long now = 0;
  struct Event {
    long long due;
    long long seq;
    std::function<void()> action;
    std::string tag;
  };
  long long nextSeq = 0;
  std::vector<Event> events;

  void At(long long delay, std::string tag, std::function<void()> action) {
    events.push_back(Event{now + delay, nextSeq++, std::move(action), std::move(tag)});
  }
  void Cancel(const std::string& tag) {
    std::erase_if(events, [&](const Event& e) { return e.tag == tag; });
  }
  bool Pending(const std::string& tag) const {
    for (const auto& e : events)
      if (e.tag == tag) return true;
    return false;
  }
  // Runs the earliest event; false when none is left.
  bool RunNext() {
    if (events.empty()) return false;
    auto it = std::min_element(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    Event e = std::move(*it);
    events.erase(it);
    if (e.due > now) now = e.due;
    e.action();
    return true;
  }
};

class FakeTimers : public Timers {
 public:
  explicit FakeTimers(VirtualClock& clock) : clock_(clock) {}
  ModComm* link = nullptr;
  std::function<void(LinkTimer)> onTimer;  // without a link: whoever routes the ticks
  std::vector<std::pair<LinkTimer, int>> started;

  void Start(LinkTimer timer, int ms) override {
    started.emplace_back(timer, ms);
    clock_.Cancel(TimerName(timer));
    clock_.At(ms, TimerName(timer), [this, timer] {
      // The owner stops a one-shot timer before it acts.
      if (link) link->OnTimer(timer);
      else if (onTimer) onTimer(timer);
    });
  }
  void Stop(LinkTimer timer) override { clock_.Cancel(TimerName(timer)); }
  bool Running(LinkTimer timer) const { return clock_.Pending(TimerName(timer)); }

 private:
  VirtualClock& clock_;
};

// What the radio does with one frame: reply bytes after a delay, or nothing.
struct RadioAnswer {
  bool silent = false;
  Bytes bytes;
  int delayMs = 20;
};

// A radio of the family, speaking the programming protocol.
class ScriptedRadio {
 public:
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x2000, 0xFF);
  bool echo = false;  // the cable returns every sent byte first
  std::vector<Bytes> frames;  // every frame received, in order
  // A test may replace or drop any answer: gets the frame and the normal answer.
  std::function<void(const Bytes& frame, RadioAnswer& answer)> tamper;

  void SetIdent(const std::string& model, int band, const std::string& version, std::uint8_t options) {
    for (int i = 0; i < 7; ++i) memory[0x0B00 + i] = i < static_cast<int>(model.size()) ? model[i] : 0x00;
    memory[0x0B07] = static_cast<std::uint8_t>(band);
    for (int i = 0; i < 4; ++i) memory[0x0B08 + i] = i < static_cast<int>(version.size()) ? version[i] : 0x00;
    memory[0x0B0C] = options;
  }
  void SetPassword(const std::string& pw) {
    for (int i = 0; i < 4; ++i) memory[0x0B3C + i] = i < static_cast<int>(pw.size()) ? pw[i] : 0xFF;
  }

  static std::uint8_t Sum(const Bytes& b, std::size_t from, std::size_t to) {
    unsigned s = 0;
    for (std::size_t i = from; i <= to; ++i) s += b[i];
    return static_cast<std::uint8_t>(s);
  }

  RadioAnswer Answer(const Bytes& f) {
    frames.push_back(f);
    RadioAnswer a;
    if (f == B("PROGRAM")) {
      a.bytes = B("MV");
      a.bytes.push_back(0x06);
    } else if (f.size() == 1 && f[0] == 0x02) {
      a.bytes.push_back('P');
      for (int i = 0; i < 14; ++i) a.bytes.push_back(memory[0x0B00 + i]);
      a.bytes.push_back(0x06);
    } else if (f.size() == 4 && f[0] == 'R' && f[3] == 0x10) {
      const int addr = (f[1] << 8) | f[2];
      a.bytes = {'W', f[1], f[2], 0x10};
      for (int i = 0; i < 16; ++i) a.bytes.push_back(memory[(addr + i) & 0x1FFF]);
      a.bytes.push_back(Sum(a.bytes, 1, 19));
      a.bytes.push_back(0x06);
    } else if (f.size() == 22 && f[0] == 'W' && f[3] == 0x10 && f[21] == 0x06) {
      if (Sum(f, 1, 19) != f[20]) {
        a.bytes = {0x0A};
      } else {
        const int addr = (f[1] << 8) | f[2];
        for (int i = 0; i < 16; ++i) memory[(addr + i) & 0x1FFF] = f[4 + i];
        a.bytes = {0x06};
      }
    } else if (f == B("END")) {
      a.bytes = {0x06};
    } else {
      a.silent = true;
    }
    if (tamper) tamper(f, a);
    if (echo && !a.silent) a.bytes.insert(a.bytes.begin(), f.begin(), f.end());
    if (echo && a.silent) {  // the cable still echoes
      a.silent = false;
      a.bytes = f;
    }
    return a;
  }

  // Addresses of the read or write frames, in order.
  std::vector<int> Addresses(char tag) const {
    std::vector<int> out;
    for (const auto& f : frames)
      if (f.size() >= 4 && f[0] == static_cast<std::uint8_t>(tag) && (tag != 'R' || f.size() == 4))
        out.push_back((f[1] << 8) | f[2]);
    return out;
  }
  int Count(const Bytes& frame) const {
    int n = 0;
    for (const auto& f : frames) n += f == frame;
    return n;
  }
};

// A serial port on the virtual clock. What is written goes to whatever is at
// the other end of the cable (Reply), whose answer arrives later as the clock
// runs; bytes wait at the port until they are read. The receive event is
// raised once the waiting bytes reach the threshold the link set, or, with
// everyArrival, whenever bytes arrive (for a conversation that gathers its
// replies itself).
class ClockPort : public SerialPort {
 public:
  explicit ClockPort(VirtualClock& clock) : clock_(clock) {}
  std::function<void()> onComm;  // who hears the receive event
  bool failOpen = false;
  PortFailure failure{PortProblem::Other, {}, {}};
  bool open = false;
  int opens = 0;
  int threshold = 1;
  std::vector<PortSettings> openSettings;  // of every Open, in order
  Bytes waiting;
  std::vector<Bytes> written;  // every frame, in order

  PortFailure OpenFailure() const override { return failure; }
  bool Open(const PortSettings& s) override {
    if (open) Close();
    openSettings.push_back(s);
    if (failOpen || vanished) return false;
    open = true;
    ++opens;
    threshold = 1;
    return true;
  }
  void Close() override {
    open = false;
    waiting.clear();
  }
  bool IsOpen() const override { return open; }
  void Write(std::span<const std::uint8_t> bytes) override {
    if (vanished) return;  // written into nothing
    EXPECT_TRUE(open) << "write to a closed port";
    const Bytes frame(bytes.begin(), bytes.end());
    written.push_back(frame);
    Reply(frame);
  }
  void ClearInput() override { waiting.clear(); }
  void ClearOutput() override {}
  void SetThreshold(int n) override { threshold = n; }
  Bytes ReadAll() override {
    Bytes out;
    out.swap(waiting);
    return out;
  }

  // Bytes reach the port.
  void Arrive(const Bytes& bytes) {
    if (!open) return;
    waiting.insert(waiting.end(), bytes.begin(), bytes.end());
    const bool raise = everyArrival ? !bytes.empty() : threshold > 0 && static_cast<int>(waiting.size()) >= threshold;
    if (raise) ReceiveEvent();
  }

  // The device goes away under the open port (a USB adapter pulled): the
  // port reports itself closed and nothing more arrives.
  void Vanish() {
    open = false;
    vanished = true;
    waiting.clear();
  }
  bool vanished = false;

 protected:
  // The other end of the cable takes a frame and answers (ArriveAfter).
  virtual void Reply(const Bytes& frame) = 0;
  virtual void ReceiveEvent() {
    if (onComm) onComm();
  }
  void ArriveAfter(int ms, Bytes bytes) {
    clock_.At(ms, "arrival", [this, bytes = std::move(bytes)] { Arrive(bytes); });
  }

  VirtualClock& clock_;
  bool everyArrival = false;
};

// The port with a scripted radio at the other end.
class FakePort : public ClockPort {
 public:
  FakePort(VirtualClock& clock, ScriptedRadio& radio) : ClockPort(clock), radio_(radio) {}
  ModComm* link = nullptr;  // without a link: onComm hears the receive event

 private:
  void Reply(const Bytes& frame) override {
    const RadioAnswer a = radio_.Answer(frame);
    if (!a.silent) ArriveAfter(a.delayMs, a.bytes);
  }
  void ReceiveEvent() override {
    if (link)
      link->OnComm();
    else
      ClockPort::ReceiveEvent();
  }

  ScriptedRadio& radio_;
};

class FakeProgress : public ProgressWindow {
 public:
  bool visible = false;
  int shows = 0;
  int closes = 0;
  std::string caption, label;
  std::vector<int> percents;
  void Show() override {
    visible = true;
    ++shows;
  }
  void Close() override {
    visible = false;
    ++closes;
  }
  bool IsVisible() const override { return visible; }
  void SetCaption(const std::string& t) override { caption = t; }
  void SetLabel(const std::string& t) override { label = t; }
  void SetPercent(int p) override { percents.push_back(p); }
};

// The views record what the link tells them, in its words. Like the main
// window, they take a read into the document a while after it was received
// (set by the rig: ApplyRead 500 ms later on the virtual clock).
class FakeViews : public LinkViews {
 public:
  std::vector<std::string> calls;
  std::function<void()> onReadReceived;
  void StorePendingEdits(int kind) override { calls.push_back("StorePendingEdits " + std::to_string(kind)); }
  void RadioInfoOutdated() override { calls.push_back("RadioInfoOutdated"); }
  void ReadReceived() override {
    calls.push_back("ReadReceived");
    if (onReadReceived) onReadReceived();
  }
  void ShowResult(int kind) override { calls.push_back("ShowResult " + std::to_string(kind)); }
  int Count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};

// FrmPassWord as the user drives it: OK with a typed password, or Cancel.
class FakePasswordDialog : public PasswordDialog {
 public:
  int shows = 0;
  std::optional<std::string> typed;  // nullopt: Cancel
  bool acceptOnOpen = true;           // false: as in access-code mode
  std::function<void()> whileOpen;   // what the event loop delivers meanwhile
  void ShowModal(PasswordState& state) override {
    ++shows;
    if (whileOpen && shows < 5) whileOpen();
    // Outside access-code mode every closing counts as accepted.
    state.PasswordAccepted = acceptOnOpen;
    if (typed) state.RadioPassword = *typed;
  }
};

class FakeHandOver : public VersionHandOver {
 public:
  std::vector<std::string> handedTo;
  void HandOver(const std::string& firmware) override { handedTo.push_back(firmware); }
};

class FakeObserver : public TransferObserver {
 public:
  std::vector<std::pair<int, bool>> finished;
  void TransferFinished(const TransferOutcome& o) override {
    finished.emplace_back(o.kind, o.Succeeded());
    outcomes.push_back(o);
  }
  std::vector<TransferOutcome> outcomes;
};

// Everything wired together around one document.
struct LinkRig {
  VirtualClock clock;
  ScriptedRadio radio;
  FakeUi ui;
  FakePort port{clock, radio};
  FakeTimers timers{clock};
  FakePasswordDialog password;
  FakeProgress progress;
  FakeViews views;
  VersionTable versions{{{"V200", "V100"}, {"V200", "V200"}, {"V210", "V300"}}};
  FakeHandOver handOver;
  FakeObserver observer;
  Document doc;
  RememberedOptionBits remembered{};
  ModComm link{doc, remembered,
               LinkEnvironment{port, timers, ui.ui, password, progress, views, versions, handOver}};

  // How long after a read was received the views take it into the document.
  static constexpr int kApplyAfterMs = 500;

  LinkRig() {
    port.link = &link;
    timers.link = &link;
    link.SetObserver(&observer);
    views.onReadReceived = [this] { clock.At(kApplyAfterMs, "ApplyRead", [this] { link.ApplyRead(); }); };
    radio.SetIdent("MV734G", 0, "V100", 0x13);
    doc.modelName = "MV734G";
    doc.SetBandText("400 - 480 MHz");
  }
  LinkRig(const LinkRig&) = delete;

  // Runs timers and arrivals in time order until nothing is left (or a
  // safety limit is reached, which counts as a failure).
  void Run(int limit = 200000) {
    int n = 0;
    while (clock.RunNext())
      if (++n > limit) {
        ADD_FAILURE() << "the conversation does not end";
        return;
      }
  }
};

}  // namespace tq::fakes
