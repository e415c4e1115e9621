// The loop that writes one configuration to radio after radio, against a
// bench of scripted radios on a virtual clock: radios come and go as on a
// dealer's bench (taken off a while after the PC starts waiting for the next
// one, the line silent, then the next radio), and each transfer takes time.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/FleetLoop.h"

namespace tq {
namespace {

constexpr long long kProbeAnswerMs = 20;
// A radio that is off the cable leaves the probe unanswered for this long before ProbeDone(false)
// arrives. Handshakes at 150, 300 and 450 ms inside that time let a radio plugged in meanwhile
// answer.
constexpr long long kProbeSilentMs = 600;  // four handshakes unanswered
constexpr long long kInfoMs = 400;
// A write scripted as Failed reports after kInfoMs instead of this, so a refused write comes back
// quickly.
constexpr long long kWriteMs = 3000;
constexpr long long kVerifyMs = 3000;
// Probe sets this once a radio has been read or written. ReadInfo or Write on the same radio
// before it runs clears unplugAt_, so that removal never happens.
constexpr long long kSwapAfterMs = 2000;  // after the PC starts polling a radio it is done with
// The default away time for Unplug and for BenchRadio::pulledForMs.
constexpr long long kAwayMs = 1500;       // line silent between two radios

constexpr long long kBackupMs = 3000;

// Script for one radio on the bench. With the defaults, the radio answers, writes Ok and verifies
// equal.
struct BenchRadio {
  std::string serial;
  // Only Ok, Failed and Interrupted change Write's behaviour. Failed reports `reason` and `detail`
  // after kInfoMs.
  FleetStepKind write = FleetStepKind::Ok;  // Interrupted: pulled mid-write, once
  long long pulledForMs = kAwayMs;          // how long it is away when pulled
  // Each count makes one write break off halfway as Interrupted, and the radio stays plugged in.
  int cutOnCable = 0;                       // writes cut off with the radio left on the cable
  FleetReason reason = FleetReason::None;
  std::string detail{};
  bool verifyDiffers = false;
  bool backupNotKept = false;
};

// The step reported for every transfer that finds no radio, or whose radio is pulled during a
// write.
const FleetStep kInterrupted{FleetStepKind::Interrupted, FleetReason::Interrupted, {}};

// Plays the link, the clock and the listener for one FleetLoop at once. Each link call schedules
// the matching completion call on the loop as an event on the virtual clock, and the listener
// calls are recorded for the tests.
class Bench : public FleetLink, public FleetClock, public FleetListener {
 public:
  // The first radio counts as plugged in at time 0. The loop is declared after the bench state, so
  // it is built after that state is.
  explicit Bench(std::vector<BenchRadio> radios, FleetSettings settings = {})
      : radios_(std::move(radios)), loop(*this, *this, *this, settings) {
    plugged_ = !radios_.empty();
    if (plugged_) plugTimes.push_back(0);
  }

  // --- the virtual clock ---
  long long now = 0;
  // Events due at the same time run in the order they were scheduled, by seq.
  struct Event {
    long long at;
    int seq;
    std::function<void()> run;
  };
  std::vector<Event> events;
  int seq = 0;
  // `delay` is relative to the current virtual time.
  void At(long long delay, std::function<void()> run) { events.push_back({now + delay, seq++, std::move(run)}); }
  // Runs events in time order until the loop ends or the time limit.
  void Run(long long limitMs = 10LL * 60 * 1000) {
    while (loop.Running() && !events.empty()) {
      auto it = std::min_element(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
      });
      if (it->at > limitMs) {
        now = std::max(now, limitMs);
        return;
      }
      Event e = std::move(*it);
      events.erase(it);
      // Time never moves backward, even for an event scheduled in the past.
      now = std::max(now, e.at);
      e.run();
    }
  }

  long long NowMs() const override { return now; }
  // Each pause gets a new id, and only the newest pause calls PauseOver. StopPause bumps the id,
  // so a pending pause runs into nothing.
  void StartPause(int ms) override {
    const int id = ++pauseId_;
    At(ms, [this, id] {
      if (id == pauseId_) loop.PauseOver();
    });
  }
  void StopPause() override { ++pauseId_; }

  // --- the bench ---
  BenchRadio* OnCable() { return plugged_ && current_ < radios_.size() ? &radios_[current_] : nullptr; }

