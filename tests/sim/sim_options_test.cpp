// radiosim's command line and memory files.
#include "sim/SimOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tq::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

// Both the "--band=9" and the "--band 9" forms are accepted. "--latency-ms 20" is stored as 20 000
// microseconds, and "0x0c" is read as hexadecimal.
TEST(SimOptionsTest, EveryOptionLandsInItsField) {
  const auto p = ParseSimOptions({"--model", "MV734", "--band=9", "--firmware", "V101", "--options",
                                  "0x0c", "--password", "1234", "--memory", "m.bin", "--echo",
                                  "--baud", "9600", "--latency-ms", "20", "--drop-every", "5",
                                  "--drop-rate", "0.25", "--corrupt-every", "7", "--resend", "2",
                                  "--garbage-every", "3", "--silent-after", "40", "--seed", "99",
                                  "--dump-on-exit", "d.bin", "--link", "/tmp/tty", "--log"});
  ASSERT_TRUE(p.ok) << p.error;
  const SimOptions& o = p.options;
  EXPECT_EQ(o.identity.model, "MV734");
  EXPECT_EQ(o.identity.band, 9);
  EXPECT_EQ(o.identity.firmware, "V101");
  EXPECT_EQ(o.identity.optionBits, 0x0C);
  EXPECT_EQ(o.identity.password, "1234");
  EXPECT_EQ(o.memoryFile, "m.bin");
  EXPECT_TRUE(o.timing.echo);
  EXPECT_EQ(o.timing.baud, 9600);
  EXPECT_EQ(o.timing.latency, 20'000);
  EXPECT_EQ(o.faults.dropEvery, 5);
  EXPECT_DOUBLE_EQ(o.faults.dropRate, 0.25);
  EXPECT_EQ(o.faults.corruptEvery, 7);
  EXPECT_EQ(o.faults.resendCount, 2);
  EXPECT_EQ(o.faults.garbageEvery, 3);
  EXPECT_EQ(o.faults.silentAfter, 40);
  EXPECT_EQ(o.faults.seed, 99u);
  EXPECT_EQ(o.dumpFile, "d.bin");
  EXPECT_EQ(o.linkPath, "/tmp/tty");
  EXPECT_TRUE(o.log);
  EXPECT_FALSE(o.help);
}

TEST(SimOptionsTest, DefaultsAreAQuietUnpacedRadio) {
  const auto p = ParseSimOptions({});
  ASSERT_TRUE(p.ok);
  // Identity fields are unset by default, so memory keeps its own values. Baud 0 means unpaced,
  // silentAfter -1 means the radio never goes silent, and dropEvery 0 means no drops.
  EXPECT_FALSE(p.options.identity.model || p.options.identity.band || p.options.identity.firmware || p.options.identity.optionBits ||
               p.options.identity.password);
  EXPECT_EQ(p.options.timing.baud, 0);
  EXPECT_FALSE(p.options.timing.echo);
  EXPECT_EQ(p.options.faults.silentAfter, -1);
  EXPECT_EQ(p.options.faults.dropEvery, 0);
}

TEST(SimOptionsTest, BadCommandLinesAreRefusedWithTheReason) {
  // Each command line must fail with an error containing its reason. The cases cover values out of
  // range or too long, numbers with trailing characters, missing values, and a value given to a
  // flag. For bench options they also cover radio numbers that are 0, not a number, or beyond
  // --radios.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--model", "MV734GXX"}, "--model"},
      {{"--model"}, "--model"},
      {{"--band", "256"}, "--band"},
      {{"--band", "-1"}, "--band"},
      {{"--band", "9x"}, "--band"},
      {{"--firmware", "V1000"}, "--firmware"},
      {{"--options", "0x100"}, "--options"},
      {{"--password", "12345"}, "--password"},
      {{"--baud", "fast"}, "--baud"},
      {{"--drop-rate", "1.5"}, "--drop-rate"},
      {{"--silent-after", "-2"}, "--silent-after"},
      {{"--echo=yes"}, "--echo"},
      {{"--frobnicate"}, "unknown option: --frobnicate"},
      // One radio of the bench.
      {{"--radio-band", "2"}, "--radio-band needs K=VALUE"},
      {{"--radio-band", "0=9"}, "--radio-band"},
      {{"--radio-band", "x=9"}, "--radio-band"},
      {{"--radio-band", "2=256"}, "a number 0..255"},
      {{"--radio-password", "3=12345"}, "up to 4 characters"},
      {{"--radio-model", "1="}, "--radio-model"},
      {{"--radio-bad-block", "1=0x0B05"}, "--radio-bad-block"},
      {{"--radio-bad-block", "1=0x2000"}, "--radio-bad-block"},
      {{"--pull-during-write", "2:0"}, "--pull-during-write"},
      {{"--pull-during-write", "2:"}, "--pull-during-write"},
      {{"--pull-during-write", ":5"}, "--pull-during-write"},
      {{"--radios", "2", "--radio-band", "3=9"}, "radio 3 is beyond --radios 2"},
      {{"--radios", "2", "--pull-during-write", "5"}, "radio 5 is beyond --radios 2"},
  };
  for (const auto& [args, reason] : cases) {
    const auto p = ParseSimOptions(args);
    // args[0] names the failing case in the test output.
    EXPECT_FALSE(p.ok) << args[0];
    EXPECT_THAT(p.error, HasSubstr(reason));
  }
  // UsageLine is the short form, and UsageText must list the options as well.
  EXPECT_THAT(UsageLine(), HasSubstr("usage: radiosim"));
  EXPECT_THAT(UsageText(), HasSubstr("--silent-after"));
}

