// Channel lists in the generic CSV layout: the reader, the import through the
// channel store with its refusals, the export, and hostile files.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "ChannelsFixture.h"
#include "channels/core/ChannelCsv.h"
#include "channels/core/CsvTable.h"
#include "model/DataFile.h"
#include "model/ModShowFreFun.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using testing_channels::PutChannel;
using testing_channels::World;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TQ_SOURCE_DIR) + "/tests/channels/csv/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The tone index of a tone list text ("100.0", "023N", "754I"), found in the list itself.
int T(const std::string& text) {
  if (text.empty()) return 0;
  for (int i = 1; i < kToneCount; ++i)
    if (ToneList()[i] == text) return i;
  ADD_FAILURE() << "no tone " << text;
  return -1;
}

// Header in the column order the export writes, ending in CRLF. It has 21 columns; the rows built
// below match that count, except one that deliberately goes past it. The export test also compares
// it byte for byte with the start of the exported text.
const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// --- The reader ---------------------------------------------------------------------

TEST(CsvReader, QuotesLineEndsMarkAndBlankLines) {
  const auto r = ReadCsv("\xEF\xBB\xBF" "a,\"b,1\",\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\",x\rlast,\"\"\n\n");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.records.size(), 3u);
  EXPECT_EQ(r.records[0].fields, (std::vector<std::string>{"a", "b,1", "say \"hi\""}));
  EXPECT_EQ(r.records[0].line, 1);
  EXPECT_EQ(r.records[1].fields, (std::vector<std::string>{"two\nlines", "x"}));
  EXPECT_EQ(r.records[1].line, 3);
  EXPECT_EQ(r.records[2].fields, (std::vector<std::string>{"last", ""}));
  EXPECT_EQ(r.records[2].line, 5);
}

TEST(CsvReader, WriterQuotesWhatNeedsIt) {
  // Only fields that need it are quoted: a comma, a quote (doubled inside) or a leading space. The
  // empty field stays bare, and the line always ends in CRLF.
  EXPECT_EQ(CsvLine({"a", "b,c", "d\"e", "", " f"}), "a,\"b,c\",\"d\"\"e\",,\" f\"\r\n");
  // The round trip adds a field holding CRLF, which must come back as one field and not split the
  // record.
  const auto r = ReadCsv(CsvLine({"a", "b,c", "d\"e", "", " f", "x\r\ny"}));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.records.at(0).fields, (std::vector<std::string>{"a", "b,c", "d\"e", "", " f", "x\r\ny"}));
}

// A field that starts with a byte-order mark is quoted, so that reading the
// text back cannot take the mark for the file's own and lose it.
TEST(CsvReader, WriterQuotesAFieldStartingWithAByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::vector<std::string>& fields : std::vector<std::vector<std::string>>{
           {bom, "x"}, {bom + "Location", "Name"}, {"a", bom + "b"}, {bom}}) {
    const std::string line = CsvLine(fields);
    // The line starts with a quote exactly when the first field starts with the mark; otherwise it
    // starts with the field's own first byte unquoted, as in {"a", bom + "b"}.
    EXPECT_EQ(line.front(), fields.front().starts_with(bom) ? '"' : fields.front().front()) << line;
    const auto r = ReadCsv(line);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.records.size(), 1u) << line;
    EXPECT_EQ(r.records[0].fields, fields);
  }
}

TEST(CsvReader, RefusesHostileText) {
  struct Case {
    std::string text;
    CsvProblem problem;
    int line;
  };
  const Case cases[] = {
      {"a,b\nc,\"open\nd,e\n", CsvProblem::UnclosedQuote, 2},
      {std::string("a,b\nc\0d\n", 8), CsvProblem::Binary, 2},
      {"a\n" + std::string(300, ','), CsvProblem::TooManyFields, 2},
      {"a,\"" + std::string(5000, 'x') + "\"", CsvProblem::FieldTooLong, 1},
      {std::string(4 * 1024 * 1024 + 1, 'a'), CsvProblem::TooLarge, 0},
  };
  for (const Case& c : cases) {
    const auto r = ReadCsv(c.text);
    EXPECT_EQ(r.problem, c.problem) << c.text.substr(0, 40);
    EXPECT_EQ(r.problemLine, c.line) << c.text.substr(0, 40);
    // A refused text yields no records at all, so even the clean first lines of a case, such as
    // "a,b", are dropped.
    EXPECT_TRUE(r.records.empty());
  }
}

