// The file commands as the main window and the command-line tool run them:
// their questions, dialogs and view steps on top of the document files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/core/FileCommands.h"
#include "model/DataFile.h"
#include "model/ImageFile.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeUi.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

using FakeDialogs = fakes::FakeFileDialogs;

// Records each view step a file command asks of the main window, in order, so a test can check
// both which steps ran and their sequence.
class FakeViews : public DocumentViews {
 public:
  std::vector<std::string> calls;
  void CloseAllChildWindows() override { calls.push_back("close all"); }
  void OpenChannelPage() override { calls.push_back("channel page"); }
  void RefreshStatusBar() override { calls.push_back("status bar"); }
  void RefreshCaption() override { calls.push_back("caption"); }
  void CascadeChildWindows() override { calls.push_back("cascade"); }
};

// Keeps the firmware name of each hand-over request; opening a file of another known version must
// reach this with that file's format tag.
class HandOverRecorder : public VersionHandOver {
 public:
  std::vector<std::string> calls;
  void HandOver(const std::string& firmware) override { calls.push_back(firmware); }
};

// Puts the bytes from file::EncodeImage on disk, truncating any earlier file, so a test can make a
// data file with any format tag without going through the save commands.
void WriteImage(const fs::path& p, const RadioImage& img) {
  const auto a = file::EncodeImage(img);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
}

using Keys = std::vector<int>;
using Calls = std::vector<std::string>;