  // comeBack brings the same radio back after awayMs. Otherwise the next radio in the list
  // arrives, or none after the last one. The cable is empty until then.
  void Unplug(bool comeBack, long long awayMs = kAwayMs) {
    plugged_ = false;
    unplugAt_ = -1;
    const std::size_t next = comeBack ? current_ : current_ + 1;
    // Read when the plug-in event runs, so only a radio's first plugging in is added to plugTimes.
    comeBackPlug_ = comeBack;
    At(awayMs, [this, next] {
      current_ = next;
      plugged_ = current_ < radios_.size();
      // A freshly plugged radio is not taken off until it has been read or written.
      used_ = false;
      if (plugged_ && !comeBackPlug_) plugTimes.push_back(now);
    });
  }

  // Models the operator as well as the link. The first probe after a radio has been used schedules
  // its removal kSwapAfterMs later.
  void Probe() override {
    ++probes;
    if (used_ && !neverSwap && unplugAt_ < 0 && OnCable()) {
      unplugAt_ = now + kSwapAfterMs;
      At(kSwapAfterMs, [this] {
        // Skipped if ReadInfo or Write cleared unplugAt_ after this was scheduled.
        if (unplugAt_ >= 0 && now >= unplugAt_) Unplug(false);
      });
    }
    // Every transfer bumps transfer_. A callback of an older or cancelled transfer then sees
    // another id and does nothing.
    const int id = ++transfer_;
    if (OnCable()) {
      At(kProbeAnswerMs, [this, id] {
        if (id == transfer_) loop.ProbeDone(true);
      });
      return;
    }
    // A handshake every 150 ms: a radio plugged in meanwhile answers the next one.
    for (long long h = 150; h < kProbeSilentMs; h += 150)
      At(h, [this, id] {
        // A handshake that finds a radio takes a new id, which drops the pending failure at 600
        // ms. For example, a radio plugged in at 320 ms is caught by the handshake at 450 ms and
        // answers at 470 ms.
        if (id == transfer_ && OnCable()) {
          ++transfer_;
          const int answer = transfer_;
          At(kProbeAnswerMs, [this, answer] {
            if (answer == transfer_) loop.ProbeDone(true);
          });
        }
      });
    // Only reached when no handshake found a radio in the meantime.
    At(kProbeSilentMs, [this, id] {
      if (id == transfer_) loop.ProbeDone(false);
    });
  }
  // Marks the radio used and cancels any pending removal. The info read fails only if the cable
  // was empty when the read started.
  void ReadInfo() override {
    used_ = true;  // block reads: the radio stays until the PC polls again
    unplugAt_ = -1;
    const int id = ++transfer_;
    BenchRadio* r = OnCable();
    At(kInfoMs, [this, id, r] {
      if (id != transfer_) return;
      if (!r) {
        loop.InfoDone(kInterrupted, {});
        return;
      }
      // Every radio reports the same model, band and firmware; only the serial differs.
      loop.InfoDone({}, FleetRadio{r->serial, "TQ-318G", "400 - 470 MHz", "V1.0"});
    });
  }
  // The result depends on the radio on the cable when the read started, not at its end.
  void ReadBackup() override {
    steps.push_back("backup " + (OnCable() ? OnCable()->serial : ""));
    const int id = ++transfer_;
    BenchRadio* r = OnCable();
    At(kBackupMs, [this, id, r] {
      if (id != transfer_) return;
      if (!r) loop.BackupDone(kInterrupted);
      else if (r->backupNotKept) loop.BackupDone({FleetStepKind::Failed, FleetReason::BackupNotKept, "disk full"});
      else loop.BackupDone({});
    });
  }
  // Logs the serial and position of every write attempt, including ones that are interrupted or
  // fail.
  void Write(int position) override {
    steps.push_back("write " + (OnCable() ? OnCable()->serial : ""));
    writes.push_back({OnCable() ? OnCable()->serial : "", position});
    used_ = true;
    unplugAt_ = -1;
    const int id = ++transfer_;
    BenchRadio* r = OnCable();
    // The scripted pull happens once. The write flag is reset to Ok, so the rewrite after the
    // radio returns succeeds.
    if (r && r->write == FleetStepKind::Interrupted) {
      r->write = FleetStepKind::Ok;  // pulled once, put back
      At(kWriteMs / 2, [this, id, r] {
        if (id != transfer_) return;
        // Unplugs before reporting, so the loop's next probe finds the cable empty for
        // pulledForMs.
        Unplug(true, r->pulledForMs);
        loop.WriteDone(kInterrupted);
      });
      return;
    }
    if (r && r->cutOnCable > 0) {
      --r->cutOnCable;  // the transfer breaks off, the radio stays and answers
      At(kWriteMs / 2, [this, id] {
        if (id == transfer_) loop.WriteDone(kInterrupted);
      });
      return;
    }
    // A Failed script answers after kInfoMs. An Ok script reports Ok, with the default None reason
    // and empty detail.
    At(r && r->write == FleetStepKind::Failed ? kInfoMs : kWriteMs, [this, id, r] {
      if (id != transfer_) return;
      if (!r) loop.WriteDone(kInterrupted);
      else loop.WriteDone({r->write, r->reason, r->detail});
    });
  }
  // The position is ignored. Only verifyDiffers decides the result, and a mismatch reports 2 as
  // the step's last value.
  void Verify(int) override {
    const int id = ++transfer_;
    BenchRadio* r = OnCable();
    At(kVerifyMs, [this, id, r] {
      if (id != transfer_) return;
      if (r && r->verifyDiffers)
        loop.VerifyDone({FleetStepKind::Failed, FleetReason::VerifyDiffers, "CH 1 TxPower: radio High, file Low", 2});
      else
        loop.VerifyDone({});
    });
  }
  // Bumps transfer_ so the pending completion is dropped. It then reads the loop's state at the
  // time of the cancel and, 5 ms later, answers the matching callback with Cancelled. A cancelled
  // probe gets ProbeDone(false), and any other state gets InfoDone.
  void Cancel() override {
    ++transfer_;
    ++cancels;
    const bool writing = loop.CurrentState() == FleetLoop::State::Writing;
    const bool verifying = loop.CurrentState() == FleetLoop::State::Verifying;
    const bool probing = loop.CurrentState() == FleetLoop::State::Probing;
    const bool backingUp = loop.CurrentState() == FleetLoop::State::BackingUp;
    At(5, [this, writing, verifying, probing, backingUp] {
      const FleetStep cancelled{FleetStepKind::Cancelled, FleetReason::Cancelled, {}};
      if (writing) loop.WriteDone(cancelled);
      else if (verifying) loop.VerifyDone(cancelled);
      else if (backingUp) loop.BackupDone(cancelled);
      else if (probing) loop.ProbeDone(false);
      else loop.InfoDone(cancelled, {});
    });
  }