// --- Import ------------------------------------------------------------------------

struct Expect {
  // Display texts compared through the same helpers the table uses, tone texts resolved through T,
  // and the raw stored values for power, spacing, skip and inhibit.
  int channel;
  const char* rx;
  const char* tx;  // transmit column, offset display off
  const char* rxTone;
  const char* txTone;
  int power, space, skip, inhibit;
};

// Frequencies are compared as shown, with five decimals. The transmit text uses offset display off
// (the false argument), so it is the absolute transmit frequency: 438.025 with a 5 MHz minus
// offset shows as 433.02500.
void CheckChannels(const World& w, const std::vector<Expect>& expected) {
  const FreContext fre = w.doc.Fre();
  for (const Expect& e : expected) {
    const ChannelRecord* c = w.Channel(e.channel);
    // An ASSERT here returns from CheckChannels, so one missing channel skips the checks of all
    // later entries.
    ASSERT_NE(c, nullptr) << "channel " << e.channel;
    EXPECT_EQ(GetShowFre(c->RxFre.Trimmed(), fre), e.rx) << "channel " << e.channel;
    EXPECT_EQ(GetShowTxFre(c->RxFre.Trimmed(), c->OffSet.Trimmed(), c->OffSetDir, false, fre), e.tx)
        << "channel " << e.channel;
    EXPECT_EQ(c->RxTone, T(e.rxTone)) << "channel " << e.channel;
    EXPECT_EQ(c->TxTone, T(e.txTone)) << "channel " << e.channel;
    EXPECT_EQ(c->TxPower, e.power) << "channel " << e.channel;
    EXPECT_EQ(c->ChSpace, e.space) << "channel " << e.channel;
    EXPECT_EQ(c->ScanSkip, e.skip) << "channel " << e.channel;
    EXPECT_EQ(c->TxInhibit, e.inhibit) << "channel " << e.channel;
  }
}

// Expected channels from the UHF fixture, one per tone mode and duplex kind. The export test also
// uses them for its round trip, changing only the spacing of channel 1. Channel 3 shows a
// non-standard split, 433.5 receive with 435.1 transmit.
const std::vector<Expect> kUhf = {
    {1, "446.00625", "446.00625", "", "", 0, 2, 0, 0},
    {2, "438.02500", "433.02500", "", "100.0", 2, 0, 0, 0},
    {3, "433.50000", "435.10000", "123.0", "123.0", 1, 0, 1, 0},
    {4, "440.00000", "445.00000", "023N", "023I", 0, 2, 0, 0},
    {5, "441.00000", "441.00000", "254.1", "67.0", 2, 0, 0, 1},
    {6, "442.00000", "442.00000", "", "67.0", 2, 0, 0, 0},
    {7, "443.00000", "443.00000", "71.9", "", 2, 0, 0, 0},
    {8, "444.00000", "444.00000", "", "754I", 2, 0, 0, 0},
    {9, "445.00000", "445.00000", "047I", "", 2, 0, 0, 0},
    {10, "447.00000", "447.00000", "025N", "131.8", 2, 0, 0, 0},
    {11, "448.00000", "448.00000", "151.4", "026I", 2, 0, 0, 0},
    {12, "449.00000", "449.00000", "032I", "031N", 2, 0, 0, 0},
};

