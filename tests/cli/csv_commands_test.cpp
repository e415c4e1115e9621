// tq318 import and export as a user runs them: the round trip of the sample
// radio's channels through a CSV file, the report, and the exit status of
// every way they can fail, with the data file left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "channels/core/ChannelStore.h"
#include "link/ModCommFun.h"
#include "model/DataFile.h"
#include "model/ModShowFreFun.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"
#include "support/OpenedDocument.h"
#include "support/TempDir.h"

namespace tq::clitest {
namespace {

using Args = std::vector<std::string>;

// Puts the exit code and both output streams into one text, so a failed assertion shows everything
// the tool printed.
std::string Describe(const RunResult& r) {
  return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

std::string ReadAll(const std::string& path) { return fakes::ReadAll(path); }


// The sample radio that run.sh gives the simulated radio, as a read brings it
// into the program, saved as a data file.
Document SampleRadio() {
  // The image is the raw radio memory; TQ_DIST_ROOT comes from the build, and the sample sits one
  // folder above it.
  const std::string bytes = ReadAll(std::string(TQ_DIST_ROOT) + "/../sample/sample-radio.bin");
  Document doc;
  doc.working.FormatTag = kOwnVersion;
  RememberedOptionBits bits{};
  ModCommFun fun(doc, bits);
  // The sample must be exactly the size of the main image, or the test fails here. The copy below
  // takes only the shorter of the two lengths, so it stays inside both buffers either way.
  EXPECT_EQ(bytes.size(), fun.Main().size());
  std::copy_n(bytes.begin(), std::min(bytes.size(), fun.Main().size()), fun.Main().begin());
  // Unpacking turns the copied bytes into the document's channel records and settings, which every
  // later check reads.
  fun.UnpackImage();
  return doc;
}

// The document comes by value, so setting fileName changes only this copy. The path is returned so
// the call can stand where a file name is wanted.
std::string Save(Document doc, const std::string& path) {
  const fakes::FakeTexts texts;
  fakes::FakeMessages messages;
  doc.fileName = path;
  EXPECT_TRUE(SaveDataFile(doc, Ui{texts, messages}));
  return path;
}

// What the layout carries of each channel, in channel order. The numbers
// themselves are not carried: imported rows take consecutive numbers.
std::vector<std::string> CarriedFields(const Document& doc) {
  std::vector<const ChannelRecord*> channels;
  for (int i = 0; i < doc.working.ChannelCount; ++i) channels.push_back(&doc.working.Channels[static_cast<std::size_t>(i)]);
  // Sorting by ChNo puts the channels in channel order whatever order the records are stored in,
  // so two documents can be compared position by position.
  std::sort(channels.begin(), channels.end(), [](auto* a, auto* b) { return a->ChNo < b->ChNo; });
  std::vector<std::string> out;
  const FreContext fre = doc.Fre();
  for (const ChannelRecord* channel : channels) {
    const ChannelRecord& c = *channel;
    // The receive frequency goes through GetShowFre. The transmit frequency is derived from it
    // with the offset and its direction. Both are compared as shown to a user, not as the stored
    // strings.
    const std::string rx = c.RxFre.Trimmed();
    out.push_back(GetShowFre(rx, fre) + " " +
                  GetShowTxFre(rx, c.OffSet.Trimmed(), c.OffSetDir, false, fre) + " tones " +
                  std::to_string(c.RxTone) + "/" + std::to_string(c.TxTone) + " power " +
                  std::to_string(c.TxPower) + " skip " + std::to_string(c.ScanSkip) + " space " +
                  std::to_string(c.ChSpace) + " inhibit " + std::to_string(c.TxInhibit) + " steps " +
                  std::to_string(c.RxStep) + "/" + std::to_string(c.TxStep));
  }
  return out;
}

// A CSV text without its first column (Location).
std::string WithoutLocation(const std::string& csv) {
  std::string out;
  std::size_t at = 0;
  while (at < csv.size()) {
    const std::size_t end = csv.find('\n', at);
    const std::string line = csv.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    // Each line keeps its own ending, "\r\n" included. When a line has no comma, find gives npos
    // and npos + 1 wraps to 0, so the whole line is kept.
    out += line.substr(line.find(',') + 1);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

TEST(Tq318Csv, SampleRadioRoundTrip) {
  fakes::TempDir dir;
  const Document sample = SampleRadio();
  ASSERT_GT(sample.working.ChannelCount, 16);
  const std::string file = Save(sample, dir / "sample.dat");

  const RunResult exported = RunTool({"export", file, "-o", dir / "list.csv"});
  ASSERT_EQ(exported.exitCode, 0) << Describe(exported);
  const std::string csv = ReadAll(dir / "list.csv");
  // rfind at position 0 can only match at the very start, so this checks that the file begins with
  // the whole header, CRLF included.
  EXPECT_EQ(csv.rfind("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                      "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n",
                      0),
            0u);

  // A new document of the same model and band, its one channel replaced.
  const RunResult made =
      RunTool({"new", "--model", sample.modelName, "--band", sample.bandText, "-o", dir / "new.dat", "-q"});
  ASSERT_EQ(made.exitCode, 0) << Describe(made);
  // --replace lets the imported rows take the place of the new document's one channel rather than
  // be added to it.
  const RunResult imported = RunTool({"import", dir / "new.dat", dir / "list.csv", "--replace", "--lang", "en"});
  ASSERT_EQ(imported.exitCode, 0) << Describe(imported);
  // The report must count every channel of the sample and list no refused row.
  EXPECT_NE(imported.out.find("Channels imported: " + std::to_string(sample.working.ChannelCount)),
            std::string::npos)
      << imported.out;
  EXPECT_EQ(imported.out.find("Rows not imported"), std::string::npos) << imported.out;

  // OpenSaved reads the data file as the tool left it. CarriedFields leaves out the channel
  // numbers, which the import hands out anew.
  EXPECT_EQ(CarriedFields(clitest::OpenSaved(dir / "new.dat")), CarriedFields(sample));
  // And out again: the same file but for the numbers (channels 33..38 became 25..30).
  ASSERT_EQ(RunTool({"export", dir / "new.dat", "-o", dir / "again.csv", "-q"}).exitCode, 0);
  const std::string again = ReadAll(dir / "again.csv");
  // With the Location column cut from both texts, only the renumbering may differ.
  EXPECT_EQ(WithoutLocation(again), WithoutLocation(csv));
  // The sample's channel 38 must come back as 30, the last of the renumbered run, and its fields
  // are checked here as text.
  EXPECT_NE(again.find("\r\n30,,439.050000,-,7.600000,DTCS,88.5,88.5,055,RR,055,"), std::string::npos) << again;
}

TEST(Tq318Csv, ReportAndExitStatus) {
  fakes::TempDir dir;
  const std::string file = Save(SampleRadio(), dir / "a.dat");
  // The data file's bytes before any run. Each case compares against them to tell whether it wrote
  // the file.
  const std::string before = ReadAll(file);
  const std::string header = "Frequency,Mode,Tone,rToneFreq\r\n";
  // good has one row inside the band, one outside it (30.0) and one in AM mode; none keeps only
  // the two refused rows, so no row of it can go in.
  const std::string good = dir.Write("good.csv", header + "446.1,FM,,\r\n30.0,FM,,\r\n446.2,AM,,\r\n");
  const std::string none = dir.Write("none.csv", header + "30.0,FM,,\r\n446.2,AM,,\r\n");
  // The length 10 is given because the text starts with a NUL, which would otherwise end the
  // string at once.
  const std::string binary = dir.Write("binary.csv", std::string("\x00\x01\x02garbage", 10));
  const std::string quote = dir.Write("quote.csv", header + "\"446.1,FM\r\n");

  struct Case {
    Args args;
    int exit;
    bool changes;
    const char* says;  // in stdout or stderr
  };
  // In these cases, a file with no importable row gives exit 1, and usage and file errors give
  // exit 2. Only the last case, where one row goes in and another is refused, exits 0 and changes
  // the file.
  const std::vector<Case> cases = {
      {{"import", file, none}, 1, false, "Line 2: the frequency is outside the band (Frequency 30.0)"},
      {{"import", file, binary}, 2, false, "it is not a text file"},
      {{"import", file, quote}, 2, false, "a quoted field is never closed. (Line 2)"},
      {{"import", file, dir / "missing.csv"}, 2, false, "cannot be opened"},
      {{"import", file}, 2, false, "needs a data file and a CSV file"},
      {{"import", file, good, "--start", "0"}, 2, false, "--start takes a channel number"},
      {{"import", file, good, "--start", "129"}, 2, false, "--start takes a channel number"},
      {{"export", file}, 2, false, "needs -o CHANNELS.csv"},
      {{"export", file, "-o", file}, 2, false, "the same file"},
      {{"export", file, "-o", dir / "a.NVD"}, 2, false, "the same file"},
      {{"export", file, "-o", dir / "x.csv", "--replace"}, 2, false, "does not apply"},
      {{"import", dir / "nofile.dat", good}, 2, false, ""},
      {{"import", file, good, "--start", "120"}, 0, true, "Line 4: the mode is not available on this radio"},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    // --lang en goes on every case, so the expected messages are the English ones.
    args.insert(args.end(), {"--lang", "en"});
    const RunResult r = RunTool(args);
    EXPECT_EQ(r.exitCode, c.exit) << Describe(r);
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << Describe(r);
    // Every case but the last must leave the data file byte for byte as it was.
    EXPECT_EQ(ReadAll(file) != before, c.changes) << Describe(r);
  }
  const Document after = clitest::OpenSaved(file);
  // The index is negative when channel 120 is missing, hence the ASSERT before Channels is
  // indexed.
  const int at = FindChannel(after.working, 120);
  ASSERT_GE(at, 0);
  // RxFre holds the frequency as digits with no point: 446.1 in the CSV is stored as "44610000".
  EXPECT_EQ(after.working.Channels[static_cast<std::size_t>(at)].RxFre.Trimmed(), "44610000");
}

}  // namespace
}  // namespace tq::clitest