  // --- the listener ---
  bool RadioFinished(const FleetRecord& r) override {
    // Its return value tells the loop whether the record was logged. False ends the run with
    // LogFailed in ALogThatCannotBeWrittenStopsBeforeTheNextRadio.
    records.push_back(r);
    finishTimes.push_back(now);
    return logWorks;
  }
  void AlreadyDone(const FleetRadio& r) override { alreadyDone.push_back(r.serial); }
  void WaitingForNext() override { ++cues; }
  void WaitingForAgain(int position, const FleetRadio&) override { again.push_back(position); }
  void RunEnded(FleetEnd end) override {
    ended.push_back(end);
    endedAt = now;
  }

  std::vector<BenchRadio> radios_;
  // Index of the radio on the cable, or of the next one while it is away. Past the end of the
  // list, no radio comes.
  std::size_t current_ = 0;
  bool plugged_ = false;
  // True once the current radio has been read or written, which arms its removal on the next
  // probe.
  bool used_ = false;
  // Time the pending removal is due, or -1 when none is pending.
  long long unplugAt_ = -1;
  int transfer_ = 0;
  int pauseId_ = 0;

  FleetLoop loop;
  // Filled by every Write call, so it shows rewrites as well as first writes.
  std::vector<std::pair<std::string, int>> writes;  // serial, position
  std::vector<std::string> steps;                   // "backup SN1", "write SN1", ...
  std::vector<FleetRecord> records;
  std::vector<long long> finishTimes;
  std::vector<long long> plugTimes;  // of each radio's first plugging in
  bool comeBackPlug_ = false;
  // When set, no radio is ever taken off, so the same radio answers every probe.
  bool neverSwap = false;
  std::vector<std::string> alreadyDone;
  std::vector<FleetEnd> ended;
  long long endedAt = -1;
  int probes = 0;
  int cancels = 0;
  int cues = 0;
  std::vector<int> again;  // positions waited for after a cut
  bool logWorks = true;
};

// Radios with the given serials and default scripts. An empty serial gives a radio without a
// serial number.
std::vector<BenchRadio> Serials(const std::vector<std::string>& serials) {
  std::vector<BenchRadio> r;
  for (const std::string& s : serials) r.push_back(BenchRadio{s});
  return r;
}

// Radios SN1001 to SN100n, for example SN1001 to SN1003 for n = 3.
std::vector<BenchRadio> Radios(int n) {
  std::vector<BenchRadio> r;
  for (int i = 1; i <= n; ++i) r.push_back(BenchRadio{"SN" + std::to_string(1000 + i)});
  return r;
}

// Five radios and a count of 5. Each radio is recorded once, at positions 1 to 5 in plugging
// order.
TEST(FleetLoop, WritesEveryRadioOnceInOrderAndEndsAtTheCount) {
  Bench bench(Radios(5), FleetSettings{5});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Count});
  ASSERT_EQ(bench.records.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(bench.records[i].position, i + 1);
    EXPECT_EQ(bench.records[i].radio.serial, "SN" + std::to_string(1001 + i));
    EXPECT_EQ(bench.records[i].result, FleetResult::Verified);
    // From the answer: information, write and verify, nothing else.
    EXPECT_LE(bench.records[i].milliseconds, kProbeAnswerMs + kInfoMs + kWriteMs + kVerifyMs);
  }
  EXPECT_EQ(bench.writes.size(), 5u);
  EXPECT_TRUE(bench.loop.AllVerified());
  EXPECT_EQ(bench.cues, 4);  // after each radio but the last
}