TEST(ChannelCsvImport, EveryToneModeAndDuplexKindOnUhf) {
  World w;
  // Channel 1 exists before the import, yet the count ends at 12, so the imported row overwrites
  // it rather than adding a thirteenth.
  PutChannel(w.doc, 1, "40000000");
  // Empty options: the rows fill channels 1 to 12 in order, and the rest of the list is kept.
  const auto report = ImportChannelsCsv(w.store, Fixture("uhf_every_mode.csv"), {});
  ASSERT_TRUE(report.FileRead());
  EXPECT_EQ(report.imported, 12);
  EXPECT_TRUE(report.refused.empty());
  EXPECT_TRUE(report.moved.empty());
  EXPECT_TRUE(report.namesDropped);
  EXPECT_EQ(w.doc.working.ChannelCount, 12);
  CheckChannels(w, kUhf);
  EXPECT_EQ(w.Channel(1)->RxStep, 1);  // 6.25 kHz raster, as the store classifies it
  // No message was shown, so no value was clamped or asked about.
  EXPECT_TRUE(w.fui.messages.shown.empty());
}

TEST(ChannelCsvImport, OtherColumnOrderLineEndsAndDefaultsOnVhf) {
  World w;
  // The document is switched to the VHF band first; otherwise 146 to 155 MHz rows would be out of
  // band.
  w.doc.SetBandText("136 - 174 MHz");
  // Rows take consecutive numbers from the start channel 17, whatever their Location column says.
  const auto report = ImportChannelsCsv(w.store, Fixture("vhf_other_order.csv"), CsvImportOptions{17, false});
  ASSERT_TRUE(report.FileRead());
  EXPECT_EQ(report.imported, 4);
  EXPECT_EQ(report.channels, (std::vector<int>{17, 18, 19, 20}));
  CheckChannels(w, {
                       {17, "146.52000", "146.52000", "", "", 0, 2, 0, 0},
                       {18, "146.94000", "146.34000", "", "100.0", 2, 0, 0, 0},
                       {19, "147.34500", "147.94500", "88.5", "88.5", 2, 0, 0, 0},
                       {20, "155.34000", "155.34000", "023N", "023N", 2, 2, 0, 0},
                   });
}

