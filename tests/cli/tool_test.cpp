// tq318 as a user runs it: the built program against the simulated radio on
// a pseudo-terminal. Every transfer, each way it can fail and its exit
// status, the answers without a terminal, a protected radio, and show --json
// of a file written by the program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "app/core/LanguageTexts.h"
#include "cli/ImageFields.h"
#include "link/ModCommFun.h"
#include "model/DataFile.h"
#include "model/ImageFile.h"
#include "model/NewDocument.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"
#include "support/OpenedDocument.h"
#include "support/TempDir.h"
#include "support/TextSearch.h"

namespace tq::clitest {
namespace {

using fakes::Contains;

using Args = std::vector<std::string>;

// Loads english.ini from TQ_PROGRAM_DIR once, on the first call, and every test shares it.
// Expectations built from it follow whatever wording the language file holds, so a test breaks
// only when the tool prints a different key.
const LanguageTexts& English() {
  static const LanguageTexts texts(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  return texts;
}
// Looks a key up in the shared English texts. The tests pass --lang en (through Link) so the tool
// prints these same strings.
std::string Text(int key) { return English().Text(key); }

// Copies the whole file into unsigned bytes, so indexing and comparisons see values 0..255 and not
// possibly signed chars.
std::vector<std::uint8_t> Bytes(const std::string& path) {
  const std::string s = fakes::ReadAll(path);
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// Message attached to a failed expectation: exit status and both output streams, so a failing case
// shows what the tool actually said.
std::string Describe(const RunResult& r) { return "exit " + std::to_string(r.exitCode) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err; }

// A document with a few channels of every kind and settings away from their
// defaults, in the form a read gives back.
Document SampleDocument() {
  // Starts from a cleared document. The date is a fixed value, so whatever the clear derives from
  // it is the same on every run.
  Document doc;
  ClearDocument(doc, CalendarDate{2024, 5, 6});
  // ReadableFields leaves FormatTag out, so this value is never compared against what a read
  // brings back; only show --json checks it.
  doc.working.FormatTag = kOwnVersion;
  RadioImage& image = doc.working;
  image.ChannelCount = 4;
  // Each sample channel gets the seven-digit zero offset. Entry 2 later gets 0500000, which shows
  // the same width read as 5 MHz.
  auto channel = [](int number, const char* rx) {
    ChannelRecord c = NewChannelRecord(number, rx);
    c.OffSet = "0000000";
    return c;
  };
  // Channel numbers 1, 5, 17 and 128 sit in entries 0 to 3, so a channel's number differs from its
  // array index. The verify test reports entry 1 as "CH 5".
  image.Channels[0] = channel(1, "43510000");
  image.Channels[1] = channel(5, "44000625");
  image.Channels[1].RxStep = 1;
  image.Channels[1].TxStep = 1;
  // Receive and transmit tones differ on purpose, so a swap of the two fields would show in
  // ReadableFields and in show --json (TxTone 200).
  image.Channels[1].RxTone = 12;
  image.Channels[1].TxTone = 200;
  image.Channels[1].TxPower = 0;
  image.Channels[1].ScanSkip = 1;
  image.Channels[1].ChSpace = 2;
  image.Channels[1].AutoDial1 = 3;
  // Entry 2 receives at 46000000 (460.00000 MHz) with offset 0500000 (5 MHz) and direction 2. The
  // show test expects 465.00000 from it, so direction 2 adds the offset.
  image.Channels[2] = channel(17, "46000000");
  image.Channels[2].OffSet = "0500000";
  image.Channels[2].OffSetDir = 2;
  image.Channels[2].BusyLock = 1;
  image.Channels[2].PttId = 3;
  image.Channels[3] = channel(128, "47995000");
  image.Channels[3].OptSignal = 1;
  // Unused test pairs as a read gives them back.
  for (std::size_t k = 1; k < image.TestPairs.size(); ++k) image.TestPairs[k] = {FixedText<8>("FFFFFFFF"), FixedText<8>("FFFFFFFF")};
  // Settings from here down are set away from their cleared values, so a field lost or misplaced
  // in packing, saving or JSON output differs from the cleared document and is caught.
  image.Settings.Features.SquelchLevel = 5;
  image.Settings.Features.TotTime = 90;
  image.Settings.Features.VoxDelay = 2;
  image.Settings.Features.ChannelGroup = 3;
  image.Settings.Dtmf.OwnId = "12345";
  image.Settings.Dtmf.OwnIdLength = 5;
  // ShowJsonHoldsEveryFieldOfTheFile reads this entry back as Settings.Dtmf.CodeTable[4].Code and
  // expects the text "12*".
  image.Settings.Dtmf.CodeTable[4] = DtmfCode{3, FixedText<16>("12*")};
  image.Settings.MessageLines[0] = "HELLO";
  image.Settings.Keys.Pf2ShortFunction = 7;
  image.Settings.Alert[AlarmCycle] = 4;
  image.Settings.Scan[Priority1Channel] = 9;
  image.ResetInhibit = 1;
  // Show --json expects this as SideRecord.Flag 1, and ReadableFields compares it through
  // FlattenSide.
  doc.workingSide.Flag = 1;
  // Runs after all image fields are set, so the model record matches the finished image. Show
  // --json later expects Model.ModelName MV734G from it.
  RefreshModelRecord(doc);
  // The reference copies are made equal to the working ones, so both halves of the document agree
  // as they would after a read.
  doc.reference = doc.working;
  doc.referenceSide = doc.workingSide;
  return doc;
}

// A data file written by the program's own save.
std::string SaveSample(const fakes::TempDir& dir, const std::string& name, Document doc = SampleDocument()) {
  // Fake texts and messages take the place of the program's dialogs, so SaveDataFile runs without
  // a screen.
  const fakes::FakeTexts texts;
  fakes::FakeMessages messages;
  // doc is a copy (by value, defaulting to a fresh SampleDocument per call), so setting its
  // fileName never touches the caller's document.
  doc.fileName = dir / name;
  // EXPECT rather than ASSERT: a failed save marks the test failed, but the name is still returned
  // and the test goes on.
  EXPECT_TRUE(SaveDataFile(doc, Ui{texts, messages}));
  return doc.fileName;
}

// The radio memory a write of this document would leave (the tool's new
// document gives the further test pairs their defaults).
std::vector<std::uint8_t> Packed(Document doc) {
  // doc is taken by value, so filling the extra pairs here leaves the caller's document unchanged.
  doc.extraPairs = DefaultExtraPairs();
  // Value-initialised, so every remembered option bit starts at zero for this pack.
  RememberedOptionBits bits{};
  ModCommFun fun(doc, bits);
  // Cleared before packing, so bytes PackImage does not set hold what ClearMain leaves instead of
  // earlier contents.
  fun.ClearMain();
  EXPECT_TRUE(fun.PackImage());
  // ReadSavesTheDataFileAndTheRawBytes compares this vector with == against the 2832-byte raw
  // file. Its size must therefore match as well as its contents.
  return std::vector<std::uint8_t>(fun.Main().begin(), fun.Main().end());
}

// Returns the path dir.Write reports, which tests pass straight to the simulator as --memory.
std::string WriteBytes(const fakes::TempDir& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

// The fields a read brings back, by name: channels and everything the radio
// holds (not the FM presets or the format tag).
std::vector<std::string> ReadableFields(const Document& doc) {
  // One "path=shown" string per field. Since the test compares whole vectors, both documents must
  // flatten in the same order; they do, because the same functions flatten both.
  std::vector<std::string> out;
  // Only the first ChannelCount entries are listed, so entries beyond the count cannot cause a
  // difference.
  for (int i = 0; i < doc.working.ChannelCount; ++i)
    for (const auto& f : cli::FlattenChannel(doc.working.Channels[static_cast<std::size_t>(i)]))
      if (f.path != "Reserved") out.push_back("CH" + std::to_string(i) + "." + f.path + "=" + f.Shown());
  for (const auto& f : cli::FlattenImageWithoutChannels(doc.working))
    if (f.path.rfind("FmPresets", 0) != 0 && f.path != "FormatTag") out.push_back(f.path + "=" + f.Shown());
  // Side record fields are compared too, so the side file written beside the data file is checked
  // along with the image.
  for (const auto& f : cli::FlattenSide(doc.workingSide)) out.push_back(f.path + "=" + f.Shown());
  return out;
}

// The port and language go after the caller's arguments. A test that needs its own --port (see
// EveryFailureHasItsExitStatus) builds its list by hand instead.
Args Link(const Radiosim& sim, Args args) {
  args.push_back("--port");
  args.push_back(sim.Device());
  args.push_back("--lang");
  args.push_back("en");
  return args;
}

// --- Transfers -----------------------------------------------------------------------

TEST(Tq318, ReadSavesTheDataFileAndTheRawBytes) {
  fakes::TempDir dir;
  const Document sample = SampleDocument();
  const auto memory = Packed(sample);
  // The simulator starts from the packed sample. With --options 3 its option byte differs from the
  // packed image, which the check on raw below allows for.
  Radiosim sim({"--memory", WriteBytes(dir, "memory.bin", memory), "--options", "3"});
  ASSERT_TRUE(sim.Running());

  const RunResult r = RunTool(Link(sim, {"read", "--yes", "-o", dir / "r.dat", "--raw", dir / "r.bin"}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  // Progress and result texts go to standard error. Standard output stays empty for a read.
  EXPECT_TRUE(Contains(r.err, Text(9009)));
  EXPECT_EQ(r.out, "");

  // The raw bytes are the radio's memory; the data file and its side file
  // are the program's save of what the read unpacked.
  auto raw = Bytes(dir / "r.bin");
  // The raw file is the radio's whole 2832-byte memory, the same size as sample-radio.bin.
  ASSERT_EQ(raw.size(), 2832u);
  // Copying the packed value into this one byte makes the equality below check every other byte
  // exactly.
  raw[0x0B0C] = memory[0x0B0C];  // the option byte the radio was started with
  EXPECT_TRUE(raw == memory);
  EXPECT_EQ(Bytes(dir / "r.dat").size(), file::kImageSize);
  // The side file takes the data file's name with the extension NVD: r.dat gives r.NVD.
  EXPECT_EQ(Bytes(dir / "r.NVD").size(), file::kSideSize);
  const Document read = OpenSaved(dir / "r.dat");
  EXPECT_EQ(read.fileName, dir / "r.dat");
  // The saved file, opened as the program opens it, must hold every readable field of the sample,
  // in the same order.
  EXPECT_EQ(ReadableFields(read), ReadableFields(sample));
}

TEST(Tq318, WriteSendsTheFileAsTheProgramPacksIt) {
  fakes::TempDir dir;
  // The file is written by the program's own save, so the tool is tested on a real data file and
  // not one it produced itself.
  const std::string file = SaveSample(dir, "a.dat");
  Radiosim sim({"--dump-on-exit", dir / "dump.bin"});
  ASSERT_TRUE(sim.Running());

  const RunResult r = RunTool(Link(sim, {"write", file, "--yes"}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_TRUE(Contains(r.err, Text(9010)));
  // Stopping the simulator makes it write the --dump-on-exit file, which must exist before it is
  // read below.
  sim.Stop();

  const auto dump = Bytes(dir / "dump.bin");
  // Guards the std::equal below, which reads 0x0B00 bytes of the dump and would run past the end
  // of a shorter one.
  ASSERT_GE(dump.size(), 0x0B00u);
  // Packs what the program reads back from the file, not the in-memory sample, so both sides start
  // from the same bytes.
  const auto packed = Packed(OpenSaved(file));
  // Everything up to the model block, which carries the radio's own code and version.
  EXPECT_TRUE(std::equal(packed.begin(), packed.begin() + 0x0B00, dump.begin()));
}

// The sample radio that ./run.sh starts is an ordinary radio: it is read, and
// a write back is accepted.
TEST(Tq318, TheSampleRadioTakesAWrite) {
  fakes::TempDir dir;
  // The sample lives in a "sample" folder beside TQ_DIST_ROOT (its parent path), the memory file
  // ./run.sh gives the simulator.
  const std::string memory =
      (std::filesystem::path(TQ_DIST_ROOT).parent_path() / "sample" / "sample-radio.bin").string();
  // 2832 bytes, the size of a full radio memory as in ReadSavesTheDataFileAndTheRawBytes. A
  // different size stops the test before the simulator starts.
  ASSERT_EQ(FileSize(memory), 2832) << memory;
  Radiosim sim({"--memory", memory});
  ASSERT_TRUE(sim.Running());
  const RunResult read = RunTool(Link(sim, {"read", "--yes", "-q", "-o", dir / "s.dat"}));
  ASSERT_EQ(read.exitCode, 0) << Describe(read);
  const RunResult write = RunTool(Link(sim, {"write", dir / "s.dat", "--yes"}));
  EXPECT_EQ(write.exitCode, 0) << Describe(write);
  EXPECT_TRUE(Contains(write.err, Text(9010))) << write.err;
  // A quiet verify that exits 0 confirms the written data matches the radio after the round trip.
  EXPECT_EQ(RunTool(Link(sim, {"verify", dir / "s.dat", "--yes", "-q"})).exitCode, 0);
}

TEST(Tq318, VerifyMatchesAfterAWriteAndNamesAChangedField) {
  fakes::TempDir dir;
  const std::string file = SaveSample(dir, "a.dat");
  Radiosim sim;
  ASSERT_TRUE(sim.Running());
  // Writes the sample first, so the first verify compares the file with what it just put into the
  // radio.
  ASSERT_EQ(RunTool(Link(sim, {"write", file, "--yes", "-q"})).exitCode, 0);

  const RunResult same = RunTool(Link(sim, {"verify", file, "--yes"}));
  EXPECT_EQ(same.exitCode, 0) << Describe(same);
  EXPECT_TRUE(Contains(same.out, "holds the data")) << same.out;

  // One byte of the file changed: channel 5's power (entry 1) from 0 to 2.
  auto bytes = Bytes(file);
  // Offset of TxPower in entry 1 (channel 5): the channel table start, plus one channel record,
  // plus the field's offset inside a record.
  const std::size_t at = file::kChannels + 1 * file::kChannelSize + file::ch::TxPower;
  // Confirms the sample's value of 0 before changing it, so the expected "(0)" and "(2)" in the
  // message are the real radio and file values.
  ASSERT_EQ(bytes[at], 0);
  bytes[at] = 2;
  WriteBytes(dir, "a.dat", bytes);
  const RunResult changed = RunTool(Link(sim, {"verify", file, "--yes"}));
  // A mismatch exits 1. The report gives the channel by its number, both values with their English
  // labels, a count and the block address.
  EXPECT_EQ(changed.exitCode, 1) << Describe(changed);
  EXPECT_TRUE(Contains(changed.out, "CH 5 TxPower: radio " + Text(14014) + " (0), file " + Text(14016) + " (2)"))
      << changed.out;
  EXPECT_TRUE(Contains(changed.out, "1 field differs")) << changed.out;
  EXPECT_TRUE(Contains(changed.out, "0x0040")) << changed.out;  // the block of slot 4

  // A value no page offers (power 7 would reach the Reverse bit): named,
  // nothing compared and nothing sent.
  bytes[at] = 7;
  // The file now holds a power value no page offers. Verify exits 1, names the field on standard
  // error and compares nothing.
  WriteBytes(dir, "a.dat", bytes);
  const RunResult bent = RunTool(Link(sim, {"verify", file, "--yes"}));
  EXPECT_EQ(bent.exitCode, 1) << Describe(bent);
  EXPECT_TRUE(Contains(bent.err, "CH-5 TxPower = 7")) << bent.err;
  // Write refuses the same file before sending. Text 9010, printed by a successful write, must not
  // appear.
  const RunResult refused = RunTool(Link(sim, {"write", file, "--yes"}));
  EXPECT_EQ(refused.exitCode, 1) << Describe(refused);
  EXPECT_TRUE(Contains(refused.err, Text(9090))) << refused.err;
  EXPECT_TRUE(Contains(refused.err, "CH-5 TxPower = 7")) << refused.err;
  EXPECT_FALSE(Contains(refused.err, Text(9010))) << refused.err;

  // The first-digit time and delay, like every other setting: only the steps
  // of 100 ms their lists show (a stored 3 is 150 ms).
  bytes[at] = 2;
  // Each pass copies the restored bytes into bent2 and sets 3 at offset 2 or 4 of the DTMF
  // settings, so each case bends exactly one byte. Both verify and write must name the field and
  // refuse.
  for (const auto& [offset, name] : {std::pair{2, "Settings.Dtmf.FirstDigitTime = 3"},
                                     std::pair{4, "Settings.Dtmf.FirstDigitDelay = 3"}}) {
    auto bent2 = bytes;
    bent2[file::kSettings + file::set::Dtmf + static_cast<std::size_t>(offset)] = 3;
    WriteBytes(dir, "a.dat", bent2);
    const RunResult odd = RunTool(Link(sim, {"verify", file, "--yes"}));
    EXPECT_EQ(odd.exitCode, 1) << Describe(odd);
    EXPECT_TRUE(Contains(odd.err, name)) << odd.err;
    const RunResult oddWrite = RunTool(Link(sim, {"write", file, "--yes"}));
    EXPECT_EQ(oddWrite.exitCode, 1) << Describe(oddWrite);
    EXPECT_TRUE(Contains(oddWrite.err, Text(9090))) << oddWrite.err;
    EXPECT_TRUE(Contains(oddWrite.err, name)) << oddWrite.err;
  }
}

TEST(Tq318, InfoPrintsEveryFieldByItsLabel) {
  Radiosim sim;
  ASSERT_TRUE(sim.Running());
  const RunResult r = RunTool(Link(sim, {"info"}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  // Sixteen keys minus 21012 leaves fifteen labels, each of which must appear in the info output.
  for (int key = 21001; key <= 21016; ++key) {
    if (key == 21012) continue;  // the description's second label line
    EXPECT_TRUE(Contains(r.out, Text(key))) << key << "\n" << r.out;
  }
  // Values of the simulated radio's information block.
  EXPECT_TRUE(Contains(r.out, "2024010100000001")) << r.out;
  EXPECT_TRUE(Contains(r.out, "SIM DEALER")) << r.out;

  // The same simulated radio's information block as JSON, with the values keyed by field name.
  const RunResult json = RunTool(Link(sim, {"info", "--json"}));
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  const QJsonObject info = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  EXPECT_EQ(info.value("SerialNumber").toString(), "2024010100000001");
  EXPECT_EQ(info.value("Seller").toString(), "RADIOSIM");
  // The default of -1 makes a missing or non-numeric key fail, where it would otherwise read 0 and
  // pass.
  EXPECT_EQ(info.value("InfoBandCode").toInt(-1), 0);
}

// --- Failures and their exit status ---------------------------------------------------------

struct Failure {
  // Label for the case, printed with each failed expectation so the failing row of the table can
  // be found.
  const char* what;
  // Arguments for the simulator, which choose how the radio misbehaves. Empty means an ordinary
  // radio.
  Args simArgs;
  Args toolArgs;   // {FILE} stands for the sample data file, {OUT} for an output file
  // In the table, 2 goes with bad arguments, files or folders, and 1 with the link, the radio or a
  // refused question.
  int exitCode;
  // Each text only has to occur somewhere on standard error; order and other lines are not
  // checked.
  std::vector<std::string> said;  // texts on standard error
};

TEST(Tq318, EveryFailureHasItsExitStatus) {
  // Placeholders stand for paths made fresh in each case's own folder. {BAD}, {UNSENDABLE},
  // {MISSING} and {NOFOLDER} are filled in the loop below.
  const std::vector<Failure> cases = {
      {"read without --yes and without a terminal", {}, {"read", "-o", "{OUT}"}, 1,
       {Text(9004), "--yes", "tq318: read cancelled; nothing was sent"}},
      {"write without --yes and without a terminal", {}, {"write", "{FILE}"}, 1, {Text(9005)}},
      {"no such port", {}, {"read", "--yes", "-o", "{OUT}", "--port", "/dev/nonexistent-tty"}, 1,
       {Text(9003), "/dev/nonexistent-tty: " + Text(9080), "tq318: read failed: the port did not open"}},
      {"radio stops answering", {"--silent-after", "3"}, {"read", "--yes", "-o", "{OUT}"}, 1,
       {Text(9008), "tq318: read failed: the radio stopped answering at block 0x"}},
      {"radio stops answering, two restarts",
       {"--silent-after", "3"},
       {"read", "--yes", "-o", "{OUT}", "--retries", "2"},
       1,
       {"1 more restart", "0 more restarts", "no restarts left"}},
      {"remote kill", {"--options", "8"}, {"write", "{FILE}", "--yes"}, 1,
       {Text(9031), "tq318: write failed: the radio refuses programming"}},
      {"remote stun", {"--options", "4"}, {"write", "{FILE}", "--yes"}, 1, {Text(9032)}},
      {"other model", {"--model", "MV734"}, {"write", "{FILE}", "--yes"}, 1,
       {Text(9012), "PC is TQ-318", "Radio is TQ-318G", "tq318: write failed: the radio does not fit the data"}},
      {"band of another group", {"--band", "8"}, {"write", "{FILE}", "--yes"}, 1, {Text(9030)}},
      {"firmware of another version", {"--firmware", "V999"}, {"read", "--yes", "-o", "{OUT}"}, 1,
       {Text(9062), "does not start another version"}},
      {"not a data file", {}, {"write", "{BAD}", "--yes"}, 2, {Text(9065)}},
      {"missing file", {}, {"write", "{MISSING}", "--yes"}, 2, {Text(9002)}},
      {"unknown option", {}, {"write", "{FILE}", "--frobnicate"}, 2, {"unknown option '--frobnicate'", "Try 'tq318 write --help'."}},
      {"read into a missing folder", {}, {"read", "--yes", "-o", "{NOFOLDER}"}, 2, {Text(9009), Text(9034)}},
      {"a channel that cannot be sent", {}, {"verify", "{UNSENDABLE}", "--yes"}, 1, {"channel 5", "not a number"}},
      {"unreadable password file", {}, {"read", "--yes", "-o", "{OUT}", "--password-file", "{MISSING}"}, 2,
       {"password file"}},
  };
  // Each case gets a new folder, files and simulator, so nothing one case writes or changes in the
  // radio reaches the next.
  for (const Failure& c : cases) {
    fakes::TempDir dir;
    const std::string file = SaveSample(dir, "a.dat");
    // Starts with "X200" instead of the V200 tag the program writes, so the tool must turn it down
    // as a data file.
    const std::string bad = dir.Write("bad.dat", "X200" + std::string(8593, '\0'));
    Document unsendable = SampleDocument();
    // A receive frequency with letters in it. It saves, but cannot be sent; entry 1 is channel 5,
    // which the case expects to be named.
    unsendable.working.Channels[1].RxFre = "4A0B0000";
    const std::string unsendableFile = SaveSample(dir, "unsendable.dat", unsendable);
    // Each case's simulator arguments pick the fault, such as answering only three times with
    // --silent-after 3.
    Radiosim sim(c.simArgs);
    ASSERT_TRUE(sim.Running()) << c.what;
    Args args;
    // Swaps each placeholder for its path and leaves every other argument as written.
    for (const std::string& a : c.toolArgs) {
      if (a == "{FILE}") args.push_back(file);
      else if (a == "{OUT}") args.push_back(dir / "out.dat");
      else if (a == "{BAD}") args.push_back(bad);
      else if (a == "{UNSENDABLE}") args.push_back(unsendableFile);
      else if (a == "{MISSING}") args.push_back(dir / "missing.dat");
      else if (a == "{NOFOLDER}") args.push_back(dir / "no/such/folder/out.dat");
      else args.push_back(a);
    }
    // The radio's port first: a later --port of the case overrides it.
    Args full = {args[0], "--port", sim.Device(), "--lang", "en"};
    // The case's arguments after its command come after the simulator's port, so a case's own
    // --port, as in "no such port", comes later.
    full.insert(full.end(), args.begin() + 1, args.end());
    const RunResult r = RunTool(full);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << Describe(r);
    for (const std::string& s : c.said) EXPECT_TRUE(Contains(r.err, s)) << c.what << ": " << s << "\n" << r.err;
    // Nothing is written unless the read succeeded.
    EXPECT_LT(FileSize(dir / "out.dat"), 0) << c.what;
    EXPECT_LT(FileSize(dir / "out.NVD"), 0) << c.what;
  }
}

TEST(Tq318, TheBandGroupQuestionIsAnsweredByYes) {
  fakes::TempDir dir;
  const std::string file = SaveSample(dir, "a.dat");
  // Band 1 raises the band group question. With --yes it counts as answered, and the write
  // succeeds after printing text 9014.
  Radiosim sim({"--band", "1"});
  ASSERT_TRUE(sim.Running());
  const RunResult r = RunTool(Link(sim, {"write", file, "--yes"}));
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_TRUE(Contains(r.err, Text(9014)));
}

TEST(Tq318, AnEchoingCableWorksToo) {
  fakes::TempDir dir;
  const std::string file = SaveSample(dir, "a.dat");
  // With --echo the simulator sends back what it receives, as some cables do. Write and verify
  // must still work.
  Radiosim sim({"--echo"});
  ASSERT_TRUE(sim.Running());
  ASSERT_EQ(RunTool(Link(sim, {"write", file, "--yes", "-q"})).exitCode, 0);
  const RunResult r = RunTool(Link(sim, {"verify", file, "--yes", "-q"}));
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.out, "");  // quiet: nothing when they match
}

TEST(Tq318, LostRepliesAreAskedForAgain) {
  fakes::TempDir dir;
  // Every fortieth reply is dropped, so a full read meets lost replies more than once.
  Radiosim sim({"--drop-every", "40"});
  ASSERT_TRUE(sim.Running());
  // Every 40th reply is lost; the resends of a block carry the read through.
  const RunResult r = RunTool(Link(sim, {"read", "--yes", "-o", dir / "r.dat", "--retries", "1"}));
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  // A full-size data file is proof the read finished despite the lost replies.
  EXPECT_EQ(FileSize(dir / "r.dat"), static_cast<long long>(file::kImageSize));
}

// --- The radio password --------------------------------------------------------------------

TEST(Tq318, AProtectedRadioNeedsItsPassword) {
  fakes::TempDir dir;
  // The simulated radio is protected with password ab12.
  Radiosim sim({"--password", "ab12"});
  ASSERT_TRUE(sim.Running());
  // The trailing newline must not count as part of the password, since the "file" case expects
  // success.
  const std::string pwFile = dir.Write("pw", "ab12\n");
  struct Case {
    const char* what;
    Args extra;
    std::map<std::string, std::string> env;
    int exitCode;
  };
  // "none" sets the variable empty, which the tool must treat as no password. "wrong" differs only
  // in letter case, so the password match is case-sensitive. In the last row the option wins over
  // the environment.
  const std::vector<Case> cases = {
      {"none", {}, {{"TQ318_PASSWORD", ""}}, 1},
      {"wrong", {"--password", "AB12"}, {}, 1},
      {"option", {"--password", "ab12"}, {}, 0},
      {"file", {"--password-file", pwFile}, {}, 0},
      {"environment", {}, {{"TQ318_PASSWORD", "ab12"}}, 0},
      {"option before environment", {"--password", "ab12"}, {{"TQ318_PASSWORD", "nope"}}, 0},
  };
  for (const Case& c : cases) {
    // The pointer difference gives the row index, so each case writes its own p-0.dat to p-5.dat
    // and an earlier case's file cannot satisfy a later check.
    const std::string out = dir / (std::string("p-") + std::to_string(&c - cases.data()) + ".dat");
    Args args = Link(sim, {"read", "--yes", "-o", out});
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    RunOptions options;
    options.env = c.env;
    const RunResult r = RunTool(args, options);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << Describe(r);
    // The output file exists exactly when the case succeeds.
    EXPECT_EQ(FileSize(out) >= 0, c.exitCode == 0) << c.what;
    if (c.exitCode != 0) {
      EXPECT_TRUE(Contains(r.err, "PassWord Failure!")) << c.what << "\n" << r.err;
    }
    // Checked in every case, failed or not, on both streams.
    EXPECT_FALSE(Contains(r.out + r.err, "ab12")) << c.what << ": the password is never printed";
  }
}

TEST(Tq318, OnATerminalTheToolAsks) {
  fakes::TempDir dir;
  Radiosim sim({"--password", "ab12"});
  ASSERT_TRUE(sim.Running());
  // The prompt for a question with two buttons, built from the two English button texts in
  // brackets, as the tool shows it.
  const std::string buttons = "[" + Text(9017) + " / " + Text(9018) + "]";

  RunOptions answered;
  answered.terminal = true;
  // Each pair is a prompt to wait for and the reply to type: first the read question, then the
  // password prompt.
  answered.dialogue = {{buttons, "ok\n"}, {Text(23101), "ab12\n"}};
  const RunResult ok = RunTool(Link(sim, {"read", "-o", dir / "t.dat"}), answered);
  EXPECT_EQ(ok.exitCode, 0) << Describe(ok);
  EXPECT_TRUE(Contains(ok.err, Text(9004)));
  // On standard error only the prompts should appear; the typed password must not come back.
  EXPECT_FALSE(Contains(ok.err, "ab12")) << "typed without echo";
  EXPECT_EQ(FileSize(dir / "t.dat"), static_cast<long long>(file::kImageSize));

  RunOptions refused;
  refused.terminal = true;
  // Refusing the first question must end with exit 1 and no data file.
  refused.dialogue = {{buttons, "cancel\n"}};
  const RunResult cancel = RunTool(Link(sim, {"read", "-o", dir / "c.dat"}), refused);
  EXPECT_EQ(cancel.exitCode, 1) << Describe(cancel);
  EXPECT_LT(FileSize(dir / "c.dat"), 0);
}

TEST(Tq318, TheBandGroupQuestionCanBeRefusedOnATerminal) {
  fakes::TempDir dir;
  const std::string file = SaveSample(dir, "a.dat");
  Radiosim sim({"--band", "1", "--dump-on-exit", dir / "dump.bin"});
  ASSERT_TRUE(sim.Running());
  const std::string buttons = "[" + Text(9017) + " / " + Text(9018) + "]";
  RunOptions options;
  options.terminal = true;
  // The first question, the write itself, is accepted. The second, the band group question, is
  // refused.
  options.dialogue = {{buttons, "ok\n"}, {buttons, "cancel\n"}};
  const RunResult r = RunTool(Link(sim, {"write", file}), options);
  EXPECT_EQ(r.exitCode, 1) << Describe(r);
  EXPECT_TRUE(Contains(r.err, Text(9005)));
  EXPECT_TRUE(Contains(r.err, Text(9014)));
  // Nothing was written: the radio's channel memory is still erased.
  sim.Stop();
  const auto dump = Bytes(dir / "dump.bin");
  ASSERT_GE(dump.size(), 0x0800u);
  // The first 0x0800 bytes of the simulator's memory must still be all 0xFF, so nothing was sent
  // after the refusal.
  EXPECT_TRUE(std::all_of(dump.begin(), dump.begin() + 0x0800, [](std::uint8_t b) { return b == 0xFF; }));
}

// --- Files ----------------------------------------------------------------------------------

QJsonValue At(const QJsonObject& root, const std::string& path) {
  // "Settings.Dtmf.CodeTable[3].Code"
  QJsonValue v = root;
  // Walks the path one step at a time. For "Settings.Dtmf.CodeTable[3].Code" that is key Settings,
  // key Dtmf, key CodeTable, index 3, key Code.
  std::size_t i = 0;
  while (i < path.size()) {
    // Dots only separate steps and are skipped.
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      const std::size_t close = path.find(']', i);
      // The digits between the brackets become an array index; the text up to the closing bracket
      // is read as a number.
      v = v.toArray().at(std::stoi(path.substr(i + 1, close - i - 1)));
      i = close + 1;
      continue;
    }
    // A key runs to the next dot or bracket, or to the end of the path.
    const std::size_t end = path.find_first_of(".[", i);
    const std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
    // A missing key gives an undefined value, which fails the isString or isDouble check in the
    // test.
    v = v.toObject().value(QString::fromStdString(key));
    i = end == std::string::npos ? path.size() : end;
  }
  return v;
}

TEST(Tq318, ShowJsonHoldsEveryFieldOfTheFile) {
  fakes::TempDir dir;
  const std::string file = SaveSample(dir, "a.dat");
  const RunResult r = RunTool({"show", file, "--json"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  // Parsing must report no error, so output with trailing text or a partial document fails here,
  // not as a string of missing fields.
  QJsonParseError error{};
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
  const QJsonObject root = json.object();

  // A few fields named outright, as the records name them.
  const Document doc = OpenSaved(file);
  // Fields are named as the records name them: FormatTag, ChNo, RxFre and so on.
  EXPECT_EQ(root.value("FormatTag").toString(), "V200");
  EXPECT_EQ(root.value("ChannelCount").toInt(), 4);
  const QJsonArray channels = root.value("Channels").toArray();
  ASSERT_EQ(channels.size(), 4);
  EXPECT_EQ(channels[1].toObject().value("ChNo").toInt(), 5);
  EXPECT_EQ(channels[1].toObject().value("RxFre").toString(), "44000625");
  EXPECT_EQ(channels[1].toObject().value("TxTone").toInt(), 200);
  EXPECT_EQ(channels[2].toObject().value("OffSet").toString(), "0500000");
  EXPECT_EQ(channels[2].toObject().value("OffSetDir").toInt(), 2);
  EXPECT_EQ(At(root, "Settings.Features.SquelchLevel").toInt(), 5);
  EXPECT_EQ(At(root, "Settings.Dtmf.CodeTable[4].Code").toString(), "12*");
  EXPECT_EQ(At(root, "Settings.MessageLines[0]").toString(), "HELLO");
  EXPECT_EQ(At(root, "Settings.Scan.Priority1Channel").toInt(), 9);
  EXPECT_EQ(At(root, "Model.ModelName").toString(), "MV734G");
  EXPECT_EQ(At(root, "ResetInhibit").toInt(), 1);
  EXPECT_EQ(At(root, "SideRecord.Tag").toString(), "V200");
  EXPECT_EQ(At(root, "SideRecord.Flag").toInt(), 1);

  // Then every field of the file read back by the program's Open.
  std::vector<cli::FlatField> all = cli::FlattenImageWithoutChannels(doc.working);
  for (const auto& f : cli::FlattenSide(doc.workingSide)) all.push_back(f);
  for (int i = 0; i < doc.working.ChannelCount; ++i)
    for (auto f : cli::FlattenChannel(doc.working.Channels[static_cast<std::size_t>(i)])) {
      // Channel fields take the same Channels[i] prefix the JSON uses, with i the array index and
      // not the channel number.
      f.path = "Channels[" + std::to_string(i) + "]." + f.path;
      all.push_back(f);
    }
  // Makes sure the loop below checks a real number of fields and cannot pass on an almost empty
  // list.
  ASSERT_GT(all.size(), 250u);
  for (const auto& f : all) {
    const QJsonValue v = At(root, f.path);
    // Text fields must be JSON strings, and number fields JSON numbers compared as integers.
    if (f.isText) {
      ASSERT_TRUE(v.isString()) << f.path;
      EXPECT_EQ(v.toString().toStdString(), f.text) << f.path;
    } else {
      ASSERT_TRUE(v.isDouble()) << f.path;
      EXPECT_EQ(v.toInt(), f.number) << f.path;
    }
  }
  // Nothing but the image's fields and the side record at the top.
  EXPECT_EQ(root.keys().size(), 9);
}

TEST(Tq318, ShowListsTheChannelsInTheChosenLanguage) {
  fakes::TempDir dir;
  const std::string file = SaveSample(dir, "a.dat");
  // LC_ALL=C with LANG set to English must give English channel headings.
  const RunResult en = RunTool({"show", file}, RunOptions{.env = {{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}});
  ASSERT_EQ(en.exitCode, 0) << Describe(en);
  EXPECT_TRUE(Contains(en.out, Text(14002)));
  // 46000000 is 460.00000 MHz; the offset 0500000 is 5 MHz and direction 2 adds it, giving
  // 465.00000.
  EXPECT_TRUE(Contains(en.out, "465.00000")) << en.out;  // channel 17 with its offset

  // The Chinese texts are loaded from the same program folder, so the expectation follows that
  // language file.
  const LanguageTexts chinese(std::string(TQ_PROGRAM_DIR) + "/language/chinese.ini");
  const RunResult zh = RunTool({"show", file}, RunOptions{.env = {{"LC_ALL", "zh_CN.UTF-8"}}});
  ASSERT_EQ(zh.exitCode, 0) << Describe(zh);
  EXPECT_TRUE(Contains(zh.out, chinese.Text(14002))) << zh.out;
  // --lang en takes priority over a Chinese locale.
  const RunResult forced = RunTool({"show", file, "--lang", "en"}, RunOptions{.env = {{"LC_ALL", "zh_CN.UTF-8"}}});
  EXPECT_TRUE(Contains(forced.out, Text(14002)));
}

TEST(Tq318, NewFollowsTheNewDocumentRules) {
  fakes::TempDir dir;
  // A model and band can be given by name or label, as with "400 - 480 MHz", as well as by number.
  const RunResult one = RunTool({"new", "--model", "TQ-318G", "--band", "400 - 480 MHz", "-o", dir / "one.dat"});
  ASSERT_EQ(one.exitCode, 0) << Describe(one);
  // --initialise creates more channels, so the initialised file must hold at least as many as the
  // plain one.
  const RunResult all = RunTool({"new", "--model", "MV734", "--band", "0", "--initialise", "-o", dir / "all.dat"});
  ASSERT_EQ(all.exitCode, 0) << Describe(all);
  const Document a = OpenSaved(dir / "one.dat");
  const Document b = OpenSaved(dir / "all.dat");
  EXPECT_EQ(TrimFixed(a.working.Model.ModelName.Raw()), "MV734");
  EXPECT_EQ(a.working.ChannelCount, 1);
  EXPECT_EQ(a.working.Channels[0].ChNo, 1);
  EXPECT_GE(b.working.ChannelCount, a.working.ChannelCount);
  // The side file of a new document is 5 bytes long.
  EXPECT_EQ(FileSize(dir / "one.NVD"), 5);

  // Band 15 is unknown, and an unknown model is refused too; neither leaves a file.
  const RunResult band = RunTool({"new", "--model", "MV734", "--band", "15", "-o", dir / "x.dat"});
  EXPECT_EQ(band.exitCode, 2);
  EXPECT_TRUE(Contains(band.err, "unknown band"));
  const RunResult model = RunTool({"new", "--model", "XYZ", "--band", "0", "-o", dir / "x.dat"});
  EXPECT_EQ(model.exitCode, 2);
  EXPECT_LT(FileSize(dir / "x.dat"), 0);
}

TEST(Tq318, EditSetsChannelItemsByTheTableRules) {
  fakes::TempDir dir;
  ASSERT_EQ(RunTool({"new", "--model", "MV734G", "--band", "0", "-o", dir / "e.dat"}).exitCode, 0);

  // Channel 5 does not exist: typing its receive frequency creates it; then its tone.
  const RunResult created =
      RunTool({"edit", dir / "e.dat", "--channel", "5", "--item", "1", "--value", "435.1", "--item", "4", "--value", "12"});
  ASSERT_EQ(created.exitCode, 0) << Describe(created);
  Document doc = OpenSaved(dir / "e.dat");
  ASSERT_EQ(doc.working.ChannelCount, 2);
  const ChannelRecord& c = doc.working.Channels[1];
  EXPECT_EQ(c.ChNo, 5);
  EXPECT_EQ(c.RxFre.Raw(), "43510000");
  // A channel created by typing its frequency starts with transmit power 2.
  EXPECT_EQ(c.TxPower, 2);
  EXPECT_EQ(c.RxTone, 12);
  EXPECT_EQ(c.TxTone, 12);  // the first tone set on a channel without tones sets both

  // A transmit offset with the offset habit, then an out-of-band receive frequency: clamped to the
  // band edge with the warning printed; the offset would carry the transmit frequency out of the
  // band too, so it is clamped onto the receive frequency and the channel becomes simplex.
  const RunResult offset = RunTool({"edit", dir / "e.dat", "--channel", "5", "--offset-display", "--item", "2",
                                    "--value", "+5", "--item", "1", "--value", "500"});
  ASSERT_EQ(offset.exitCode, 0) << Describe(offset);
  // Text 9021 is the warning printed when a frequency is clamped to the band edge.
  EXPECT_TRUE(Contains(offset.err, Text(9021))) << offset.err;
  doc = OpenSaved(dir / "e.dat");
  // 500 MHz is clamped to 48000000, which is 480.00000 MHz, the top of band 0.
  EXPECT_EQ(doc.working.Channels[1].RxFre.Raw(), "48000000");
  // The offset would put the transmit frequency above the band, so it is dropped and direction 0
  // makes the channel simplex.
  EXPECT_EQ(doc.working.Channels[1].OffSetDir, 0);
  ASSERT_EQ(RunTool({"edit", dir / "e.dat", "--channel", "5", "--offset-display", "--item", "2", "--value", "-5"})
                .exitCode,
            0);
  doc = OpenSaved(dir / "e.dat");
  // With the offset habit, "-5" stores direction 1 and offset 0500000; the sign picks the
  // direction and the magnitude is the 5 MHz offset.
  EXPECT_EQ(doc.working.Channels[1].OffSetDir, 1);
  EXPECT_EQ(doc.working.Channels[1].OffSet.Raw(), "0500000");

  // Clearing the receive frequency removes the channel, but never the last one.
  ASSERT_EQ(RunTool({"edit", dir / "e.dat", "--channel", "5", "--item", "1", "--value", ""}).exitCode, 0);
  // Channel 1 is then the only channel left, so clearing its frequency must leave it in place.
  ASSERT_EQ(RunTool({"edit", dir / "e.dat", "--channel", "1", "--item", "1", "--value", ""}).exitCode, 0);
  doc = OpenSaved(dir / "e.dat");
  ASSERT_EQ(doc.working.ChannelCount, 1);
  EXPECT_EQ(doc.working.Channels[0].ChNo, 1);

  // A value out of its list's range changes nothing.
  const std::string before = fakes::ReadAll(dir / "e.dat");
  // Item 6 with value 7 is out of its list. The edit exits 2, and the byte-for-byte comparison
  // shows nothing was saved.
  const RunResult bad = RunTool({"edit", dir / "e.dat", "--channel", "1", "--item", "6", "--value", "7"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(fakes::ReadAll(dir / "e.dat"), before);

  // A frequency the table's key filter would never let through is refused,
  // not turned into the lower band limit.
  for (const std::string& value : {std::string("435,1"), std::string("nan"), std::string("435.1abc"),
                                   std::string("0x1B3"), std::string("\xEF\xBC\x94\xEF\xBC\x93\xEF\xBC\x95"),
                                   std::string("+435"), std::string("435\t")}) {
    // Items 1 and 2 both take frequencies. Each value is refused for both, without the clamping
    // warning, because it never becomes a number to clamp.
    for (const char* item : {"1", "2"}) {
      const RunResult refused = RunTool({"edit", dir / "e.dat", "--channel", "1", "--item", item, "--value", value});
      EXPECT_EQ(refused.exitCode, 2) << item << " " << value << Describe(refused);
      EXPECT_FALSE(Contains(refused.err, Text(9021))) << refused.err;
      EXPECT_EQ(fakes::ReadAll(dir / "e.dat"), before) << value;
    }
  }
  // Signs belong to an offset, typed only with the offset habit.
  EXPECT_EQ(RunTool({"edit", dir / "e.dat", "--channel", "1", "--item", "2", "--value", "+5"}).exitCode, 2);
}

TEST(Tq318, HelpVersionAndPorts) {
  const RunResult help = RunTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Contains(help.out, "Usage: tq318 COMMAND"));
  const RunResult readHelp = RunTool({"read", "--help"});
  EXPECT_EQ(readHelp.exitCode, 0);
  EXPECT_TRUE(Contains(readHelp.out, "--password-file"));
  const RunResult version = RunTool({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The version printed must include V2.00.
  EXPECT_TRUE(Contains(version.out, "V2.00"));
  EXPECT_EQ(RunTool({"ports"}).exitCode, 0);
  // No command at all is a usage error and exits 2.
  EXPECT_EQ(RunTool({}).exitCode, 2);
}

}  // namespace
}  // namespace tq::clitest