TEST(FleetLoop, TheNextRadioIsStartedWithinHalfASecondOfAnswering) {
  Bench bench(Radios(4), FleetSettings{4});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.records.size(), 4u);
  ASSERT_EQ(bench.plugTimes.size(), 4u);
  for (std::size_t i = 0; i < bench.records.size(); ++i) {
    // A record's milliseconds run from the radio's answer, so this gives the time it answered. For
    // example, the first radio is plugged in at 0 and answers at 20.
    const long long answered = bench.finishTimes[i] - bench.records[i].milliseconds;
    EXPECT_LE(answered - bench.plugTimes[i], 500) << "radio " << i + 1;
  }
}

TEST(FleetLoop, ARadioLeftOnTheCableIsNotWrittenAgain) {
  // Nobody takes the radio off: it answers every poll and is written once;
  // the run ends at the timeout.
  Bench bench(Serials({"SN1", "SN2"}), FleetSettings{0, 60'000});
  bench.neverSwap = true;
  bench.loop.Start();
  bench.Run();
  EXPECT_EQ(bench.writes.size(), 1u);
  // The radio answers every probe in 20 ms, so the loop keeps polling until the timeout instead of
  // writing it again.
  EXPECT_GT(bench.probes, 100);
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Timeout});
}

TEST(FleetLoop, AFailedRadioIsLoggedWithItsReasonAndTheRunGoesOn) {
  auto radios = Radios(3);
  // The second radio's write is refused with a reason and detail, which the record must carry
  // unchanged.
  radios[1].write = FleetStepKind::Failed;
  radios[1].reason = FleetReason::WrongModel;
  radios[1].detail = "Band error!";
  Bench bench(radios, FleetSettings{3});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.records.size(), 3u);
  EXPECT_EQ(bench.records[1].result, FleetResult::Failed);
  EXPECT_EQ(bench.records[1].reason, FleetReason::WrongModel);
  EXPECT_EQ(bench.records[1].detail, "Band error!");
  EXPECT_EQ(bench.records[2].result, FleetResult::Verified);
  EXPECT_EQ(bench.records[2].position, 3);
  EXPECT_EQ(bench.loop.Verified(), 2);
  EXPECT_EQ(bench.loop.Failed(), 1);
  EXPECT_FALSE(bench.loop.AllVerified());
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Count});
}