TEST(ChannelCsvImport, RefusedRowsAreReportedOnceAndTakeNoNumber) {
  World w;
  std::string csv = kHeader;
  csv += "1,,446.000000,,0,,88.5,88.5,023,NN,023,,FM,,,,,,,,\r\n";             // line 2: channel 126
  csv += "2,,146.520000,,0,,88.5,88.5,023,NN,023,,FM,,,,,,,,\r\n";             // 3: out of band
  csv += "3,,446.100000,,0,,88.5,88.5,023,NN,023,,AM,,,,,,,,\r\n";             // 4: AM
  csv += "4,,446.200000,,0,DTCS,88.5,88.5,024,NN,023,,FM,,,,,,,,\r\n";         // 5: no DCS 024
  csv += "5,,446.300000,,0,Tone,69.4,88.5,023,NN,023,,FM,,,,,,,,\r\n";         // 6: no tone 69.4
  csv += "6,,479.000000,+,5.000000,,88.5,88.5,023,NN,023,,FM,,,,,,,,\r\n";     // 7: transmit out of band
  csv += "7,,446.400000,+-,0,,88.5,88.5,023,NN,023,,FM,,,,,,,,\r\n";           // 8: unknown duplex
  csv += "8,,,,0,,88.5,88.5,023,NN,023,,FM,,,,,,,,\r\n";                       // 9: no frequency
  csv += "9,,446.500000,,0,,88.5,88.5,023,NN,023,,DV,,,,,,,,\r\n";             // 10: DV
  csv += "10,,446.600000,,0,,,,,,,,,,,,,,,,\r\n";                              // 11: channel 127
  csv += "11,,446.700000,,0,,,,,,,,,,,,,,,,\r\n";                              // 12: channel 128
  csv += "12,,446.800000,,0,,,,,,,,,,,,,,,,\r\n";                              // 13: no channel left
  csv += "13,,446.900000,,0,,,,,,,,,,,,,,,,\r\n";                              // 14: no channel left
  csv += "14,,447.000000,,0,,,,,,,,,,,,,,,,,extra\r\n";                        // 15: more fields than the header
  const auto report = ImportChannelsCsv(w.store, csv, CsvImportOptions{126, false});
  ASSERT_TRUE(report.FileRead());
  EXPECT_EQ(report.imported, 3);
  EXPECT_EQ(report.channels, (std::vector<int>{126, 127, 128}));
  struct Refusal {
    int line, lastLine;
    CsvRefusal reason;
  };
  const std::vector<Refusal> expected = {
      {3, 3, CsvRefusal::OutOfBand},     {4, 4, CsvRefusal::Mode},          {5, 5, CsvRefusal::DtcsCode},
      {6, 6, CsvRefusal::Tone},          {7, 7, CsvRefusal::TxOutOfBand},   {8, 8, CsvRefusal::UnknownValue},
      {9, 9, CsvRefusal::NoFrequency},   {10, 10, CsvRefusal::Mode},        {13, 14, CsvRefusal::NoChannelLeft},
      {15, 15, CsvRefusal::TooManyFields},
  };
  ASSERT_EQ(report.refused.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(report.refused[i].line, expected[i].line) << i;
    EXPECT_EQ(report.refused[i].lastLine, expected[i].lastLine) << i;
    EXPECT_EQ(report.refused[i].reason, expected[i].reason) << i;
  }
  EXPECT_EQ(report.refused[8].rows, 2);
  // Nothing was clamped into the band: no warning, and the refused values are nowhere.
  EXPECT_TRUE(w.fui.messages.shown.empty());
  EXPECT_EQ(w.doc.working.ChannelCount, 3);
  // Channel 126 comes in with no tones although rToneFreq and cToneFreq say 88.5. Its Tone column
  // is empty, so those columns are not applied. The empty Power column gives level 2.
  CheckChannels(w, {{126, "446.00000", "446.00000", "", "", 2, 0, 0, 0},
                    {127, "446.60000", "446.60000", "", "", 2, 0, 0, 0},
                    {128, "446.70000", "446.70000", "", "", 2, 0, 0, 0}});

  // The expected strings show the report's shape: a line or line range, a row count in parentheses
  // for a range, the reason, and the refused value with its column name.
  const std::string text = FormatImportReport(report, w.fui.texts);
  EXPECT_NE(text.find("T10905 13-14 (2): T10927"), std::string::npos) << text;
  EXPECT_NE(text.find("T10905 5: T10925 (DtcsCode 024)"), std::string::npos) << text;
  EXPECT_NE(text.find("T10903 126-128"), std::string::npos) << text;
}

TEST(ChannelCsvImport, OverExistingChannelsOrReplacingTheList) {
  // Row 1 uses TSQL with cToneFreq 100.0 and skip S; row 2 is a bare frequency.
  const std::string csv = kHeader + "1,,446.500000,,0,TSQL,88.5,100.0,023,NN,023,,FM,,S,,,,,,\r\n" +
                          "2,,446.600000,,0,,,,,,,,,,,,,,,,\r\n";
  {
    World w;
    // BusyLock is set on channel 2 so the check below can show that an imported row replaces every
    // field of the channel.
    PutChannel(w.doc, 2, "43000000").BusyLock = 1;
    PutChannel(w.doc, 3, "43100000");
    PutChannel(w.doc, 9, "43200000");
    // Without replace, rows overwrite 2 and 3 and channel 9 stays, so the count is 3.
    const auto report = ImportChannelsCsv(w.store, csv, CsvImportOptions{2, false});
    EXPECT_EQ(report.imported, 2);
    EXPECT_EQ(w.doc.working.ChannelCount, 3);
    // TSQL puts cToneFreq 100.0 on both receive and transmit and ignores rToneFreq 88.5. The S
    // skip value stores as ScanSkip 1.
    CheckChannels(w, {{2, "446.50000", "446.50000", "100.0", "100.0", 2, 0, 1, 0},
                      {3, "446.60000", "446.60000", "", "", 2, 0, 0, 0},
                      {9, "432.00000", "432.00000", "", "", 2, 0, 0, 0}});
    EXPECT_EQ(w.Channel(2)->BusyLock, 0);  // the row is the whole channel
  }
  {
    World w;
    PutChannel(w.doc, 9, "43200000");
    w.doc.working.Settings.Alert[7] = 1;  // alert channel: group 1 member 9
    w.doc.working.Settings.Alert[8] = 9;
    // Replace drops the old list first, so channel 9 is gone and only channels 1 and 2 remain.
    ImportChannelsCsv(w.store, csv, CsvImportOptions{1, true});
    EXPECT_EQ(w.doc.working.ChannelCount, 2);
    EXPECT_EQ(w.Channel(9), nullptr);
    // The alert reference pointed at the removed channel 9 and now reads 1.
    EXPECT_EQ(w.doc.working.Settings.Alert[8], 1);  // the reference follows the new list
  }
}