TEST(SimOptionsTest, OnlyGivenIdentityFieldsOverrideMemory) {
  RadioCore radio;
  // Filling memory with 0x11 shows which bytes the identity options really touch.
  ASSERT_TRUE(radio.LoadMemory(Bytes(kMemorySize, 0x11)));
  const auto p = ParseSimOptions({"--band", "8", "--password", ""});
  ASSERT_TRUE(p.ok);
  ApplyIdentity(p.options.identity, radio);
  const auto m = radio.Memory();
  // Only band and password were given. Band becomes 8 while model and option bits keep 0x11, and
  // an empty password clears 0x0B3C..0x0B3F to 0x00.
  EXPECT_EQ(m[kBandCode], 8);
  EXPECT_EQ(m[kModelCode], 0x11);
  EXPECT_EQ(m[kOptionBits], 0x11);
  EXPECT_EQ(Bytes(m.begin() + 0x0B3C, m.begin() + 0x0B40), Bytes(4, 0x00));
}

TEST(SimOptionsTest, BenchRadiosTakeTheirOwnOptions) {
  // Global options apply to every radio, and "K=VALUE" options override them for radio K only.
  // "--pull-during-write 2" has no count, so it gets kDefaultPullAfterWrites, while "3:10" pulls
  // after 10 writes.
  const auto p = ParseSimOptions({"--radios", "4", "--band", "5", "--password", "", "--radio-band", "2=9",
                                  "--radio-password=3=1234", "--radio-options", "4=0x08", "--radio-bad-block",
                                  "4=0x0450", "--pull-during-write", "2", "--pull-during-write", "3:10"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.swap.pullAfterWrites, (std::map<int, int>{{2, kDefaultPullAfterWrites}, {3, 10}}));
  EXPECT_TRUE(p.options.swap.Bench());
  RadioCore start;
  // The starting memory carries serial 2024010100000007. Bench radio n gets that number plus n -
  // 1, so radio 4's ...0010 shows the carry into the next digit.
  start.SetText(kSerialNumber, "2024010100000007");
  const Bytes memory(start.Memory().begin(), start.Memory().end());
  struct Expected {
    int band;
    std::string password;
    std::uint8_t options;
    std::string serial;
  };
  // Radios without --radio-options keep the starting memory's kOptDtmf | kOptScrambler. Radio 4's
  // 0x08 is expected to read as kOptRemoteKill alone, replacing those bits.
  const Expected expected[] = {
      {5, "", kOptDtmf | kOptScrambler, "2024010100000007"},
      {9, "", kOptDtmf | kOptScrambler, "2024010100000008"},
      {5, "1234", kOptDtmf | kOptScrambler, "2024010100000009"},
      {5, "", kOptRemoteKill, "2024010100000010"},
  };
  for (int n = 1; n <= 4; ++n) {
    const auto radio = MakeBenchRadio(p.options, memory, n);
    const Expected& e = expected[n - 1];
    EXPECT_EQ(radio->Memory()[kBandCode], e.band) << n;
    EXPECT_EQ(radio->Text(kProgramPassword), e.password) << n;
    EXPECT_EQ(radio->Memory()[kOptionBits], e.options) << n;
    EXPECT_EQ(radio->Text(kSerialNumber), e.serial) << n;
  }
  // Radio 4 acknowledges the write to 0x0450 but keeps its old bytes.
  const auto radio = MakeBenchRadio(p.options, memory, 4);
  // The handshake must come first to put the radio in programming mode; its reply is three bytes.
  ASSERT_EQ(radio->Receive(Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M'}, 0).size(), 3u);
  Bytes frame{'W', 0x04, 0x50, 0x10};
  frame.insert(frame.end(), 16, 0x00);
  // The checksum is the sum of the address, count and data bytes. With all-zero data, that is 0x04
  // + 0x50 + 0x10 = 0x64.
  frame.push_back(0x04 + 0x50 + 0x10);
  frame.push_back(0x06);
  EXPECT_EQ(radio->Receive(frame, 1), Bytes{0x06});
  // The bad block is acknowledged, but the memory keeps 0xFF, and the lost write is counted in
  // lostWrites.
  EXPECT_EQ(radio->Memory()[0x0450], 0xFF);
  EXPECT_EQ(radio->Stats().lostWrites, 1);
}

class MemoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name combines the random seed and the test name, so each test gets its own
    // directory. TearDown removes it afterwards.
    dir_ = std::filesystem::temp_directory_path() /
           ("radiosim_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const auto path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(MemoryFileTest, WholeMemoryAndMainBufferLoad) {
  RadioCore radio;
  std::string error;
  // A file of kMainBufferSize replaces only the main buffer. Byte 0x0B0F is in it, while the
  // information block at 0x0B30 keeps its default '0'.
  Bytes main(kMainBufferSize, 0x21);
  ASSERT_TRUE(LoadMemoryFile(Write("main.bin", main), radio, error)) << error;
  EXPECT_EQ(radio.Memory()[0x0B0F], 0x21);
  EXPECT_EQ(radio.Memory()[0x0B30], '0');  // information block kept

  Bytes whole(kMemorySize);
  // The byte at i is i ^ (i >> 8), so neighbouring blocks differ: 0x0102 gives 0x03, while 0x0002
  // gives 0x02.
  for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
  ASSERT_TRUE(LoadMemoryFile(Write("whole.bin", whole), radio, error)) << error;
  EXPECT_EQ(Bytes(radio.Memory().begin(), radio.Memory().end()), whole);
}

// A short file, a file one byte too long and a missing file are each refused with a message.
// Memory must be unchanged after all three.
TEST_F(MemoryFileTest, OtherSizesAndMissingFilesAreRefused) {
  RadioCore radio;
  const Bytes before(radio.Memory().begin(), radio.Memory().end());
  std::string error;
  EXPECT_FALSE(LoadMemoryFile(Write("short.bin", Bytes(100)), radio, error));
  EXPECT_THAT(error, HasSubstr("100 bytes"));
  EXPECT_FALSE(LoadMemoryFile(Write("long.bin", Bytes(kMemorySize + 1)), radio, error));
  EXPECT_THAT(error, HasSubstr("more than 8192"));
  EXPECT_FALSE(LoadMemoryFile((dir_ / "none.bin").string(), radio, error));
  EXPECT_THAT(error, HasSubstr("cannot be opened"));
  EXPECT_EQ(Bytes(radio.Memory().begin(), radio.Memory().end()), before);
}

TEST_F(MemoryFileTest, DumpWritesTheWholeMemory) {
  RadioCore radio;
  radio.Receive(Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M'}, 0);
  Bytes frame = {'W', 0x00, 0x50, 0x10};
  for (int i = 0; i < 16; ++i) frame.push_back(0x07);
  // The checksum is 0x50 + 0x10 + 16 × 7 = 0xD0, so the write is accepted and 0x0050 holds 0x07.
  frame.push_back(static_cast<std::uint8_t>(0x00 + 0x50 + 0x10 + 16 * 7));
  frame.push_back(0x06);
  ASSERT_EQ(radio.Receive(frame, 0), Bytes{0x06});
  const std::string path = (dir_ / "dump.bin").string();
  std::string error;
  ASSERT_TRUE(DumpMemoryFile(path, radio, error)) << error;
  const Bytes dump = Read(path);
  ASSERT_EQ(dump.size(), kMemorySize);
  EXPECT_EQ(dump, Bytes(radio.Memory().begin(), radio.Memory().end()));
  EXPECT_EQ(dump[0x0050], 0x07);
  // After a successful dump, no ".part" file remains beside the dump. A path in a directory that
  // does not exist makes DumpMemoryFile return false.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  EXPECT_FALSE(DumpMemoryFile((dir_ / "no" / "such" / "dir.bin").string(), radio, error));
}

}  // namespace
}  // namespace tq::sim