TEST(FleetLoop, AVerifyMismatchFailsTheRadio) {
  auto radios = Radios(2);
  radios[0].verifyDiffers = true;
  Bench bench(radios, FleetSettings{2});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.records.size(), 2u);
  EXPECT_EQ(bench.records[0].result, FleetResult::Failed);
  EXPECT_EQ(bench.records[0].reason, FleetReason::VerifyDiffers);
  EXPECT_NE(bench.records[0].detail.find("TxPower"), std::string::npos);
  EXPECT_EQ(bench.records[0].more, 2);
  EXPECT_EQ(bench.records[1].result, FleetResult::Verified);
}

TEST(FleetLoop, ARadioPulledMidWriteIsWrittenAgainAtItsPositionWhenItReturns) {
  auto radios = Radios(3);
  radios[1].write = FleetStepKind::Interrupted;
  Bench bench(radios, FleetSettings{3});
  bench.loop.Start();
  bench.Run();
  // Four records: the cut-off attempt and the rewrite of SN1002, plus SN1001 and SN1003.
  ASSERT_EQ(bench.records.size(), 4u);
  EXPECT_EQ(bench.records[1].result, FleetResult::Interrupted);
  EXPECT_EQ(bench.records[1].reason, FleetReason::Interrupted);
  EXPECT_EQ(bench.records[2].radio.serial, "SN1002");
  EXPECT_EQ(bench.records[2].position, 2);  // its own values again
  EXPECT_EQ(bench.records[2].result, FleetResult::Verified);
  EXPECT_EQ(bench.records[3].position, 3);
  EXPECT_TRUE(bench.loop.AllVerified());  // by each radio's last result
  EXPECT_EQ(bench.loop.Verified(), 3);
  EXPECT_EQ(bench.loop.Failed(), 0);
  EXPECT_EQ(bench.loop.Repeated(), 1);
  EXPECT_EQ(bench.again, std::vector<int>{2});  // the cue says what the run waits for
  const std::vector<std::pair<std::string, int>> writes{{"SN1001", 1}, {"SN1002", 2}, {"SN1002", 2}, {"SN1003", 3}};
  EXPECT_EQ(bench.writes, writes);
}

// However short the pull: a radio back on the cable before the run has
// heard the line go silent is still the radio cut off, written again.
TEST(FleetLoop, ARadioPutBackAfterAShortPullIsWrittenAgain) {
  // Pulls shorter than a silent probe (600 ms) and one longer than it. All must lead to a rewrite
  // of SN1002 at position 2.
  for (const long long away : {50LL, 300LL, 700LL}) {
    SCOPED_TRACE(away);
    auto radios = Radios(3);
    radios[1].write = FleetStepKind::Interrupted;
    radios[1].pulledForMs = away;
    Bench bench(radios, FleetSettings{3});
    bench.loop.Start();
    bench.Run();
    EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Count});
    ASSERT_EQ(bench.records.size(), 4u);
    EXPECT_EQ(bench.records[2].radio.serial, "SN1002");
    EXPECT_EQ(bench.records[2].result, FleetResult::Verified);
    EXPECT_TRUE(bench.loop.AllVerified());
  }
}

// A radio whose write breaks off again and again while it stays on the cable
// is not written for ever: after a few tries the run waits for the line to
// go silent, and says that it waits for the next radio.
TEST(FleetLoop, ARadioCutOffAgainAndAgainOnTheCableIsLeftForASilence) {
  auto radios = Radios(2);
  // More cuts than the loop will retry, so the limit comes from the loop, not from the script.
  radios[0].cutOnCable = 100;
  Bench bench(radios, FleetSettings{0, 60'000});
  bench.neverSwap = true;
  bench.loop.Start();
  bench.Run();
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Timeout});
  // The first write plus kRewritesWithoutSilence rewrites; after that the loop stops writing this
  // radio.
  EXPECT_EQ(static_cast<int>(bench.writes.size()), 1 + kRewritesWithoutSilence);
  EXPECT_EQ(static_cast<int>(bench.again.size()), kRewritesWithoutSilence);
  // One cue for the next radio; no second radio is ever plugged in, because neverSwap is set.
  EXPECT_EQ(bench.cues, 1);
  EXPECT_EQ(bench.loop.Failed(), 1);
}

// Values that end with a position (own IDs up to 9999999999) end a run
// without a count there: no radio is given a value past the end.
TEST(FleetLoop, ARunWithoutCountEndsWhereItsValuesEnd) {
  FleetSettings settings;
  // No count; position 2 is the last one the values cover, so only two of the four radios are
  // written.
  settings.lastPosition = 2;
  Bench bench(Radios(4), settings);
  bench.loop.Start();
  bench.Run();
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::ValuesUsedUp});
  const std::vector<std::pair<std::string, int>> writes{{"SN1001", 1}, {"SN1002", 2}};
  EXPECT_EQ(bench.writes, writes);
  EXPECT_TRUE(bench.loop.AllVerified());
}

