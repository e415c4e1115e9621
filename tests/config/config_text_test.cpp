// The configuration as text: export then import gives the data file back
// byte for byte, a hand-written text imports with the values it leaves out
// derived, and every refusal names the place, the field and what it accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <random>

#include "app/core/LanguageTexts.h"
#include "model/ConfigText.h"
#include "model/Bands.h"
#include "model/DataFile.h"
#include "model/MemoryImage.h"
#include "model/MessageLine.h"
#include "model/NewDocument.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq::config {
namespace {

using fields::Field;

// A static loaded once; every test shares the same texts.
const LanguageTexts& EnglishTexts() {
  static const LanguageTexts texts(std::string(TQ_PROGRAM_DIR) + "/language/english.ini");
  return texts;
}

// Reads at most 1 MiB (1 << 20 bytes); a failed read is reported but still returns what the vector
// holds, possibly nothing.
std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(ReadFileBytes(path, bytes, 1 << 20)) << path;
  return bytes;
}

Config ConfigOf(const Document& doc) { return Config{doc.working, doc.workingSide}; }

// Saves a document as the program saves it; returns the path.
std::string Save(const Config& config, const std::string& path) {
  fakes::FakeUi ui;
  Document doc;
  doc.working = config.image;
  doc.workingSide = config.side;
  // The document's model is taken from the image before SaveDataFile, so the saved file and its
  // side file match the image being saved.
  TakeModelFromImage(doc, config.image);
  doc.fileName = path;
  EXPECT_TRUE(SaveDataFile(doc, ui.ui)) << path;
  return path;
}

Config Open(const std::string& path) {
  fakes::FakeUi ui;
  Document doc;
  const VersionTable versions(std::vector<VersionTable::Pair>{{"V200", "V200"}});
  EXPECT_EQ(OpenDataFile(doc, path, ui.ui, versions, nullptr), FileStatus::Ok) << path;
  return ConfigOf(doc);
}

// A new document built from the default data of the program directory for the given model, tagged
// with the program's own format.
Document NewDoc(const std::string& model = kModelMV734G) {
  fakes::FakeUi ui;
  Document doc;
  doc.working.FormatTag = kOwnVersion;
  doc.modelName = model;
  NewDocument(doc, TQ_PROGRAM_DIR, true, CalendarDate{}, ui.ui);
  return doc;
}

// The sample radio as a read brings it into the program.
Config SampleRadio() {
  Document doc = NewDoc();
  const auto bytes = Bytes(std::string(TQ_DIST_ROOT) + "/../sample/sample-radio.bin");
  MainBuffer main{};
  EXPECT_EQ(bytes.size(), main.size());
  // The size is checked with EXPECT, and copy_n copies at most main.size() bytes, so a sample of
  // the wrong size neither overflows the buffer nor stops the test.
  std::copy_n(bytes.begin(), std::min(bytes.size(), main.size()), main.begin());
  UnpackImage(main, doc);
  // RefreshModelRecord runs after UnpackImage so the model record follows the unpacked image.
  RefreshModelRecord(doc);
  return ConfigOf(doc);
}

