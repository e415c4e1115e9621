// The bench of radios behind one cable: a radio unplugged once the PC is done
// with it or when asked, silence, then the next radio with a memory of its
// own; a radio pulled and put back.
#include "sim/RadioBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimOptions.h"

namespace tq::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes FilledWriteFrame(int address, std::uint8_t fill) {
  Bytes f{'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), 16};
  for (int i = 0; i < 16; ++i) f.push_back(fill);
  unsigned sum = 0;
  for (std::size_t i = 1; i < f.size(); ++i) sum += f[i];
  f.push_back(static_cast<std::uint8_t>(sum));
  f.push_back(0x06);
  return f;
}

struct BenchRig {
  std::vector<int> unplugged;
  std::vector<int> writesAtUnplug;
  RadioBench bench;
  explicit BenchRig(const SwapPlan& plan)
      : bench(
            [](int n) {
              auto r = std::make_unique<RadioCore>();
              r->SetText(kSerialNumber, NthSerial("2024010100000001", n));
              return r;
            },
            WireTiming{}, plan) {
    bench.OnUnplugged([this](int n, const RadioCore& r) {
      unplugged.push_back(n);
      writesAtUnplug.push_back(r.Stats().writes);
    });
  }
  Bytes Exchange(const Bytes& frame, Micros at) {
    bench.FromPc(frame, at);
    return bench.ToPc(at);
  }
};

const Bytes kMvAck{'M', 'V', 0x06};
Bytes BenchReadRequest(int address) {
  return {'R', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), 16};
}