TEST(FleetLoop, TheCountWaitsForARadioCutOffAtTheEnd) {
  auto radios = Radios(2);
  // The last radio of the count is cut off, and the run still ends at Count only after its
  // rewrite.
  radios[1].write = FleetStepKind::Interrupted;
  Bench bench(radios, FleetSettings{2});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.records.size(), 3u);
  EXPECT_EQ(bench.records[2].result, FleetResult::Verified);
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Count});
}

TEST(FleetLoop, RadiosWithoutSerialNumberAreNewAfterEverySilence) {
  // Radios without a serial cannot be told apart, so each one after a silence gets a new position:
  // 1, 2 and 3.
  const auto radios = Serials({"", "", ""});
  Bench bench(radios, FleetSettings{3});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.records.size(), 3u);
  EXPECT_EQ(bench.records[2].position, 3);
  EXPECT_TRUE(bench.loop.AllVerified());
}

TEST(FleetLoop, ARadioDoneEarlierThatComesBackIsLeftAlone) {
  // The second "A" comes back after being done. It is reported as already done and not written, so
  // "B" gets position 2.
  const auto radios = Serials({"A", "A", "B"});
  Bench bench(radios, FleetSettings{2});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.records.size(), 2u);
  EXPECT_EQ(bench.records[1].radio.serial, "B");
  EXPECT_EQ(bench.alreadyDone, std::vector<std::string>{"A"});
}

TEST(FleetLoop, EndsAfterTheTimeoutWithoutANewRadio) {
  Bench bench(Radios(1), FleetSettings{0, 60'000});
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Timeout});
  EXPECT_EQ(bench.records.size(), 1u);
  // 20 + 400 + 3000 + 3000 = 6420 ms, so the run must end between 66 420 and 67 270 ms.
  const long long lastResult = kProbeAnswerMs + kInfoMs + kWriteMs + kVerifyMs;
  EXPECT_GE(bench.endedAt, lastResult + 60'000);
  EXPECT_LE(bench.endedAt, lastResult + 60'000 + kProbeSilentMs + 250);
}

// Stops while the loop polls for the next radio and no transfer is running.
TEST(FleetLoop, StopBetweenRadiosEndsAtOnce) {
  Bench bench(Radios(3), FleetSettings{3});
  bench.loop.Start();
  while (bench.records.empty()) bench.Run(bench.now + 1);
  // 300 ms after the first record, the loop is polling for the next radio.
  bench.Run(bench.now + 300);  // waiting for the next radio
  ASSERT_FALSE(bench.loop.InTransfer());
  bench.loop.Stop();
  bench.Run();
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Stopped});
  EXPECT_EQ(bench.records.size(), 1u);
  EXPECT_TRUE(bench.loop.AllVerified());
}

TEST(FleetLoop, StopDuringAWriteCancelsItAndRecordsTheRadio) {
  Bench bench(Radios(3), FleetSettings{3});
  bench.loop.Start();
  while (bench.loop.CurrentState() != FleetLoop::State::Writing) bench.Run(bench.now + 1);
  // 1000 ms into a 3000 ms write, so the write is still running when Stop is called.
  bench.Run(bench.now + 1000);
  bench.loop.Stop();
  bench.Run();
  EXPECT_EQ(bench.cancels, 1);
  ASSERT_EQ(bench.records.size(), 1u);
  EXPECT_EQ(bench.records[0].result, FleetResult::Cancelled);
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Stopped});
  EXPECT_FALSE(bench.loop.AllVerified());
}

TEST(FleetLoop, ALogThatCannotBeWrittenStopsBeforeTheNextRadio) {
  Bench bench(Radios(3), FleetSettings{3});
  // The first record cannot be logged, so the run ends before the second radio is written.
  bench.logWorks = false;
  bench.loop.Start();
  bench.Run();
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::LogFailed});
  EXPECT_EQ(bench.writes.size(), 1u);
}

