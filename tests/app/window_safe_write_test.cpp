// The window's write with a backup, a preview and a read back, against a
// scripted radio on a virtual clock: the backup holds the radio as it was,
// the working document is never replaced by the reads, nothing is sent when
// the backup cannot be kept or the preview is declined, a Cancel ends it
// without a word more, and a radio that does not keep a block is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/WindowSafeWrite.h"
#include "link/ModCommFun.h"
#include "link/WriteChecks.h"
#include "link/fake_link.h"
#include "model/DataFile.h"
#include "platform/core/FileAccess.h"
#include "model/NewDocument.h"
#include "support/RadioDump.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using namespace tq::fakes;
namespace fs = std::filesystem;

void AddChannel(RadioImage& img, int chNo, const char* rx, int power) {
  ChannelRecord ch;
  ch.ChNo = static_cast<Integer>(chNo);
  ch.RxFre = rx;
  ch.OffSet = "0000000";
  ch.TxPower = static_cast<Integer>(power);
  ch.ChSpace = 1;
  img.Channels[static_cast<std::size_t>(img.ChannelCount++)] = ch;
}

// A new document of the program (its default data), with channels of its own.
Document Source() {
  Document doc;
  FakeUi quiet;
  NewDocument(doc, TQ_PROGRAM_DIR, false, CalendarDate{2026, 12, 13}, quiet.ui);
  EXPECT_EQ(doc.modelName, "MV734G");
  doc.working.ChannelCount = 0;
  AddChannel(doc.working, 1, "43510000", 2);
  AddChannel(doc.working, 2, "43520000", 2);
  AddChannel(doc.working, 17, "44000000", 0);
  doc.working.Settings.Features.SquelchLevel = 5;
  return doc;
}

MainBuffer Packed(Document doc) {
  RememberedOptionBits bits{};
  ModCommFun fun(doc, bits);
  fun.ClearMain();
  EXPECT_TRUE(fun.PackImage());
  return fun.Main();
}

// Routes the window link's outcomes to the safe write, as the window does.
class WriterObserver : public TransferObserver {
 public:
  WindowSafeWrite* safe = nullptr;
  std::vector<TransferOutcome> outcomes;
  void TransferFinished(const TransferOutcome& o) override {
    outcomes.push_back(o);
    if (safe != nullptr && safe->Running()) safe->WriterFinished(o);
  }
};

class WindowSafeWriteTest : public ::testing::Test, public SafeWriteHost {
 protected:
  VirtualClock clock;
  ScriptedRadio radio;
  FakeTexts texts;
  FakeMessages messages;
  WriteConfirmSink confirm{messages};
  Ui ui{texts, confirm};
  FakePort port{clock, radio};
  FakeTimers timers{clock};
  FakePasswordDialog password;
  FakeProgress progress;
  FakeViews views;
  VersionTable versions{{{"V200", "V100"}, {"V200", "V200"}}};
  FakeHandOver handOver;
  Document doc = Source();
  RememberedOptionBits remembered{};
  ModComm writer{doc, remembered, LinkEnvironment{port, timers, ui, password, progress, views, versions, handOver}};
  WriterObserver observer;
  TempDir dir;
  std::unique_ptr<WindowSafeWrite> safe;

  // The host's side.
  bool answer = true;
  std::vector<WritePreview> previews;
  std::vector<SafeWriteEnd> ends;
  MainBuffer written{};
  std::function<void()> duringRun;  // called on every event of the clock

  std::vector<std::uint8_t> before;  // the radio's memory before the write

  void SetUp() override {
    Document radioDoc = Source();
    radioDoc.working.Channels[0].RxFre = "43000000";  // the document changes channel 1
    radioDoc.working.Channels[2].TxPower = 2;          // and channel 17's power
    const MainBuffer m = Packed(radioDoc);
    std::copy(m.begin(), m.end(), radio.memory.begin());
    radio.SetIdent("MV734G", 0, "V100", 0x00);
    const std::string serial = "2024010100000001";
    std::copy(serial.begin(), serial.end(), radio.memory.begin() + 0x0B40);
    before = radio.memory;

    dir.Write("language/mysetup.ini", "[language]\nCurrentLanguage=1\n");
    safe = std::make_unique<WindowSafeWrite>(
        doc, writer, confirm, remembered, TQ_PROGRAM_DIR, dir / "language/mysetup.ini",
        SafeWriteLink{port, timers, texts, confirm, password, progress, versions, handOver}, *this);
    observer.safe = safe.get();
    writer.SetObserver(&observer);
    port.onComm = [this] { safe->ActiveLink().OnComm(); };
    timers.onTimer = [this](LinkTimer t) { safe->ActiveLink().OnTimer(t); };
  }

