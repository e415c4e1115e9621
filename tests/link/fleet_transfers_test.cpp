// A run over many radios through the link itself: the probe, the
// radio-information read, the write and the read back of ModComm, on the
// scripted radio and the virtual clock, with the questions answered by the run.
#include <gtest/gtest.h>

#include "fake_link.h"
#include "link/FleetTransfers.h"

namespace tq {
namespace {

using namespace tq::fakes;

// Runs the real FleetTransfers against a scripted radio behind a fake port and timers on a virtual
// clock, and acts as the loop's clock and listener itself. Start wires transfers and loop to each
// other and drains the clock until the run ends, recording results, comparisons and kept backups
// for the tests.
struct FleetRig : FleetClock, FleetListener {
  VirtualClock clock;
  ScriptedRadio radio;
  FakePort port{clock, radio};
  FakeTimers timers{clock};
  FakeTexts texts;
  VersionTable versions{{{"V200", "V100"}, {"V200", "V200"}}};
  // The file every radio is written with. Start leaves it untouched; prepare changes only the copy
  // it is given.
  Document file = MakeFile();
  std::string password;
  std::unique_ptr<FleetTransfers> transfers;
  std::unique_ptr<FleetLoop> loop;

  std::vector<FleetRecord> records;
  std::vector<FleetEnd> ended;
  std::vector<std::string> compared;  // the serial of each radio compared
  struct Kept {
    Document data;
    std::string serial;
    std::size_t writesBefore;  // blocks written to the radio when it was kept
  };
  std::vector<Kept> backups;
  // Returned by keepBackup. A refusal text fails the radio with BackupNotKept and this text as its
  // detail.
  std::string backupRefusal;  // what keeping a backup answers

  // A file for an MV734G with own ID "12345" plus a NUL and length 5, which prepare replaces per
  // position.
  static Document MakeFile() {
    Document doc;
    doc.modelName = "MV734G";
    doc.SetBandText("400 - 480 MHz");
    doc.working.Settings.Dtmf.OwnId = std::string("12345") + '\0';
    doc.working.Settings.Dtmf.OwnIdLength = 5;
    // Values a page offers (a zeroed record has some that none does).
    doc.working.Settings.Keys.LongPressTime = 15;
    // Both long-press times are set to 15 so the written record holds values a page offers.
    doc.working.Settings.Keys.AlarmLongPressTime = 15;
    return doc;
  }

  // The scripted radio identifies as an MV734G with firmware V100. Its serial is written
  // NUL-terminated into the information block, where the run reads it as 18120007.
  FleetRig() {
    radio.SetIdent("MV734G", 0, "V100", 0x00);
    const std::string serial = "18120007";
    for (std::size_t i = 0; i < serial.size(); ++i) radio.memory[mem::kSerialNumber + i] = serial[i];
    radio.memory[mem::kSerialNumber + serial.size()] = 0x00;
  }

  // Builds transfers before the loop and hands the loop back to transfers, so completions from the
  // port and timers reach it. It then runs clock events until the loop stops, failing the test
  // after 500 000 events.
  void Start(FleetSettings settings) {
    transfers = std::make_unique<FleetTransfers>(
        file, FleetTransferSetup{port, timers, texts, versions, PortSettings{}, password});
    // Position n gets own ID 100 + n in three digits, so position 1 gets "101".
    transfers->prepare = [](int position, Document& doc, std::string&) {
      doc.working.Settings.Dtmf.OwnId = std::to_string(100 + position);
      doc.working.Settings.Dtmf.OwnIdLength = 3;
      return true;
    };
    // Compares only the first mem::kModelBlock bytes, and names the first differing byte in the
    // detail.
    transfers->compare = [this](const Document&, const MainBuffer& sent, const Document&, const MainBuffer& read) {
      compared.push_back("compared");
      for (int a = 0; a < mem::kModelBlock; ++a)
        if (sent[static_cast<std::size_t>(a)] != read[static_cast<std::size_t>(a)])
          return FleetStep{FleetStepKind::Failed, FleetReason::VerifyDiffers, "byte " + std::to_string(a)};
      return FleetStep{};
    };
    transfers->keepBackup = [this](const Document& data, const FleetRadio& r) {
      // Records how many write frames the radio had seen when the backup was kept; 0 shows it was
      // kept before any write.
      backups.push_back({data, r.serial, radio.Addresses('W').size()});
      return backupRefusal;
    };
    port.onComm = [this] { transfers->OnComm(); };
    timers.onTimer = [this](LinkTimer t) { transfers->OnTimer(t); };
    loop = std::make_unique<FleetLoop>(*transfers, *this, *this, settings);
    transfers->SetLoop(loop.get());
    loop->Start();
    int n = 0;
    while (loop->Running() && clock.RunNext())
      if (++n > 500000) {
        ADD_FAILURE() << "the run does not end";
        return;
      }
  }