TEST(FleetLoop, OutcomesOfTransfersMapToResults) {
  // The reason as a code; what the link said as its detail, on one line.
  struct Case {
    TransferFailure failure;
    FleetStepKind kind;
    FleetReason reason;
    std::string detail;
  };
  const std::vector<Case> cases{
      {TransferFailure::None, FleetStepKind::Ok, FleetReason::None, ""},
      {TransferFailure::NoAnswer, FleetStepKind::Interrupted, FleetReason::Interrupted, ""},
      {TransferFailure::Port, FleetStepKind::Interrupted, FleetReason::Interrupted, ""},
      {TransferFailure::Cancelled, FleetStepKind::Cancelled, FleetReason::Cancelled, ""},
      {TransferFailure::WrongModel, FleetStepKind::Failed, FleetReason::WrongModel, "Band error!"},
      {TransferFailure::Password, FleetStepKind::Failed, FleetReason::Password, "Band error!"},
      {TransferFailure::Refused, FleetStepKind::Failed, FleetReason::Refused, "Band error!"},
      {TransferFailure::BadData, FleetStepKind::Failed, FleetReason::BadData, "Band error!"},
  };
  for (const Case& c : cases) {
    // The detail comes back trimmed, with its line breaks and runs of spaces made single spaces,
    // and only for Failed kinds; the table gives "" for the others.
    const FleetStep step = FleetStepFromOutcome(TransferOutcome::Failed(2, c.failure), " Band\r\n  error!\n");
    EXPECT_EQ(step.kind, c.kind) << static_cast<int>(c.failure);
    EXPECT_EQ(step.reason, c.reason) << static_cast<int>(c.failure);
    EXPECT_EQ(step.detail, c.detail) << static_cast<int>(c.failure);
  }
}

TEST(FleetLoop, WithBackupsEachRadioIsReadAndKeptBeforeItIsWritten) {
  // A count of 3 with backups on: each radio is read and kept before its write.
  FleetSettings settings{3};
  settings.backup = true;
  Bench bench(Radios(3), settings);
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Count});
  const std::vector<std::string> steps{"backup SN1001", "write SN1001", "backup SN1002",
                                       "write SN1002",  "backup SN1003", "write SN1003"};
  EXPECT_EQ(bench.steps, steps);
  EXPECT_TRUE(bench.loop.AllVerified());
}

TEST(FleetLoop, ABackupThatCannotBeKeptFailsThatRadioUnwrittenAndTheRunGoesOn) {
  FleetSettings settings{3};
  settings.backup = true;
  auto radios = Radios(3);
  // The second radio's backup is refused, so it is recorded as failed and never written.
  radios[1].backupNotKept = true;
  Bench bench(radios, settings);
  bench.loop.Start();
  bench.Run();
  ASSERT_EQ(bench.records.size(), 3u);
  EXPECT_EQ(bench.records[1].result, FleetResult::Failed);
  EXPECT_EQ(bench.records[1].reason, FleetReason::BackupNotKept);
  EXPECT_EQ(bench.records[1].detail, "disk full");
  EXPECT_EQ(bench.records[2].result, FleetResult::Verified);
  const std::vector<std::pair<std::string, int>> writes{{"SN1001", 1}, {"SN1003", 3}};
  EXPECT_EQ(bench.writes, writes);  // nothing was written to the second radio
  EXPECT_FALSE(bench.loop.AllVerified());
}

TEST(FleetLoop, StopDuringABackupReadCancelsItBeforeAnythingIsWritten) {
  FleetSettings settings{3};
  settings.backup = true;
  Bench bench(Radios(3), settings);
  bench.loop.Start();
  while (bench.loop.CurrentState() != FleetLoop::State::BackingUp) bench.Run(bench.now + 1);
  EXPECT_TRUE(bench.loop.InTransfer());
  // 1000 ms into a 3000 ms backup read, so Stop lands while the read is still running.
  bench.Run(bench.now + 1000);
  bench.loop.Stop();
  bench.Run();
  EXPECT_EQ(bench.cancels, 1);
  ASSERT_EQ(bench.records.size(), 1u);
  EXPECT_EQ(bench.records[0].result, FleetResult::Cancelled);
  EXPECT_EQ(bench.records[0].reason, FleetReason::Cancelled);
  EXPECT_TRUE(bench.writes.empty());
  EXPECT_EQ(bench.ended, std::vector<FleetEnd>{FleetEnd::Stopped});
}

}  // namespace
}  // namespace tq