  // --- SafeWriteHost ---
  void Defer(std::function<void()> step) override { clock.At(0, "defer", std::move(step)); }
  bool AskToWrite(const WritePreview& preview) override {
    previews.push_back(preview);
    return answer;
  }
  BackupTime Now() const override { return {2026, 12, 13, 10, 15, 0}; }
  bool PrepareWritten(const Document& d) override {
    if (const auto refusal = CheckDocumentForWrite(d)) {
      if (!refusal->value.empty()) ADD_FAILURE() << refusal->value;
      return false;
    }
    written = Packed(d);
    return true;
  }
  std::vector<FieldMismatch> CompareWithWritten(const Document&, const MainBuffer& radioMain) override {
    std::vector<FieldMismatch> out;
    // Channel 1 lies in the first block; the model block holds what the radio reports.
    for (int a = 0; a < 0x0B00; a += 16)
      if (!std::equal(radioMain.begin() + a, radioMain.begin() + a + 16, written.begin() + a))
        out.push_back({"block " + std::to_string(a), "radio", "written"});
    return out;
  }
  void SafeWriteEnded(SafeWriteEnd end) override { ends.push_back(end); }

  void Run() {
    for (int n = 0; clock.RunNext(); ++n) {
      if (duringRun) duringRun();
      ASSERT_LT(n, 400000) << "the write does not end";
    }
  }
  int Writes() const { return static_cast<int>(radio.Addresses('W').size()); }
  std::string Folder() const { return dir / "backups"; }
  static WriteOptions Options(bool backup, bool verify) {
    WriteOptions o;
    o.keepBackup = backup;
    o.verify = verify;
    return o;
  }
};

TEST_F(WindowSafeWriteTest, ABackupHoldsTheRadioAsItWasAndTheDocumentStaysUntouched) {
  doc.fileName = "/somewhere/mine.dat";
  doc.untitled = false;
  const Document working = doc;
  ASSERT_TRUE(safe->Start(Options(true, true)));
  Run();

  ASSERT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::Written});
  // One question, the preview's: no read confirmation, no read success box,
  // no second write confirmation; the outcome told once, after the verify:
  // written, and read back the same.
  EXPECT_EQ(messages.Keys(), (std::vector<int>{9134}));
  EXPECT_EQ(messages.shown.back().text, "T9010\nT9134");
  ASSERT_EQ(previews.size(), 1u);
  const WritePreview& p = previews[0];
  EXPECT_EQ(p.title, "T9136");
  EXPECT_EQ(p.question, "T9133");
  ASSERT_EQ(p.lines.size(), 2u) << ::testing::PrintToString(p.lines);
  EXPECT_EQ(p.lines[0], "CH 1 rx: 430.00000 -> 435.10000");
  EXPECT_EQ(p.lines[1].rfind("CH 17 power: ", 0), 0u) << p.lines[1];

  // The backup: named after the radio, holding what the radio held.
  const auto backups = ListBackups(Folder());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(fs::path(backups[0]).filename().string(), "SN2024010100000001_2026-12-13_101500.dat");
  EXPECT_EQ(safe->BackupPath(), backups[0]);
  EXPECT_EQ(p.backupLine, "T9131\n" + backups[0]);
  EXPECT_TRUE(fs::exists(fs::path(backups[0]).replace_extension(".NVD")));
  Document backup;
  FakeUi quiet;
  ASSERT_EQ(OpenDataFile(backup, backups[0], quiet.ui, versions, nullptr), FileStatus::Ok);
  const Document radioBefore = UnpackedMemory(before);
  EXPECT_EQ(backup.working.ChannelCount, radioBefore.working.ChannelCount);
  for (int i = 0; i < radioBefore.working.ChannelCount; ++i)
    EXPECT_EQ(backup.working.Channels[static_cast<std::size_t>(i)], radioBefore.working.Channels[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(backup.working.Settings, radioBefore.working.Settings);

  // The radio holds the document now; the working document is as it was.
  EXPECT_TRUE(std::equal(written.begin(), written.begin() + 0x0B00, radio.memory.begin()));
  EXPECT_EQ(doc.working, working.working);
  EXPECT_EQ(doc.reference, working.reference);
  EXPECT_EQ(doc.fileName, "/somewhere/mine.dat");
  EXPECT_FALSE(doc.untitled);
  EXPECT_EQ(views.calls, (std::vector<std::string>{"StorePendingEdits 2"}));  // the write's, nothing of the reads
  EXPECT_FALSE(port.open);
  EXPECT_FALSE(safe->Running());
  // The reads said what they were for.
  EXPECT_EQ(progress.label, "T9140");
}

TEST_F(WindowSafeWriteTest, NothingIsSentWhenThePreviewIsDeclined) {
  answer = false;
  ASSERT_TRUE(safe->Start(Options(true, true)));
  Run();
  EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::Declined});
  EXPECT_EQ(Writes(), 0);
  EXPECT_EQ(radio.memory, before);
  EXPECT_TRUE(messages.Keys().empty());
  EXPECT_EQ(ListBackups(Folder()).size(), 1u);  // kept before the question
}