TEST(ChannelCsvImport, FrequencyOffTheRasterIsStoredAsTypedAndReported) {
  World w;
  // Both rows import but are also listed in moved with the text as written and as stored.
  // 446.006251 is cut to five decimals, giving 446.00625.
  const auto report =
      ImportChannelsCsv(w.store, kHeader + "1,,446.003000,,0,,,,,,,,,,,,,,,,\r\n2,,446.006251,,0,,,,,,,,,,,,,,,,\r\n", {});
  EXPECT_EQ(report.imported, 2);
  ASSERT_EQ(report.moved.size(), 2u);
  EXPECT_EQ(report.moved[0].asStored, "446.00000");
  EXPECT_EQ(report.moved[1].asWritten, "446.006251");
  EXPECT_EQ(report.moved[1].asStored, "446.00625");
}

// A value past the band edge is refused as written, before any digit beyond
// the fifth decimal is dropped; inside the band those digits are only cut.
TEST(ChannelCsvImport, BandEdgesAreCheckedBeforeAnyDigitIsDropped) {
  // A case with no refusal must import. The band in these cases runs from 400 to 480 MHz.
  struct Case {
    const char* frequency;
    const char* duplex;
    const char* offset;
    std::optional<CsvRefusal> refused;
  };
  // Trace: 480.0000000000000001 is refused although cutting it to five decimals would give
  // 480.00000 inside the band. Trailing zeros alone, as in 480.000000000000000, are accepted.
  const Case cases[] = {
      {"480.000000", "", "0", std::nullopt},
      {"480.000001", "", "0", CsvRefusal::OutOfBand},
      {"480.00001", "", "0", CsvRefusal::OutOfBand},
      {"480.0000000000000001", "", "0", CsvRefusal::OutOfBand},
      {"480.000000000000000", "", "0", std::nullopt},
      {"399.999999", "", "0", CsvRefusal::OutOfBand},
      {"400.000000", "", "0", std::nullopt},
      // The transmit frequency, exact as the row gives it.
      {"479.999996", "+", "0.000005", CsvRefusal::TxOutOfBand},  // 480.000001
      {"479.999995", "+", "0.000005", std::nullopt},             // 480 exactly
      {"400.000004", "-", "0.000005", CsvRefusal::TxOutOfBand},  // 399.999999
      {"400.000005", "-", "0.000005", std::nullopt},             // 400 exactly
      {"400.00001", "-", "0.0000100000000000001", CsvRefusal::TxOutOfBand},
      {"446.000000", "split", "480.0000001", CsvRefusal::TxOutOfBand},
      {"446.000000", "split", "480.000000", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + " " + c.duplex + " " + c.offset);
    World w;
    // Only frequency, duplex and offset are filled; the remaining commas keep the row at the
    // header's 21 fields.
    const std::string row = std::string("1,,") + c.frequency + "," + c.duplex + "," + c.offset + ",,,,,,,,,,,,,,,,\r\n";
    const auto report = ImportChannelsCsv(w.store, kHeader + row, {});
    ASSERT_TRUE(report.FileRead());
    if (c.refused) {
      ASSERT_EQ(report.refused.size(), 1u);
      EXPECT_EQ(report.refused[0].reason, *c.refused);
      EXPECT_EQ(report.imported, 0);
      // Refusing the only row leaves the list empty, with no channel created.
      EXPECT_EQ(w.doc.working.ChannelCount, 0);
    } else {
      EXPECT_TRUE(report.refused.empty());
      EXPECT_EQ(report.imported, 1);
    }
  }
}

