#pragma once
// Test doubles around the setup tool's window model: radios behind a fake
// serial port on a virtual clock (the simulated radio's own core answers),
// timers on the same clock, a port list, the system, and a window that
// records its message boxes and answers the protection dialog as scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/fake_link.h"
#include "setuptool/core/SetupWindowModel.h"
#include "sim/RadioCore.h"
#include "support/FixedSystem.h"
#include "support/TempDir.h"

namespace tq::setup::testing {

using Bytes = std::vector<std::uint8_t>;
using fakes::VirtualClock;

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The cable: frames go to the radio plugged in (if any); its reply comes
// back after replyDelayMs, preceded by the echo on an echoing cable, in two
// pieces as it would on a line. Every piece raises the receive event.
class BenchPort : public fakes::ClockPort {
 public:
  explicit BenchPort(VirtualClock& clock) : ClockPort(clock) { everyArrival = true; }
  SetupComm* comm = nullptr;
  sim::RadioCore* radio = nullptr;  // nullptr: unplugged
  bool echo = false;
  int replyDelayMs = 20;
  // A test may change or drop the radio's answer to a frame, or hold it back.
  std::function<void(const Bytes& frame, Bytes& reply)> tamper;
  std::function<int(const Bytes& frame)> delayFor;  // ms; replyDelayMs when not set

  // Addresses of the read requests or write frames sent, in order.
  std::vector<int> Addresses(char tag) const {
    std::vector<int> out;
    for (const auto& f : written)
      if (!f.empty() && f[0] == static_cast<std::uint8_t>(tag) && f.size() == (tag == 'R' ? 4u : 22u))
        out.push_back((f[1] << 8) | f[2]);
    return out;
  }
  // Frames sent for the block at address (read requests or write frames).
  int FramesFor(char tag, int address) const {
    const auto a = Addresses(tag);
    return static_cast<int>(std::count(a.begin(), a.end(), address));
  }
  int Handshakes() const {
    int n = 0;
    for (const auto& f : written) n += f == B("UEJMBDX");
    return n;
  }

 private:
  void Reply(const Bytes& frame) override {
    Bytes reply;
    if (radio) reply = radio->Receive(frame, clock_.now * 1000);
    if (tamper) tamper(frame, reply);
    if (echo) reply.insert(reply.begin(), frame.begin(), frame.end());
    if (reply.empty()) return;
    // Echo and reply arrive in two pieces.
    const std::size_t split = echo ? frame.size() : reply.size() / 2;
    const int delay = delayFor ? delayFor(frame) : replyDelayMs;
    ArriveAfter(delay / 2, Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(split)));
    ArriveAfter(delay, Bytes(reply.begin() + static_cast<std::ptrdiff_t>(split), reply.end()));
  }
  void ReceiveEvent() override {
    if (comm) comm->OnComm();
  }
};

class ClockTimers : public Timers {
 public:
  explicit ClockTimers(VirtualClock& clock) : clock_(clock) {}
  SetupComm* comm = nullptr;
  std::vector<int> started;
  void Start(LinkTimer t, int ms) override {
    started.push_back(ms);
    clock_.Cancel(TimerName(t));
    clock_.At(ms, TimerName(t), [this, t] {
      if (comm) comm->OnTimer(t);
    });
  }
  void Stop(LinkTimer t) override { clock_.Cancel(TimerName(t)); }

 private:
  VirtualClock& clock_;
};

using FakeSystem = fakes::FixedSystem;

// The shipped language files.
inline const std::string kLanguageFolder = std::string(TQ_SOURCE_DIR) + "/dist/program";
using FakePortList = fakes::FixedPortList;

// What the user does in the protection dialog: type and press OK, or Cancel.
struct DialogAnswer {
  std::optional<std::string> question;  // nullopt: leave the box as shown
  std::optional<std::string> answer;
  bool ok = true;
};

