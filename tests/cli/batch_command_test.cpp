// tq318 batch: its options, and the built tool on a data file.
#include <gtest/gtest.h>

#include "CliProcess.h"
#include "channels/core/ChannelStore.h"
#include "cli/CliOptions.h"
#include "model/DataFile.h"
#include "model/ModShowFreFun.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq::cli {
namespace {

using Args = std::vector<std::string>;

// The global --lang may come before the command word. --rx=430.5 shows the joined spelling parsing
// like the separate one. The range 20-5 is kept as given, high end first. offset:-0.6 becomes
// Tx::Offset, with the digits in txValue and the sign in offsetMinus.
TEST(BatchOptions, TheCommandLineLandsInTheRequest) {
  const Args args = {"--lang", "zh", "batch", "f.dat", "--range", "20-5", "--clear-outside", "--rx=430.5",
                     "--rx-step", "12.5", "--down", "--tx", "offset:-0.6", "--decode", "88.5", "--decode-interval",
                     "3", "--encode", "same", "--power", "High", "--scan-skip", "on", "--compander", "off",
                     "--seed", "7"};
  const ParseResult parsed = ParseArguments(args);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_TRUE(parsed.options.Is("batch"));
  EXPECT_EQ(parsed.options.file, "f.dat");
  EXPECT_EQ(parsed.options.language, Language::Chinese);
  const BatchRequest& r = parsed.options.batch;
  EXPECT_TRUE(r.range);
  EXPECT_EQ(r.from, "20");
  EXPECT_EQ(r.to, "5");
  EXPECT_TRUE(r.clearOutside);
  EXPECT_EQ(r.rx, "430.5");
  EXPECT_EQ(r.rxStep, "12.5");
  EXPECT_TRUE(r.rxDown);
  EXPECT_EQ(r.tx, BatchRequest::Tx::Offset);
  // The minus sign is not part of txValue; offsetMinus carries it instead.
  EXPECT_EQ(r.txValue, "0.6");
  EXPECT_TRUE(r.offsetMinus);
  EXPECT_EQ(r.decode.value, "88.5");
  EXPECT_EQ(r.decode.interval, "3");
  EXPECT_EQ(r.encode.value, "same");
  // This expects --power to fill lists[0], --scan-skip on to set checks[0], and --compander off to
  // clear checks[6].
  EXPECT_EQ(r.lists[0], "High");
  EXPECT_EQ(r.checks[0], true);
  EXPECT_EQ(r.checks[6], false);
  EXPECT_EQ(r.seed, 7u);
  // With "help batch", the parse sets options.help rather than asking for a file.
  EXPECT_TRUE(ParseArguments({"help", "batch"}).options.help);
}

// Each row is refused for one reason: a range with no dash or a letter in it, or a count past the
// box. Others pair --all with --range, or use --clear-outside with no range. Others give a comma
// or a sign in --rx, or --rx-step with no --rx. Others give --tx-step with an offset, or --decode
// same, which --encode accepts. A second file name is also refused.
TEST(BatchOptions, UsageErrors) {
  const Args refused[] = {
      {"batch"},
      {"batch", "f.dat", "--range", "1"},
      {"batch", "f.dat", "--range", "a-5"},
      {"batch", "f.dat", "--range", "1-1000"},  // longer than the box takes
      {"batch", "f.dat", "--all", "--range", "1-5"},
      {"batch", "f.dat", "--clear-outside"},
      {"batch", "f.dat", "--rx", "435,1"},
      {"batch", "f.dat", "--rx", "-435"},
      {"batch", "f.dat", "--rx-step", "12.5"},
      {"batch", "f.dat", "--tx", "offset:5x"},
      {"batch", "f.dat", "--tx", "duplex"},
      {"batch", "f.dat", "--tx", "offset:5", "--tx-step", "5"},
      {"batch", "f.dat", "--decode", "same"},
      {"batch", "f.dat", "--decode", "88.5", "--decode-interval", "100"},
      {"batch", "f.dat", "--scramble", "yes"},
      {"batch", "f.dat", "--seed", "-1"},
      {"batch", "f.dat", "--bogus"},
      {"batch", "f.dat", "--channel", "3"},
      {"batch", "f.dat", "g.dat"},
  };
  for (const Args& a : refused) {
    const ParseResult r = ParseArguments(a);
    // The last argument labels the failure, since it is usually the offending one.
    EXPECT_FALSE(r.ok) << a.back();
    EXPECT_EQ(r.hint, "Try 'tq318 batch --help'.") << a.back();
  }
}

// Puts the exit code and both captured streams into one failure message.
std::string Describe(const clitest::RunResult& r) {
  return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

// Channel n gets 400 + (n-1) × 0.0125 MHz. Channel 128 is therefore 400 + 127 × 0.0125 =
// 401.58750. TxPower 0 is what --power Low is expected to store.
TEST(Tq318Batch, ReceiveSteppingOverAllChannelsAndARefusal) {
  fakes::TempDir dir;
  const std::string file = dir / "b.dat";
  ASSERT_EQ(clitest::RunTool({"new", "--model", "MV734G", "--band", "0", "-o", file}).exitCode, 0);

  const auto done = clitest::RunTool({"batch", file, "--all", "--rx", "400", "--rx-step", "12.5", "--power", "Low",
                                      "--decode", "random", "--seed", "5", "--lang", "en"});
  ASSERT_EQ(done.exitCode, 0) << Describe(done);
  const Document doc = clitest::OpenSaved(file);
  ASSERT_EQ(doc.working.ChannelCount, 128);
  const FreContext fre{doc.band, nullptr};
  for (int n : {1, 2, 3, 128}) {
    // FindChannel gives an index into Channels, or a negative value. The ASSERT stops the test
    // before a negative index is used.
    const int i = FindChannel(doc.working, n);
    ASSERT_GE(i, 0);
    EXPECT_EQ(GetShowFre(doc.working.Channels[i].RxFre.View(), fre),
              n == 1 ? "400.00000" : n == 2 ? "400.01250" : n == 3 ? "400.02500" : "401.58750");
    EXPECT_EQ(doc.working.Channels[i].TxPower, 0);
  }

  // The same seed gives the same random tones.
  const std::string again = dir / "c.dat";
  // The second file is made by exactly the same steps, so its random tones can only match through
  // --seed 5.
  ASSERT_EQ(clitest::RunTool({"new", "--model", "MV734G", "--band", "0", "-o", again}).exitCode, 0);
  ASSERT_EQ(clitest::RunTool({"batch", again, "--all", "--rx", "400", "--rx-step", "12.5", "--power", "Low",
                              "--decode", "random", "--seed", "5", "--lang", "en"})
                .exitCode,
            0);
  const Document second = clitest::OpenSaved(again);
  // Tones are compared slot by slot. This works because both files were made by the same new and
  // batch steps.
  for (int i = 0; i < 128; ++i) EXPECT_EQ(second.working.Channels[i].RxTone, doc.working.Channels[i].RxTone);

  // A value no list offers: exit 2, the file untouched.
  const std::string before = fakes::ReadAll(file);
  // Turbo is not one of the power values, so the whole run is refused. The bytes read beforehand
  // show that nothing was written.
  const auto refused = clitest::RunTool({"batch", file, "--rx", "410", "--power", "Turbo", "--lang", "en"});
  EXPECT_EQ(refused.exitCode, 2) << Describe(refused);
  EXPECT_NE(refused.err.find("Turbo"), std::string::npos) << refused.err;
  EXPECT_EQ(fakes::ReadAll(file), before);
}

}  // namespace
}  // namespace tq::cli