// Each test gets its own folder, which is also the program folder holding Init/MV734G_0.dat. Fresh
// commands and an untitled document are set up before every test.
class FileCommandsTest : public ::testing::Test {
 protected:
  static fs::path TestFolder() {
    // The process id keeps parallel runs apart and the test name keeps the tests of one run apart.
    return fs::temp_directory_path() /
           ("tq_filecmd_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void SetUp() override {
    // Clearing first stops files left by an earlier run that did not reach TearDown from leaking
    // into this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Init");
    // The default data file: channels 1, 5 and 9, squelch 4.
    RadioImage init;
    init.FormatTag = "V200";
    init.ChannelCount = 3;
    const int numbers[] = {1, 5, 9};
    // Only the first ChannelCount entries are filled. Each gets its channel number and a receive
    // frequency string.
    for (int i = 0; i < 3; ++i) init.Channels[i] = NewChannelRecord(numbers[i], "41000000");
    init.Model.ModelName = "MV734G";
    init.Settings.Features.SquelchLevel = 4;
    // New, InitialiseSettings and NewFile build from this file. The tests see its squelch 4 after
    // New, and its three channels only after Initialise settings.
    WriteImage(dir_ / "Init" / "MV734G_0.dat", init);

    // Every test starts from an unchanged, untitled document named new.dat.
    commands_.CreateNewDocument(false);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // One edit to the working image is enough for Changed(doc_) to report true until the document is
  // saved or replaced.
  void MakeChanged() { doc_.working.Channels[0].RxFre = "43000000"; }

  fs::path dir_ = TestFolder();  // before commands_, which takes it as the program folder
  Document doc_;
  fakes::FakeUi fake_;
  // V210 is a second known tag, so a file carrying it leads to the version question and the
  // hand-over instead of being read.
  VersionTable versions_{{{"V200", "V200"}, {"V210", "V210"}}};
  HandOverRecorder handOver_;
  FakeDialogs dialogs_;
  FakeViews views_;
  // The last argument supplies today's date; NewFile stores it as the stock date, 2024-07-05 here.
  FileCommands commands_{doc_, fake_.ui, versions_, handOver_, dir_.string(), dialogs_, views_,
                         [] { return CalendarDate{2024, 7, 5}; }};
};

TEST_F(FileCommandsTest, FilterAndSaveQuestion) {
  // The filter has the "label|pattern" form that the file dialogs take, with the label coming from
  // the texts.
  EXPECT_EQ(commands_.FileFilter(), "T9001 (*.dat)|*.dat");
  doc_.fileName = "/some/folder/radio.dat";
  // Only the file name is quoted, split off at a slash or a backslash, so both path styles give
  // the same question.
  EXPECT_EQ(commands_.SaveQuestion(), "\"radio.dat\"T9007");
  doc_.fileName = "C:\\a\\b.dat";
  EXPECT_EQ(commands_.SaveQuestion(), "\"b.dat\"T9007");
}

TEST_F(FileCommandsTest, SaveAsksWithTheQuotedNameAndSavesOnOk) {
  doc_.fileName = Path("radio.dat");
  doc_.untitled = false;
  MakeChanged();
  // Cancel on the OK/Cancel question makes Save return false, and nothing is written.
  fake_.messages.answers = {Answer::Cancel};
  EXPECT_FALSE(commands_.Save());
  EXPECT_FALSE(fs::exists(Path("radio.dat")));
  ASSERT_EQ(fake_.messages.shown.size(), 1u);
  EXPECT_EQ(fake_.messages.shown[0].text, "\"radio.dat\"T9007");
  EXPECT_EQ(fake_.messages.shown[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(fake_.messages.shown[0].icon, Icon::Question);

  fake_.messages.answers = {Answer::Ok};
  EXPECT_TRUE(commands_.Save());
  // A save writes two files of fixed size: the image, and a side file with the same stem and the
  // .NVD extension.
  EXPECT_EQ(fs::file_size(Path("radio.dat")), file::kImageSize);
  EXPECT_EQ(fs::file_size(Path("radio.NVD")), file::kSideSize);
  EXPECT_FALSE(Changed(doc_));
  // A plain save refreshes only the status bar and the caption, and opens no dialog.
  EXPECT_EQ(views_.calls, (Calls{"status bar", "caption"}));
  EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(FileCommandsTest, UntitledSaveGoesThroughSaveAs) {
  ASSERT_TRUE(doc_.untitled);
  // No saveAnswer is set, so the fake dialog cancels. The dialog was offered new.dat with the
  // filter, and the document keeps that name.
  EXPECT_FALSE(commands_.Save());  // dialog cancelled
  EXPECT_EQ(dialogs_.calls, Calls{"save new.dat T9001 (*.dat)|*.dat"});
  EXPECT_EQ(doc_.fileName, "new.dat");

  // The document is still untitled, so this Save goes through Save As again, which now has a name
  // to return.
  dialogs_.saveAnswer = Path("chosen.dat");
  EXPECT_TRUE(commands_.Save());
  EXPECT_TRUE(fake_.messages.shown.empty());  // Save As does not ask
  EXPECT_EQ(doc_.fileName, Path("chosen.dat"));
  EXPECT_FALSE(doc_.untitled);
  EXPECT_TRUE(fs::exists(Path("chosen.dat")));
}

// A name typed without an extension gets the filter's, as the standard
// dialogs' default suffix does; the data file then has its side file.
TEST(AddFilterExtension, OnlyANameWithoutExtensionGetsTheFiltersOne) {
  // pair picks which label|pattern pair of the filter gives the extension, counted from 0. In the
  // two-pair filter below, pair 1 is the csv one.
  struct Case {
    const char* path;
    const char* filter;
    int pair;
    const char* result;
  } const cases[] = {
      {"/home/u/radio", "Data (*.dat)|*.dat", 0, "/home/u/radio.dat"},
      {"/home/u/radio.dat", "Data (*.dat)|*.dat", 0, "/home/u/radio.dat"},
      {"/home/u/radio.DAT", "Data (*.dat)|*.dat", 0, "/home/u/radio.DAT"},
      {"/home/u/radio.v2", "Data (*.dat)|*.dat", 0, "/home/u/radio.v2"},  // a name of the user's own
      {"/home/my.folder/radio", "Data (*.dat)|*.dat", 0, "/home/my.folder/radio.dat"},
      {"bench", "Test data (*.ted)|*.ted", 0, "bench.ted"},
      {"list", "A (*.dat)|*.dat|CSV channel list (*.csv)|*.csv", 1, "list.csv"},
      {"any", "All files (*)|*", 0, "any"},
      {"any", "All files (*.*)|*.*", 0, "any"},
      {"odd", "no pattern", 0, "odd"},
      {"odd", "", 3, "odd"},
  };
  // Traced against the cases: "radio" gains ".dat", but "radio.DAT" and "radio.v2" keep their own
  // extension. A dot in a folder name does not count. The patterns "*" and "*.*", a filter with no
  // pattern, and a pair past the filter's end all add nothing.
  for (const Case& c : cases) EXPECT_EQ(AddFilterExtension(c.path, c.filter, c.pair), c.result) << c.path;
}

TEST_F(FileCommandsTest, SaveAsOfANameWithoutExtensionWritesTheDataFileAndItsSideFile) {
  dialogs_.saveAnswer = Path("radio");
  EXPECT_TRUE(commands_.SaveAs());
  EXPECT_EQ(doc_.fileName, Path("radio.dat"));
  EXPECT_EQ(fs::file_size(Path("radio.dat")), file::kImageSize);
  EXPECT_EQ(fs::file_size(Path("radio.NVD")), file::kSideSize);
  // The extension is added before the write, so the typed name itself never becomes a file.
  EXPECT_FALSE(fs::exists(Path("radio")));
}

TEST_F(FileCommandsTest, FailedSaveKeepsTheDocumentChanged) {
  // The folder does not exist, so the write fails.
  doc_.fileName = Path("missing/folder/x.dat");
  MakeChanged();
  EXPECT_FALSE(commands_.DirectSave());
  // The failure shows the kKeySaveUnchanged message. No view step runs, so the caption is not
  // refreshed as saved.
  EXPECT_EQ(fake_.messages.Keys(), Keys{kKeySaveUnchanged});
  EXPECT_TRUE(Changed(doc_));
  EXPECT_TRUE(views_.calls.empty());
}

TEST_F(FileCommandsTest, OpenRunsTheViewsAfterASuccessfulRead) {
  // The other document shares the working image except for squelch 9, so reading its file back can
  // be told apart by the squelch level.
  Document other;
  other.working = doc_.working;
  other.working.Settings.Features.SquelchLevel = 9;
  other.fileName = Path("other.dat");
  ASSERT_TRUE(SaveDataFile(other, fake_.ui));

  dialogs_.openAnswer = Path("other.dat");
  EXPECT_TRUE(commands_.Open());
  EXPECT_TRUE(fake_.messages.shown.empty());  // unchanged: no question
  EXPECT_EQ(dialogs_.calls, Calls{"open T9001 (*.dat)|*.dat"});
  // After a good read, the views are rebuilt in this order: close the child windows, open the
  // channel page, refresh the status bar and caption, then cascade.
  EXPECT_EQ(views_.calls, (Calls{"close all", "channel page", "status bar", "caption", "cascade"}));
  EXPECT_EQ(doc_.working.Settings.Features.SquelchLevel, 9);
  EXPECT_EQ(doc_.fileName, Path("other.dat"));
  EXPECT_FALSE(doc_.untitled);
}

TEST_F(FileCommandsTest, OpenOfAChangedDocumentAsksFirst) {
  MakeChanged();
  dialogs_.openAnswer = Path("none.dat");

  fake_.messages.answers = {Answer::Cancel};
  // Cancel on the save question stops Open before its dialog is shown.
  EXPECT_FALSE(commands_.Open());
  EXPECT_TRUE(dialogs_.calls.empty());
  EXPECT_EQ(fake_.messages.shown[0].key, 9006);
  EXPECT_EQ(fake_.messages.shown[0].buttons, Buttons::YesNoCancel);

  // No: straight to the dialog; the missing file is a read error.
  fake_.messages.Clear();
  fake_.messages.answers = {Answer::No};
  EXPECT_FALSE(commands_.Open());
  EXPECT_EQ(fake_.messages.Keys(), (Keys{9006, kKeyFileError}));
  EXPECT_EQ(dialogs_.calls.size(), 1u);
  // With No, the dialog runs and the read of the missing file fails with kKeyFileError. The child
  // windows were already closed before the read, and no other view step follows.
  EXPECT_EQ(views_.calls, Calls{"close all"});

  // Yes: the direct save to the current name first, without a name dialog.
  doc_.fileName = Path("current.dat");
  doc_.untitled = false;
  fake_.messages.Clear();
  fake_.messages.answers = {Answer::Yes};
  // With the open dialog cancelling, Open returns false after the save. The dialog count rises by
  // one only: the open dialog ran, and no save dialog did.
  dialogs_.openAnswer.reset();
  EXPECT_FALSE(commands_.Open());
  EXPECT_TRUE(fs::exists(Path("current.dat")));
  EXPECT_EQ(dialogs_.calls.size(), 2u);
}

// Yes on an untitled document names the file through Save As: nothing is
// written as "new.dat" into the current folder, and cancelling the dialog
// (or a save that fails) stops the command that asked.
TEST_F(FileCommandsTest, YesOnAnUntitledDocumentAsksForAName) {
  struct Case {
    const char* command;
    std::optional<std::string> saveAs;
    bool goesOn;
  } cases[] = {{"open", std::nullopt, false},
               {"open", "named.dat", true},
               {"new", std::nullopt, false},
               {"new", "named.dat", true},
               {"initialise", std::nullopt, false},
               {"read", std::nullopt, false},
               {"read", "named.dat", true},
               {"read", "missing/folder/x.dat", false}};
  const fs::path before = fs::current_path();
  // With dir_ as the working folder, a stray write of the relative name new.dat would land where
  // the loop looks for it.
  fs::current_path(dir_);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.saveAs.value_or("(cancelled)"));
    commands_.CreateNewDocument(false);
    ASSERT_TRUE(doc_.untitled);
    MakeChanged();
    fake_.messages.Clear();
    // Yes answers the save question. Cancel is queued for a second question, such as the one New
    // asks after it.
    fake_.messages.answers = {Answer::Yes, Answer::Cancel};
    dialogs_.calls.clear();
    dialogs_.saveAnswer = c.saveAs ? std::optional<std::string>(Path(*c.saveAs)) : std::nullopt;
    dialogs_.openAnswer.reset();
    const std::string command = c.command;
    bool asked = false;  // the command went on to its next step
    if (command == "open") {
      commands_.Open();
      // Open went on if its open dialog followed the Save As dialog.
      asked = dialogs_.calls.size() == 2;
    } else if (command == "new" || command == "initialise") {
      command == "new" ? commands_.New() : commands_.InitialiseSettings();
      // New and InitialiseSettings went on if they asked a second question after the save one.
      asked = fake_.messages.Keys().size() == 2;
    } else {
      asked = commands_.SaveChangesFirst();
    }
    ASSERT_FALSE(dialogs_.calls.empty());
    EXPECT_EQ(dialogs_.calls[0], "save new.dat T9001 (*.dat)|*.dat");
    EXPECT_EQ(asked, c.goesOn);
    EXPECT_FALSE(fs::exists(dir_ / "new.dat"));
    // The document stays changed exactly when the command stopped.
    EXPECT_EQ(Changed(doc_), !c.goesOn);
    // Removing the saved file keeps each case from finding the last one's file.
    fs::remove(Path("named.dat"));
  }
  fs::current_path(before);
}

// The save question before a command that replaces the document (a read):
// Yes saves, No goes on, Cancel stops; an unchanged document asks nothing.
TEST_F(FileCommandsTest, SaveChangesFirstAsksOnlyForAChangedDocument) {
  // The fresh document from SetUp is unchanged, so the command goes on without asking.
  EXPECT_TRUE(commands_.SaveChangesFirst());
  EXPECT_TRUE(fake_.messages.shown.empty());

  doc_.fileName = Path("mine.dat");
  doc_.untitled = false;
  struct Case {
    Answer answer;
    bool goesOn;
    bool saved;
  } cases[] = {{Answer::Yes, true, true}, {Answer::No, true, false}, {Answer::Cancel, false, false}};
  int edit = 0;
  for (const auto& c : cases) {
    // A different frequency each round makes the document changed again after the previous round's
    // Yes saved it.
    doc_.working.Channels[0].RxFre = "4300000" + std::to_string(++edit);
    fake_.messages.Clear();
    fake_.messages.answers = {c.answer};
    EXPECT_EQ(commands_.SaveChangesFirst(), c.goesOn);
    EXPECT_EQ(fake_.messages.Keys(), Keys{9006});
    EXPECT_EQ(fake_.messages.shown[0].buttons, Buttons::YesNoCancel);
    // Only Yes writes. The document has a name and is not untitled, so no name dialog opens.
    EXPECT_EQ(fs::exists(Path("mine.dat")), c.saved);
    EXPECT_TRUE(dialogs_.calls.empty());
    fs::remove(Path("mine.dat"));
  }
}

// Cancel on the save question stops Initialise settings; File New goes on
// to its second question whatever the first answer.
TEST_F(FileCommandsTest, CancelStopsInitialiseSettings) {
  MakeChanged();
  // Ok is queued for the second question, which is never reached.
  fake_.messages.answers = {Answer::Cancel, Answer::Ok};
  EXPECT_FALSE(commands_.InitialiseSettings());
  EXPECT_EQ(fake_.messages.Keys(), Keys{9006});
  EXPECT_TRUE(views_.calls.empty());
  EXPECT_TRUE(Changed(doc_));
}

TEST_F(FileCommandsTest, OpenOfAFileForAnotherVersionOffersTheHandOver) {
  RadioImage img = doc_.working;
  img.FormatTag = "V210";
  // A copy of the working image, tagged V210, is written as the file to open.
  WriteImage(dir_ / "newer.dat", img);
  dialogs_.openAnswer = Path("newer.dat");
  fake_.messages.answers = {Answer::Yes};
  const RadioImage before = doc_.working;
  // Yes to the kKeyFileVersion question hands over with the file's tag. Open still returns false
  // and leaves the working image untouched.
  EXPECT_FALSE(commands_.Open());
  EXPECT_EQ(fake_.messages.Keys(), Keys{kKeyFileVersion});
  EXPECT_EQ(handOver_.calls, std::vector<std::string>{"V210"});
  EXPECT_EQ(doc_.working, before);
  EXPECT_EQ(doc_.fileName, "new.dat");  // a later Save cannot overwrite the newer file
}

TEST_F(FileCommandsTest, NewAsksBothQuestionsWhateverTheFirstAnswer) {
  for (const Answer first : {Answer::Yes, Answer::No, Answer::Cancel}) {
    commands_.CreateNewDocument(false);
    doc_.fileName = Path("n.dat");
    doc_.untitled = false;
    MakeChanged();
    fake_.messages.Clear();
    // Cancel on the second question (9026) makes New return false in every round. Only a first
    // answer of Yes writes n.dat.
    fake_.messages.answers = {first, Answer::Cancel};
    EXPECT_FALSE(commands_.New());
    EXPECT_EQ(fake_.messages.Keys(), (Keys{9006, 9026}));
    EXPECT_EQ(fake_.messages.shown[1].buttons, Buttons::OkCancel);
    EXPECT_EQ(fs::exists(Path("n.dat")), first == Answer::Yes);
    fs::remove(Path("n.dat"));
  }
}

TEST_F(FileCommandsTest, NewBuildsTheDocumentOnTheTimerTick) {
  MakeChanged();
  // No skips the save, and Ok accepts the second question.
  fake_.messages.answers = {Answer::No, Answer::Ok};
  views_.calls.clear();
  ASSERT_TRUE(commands_.New());
  // New itself only closes the child windows; the document is built by NewDocumentTimerTick.
  EXPECT_EQ(views_.calls, Calls{"close all"});
  EXPECT_TRUE(Changed(doc_));  // nothing happens before the tick

  commands_.NewDocumentTimerTick();
  EXPECT_EQ(views_.calls, (Calls{"close all", "channel page", "status bar", "caption"}));
  EXPECT_FALSE(Changed(doc_));
  // New takes the default file's settings, such as squelch 4, but keeps a single channel.
  EXPECT_EQ(doc_.working.ChannelCount, 1);
  EXPECT_EQ(doc_.working.Settings.Features.SquelchLevel, 4);
}

TEST_F(FileCommandsTest, UnchangedNewAsksOnlyTheSecondQuestion) {
  // An unchanged document skips the save question, so only the Ok for 9026 is queued.
  fake_.messages.answers = {Answer::Ok};
  EXPECT_TRUE(commands_.New());
  EXPECT_EQ(fake_.messages.Keys(), Keys{9026});
}

TEST_F(FileCommandsTest, InitialiseSettingsKeepsAllChannelsOfTheDefaultFile) {
  fake_.messages.answers = {Answer::Ok};
  // Initialise settings builds on the tick from the same default file, but keeps all three
  // channels. The following New is back to one channel.
  ASSERT_TRUE(commands_.InitialiseSettings());
  commands_.NewDocumentTimerTick();
  EXPECT_EQ(doc_.working.ChannelCount, 3);
  // The next New is an ordinary one again.
  fake_.messages.answers = {Answer::Ok};
  ASSERT_TRUE(commands_.New());
  commands_.NewDocumentTimerTick();
  EXPECT_EQ(doc_.working.ChannelCount, 1);
}

TEST_F(FileCommandsTest, ToolbarNewFileAsksNothing) {
  MakeChanged();
  // NewFile asks nothing and builds at once, without waiting for a tick. It shows the same four
  // view steps as a New after its tick.
  commands_.NewFile();
  EXPECT_TRUE(fake_.messages.shown.empty());
  EXPECT_FALSE(Changed(doc_));
  EXPECT_EQ(doc_.working.ChannelCount, 1);
  EXPECT_EQ(doc_.info.StockDate.Trimmed(), "2024-07-05");
  EXPECT_EQ(views_.calls, (Calls{"close all", "channel page", "status bar", "caption"}));
}

}  // namespace
}  // namespace tq