TEST_F(WindowSafeWriteTest, ABackupFolderThatCannotBeMadeStopsBeforeAnythingIsSent) {
  // A regular file where the folder should be: no folder there, even for root.
  dir.Write("backups", "a file");
  ASSERT_TRUE(safe->Start(Options(true, true)));
  Run();
  EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::BackupFailed});
  ASSERT_EQ(messages.Keys(), std::vector<int>{9130});
  EXPECT_NE(messages.shown[0].text.find(Folder()), std::string::npos) << messages.shown[0].text;
  EXPECT_TRUE(radio.frames.empty());
  EXPECT_EQ(port.opens, 0);
  EXPECT_FALSE(safe->Running());
}

TEST_F(WindowSafeWriteTest, WithoutBackupAndVerifyTheWindowWritesAsAlways) {
  EXPECT_FALSE(safe->Start(Options(false, false)));
  EXPECT_FALSE(safe->Running());
  EXPECT_TRUE(radio.frames.empty());
}

TEST_F(WindowSafeWriteTest, VerifyAloneAsksTheWritesOwnQuestionAndCatchesABlockNotKept) {
  // The radio acknowledges the block of channel 1 but keeps its old bytes.
  radio.tamper = [this](const Bytes& f, RadioAnswer&) {
    if (f.size() == 22 && f[0] == 'W' && f[1] == 0 && f[2] == 0) std::copy_n(before.begin(), 16, radio.memory.begin());
  };
  ASSERT_TRUE(safe->Start(Options(false, true)));
  Run();
  EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::Mismatch});
  // No success before the verify finds the radio differs: one outcome.
  EXPECT_EQ(messages.Keys(), (std::vector<int>{9005, 9135}));
  EXPECT_TRUE(previews.empty());
  EXPECT_FALSE(fs::exists(Folder()));
  ASSERT_EQ(safe->Mismatches().size(), 1u);
  EXPECT_EQ(messages.shown.back().text, "T9135\nT9141");  // the fake texts have no %1
}

// A write cut off half-way (the radio stops answering at a block and the
// failure prompt is answered Cancel) says that the radio holds part of the
// new data and which backup gives it its data back.
TEST_F(WindowSafeWriteTest, AWriteCutOffSaysTheRadioIsPartlyWrittenAndNamesTheBackup) {
  radio.tamper = [](const Bytes& f, RadioAnswer& a) {
    if (f.size() == 22 && f[0] == 'W' && ((f[1] << 8) | f[2]) >= 0x0580) a.silent = true;
  };
  messages.answers = {Answer::Cancel};  // the failure prompt
  ASSERT_TRUE(safe->Start(Options(true, true)));
  Run();
  EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::TransferFailed});
  EXPECT_EQ(messages.Keys(), (std::vector<int>{9008, kKeyPartlyWritten}));
  const auto backups = ListBackups(Folder());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(messages.shown.back().text, "T9193\nT9194\n" + backups[0]);
  ASSERT_EQ(observer.outcomes.size(), 1u);
  EXPECT_TRUE(observer.outcomes[0].partlyWritten);
  EXPECT_EQ(observer.outcomes[0].address, 0x0580);
}