TEST(ChannelCsvImport, PowerByNameOrWatts) {
  // Names match without case, and a single letter works, as "l" and "H" show. Watt values map
  // below 2 W to 0, 2 up to below 4 W to 1, and 4 W or more to 2; "3.99" without a unit counts as
  // watts. An empty value gives 2.
  const std::pair<const char*, int> cases[] = {
      {"", 2},    {"Low", 0},   {"l", 0},     {"MID", 1},   {"Medium", 1}, {"High", 2}, {"H", 2},
      {"0.5W", 0}, {"1.9W", 0}, {"2W", 1},    {"3.0 W", 1}, {"3.99", 1},  {"4.0W", 2}, {"50W", 2},
  };
  for (const auto& [power, level] : cases) {
    World w;
    // A two-column file is enough, because only a Frequency column is required; every other column
    // takes its default.
    const auto report = ImportChannelsCsv(w.store, "Frequency,Power\n446.1," + std::string(power) + "\n", {});
    ASSERT_EQ(report.imported, 1) << power;
    EXPECT_EQ(w.Channel(1)->TxPower, level) << power;
  }
  World w;
  // Both rows are refused one by one while the file itself still reads: an unknown name and a
  // negative wattage.
  const auto report = ImportChannelsCsv(w.store, "Frequency,Power\n446.1,Turbo\n446.2,-1W\n", {});
  EXPECT_EQ(report.imported, 0);
  EXPECT_EQ(report.refused.size(), 2u);
}

// --- Hostile files -------------------------------------------------------------------

TEST(ChannelCsvImport, HostileFilesChangeNothing) {
  fakes::TempDir dir;
  std::string binary;
  // A byte pattern from a multiplication, starting with a zero byte at i = 0, so the reader sees
  // binary content.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xFF));
  struct Case {
    std::string name;
    std::string content;
    CsvFileProblem problem;
  };
  const std::vector<Case> cases = {
      {"binary.csv", binary, CsvFileProblem::Binary},
      {"big.csv", kHeader + std::string(10 * 1024 * 1024, '4'), CsvFileProblem::TooLarge},
      {"columns.csv", std::string(1000000, ','), CsvFileProblem::TooManyFields},
      {"quote.csv", kHeader + "1,\"name,446.1\r\n2,,446.2\r\n", CsvFileProblem::UnclosedQuote},
      {"noheader.csv", "446.100000,446.200000\r\n", CsvFileProblem::NoFrequencyColumn},
      {"empty.csv", "\r\n\r\n", CsvFileProblem::Empty},
  };
  for (const Case& c : cases) {
    World w;
    PutChannel(w.doc, 1);
    // The image is copied before the import; even with replace on, a file problem must leave it
    // equal.
    const RadioImage before = w.doc.working;
    const auto report = ImportChannelsCsvFile(w.store, dir.Write(c.name, c.content), CsvImportOptions{1, true});
    EXPECT_EQ(report.fileProblem, c.problem) << c.name;
    EXPECT_EQ(report.imported, 0) << c.name;
    EXPECT_TRUE(w.doc.working == before) << c.name;
    // Each file problem reports through the same text key in the formatted report.
    EXPECT_NE(FormatImportReport(report, w.fui.texts).find("T10908"), std::string::npos) << c.name;
  }
  World w;
  // A path that cannot be opened is reported as CannotRead, apart from the content problems.
  EXPECT_EQ(ImportChannelsCsvFile(w.store, dir / "missing.csv", {}).fileProblem, CsvFileProblem::CannotRead);
}