class RecordingWindow : public SetupViews {
 public:
  std::vector<Txt> messages;
  // Failures: each also shows in messages as CommunicationError (or
  // CannotOpenPort for a port that would not open), with its outcome and words.
  std::vector<SetupOutcome> failures;
  std::vector<std::string> failureTexts;
  struct Shown {
    bool newQuestion;
    std::string question;
    std::string answer;
  };
  std::vector<Shown> dialogs;
  std::deque<DialogAnswer> answers;
  std::function<void(Txt)> onMessage;

  // The detail shown with each message ("" for none), in step with messages.
  std::vector<std::string> details;
  void Message(Txt text, BoxIcon, const std::string& detail = {}) override {
    messages.push_back(text);
    details.push_back(detail);
    if (onMessage) onMessage(text);
  }
  void Failure(const SetupOutcome& outcome, const std::string& text) override {
    failures.push_back(outcome);
    failureTexts.push_back(text);
    Message(outcome.failure == SetupFailure::Port ? Txt::CannotOpenPort : Txt::CommunicationError,
            BoxIcon::Error);
  }
  void ProtectDialog(ProtectDialogModel& d) override {
    dialogs.push_back(Shown{d.NewQuestionMode(), d.QuestionBox(), d.AnswerBox()});
    ASSERT_FALSE(answers.empty()) << "unexpected protection dialog";
    const DialogAnswer a = answers.front();
    answers.pop_front();
    if (a.question) d.SetQuestionBox(*a.question);
    if (a.answer) d.SetAnswerBox(*a.answer);
    if (a.ok) d.Ok();
    else d.Cancel();
  }
  void Refresh() override {}
};

// A radio as the simulated radio makes it, with a few fields set.
inline std::unique_ptr<sim::RadioCore> MakeRadio(const std::string& password = "",
                                                 const std::string& question = "",
                                                 const std::string& answer = "") {
  auto r = std::make_unique<sim::RadioCore>();
  r->SetPassword(password);
  r->SetText(sim::kProtectQuestion, question);
  r->SetText(sim::kProtectAnswer, answer);
  return r;
}

inline std::string RadioText(const sim::RadioCore& r, const sim::TextField& f) {
  std::string s;
  for (std::size_t i = 0; i < f.length; ++i) {
    const auto b = r.Memory()[f.address + i];
    if (b == 0 || b == 0xFF) break;
    s.push_back(static_cast<char>(b));
  }
  return s;
}

// The window model with everything around it.
struct SetupRig {
  fakes::TempDir dir;
  VirtualClock clock;
  BenchPort port{clock};
  ClockTimers timers{clock};
  FakeSystem system;
  FakePortList ports;
  RecordingWindow window;
  std::unique_ptr<sim::RadioCore> radio = MakeRadio();
  std::unique_ptr<SetupWindowModel> model;

  std::string Config() const { return dir / "mysetup.ini"; }

  std::string mainSetup;  // the programming software's mysetup.ini, when a test gives one
  int language = 0;

  void Start(CalendarDate today = {2024, 1, 1}, const std::string& portOverride = "/dev/fake-radio") {
    model = std::make_unique<SetupWindowModel>(system, ports, SetupLinkPorts{port, timers}, window);
    port.comm = &model->Comm();
    timers.comm = &model->Comm();
    port.radio = radio.get();
    SetupStartup startup;
    startup.configPath = Config();
    startup.today = today;
    startup.portOverride = portOverride;
    startup.programFolder = kLanguageFolder;
    startup.mainSetupPath = mainSetup;
    startup.language = language;
    model->Start(startup);
  }
  // Read (the window then shows the radio), as a write needs first.
  void ReadRadio() {
    model->Read();
    ASSERT_TRUE(Run());
    ASSERT_EQ(window.messages.back(), Txt::ReadComplete);
  }
  // Runs the clock until nothing is left; false at the safety limit.
  bool Run(int limit = 200000) {
    for (int n = 0; clock.RunNext();)
      if (++n > limit) return false;
    return true;
  }
  // Runs the clock until pred holds or nothing is left.
  bool RunUntil(const std::function<bool()>& pred, int limit = 200000) {
    for (int n = 0; !pred();) {
      if (!clock.RunNext() || ++n > limit) return pred();
    }
    return true;
  }
};

}  // namespace tq::setup::testing