// The programming application's round with one radio: a write, its verify
// read and an information read, each its own transfer with its own
// handshake, then handshake polls while it waits for the next radio. The
// radio stays on the cable for all three transfers (the block requests come
// right after each handshake) and goes the swap time after the first poll,
// however often the PC polls it meanwhile.
TEST(RadioBench, ARadioStaysForTheTransfersAndGoesWhileThePcPolls) {
  SwapPlan plan;
  plan.unplugAfterWrite = 1'000'000;
  plan.unpluggedFor = 500'000;
  BenchRig rig(plan);
  EXPECT_EQ(rig.Exchange(B("PROGRAM"), 0), kMvAck);
  EXPECT_FALSE(rig.bench.UnplugAt());  // nothing done with it yet
  EXPECT_EQ(rig.Exchange({0x02}, 1'000).size(), 16u);
  EXPECT_EQ(rig.Exchange(FilledWriteFrame(0x0000, 0x5A), 2'000), Bytes{0x06});
  EXPECT_EQ(rig.Exchange(B("END"), 3'000), Bytes{0x06});
  // Verify read, begun long after the write: its handshake starts the time,
  // its first block request stops it.
  EXPECT_EQ(rig.Exchange(B("PROGRAM"), 5'000'000), kMvAck);
  EXPECT_EQ(rig.bench.UnplugAt(), 6'000'000);
  EXPECT_EQ(rig.Exchange({0x02}, 5'001'000).size(), 16u);
  EXPECT_EQ(rig.Exchange(BenchReadRequest(0x0000), 5'900'000).size(), 22u);
  EXPECT_FALSE(rig.bench.UnplugAt());
  EXPECT_EQ(rig.Exchange(B("END"), 5'901'000), Bytes{0x06});
  // Information read.
  EXPECT_EQ(rig.Exchange(B("PROGRAM"), 6'500'000), kMvAck);
  EXPECT_EQ(rig.Exchange(BenchReadRequest(0x0B40), 6'501'000).size(), 22u);
  EXPECT_EQ(rig.Exchange(B("END"), 6'502'000), Bytes{0x06});
  EXPECT_TRUE(rig.bench.PluggedIn());
  EXPECT_TRUE(rig.unplugged.empty());
  // Waiting for the next radio: polls every 150 ms do not hold it.
  for (Micros t = 7'000'000; t < 8'000'000; t += 150'000) EXPECT_EQ(rig.Exchange(B("PROGRAM"), t), kMvAck) << t;
  EXPECT_EQ(rig.bench.NextEvent(), 8'000'000);
  rig.bench.ToPc(8'000'000);
  EXPECT_FALSE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.unplugged, std::vector<int>{1});
  EXPECT_EQ(rig.writesAtUnplug, std::vector<int>{1});
  EXPECT_TRUE(rig.Exchange(B("PROGRAM"), 8'100'000).empty());  // nobody there
  EXPECT_EQ(rig.bench.NextEvent(), 8'500'000);
  rig.bench.ToPc(8'500'000);
  ASSERT_TRUE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.bench.Number(), 2);
  // Radio 2 has its own memory: its own serial number, nothing written yet,
  // and it starts outside programming mode.
  EXPECT_TRUE(rig.Exchange({0x02}, 8'600'000).empty());
  EXPECT_EQ(rig.Exchange(B("PROGRAM"), 8'700'000), kMvAck);
  EXPECT_FALSE(rig.bench.UnplugAt());
  const auto m = rig.bench.Radio().Memory();
  EXPECT_EQ(std::string(m.begin() + 0x0B40, m.begin() + 0x0B50), "2024010100000002");
  EXPECT_EQ(m[0x0000], 0xFF);  // not the 0x5A written to radio 1
}

// Whatever the PC did with a radio beyond the handshake (also a radio it
// refused after the identification or the password block), its polls
// afterwards move the radio on; a radio it only ever greeted stays.
TEST(RadioBench, PollsMoveOnARadioOnceThePcHasUsedIt) {
  const std::vector<std::pair<std::string, std::vector<Bytes>>> cases = {
      {"setup tool's batch write", {B("UEJMBDX"), BenchReadRequest(0x0B00), FilledWriteFrame(0x0CC0, 'A')}},
      {"refused after the identification", {B("PROGRAM"), {0x02}, B("END")}},
      {"refused after the password block", {B("PROGRAM"), {0x02}, BenchReadRequest(0x0B30), B("END")}},
      {"only greeted", {B("PROGRAM"), B("PROGRAM")}},
  };
  for (const auto& [what, requests] : cases) {
    SwapPlan plan;
    plan.unplugAfterWrite = 300'000;
    plan.unpluggedFor = 100'000;
    BenchRig rig(plan);
    Micros t = 0;
    for (const auto& r : requests) EXPECT_FALSE(rig.Exchange(r, t += 1'000).empty()) << what;
    for (int poll = 0; poll < 10; ++poll) rig.Exchange(B("PROGRAM"), t += 100'000);
    EXPECT_EQ(rig.unplugged.empty(), what == "only greeted") << what;
  }
}

// A radio pulled in the middle of a write comes back as itself: same number
// and serial number, the blocks written before the pull kept, the others
// not, outside programming mode; it is pulled only once.
TEST(RadioBench, APulledRadioComesBackAsItself) {
  SwapPlan plan;
  plan.unplugAfterWrite = 1'000'000;
  plan.unpluggedFor = 500'000;
  plan.pullAfterWrites[1] = 3;
  BenchRig rig(plan);
  EXPECT_EQ(rig.Exchange(B("PROGRAM"), 0), kMvAck);
  for (int block = 0; block < 3; ++block)
    EXPECT_EQ(rig.Exchange(FilledWriteFrame(block * 16, 0x11), 1'000 + block), Bytes{0x06}) << block;
  // The third acknowledge reached the PC; then the cable was pulled.
  EXPECT_FALSE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.unplugged, std::vector<int>{1});
  EXPECT_EQ(rig.writesAtUnplug, std::vector<int>{3});
  EXPECT_TRUE(rig.Exchange(FilledWriteFrame(0x0030, 0x11), 2'000).empty());
  EXPECT_EQ(rig.bench.NextEvent(), 501'002);
  rig.bench.ToPc(501'002);
  ASSERT_TRUE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.bench.Number(), 1);
  EXPECT_TRUE(rig.bench.Swapped());
  const auto m = rig.bench.Radio().Memory();
  EXPECT_EQ(m[0x0020], 0x11);
  EXPECT_EQ(m[0x0030], 0xFF);
  EXPECT_EQ(std::string(m.begin() + 0x0B40, m.begin() + 0x0B50), "2024010100000001");
  EXPECT_TRUE(rig.Exchange(FilledWriteFrame(0x0030, 0x11), 600'000).empty());  // a handshake first
  EXPECT_EQ(rig.Exchange(B("PROGRAM"), 601'000), kMvAck);
  EXPECT_FALSE(rig.bench.UnplugAt());  // the PC's greeting alone does not move it on
  for (int block = 0; block < 6; ++block)
    EXPECT_EQ(rig.Exchange(FilledWriteFrame(block * 16, 0x22), 602'000 + block), Bytes{0x06}) << block;
  EXPECT_TRUE(rig.bench.PluggedIn());
  // Done with it: the polls move it on, and radio 2 follows.
  EXPECT_EQ(rig.Exchange(B("PROGRAM"), 700'000), kMvAck);
  rig.bench.ToPc(1'700'000);
  EXPECT_EQ(rig.unplugged, (std::vector<int>{1, 1}));
  rig.bench.ToPc(2'200'000);
  EXPECT_EQ(rig.bench.Number(), 2);
}

TEST(RadioBench, SignalUnplugsAtOnceAndTheLastRadioStays) {
  SwapPlan plan;  // no schedule
  plan.unpluggedFor = 100;
  plan.radios = 2;
  BenchRig rig(plan);
  rig.bench.UnplugNow(5);
  EXPECT_FALSE(rig.bench.PluggedIn());
  rig.bench.ToPc(200);
  EXPECT_EQ(rig.bench.Number(), 2);
  rig.bench.UnplugNow(300);  // the second of two radios: nothing follows it
  EXPECT_TRUE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.unplugged, std::vector<int>{1});
  // Pulling it (SIGUSR2) takes it away even so, and it comes back.
  rig.bench.PullNow(400);
  EXPECT_FALSE(rig.bench.PluggedIn());
  rig.bench.ToPc(500);
  EXPECT_TRUE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.bench.Number(), 2);
  EXPECT_EQ(rig.unplugged, (std::vector<int>{1, 2}));
}

TEST(RadioBench, NthSerialAndOptions) {
  EXPECT_EQ(NthSerial("2024010100000001", 1), "2024010100000001");
  EXPECT_EQ(NthSerial("2024010100000001", 3), "2024010100000003");
  EXPECT_EQ(NthSerial("20240101999999999", 2), "20240101900000000");
  EXPECT_EQ(NthSerial("ABC", 2), "ABC");
  EXPECT_EQ(NthSerial("SERIAL-ABCDEFGH", 2), "SERIAL-ABCDEFGH");
  const auto p = ParseSimOptions({"--swap-after-write-ms", "3000", "--unplugged-ms=1500", "--radios", "4"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.swap.unplugAfterWrite, 3'000'000);
  EXPECT_EQ(p.options.swap.unpluggedFor, 1'500'000);
  EXPECT_EQ(p.options.swap.radios, 4);
  EXPECT_FALSE(ParseSimOptions({"--radios", "x"}).ok);
}

}  // namespace
}  // namespace tq::sim