// The backup cannot be saved: the system's reason in the user's words
// (a full disk), not a word about a data file and side file that never were.
TEST_F(WindowSafeWriteTest, ABackupThatCannotBeSavedSaysWhy) {
  SetFileFaultErrorForTesting(ENOSPC);
  SetFileFaultHookForTesting([](FileStep step, const std::string&) {
    return step == FileStep::WriteTemporary ? StepFault::Fail : StepFault::None;
  });
  ASSERT_TRUE(safe->Start(Options(true, true)));
  Run();
  SetFileFaultHookForTesting(nullptr);
  SetFileFaultErrorForTesting(EIO);
  EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::BackupFailed});
  ASSERT_EQ(messages.Keys(), std::vector<int>{9130});
  EXPECT_EQ(messages.shown[0].text, "T9130\n" + Folder() + "\nT9190");
  EXPECT_EQ(Writes(), 0);
  EXPECT_TRUE(fs::is_empty(Folder()));
}

// The read back fails after the write: the write is not said to have
// succeeded, and that it was not verified is.
TEST_F(WindowSafeWriteTest, AReadBackThatFailsSaysTheWriteWasNotVerified) {
  int writes = 0;
  radio.tamper = [&](const Bytes& f, RadioAnswer& a) {
    if (f.size() == 22 && f[0] == 'W') ++writes;
    if (writes >= 177 && f.size() == 4 && f[0] == 'R' && ((f[1] << 8) | f[2]) == 0x0200) a.silent = true;
  };
  messages.answers = {Answer::Ok, Answer::Cancel};  // the write's question, then the read back's failure prompt
  ASSERT_TRUE(safe->Start(Options(false, true)));
  Run();
  EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::TransferFailed});
  EXPECT_EQ(safe->FailedStep(), SafeWriteStep::VerifyRead);
  EXPECT_EQ(messages.Keys(), (std::vector<int>{9005, 9008, kKeyWrittenNotVerified}));
}

TEST_F(WindowSafeWriteTest, CancellingTheWritesQuestionEndsIt) {
  messages.answers = {Answer::Cancel};
  ASSERT_TRUE(safe->Start(Options(false, true)));
  Run();
  EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::TransferFailed});
  EXPECT_EQ(messages.Keys(), std::vector<int>{9005});
  EXPECT_EQ(Writes(), 0);
  EXPECT_FALSE(safe->Running());
}

// Cancel in the progress window of each read: the write ends there, with no
// message of its own, and nothing is written.
TEST_F(WindowSafeWriteTest, CancelDuringAReadEndsTheWriteQuietly) {
  for (const int readKind : {kKindInfoRead, kKindRead}) {
    SCOPED_TRACE(readKind);
    messages.Clear();
    ends.clear();
    radio.frames.clear();
    bool cancelled = false;
    duringRun = [&] {
      ModComm& reader = safe->Reader();
      if (!cancelled && reader.TransferKind() == readKind && reader.Phase() == LinkPhase::Blocks &&
          reader.CurrentAddress() >= (readKind == kKindRead ? 0x0400 : 0x0B80)) {
        cancelled = true;
        safe->ActiveLink().Cancel();
      }
    };
    ASSERT_TRUE(safe->Start(Options(true, true)));
    Run();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ends, std::vector<SafeWriteEnd>{SafeWriteEnd::TransferFailed});
    EXPECT_TRUE(messages.Keys().empty());
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(Writes(), 0);
    EXPECT_TRUE(ListBackups(Folder()).empty());
    EXPECT_FALSE(port.open);
    EXPECT_FALSE(progress.visible);
  }
}

}  // namespace
}  // namespace tq