// A document with every field at a random value its page could give it:
// random channels in random order, random settings, codes and lines.
Config RandomDocument(unsigned seed) {
  // A seeded generator makes each seed give the same document on every run; odd seeds take one
  // model constant and even seeds the other.
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Document doc = NewDoc(seed % 2 ? kModelMV734 : kModelMV734G);
  RadioImage& image = doc.working;
  const FreContext fre = doc.Fre();
  // Picks lower plus a whole number of steps of 625 or 500 units; integer division bounds the step
  // count, so the result never passes upper.
  auto frequency = [&] {
    const long long lower = UnitsOf(doc.band.lower), upper = UnitsOf(doc.band.upper);
    const long long step = pick(0, 1) ? 625 : 500;
    return GetSaveFre(FormatUnits(lower + step * pick(0, static_cast<int>((upper - lower) / step))), fre);
  };
  // Text of lo to hi characters, both inclusive, each drawn evenly from chars, which must not be
  // empty.
  auto randomText = [&](const std::string& chars, int lo, int hi) {
    std::string s;
    for (int n = pick(lo, hi); n > 0; --n) s += chars[static_cast<std::size_t>(pick(0, static_cast<int>(chars.size()) - 1))];
    return s;
  };
  // Sets the field to one of its listed values; a field without a value list keeps what it had.
  auto number = [&](const Field& f, const fields::Holder& h) {
    const auto& items = f.values.items;
    if (!items.empty()) f.SetNumberIn(h, items[static_cast<std::size_t>(pick(0, static_cast<int>(items.size()) - 1))].value);
  };

  // A shuffled list of 1 to kMaxChannels gives distinct channel numbers in random order; count
  // runs from 0 to kMaxChannels inclusive, so both an empty and a full list can occur.
  std::vector<int> numbers(kMaxChannels);
  for (int i = 0; i < kMaxChannels; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
  std::shuffle(numbers.begin(), numbers.end(), rng);
  const int count = pick(0, kMaxChannels);
  image.ChannelCount = static_cast<Integer>(count);
  for (int i = 0; i < count; ++i) {
    ChannelRecord& c = image.Channels[static_cast<std::size_t>(i)];
    c = NewChannelRecord(numbers[static_cast<std::size_t>(i)], frequency());
    const fields::Holder h{nullptr, nullptr, &c};
    for (const Field* f : ChannelTextFields()) number(*f, h);
    // pick(0, 2) > 0 holds for two of its three values, so about two channels in three get a
    // written offset.
    if (pick(0, 2) > 0) c.OffSet = "0" + std::to_string(pick(0, 9)) + "00000";  // else a new channel's NULs
  }
  const fields::Holder h{&image, &doc.workingSide, nullptr};
  for (const Field* f : DocumentTextFields()) {
    number(*f, h);
    // A code field gets random text, then its length is set to that text's size, so length and
    // text always agree.
    if (f->storage == fields::Storage::Code) {
      const std::string code = randomText(f->values.characters, 0, f->values.maxLength);
      f->SetNumberIn(h, static_cast<int>(code.size()));
      f->SetTextIn(h, code);
    }
  }
  // The id is 3 to 10 digits, and its length is taken from the trimmed text.
  image.Settings.Dtmf.OwnId = randomText("0123456789", 3, 10);
  image.Settings.Dtmf.OwnIdLength = static_cast<Integer>(image.Settings.Dtmf.OwnId.Trimmed().size());
  // The characters include quotes, a backslash, a colon and '#', which the text form must escape
  // or quote to survive the round trip.
  for (auto& line : image.Settings.MessageLines) line = MessageLineValue(randomText("ABC xyz-019#:\"\\", 0, 16));
  for (auto& p : image.FmPresets) {
    p.Blank = static_cast<Integer>(pick(0, 1));
    // A blank preset keeps an empty frequency; any other takes 8750000 plus 0 to 200 steps of
    // 10000 units.
    p.Frequency = p.Blank ? std::string() : GetSaveFre(FormatUnits(8750000 + 10000 * pick(0, 200)), fre);
  }
  for (auto& p : image.TestPairs) {
    p.RxFre = frequency();
    p.TxFre = frequency();
  }
  // Refreshed last, after every image field is set, so the model record follows the final image.
  RefreshModelRecord(doc);
  return ConfigOf(doc);
}

struct LosslessCase {
  std::string name;
  std::function<Config()> make;
};

// Fifteen cases: the two init files, the sample radio and random seeds 1 to 12.
std::vector<LosslessCase> LosslessCases() {
  std::vector<LosslessCase> cases;
  for (const char* file : {"MV734_0.dat", "MV734G_0.dat"})
    cases.push_back({file, [file] { return Open(std::string(TQ_PROGRAM_DIR) + "/Init/" + file); }});
  cases.push_back({"sample radio", SampleRadio});
  for (unsigned seed = 1; seed <= 12; ++seed) cases.push_back({"random " + std::to_string(seed), [seed] { return RandomDocument(seed); }});
  return cases;
}

// Each case is saved, opened and exported, then imported twice, once into the opened file and once
// into a new-file base; both copies must save to the same data and side file bytes and export to
// the same text again.
TEST(ConfigText, ExportThenImportGivesTheDataFileBackByteForByte) {
  fakes::FakeUi ui;
  for (const LosslessCase& c : LosslessCases()) {
    SCOPED_TRACE(c.name);
    fakes::TempDir dir;
    const std::string original = Save(c.make(), (dir / "original.dat"));
    const Config opened = Open(original);
    const std::string text = ExportText(opened, EnglishTexts());

    for (const bool into : {false, true}) {
      SCOPED_TRACE(into ? "--into" : "new file");
      const ImportBase base = into ? IntoBase(opened, "the file") : NewFileBase(TQ_PROGRAM_DIR, ui.ui);
      const ImportResult result = ImportText(text, base, EnglishTexts());
      // On failure prints the first problem and the whole exported text.
      ASSERT_TRUE(result.ok) << (result.problems.empty() ? "" : result.problems[0].Describe("export.yaml")) << "\n" << text;
      // A full export leaves no value out, so an import of it must derive nothing.
      EXPECT_TRUE(result.derived.empty()) << result.derived[0].Describe();
      const std::string copy = Save(result.config, dir / (into ? "into.dat" : "new.dat"));
      EXPECT_EQ(Bytes(copy), Bytes(original));
      EXPECT_EQ(Bytes(SideFileName(copy)), Bytes(SideFileName(original)));
      // And the text of the copy is the same text.
      EXPECT_EQ(ExportText(Open(copy), EnglishTexts()), text);
    }
  }
}

// The fragments include their indentation and line ends, so layout as well as values is checked.
TEST(ConfigText, ValuesAreWrittenAsThePagesShowThem) {
  const std::string text = ExportText(SampleRadio(), EnglishTexts());
  for (const char* line : {"model: \"MV734G\"", "band: \"400 - 480 MHz\"", "  - number: 17\n    rx: 446.00625\n",
                           "    power: High\n", "    spacing: Wide 25K\n", "    scan-skip: false\n",
                           "    decode: 97.4\n", "    decode: D114N\n", "    encode: D055I\n", "    offset: 5.00000\n", "    direction: 1\n",
                           "Settings.Scan.Priority1Channel: 1\n", "Settings.Features.TailElimMode: \"240° Phase Shift\"\n",
                           // a read leaves a NUL after a code: kept exactly, the code itself readable
                           "Settings.Dtmf.CodeTable[1]: !stored {length: 3, text: \"101\\0            \"}\n",
                           "# Optional Features (page FrmOptional)\n", "# Scan Settings (page FrmScan)\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The whole text is printed only when a check above failed.
  if (::testing::Test::HasFailure()) std::cout << text;
}

// The example of the README, written by hand: one channel and one setting.
constexpr const char* kReadmeExample = R"(model: TQ-318
band: 400 - 480 MHz
channels:
  - number: 5
    rx: 446.00625
    decode: 97.4
    encode: D023N
    power: High
    spacing: Narrow 12.5K
    scan-skip: false
Settings.Scan.Priority1Channel: 5
)";

// Decode 97.4 is stored as list position 12 and encode D023N as 52; RxStep is derived from the
// frequency. Values the text gives, such as power and the scan priority, must not appear among the
// derived ones.
TEST(ConfigText, AHandWrittenTextImportsWithWhatItLeavesOutDerived) {
  fakes::FakeUi ui;
  const ImportResult r = ImportText(kReadmeExample, NewFileBase(TQ_PROGRAM_DIR, ui.ui), EnglishTexts());
  ASSERT_TRUE(r.ok) << r.problems[0].Describe("readme.yaml");
  const RadioImage& image = r.config.image;
  ASSERT_EQ(image.ChannelCount, 1);
  const ChannelRecord& c = image.Channels[0];
  EXPECT_EQ(c.ChNo, 5);
  EXPECT_EQ(c.RxFre.Raw(), "44600625");
  EXPECT_EQ(c.RxTone, 12);
  EXPECT_EQ(c.TxTone, 52);
  EXPECT_EQ(c.TxPower, 2);
  EXPECT_EQ(c.ChSpace, 2);
  EXPECT_EQ(c.RxStep, 1);  // 6.25 kHz, from the frequency
  EXPECT_EQ(image.Settings.Scan[Priority1Channel], 5);
  EXPECT_EQ(ModelText(image), "MV734G");
  // Every value left out is in the report, with where it came from.
  auto derived = [&](const std::string& field) {
    // Returns the end iterator when the field was not derived; the lookups that dereference
    // without a check assume the field is present.
    return std::find_if(r.derived.begin(), r.derived.end(), [&](const Derived& d) { return d.field == field; });
  };
  ASSERT_NE(derived("CH 5 rx-step"), r.derived.end());
  EXPECT_EQ(derived("CH 5 rx-step")->Describe(), "CH 5 rx-step: 1 (derived from the frequency)");
  EXPECT_EQ(derived("CH 5 offset")->Describe(), "CH 5 offset: 0.00000 (from channel 5 of the default data)");
  EXPECT_EQ(derived("Settings.Scan.ScanMode")->source, "from the default data");
  EXPECT_EQ(derived("Settings.Scan.Priority1Channel"), r.derived.end());
  EXPECT_EQ(derived("CH 5 power"), r.derived.end());
}

// Channels named in the text replace the channel list in the text's order: channel 3 (slot 2 of
// the file) first with power Low, channel 1 unchanged second; channels not named are dropped, and
// every field the text omits keeps the file's value.
TEST(ConfigText, AnImportIntoAFileKeepsWhatTheTextLeavesOut) {
  const Config file = Open(std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat");
  const ImportResult r = ImportText("channels:\n  - number: 3\n    power: Low\n  - number: 1\n", IntoBase(file, "the file"),
                                    EnglishTexts());
  ASSERT_TRUE(r.ok) << r.problems[0].Describe("t.yaml");
  ASSERT_EQ(r.config.image.ChannelCount, 2);
  ChannelRecord three = file.image.Channels[2];
  three.TxPower = 0;
  EXPECT_EQ(r.config.image.Channels[0], three);
  EXPECT_EQ(r.config.image.Channels[1], file.image.Channels[0]);
  EXPECT_EQ(r.config.image.Settings, file.image.Settings);
}

// Channel 3 has busy-lock 2 and decode goes Off: left out, busy-lock falls to 1; given, it is kept
// even though decode is Off.
TEST(ConfigText, BusyLockLeftOutDropsWithoutAReceivingTone) {
  Config file = Open(std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat");
  file.image.Channels[2].BusyLock = 2;  // channel 3 has tone 12
  const ImportResult r = ImportText("channels:\n  - number: 3\n    decode: Off\n    encode: Off\n", IntoBase(file, "the file"),
                                    EnglishTexts());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.config.image.Channels[0].BusyLock, 1);
  // Given, it is taken as it stands.
  const ImportResult given = ImportText("channels:\n  - number: 3\n    decode: Off\n    busy-lock: QT/DQT\n",
                                        IntoBase(file, "the file"), EnglishTexts());
  ASSERT_TRUE(given.ok);
  EXPECT_EQ(given.config.image.Channels[0].BusyLock, 2);
}

struct Refusal {
  const char* name;
  std::string text;
  std::string expected;  // the first problem as described for "r.yaml"
};

// Builds depth '[' followed by depth ']', a flow list nested depth levels; 100000 levels are used
// to pass the nesting limit.
std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// Only the first problem is compared, as "file:line:column: field: message; accepted: ...".
// Columns count from 1: in "    power: Mega" the M is column 12.
TEST(ConfigText, RefusalsNameThePlaceTheFieldAndWhatItAccepts) {
  const std::vector<Refusal> cases = {
      {"value the radio cannot hold", "channels:\n  - number: 5\n    power: Mega\n",
       "r.yaml:3:12: CH 5 power (TxPower): \"Mega\" is not one of the values it accepts; accepted: Low, Middle, High"},
      {"setting out of range", "Settings.Features.SquelchLevel: 10\n",
       "r.yaml:1:33: Settings.Features.SquelchLevel: \"10\" is not one of the values it accepts; accepted: 0, 1, 2, 3, 4, 5, "
       "6, 7, 8, 9"},
      {"frequency outside the band", "channels:\n  - number: 5\n    rx: 500\n",
       "r.yaml:3:9: CH 5 rx (RxFre): \"500\" is outside the band; accepted: a frequency from 400.00000 to 480.00000 MHz "
       "with up to five decimals"},
      {"unknown key", "Settings.Features.Squelch: 3\n",
       "r.yaml:1:1: Settings.Features.Squelch: unknown key; accepted: model, band, channels or a setting's name as tq318 "
       "show lists it"},
      {"unknown channel field", "channels:\n  - number: 5\n    colour: red\n", "r.yaml:3:5: colour: unknown channel field; accepted: number, rx, direction, offset, decode, encode, rx-step, "
       "tx-step, tx-inhibit, rev-talk, scramble, busy-lock, talkaround, relation, whisper, ptt-id, spacing, signalling, "
       "compander, reverse, power, call1, call2, scan-skip"},
      {"wrong type", "Settings.Features.SquelchLevel: [3]\n",
       "r.yaml:1:33: Settings.Features.SquelchLevel: a single value is expected here; accepted: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9"},
      {"wrong type of check", "channels:\n  - number: 5\n    scan-skip: maybe\n",
       "r.yaml:3:16: CH 5 scan-skip (ScanSkip): \"maybe\" is not true or false; accepted: true or false"},
      {"channels not a list", "channels: 5\n", "r.yaml:1:11: channels: a list of channels is expected"},
      {"channel 0", "channels:\n  - number: 0\n    rx: 446\n", "r.yaml:2:13: number (ChNo): not a channel number; accepted: 1 to 128"},
      {"channel 129", "channels:\n  - number: 129\n    rx: 446\n",
       "r.yaml:2:13: number (ChNo): not a channel number; accepted: 1 to 128"},
      {"duplicated channel", "channels:\n  - number: 7\n    rx: 446\n  - number: 7\n    rx: 447\n",
       "r.yaml:4:13: number (ChNo): channel 7 is given twice"},
      {"duplicated key", "Settings.Features.SquelchLevel: 3\nSettings.Features.SquelchLevel: 4\n",
       "r.yaml:2:1: Settings.Features.SquelchLevel: the key is given twice"},
      {"duplicated channel key", "channels:\n  - number: 7\n    rx: 446\n    rx: 447\n",
       "r.yaml:4:5: rx: the key is given twice in one channel"},
      {"new channel without frequency", "channels:\n  - number: 99\n",
       "r.yaml:2:5: CH 99 rx (RxFre): a new channel needs its receive frequency; accepted: a frequency from 400.00000 to "
       "480.00000 MHz with up to five decimals"},
      {"syntax error", "channels: [1, 2\n", "r.yaml:2:1: end of sequence flow not found"},
      {"not a mapping", "- 1\n", "r.yaml:1:1: the file must hold a mapping of keys and values"},
      {"alias", "a: &x 1\nb: *x\n", "r.yaml:1:4: anchors (&name) are not accepted"},
      {"deep nesting", "a: " + Nested(100000) + "\n", "r.yaml:1:19: nested too deeply"},
      {"more than one document", "model: MV734\n---\nmodel: MV734\n", "r.yaml:2:1: more than one document"},
      {"over 4 MiB", std::string(4 * 1024 * 1024 + 1, '#'), "r.yaml: the file is larger than 4 MiB"},
      {"unknown tag", "Settings.Features.SquelchLevel: !!binary 3\n",
       "r.yaml:1:33: Settings.Features.SquelchLevel: the tag tag:yaml.org,2002:binary is not known (only !stored and "
       "YAML's !!str, !!int, !!float, !!bool and !!null are); accepted: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9"},
      {"stored value the radio cannot hold", "Settings.Features.SquelchLevel: !stored 12\n",
       "r.yaml:1:33: Settings.Features.SquelchLevel: 12 is not a value the radio can hold; accepted: 0, 1, 2, 3, 4, 5, 6, "
       "7, 8, 9"},
      {"model", "model: XY-1\n", "r.yaml:1:8: model: not a model of this radio family; accepted: MV734G (TQ-318), MV734 (TQ-318G)"},
  };
  // Every case imports into the same default file, so a refusal cannot come from the base.
  const Config file = Open(std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat");
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult r = ImportText(c.text, IntoBase(file, "the file"), EnglishTexts());
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_EQ(r.problems[0].Describe("r.yaml"), c.expected);
    // A refused import reports no derived values.
    EXPECT_TRUE(r.derived.empty());
  }
}

// The bad power, the out-of-band frequency and the unknown key each give one problem, so the
// import goes on after the first problem and reports all three.
TEST(ConfigText, EveryProblemOfATextIsReported) {
  const Config file = Open(std::string(TQ_PROGRAM_DIR) + "/Init/MV734G_0.dat");
  const ImportResult r = ImportText("channels:\n  - number: 5\n    power: Mega\n    rx: 1\nSettings.X: 1\n",
                                    IntoBase(file, "the file"), EnglishTexts());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.problems.size(), 3u);
}

// Keys b to j each refer eight times to the anchor before them, so full expansion would give 9 ×
// 8^9 = 1,207,959,552 strings; refusing the first alias means nothing is expanded.
TEST(ConfigText, ABillionLaughsIsRefusedAtItsFirstAlias) {
  std::string text = "a: &a [\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\"]\n";
  for (char c = 'b'; c <= 'j'; ++c) {
    const char p = static_cast<char>(c - 1);
    text += std::string(1, c) + ": &" + c + " [*" + p + ",*" + p + ",*" + p + ",*" + p + ",*" + p + ",*" + p + ",*" + p + ",*" + p + "]\n";
  }
  // An empty Config serves as the base; this text is refused on its aliases alone.
  const ImportResult r = ImportText(text, IntoBase(Config{}, "the file"), EnglishTexts());
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.problems[0].message.find("are not accepted"), std::string::npos);
}

// An empty text changes nothing: the imported image equals the base image.
TEST(ConfigText, AnEmptyTextGivesTheBase) {
  const Config file = Open(std::string(TQ_PROGRAM_DIR) + "/Init/MV734_0.dat");
  const ImportResult r = ImportText("", IntoBase(file, "the file"), EnglishTexts());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.config.image, file.image);
}

}  // namespace
}  // namespace tq::config
