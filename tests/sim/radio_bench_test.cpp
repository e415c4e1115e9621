// The bench of radios behind one cable: a radio unplugged on a schedule or
// when asked, silence, then the next radio with a memory of its own.
#include "sim/RadioBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimOptions.h"

namespace tq::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes WriteFrame(int address, std::uint8_t fill) {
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

TEST(RadioBench, ScheduleUnplugsAfterTheLastWriteAndPlugsTheNext) {
  SwapPlan plan;
  plan.unplugAfterWrite = 1'000'000;
  plan.unpluggedFor = 500'000;
  BenchRig rig(plan);
  EXPECT_EQ(rig.Exchange(B("UEJMBDX"), 0), (Bytes{'M', 'V', 0x06}));
  EXPECT_EQ(rig.Exchange(WriteFrame(0x0CC0, 'A'), 10'000), Bytes{0x06});
  // Handshakes while it stays connected keep it plugged in.
  EXPECT_EQ(rig.Exchange(B("UEJMBDX"), 900'000).size(), 3u);
  ASSERT_TRUE(rig.bench.NextEvent().has_value());
  EXPECT_EQ(*rig.bench.NextEvent(), 1'010'000);
  rig.bench.ToPc(1'010'000);
  EXPECT_FALSE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.unplugged, std::vector<int>{1});
  EXPECT_EQ(rig.writesAtUnplug, std::vector<int>{1});
  EXPECT_TRUE(rig.Exchange(B("UEJMBDX"), 1'200'000).empty());  // nobody there
  EXPECT_EQ(*rig.bench.NextEvent(), 1'510'000);
  rig.bench.ToPc(1'510'000);
  ASSERT_TRUE(rig.bench.PluggedIn());
  EXPECT_EQ(rig.bench.Number(), 2);
  EXPECT_EQ(rig.Exchange(B("UEJMBDX"), 1'600'000).size(), 3u);
  // Radio 2 has its own memory: its own serial number, nothing written yet.
  const auto m = rig.bench.Radio().Memory();
  EXPECT_EQ(std::string(m.begin() + 0x0B40, m.begin() + 0x0B50), "2024010100000002");
  EXPECT_EQ(m[0x0CC0], 'S');  // "SIM DEALER", not the 'A' written to radio 1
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