  long long NowMs() const override { return clock.now; }
  // A pause is a named clock event, so StopPause can cancel it by name.
  void StartPause(int ms) override { clock.At(ms, "pause", [this] { loop->PauseOver(); }); }
  void StopPause() override { clock.Cancel("pause"); }
  bool RadioFinished(const FleetRecord& r) override {
    records.push_back(r);
    return true;
  }
  void RunEnded(FleetEnd end) override { ended.push_back(end); }

  int Count(const Bytes& frame) const { return radio.Count(frame); }
};

TEST(FleetTransfers, WritesVerifiesAndNamesTheRadioByItsInformationBlock) {
  FleetRig rig;
  rig.Start(FleetSettings{1});
  ASSERT_EQ(rig.ended, std::vector<FleetEnd>{FleetEnd::Count});
  ASSERT_EQ(rig.records.size(), 1u);
  const FleetRecord& r = rig.records[0];
  EXPECT_EQ(r.result, FleetResult::Verified) << r.detail;
  EXPECT_EQ(r.radio.serial, "18120007");
  EXPECT_EQ(r.radio.model, "TQ-318");  // MV734G is shown crosswise
  EXPECT_EQ(r.radio.firmware, "V100");
  EXPECT_EQ(rig.compared.size(), 1u);
  // The radio holds the file with the values of position 1, the file itself is untouched.
  EXPECT_EQ(rig.transfers->Written().working.Settings.Dtmf.OwnId.Trimmed().substr(0, 3), "101");
  EXPECT_EQ(rig.file.working.Settings.Dtmf.OwnIdLength, 5);
}

// The radio never answers. Each probe is four PROGRAM handshakes, with no END and no other frame,
// until the 3000 ms timeout; 3000 / 600 gives at least 20 handshakes.
TEST(FleetTransfers, AProbeIsFourHandshakesWithoutEndOrQuestion) {
  FleetRig rig;
  rig.radio.tamper = [](const Bytes&, RadioAnswer& a) { a.silent = true; };
  rig.Start(FleetSettings{1, 3000});
  ASSERT_EQ(rig.ended, std::vector<FleetEnd>{FleetEnd::Timeout});
  EXPECT_TRUE(rig.records.empty());
  EXPECT_EQ(rig.Count(B("END")), 0);
  const int handshakes = rig.Count(B("PROGRAM"));
  EXPECT_EQ(handshakes % 4, 0);
  EXPECT_GE(handshakes, 4 * (3000 / 600));
  EXPECT_EQ(static_cast<int>(rig.radio.frames.size()), handshakes);
}

TEST(FleetTransfers, ARadioOfAnotherBandFailsWithWhatTheLinkSaid) {
  FleetRig rig;
  // The link's text for this failure comes from the texts table, and the record must carry it as
  // its detail.
  rig.texts.texts[9030] = "Band error!";
  rig.radio.SetIdent("MV734G", 9, "V100", 0x00);
  rig.Start(FleetSettings{1});
  ASSERT_EQ(rig.records.size(), 1u);
  EXPECT_EQ(rig.records[0].result, FleetResult::Failed);
  EXPECT_EQ(rig.records[0].reason, FleetReason::WrongModel);
  EXPECT_EQ(rig.records[0].detail, "Band error!");
  // A radio of another band fails before any block is written.
  EXPECT_TRUE(rig.radio.Addresses('W').empty());
}

TEST(FleetTransfers, AnotherPasswordFailsTheRadio) {
  FleetRig rig;
  rig.radio.SetPassword("7777");
  rig.password = "1234";
  rig.Start(FleetSettings{1});
  ASSERT_EQ(rig.records.size(), 1u);
  EXPECT_EQ(rig.records[0].result, FleetResult::Failed);
  EXPECT_EQ(rig.records[0].reason, FleetReason::Password);
  EXPECT_EQ(rig.records[0].detail, kPasswordFailureText);
  // A wrong password also fails before any write.
  EXPECT_TRUE(rig.radio.Addresses('W').empty());
}

TEST(FleetTransfers, TheRightPasswordWrites) {
  FleetRig rig;
  rig.radio.SetPassword("7777");
  rig.password = "7777";
  rig.Start(FleetSettings{1});
  ASSERT_EQ(rig.records.size(), 1u);
  EXPECT_EQ(rig.records[0].result, FleetResult::Verified) << rig.records[0].detail;
}

TEST(FleetTransfers, ABlockTheRadioDoesNotKeepFailsTheVerify) {
  FleetRig rig;
  // Each 22-byte write frame to 0x0020 is acknowledged, but the 16 bytes there are then
  // overwritten with 0x5A, so the read back differs.
  rig.radio.tamper = [&rig](const Bytes& f, RadioAnswer&) {
    // Writes to 0x0020 are acknowledged and forgotten.
    if (f.size() == 22 && f[0] == 'W' && f[1] == 0x00 && f[2] == 0x20)
      for (int i = 0; i < 16; ++i) rig.radio.memory[0x20 + i] = 0x5A;
  };
  rig.Start(FleetSettings{1});
  ASSERT_EQ(rig.records.size(), 1u);
  EXPECT_EQ(rig.records[0].result, FleetResult::Failed);
  EXPECT_EQ(rig.records[0].reason, FleetReason::VerifyDiffers);
  EXPECT_EQ(rig.records[0].detail.rfind("byte ", 0), 0u) << rig.records[0].detail;
}

TEST(FleetTransfers, TheBackupHoldsTheRadioAsItWasBeforeItsWrite) {
  FleetRig rig;
  // The radio starts with a time-out timer of 7, different from the file's value. The backup must
  // hold 7, and the radio must hold the file's value after the write.
  rig.radio.memory[mem::kTotTime] = 7;  // the file has another time-out timer
  FleetSettings settings{1};
  settings.backup = true;
  rig.Start(settings);
  ASSERT_EQ(rig.records.size(), 1u);
  EXPECT_EQ(rig.records[0].result, FleetResult::Verified) << rig.records[0].detail;
  ASSERT_EQ(rig.backups.size(), 1u);
  EXPECT_EQ(rig.backups[0].serial, "18120007");
  EXPECT_EQ(rig.backups[0].writesBefore, 0u);
  EXPECT_EQ(rig.backups[0].data.working.Settings.Features.TotTime, 7);
  EXPECT_NE(rig.file.working.Settings.Features.TotTime, 7);
  EXPECT_EQ(rig.radio.memory[mem::kTotTime], rig.file.working.Settings.Features.TotTime);  // then written
}

TEST(FleetTransfers, ABackupThatCannotBeKeptLeavesTheRadioUnwritten) {
  FleetRig rig;
  // Any refusal text stops the write; the radio's memory sees no write frame.
  rig.backupRefusal = "/backups: Read-only file system";
  FleetSettings settings{1};
  settings.backup = true;
  rig.Start(settings);
  ASSERT_EQ(rig.records.size(), 1u);
  EXPECT_EQ(rig.records[0].result, FleetResult::Failed);
  EXPECT_EQ(rig.records[0].reason, FleetReason::BackupNotKept);
  EXPECT_EQ(rig.records[0].detail, "/backups: Read-only file system");
  EXPECT_TRUE(rig.radio.Addresses('W').empty());
}

}  // namespace
}  // namespace tq
