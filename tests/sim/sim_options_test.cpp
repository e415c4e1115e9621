// radiosim's command line and memory files.
#include "sim/SimOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tq::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

TEST(SimOptionsTest, EveryOptionLandsInItsField) {
  const auto p = ParseSimOptions({"--model", "MV734", "--band=9", "--firmware", "V101", "--options",
                                  "0x0c", "--password", "1234", "--memory", "m.bin", "--echo",
                                  "--baud", "9600", "--latency-ms", "20", "--drop-every", "5",
                                  "--drop-rate", "0.25", "--corrupt-every", "7", "--resend", "2",
                                  "--garbage-every", "3", "--silent-after", "40", "--seed", "99",
                                  "--dump-on-exit", "d.bin", "--link", "/tmp/tty", "--log"});
  ASSERT_TRUE(p.ok) << p.error;
  const SimOptions& o = p.options;
  EXPECT_EQ(o.model, "MV734");
  EXPECT_EQ(o.band, 9);
  EXPECT_EQ(o.firmware, "V101");
  EXPECT_EQ(o.optionBits, 0x0C);
  EXPECT_EQ(o.password, "1234");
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
  EXPECT_FALSE(p.options.model || p.options.band || p.options.firmware || p.options.optionBits ||
               p.options.password);
  EXPECT_EQ(p.options.timing.baud, 0);
  EXPECT_FALSE(p.options.timing.echo);
  EXPECT_EQ(p.options.faults.silentAfter, -1);
  EXPECT_EQ(p.options.faults.dropEvery, 0);
}

TEST(SimOptionsTest, BadCommandLinesAreRefusedWithTheReason) {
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
  };
  for (const auto& [args, reason] : cases) {
    const auto p = ParseSimOptions(args);
    EXPECT_FALSE(p.ok) << args[0];
    EXPECT_THAT(p.error, HasSubstr(reason));
  }
  EXPECT_THAT(UsageLine(), HasSubstr("usage: radiosim"));
  EXPECT_THAT(UsageText(), HasSubstr("--silent-after"));
}

TEST(SimOptionsTest, OnlyGivenIdentityFieldsOverrideMemory) {
  RadioCore radio;
  ASSERT_TRUE(radio.LoadMemory(Bytes(kMemorySize, 0x11)));
  const auto p = ParseSimOptions({"--band", "8", "--password", ""});
  ASSERT_TRUE(p.ok);
  ApplyIdentity(p.options, radio);
  const auto m = radio.Memory();
  EXPECT_EQ(m[kBandCode], 8);
  EXPECT_EQ(m[kModelCode], 0x11);
  EXPECT_EQ(m[kOptionBits], 0x11);
  EXPECT_EQ(Bytes(m.begin() + 0x0B3C, m.begin() + 0x0B40), Bytes(4, 0x00));
}

class MemoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  Bytes main(kMainBufferSize, 0x21);
  ASSERT_TRUE(LoadMemoryFile(Write("main.bin", main), radio, error)) << error;
  EXPECT_EQ(radio.Memory()[0x0B0F], 0x21);
  EXPECT_EQ(radio.Memory()[0x0B30], '0');  // information block kept

  Bytes whole(kMemorySize);
  for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
  ASSERT_TRUE(LoadMemoryFile(Write("whole.bin", whole), radio, error)) << error;
  EXPECT_EQ(Bytes(radio.Memory().begin(), radio.Memory().end()), whole);
}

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
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  EXPECT_FALSE(DumpMemoryFile((dir_ / "no" / "such" / "dir.bin").string(), radio, error));
}

}  // namespace
}  // namespace tq::sim