TEST(ChannelCsvImport, NoRowImportedChangesNothingEvenWithReplace) {
  World w;
  PutChannel(w.doc, 5);
  const RadioImage before = w.doc.working;
  // Replace is asked for, but the only row (30 MHz, AM) is refused, so channel 5 and the rest of
  // the image stay as they were.
  const auto report = ImportChannelsCsv(w.store, kHeader + "1,,30.000000,,0,,,,,,,,AM,,,,,,,,\r\n", {1, true});
  EXPECT_EQ(report.imported, 0);
  EXPECT_EQ(report.refused.size(), 1u);
  EXPECT_TRUE(w.doc.working == before);
}

// --- Export ---------------------------------------------------------------------------

TEST(ChannelCsvExport, LayoutAndRoundTripOfEveryMode) {
  World w;
  ImportChannelsCsv(w.store, Fixture("uhf_every_mode.csv"), {});
  // Index 0 is channel 1; the export has no mode for its spacing, writes it as FM and counts it in
  // middleAsFm.
  w.store.Image().Channels[0].ChSpace = 1;  // 20 kHz: no mode of the layout
  const CsvExport out = ExportChannelsCsv(w.doc);
  EXPECT_EQ(out.channels, 12);
  EXPECT_EQ(out.middleAsFm, 1);
  const auto table = ReadCsv(out.text);
  ASSERT_TRUE(table.ok());
  // Thirteen records: the header plus the twelve channels.
  ASSERT_EQ(table.records.size(), 13u);
  EXPECT_EQ(table.records[0].fields, ChannelCsvHeader());
  EXPECT_EQ(out.text.substr(0, kHeader.size()), kHeader);
  // Channel 2: minus duplex, 5 MHz offset, Tone mode with rToneFreq 100.0. The unused tone columns
  // keep their defaults 88.5, 023 and NN, and power 2 is written as 5.0W.
  EXPECT_EQ(table.records[2].fields,
            (std::vector<std::string>{"2", "", "438.025000", "-", "5.000000", "Tone", "100.0", "88.5", "023", "NN",
                                      "023", "Tone->Tone", "FM", "5.00", "", "5.0W", "", "", "", "", ""}));
  // Channel 4: 023N receive with 023I transmit gives polarity RN. Power 0 is written as 1.0W and
  // spacing 2 as NFM.
  EXPECT_EQ(table.records[4].fields,
            (std::vector<std::string>{"4", "", "440.000000", "+", "5.000000", "DTCS", "88.5", "88.5", "023", "RN",
                                      "023", "Tone->Tone", "NFM", "5.00", "", "1.0W", "", "", "", "", ""}));
  // Channel 5 has transmit inhibit, written as duplex "off".
  EXPECT_EQ(table.records[5].fields[3], "off");
  // Channel 12 uses different codes each way, 032I receive and 031N transmit, written as cross
  // mode DTCS->DTCS.
  EXPECT_EQ(table.records[12].fields[11], "DTCS->DTCS");

  // Into a new document of the same band: the same channels, field for field.
  World back;
  const auto report = ImportChannelsCsv(back.store, out.text, {});
  EXPECT_EQ(report.imported, 12);
  std::vector<Expect> expected = kUhf;
  // The channel with no matching mode was written as FM, so it comes back with spacing 0.
  expected[0].space = 0;  // written as FM
  CheckChannels(back, expected);
}

TEST(ChannelCsvExport, WritesAtomicallyAndKeepsTheOldFileOnFailure) {
  fakes::TempDir dir;
  World w;
  PutChannel(w.doc, 3, "44612500");
  const CsvExport out = ExportChannelsCsv(w.doc);
  const std::string path = dir.Write("list.csv", "old");
  // The hook makes the final replace step fail, so the write must report false.
  SetReplaceFileHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(WriteChannelsCsvFile(path, out));
  SetReplaceFileHookForTesting(nullptr);
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "old");
  // After the failed write the folder holds only the old file, with no partial file left beside
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  ASSERT_TRUE(WriteChannelsCsvFile(path, out));
  std::ifstream again(path, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  // A simplex channel is written with offset 0.000000, and the empty tone fields take the defaults
  // 88.5, 023 and NN.
  EXPECT_EQ(written, kHeader + "3,,446.125000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n");
}

}  // namespace
}  // namespace tq
