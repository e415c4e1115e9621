// Read, write and radio-information transfers against a scripted radio,
// driven by a virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <vector>

#include "fake_link.h"
#include "link/ModCommFun.h"

namespace tq {
namespace {

using namespace tq::fakes;

// Builds the 4-byte block read request: 'R', the address high byte then low byte, then 0x10 for
// sixteen data bytes. For example, Rf(0x0B30) gives {'R', 0x0B, 0x30, 0x10}, the password block
// request that every full read and write sends before its data blocks.
Bytes Rf(int address) { return {'R', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), 0x10}; }
// Matches a 22-byte frame that starts with 'W' and whose next two bytes, high byte first, give the
// address. The 22 bytes are the header of four, sixteen data bytes, a sum byte and a closing byte,
// the same layout as the block reply built in the dialog-events test.
bool IsWriteTo(const Bytes& f, int address) {
  return f.size() == 22 && f[0] == 'W' && ((f[1] << 8) | f[2]) == address;
}
// The handshake, end and identification requests, in the order the full read expects them as
// frames 0, last and 1.
const Bytes kProgram = B("PROGRAM");
const Bytes kEnd = B("END");
const Bytes kIdent = {0x02};

// A document with a few channels and settings that survive a trip through the radio.
void FillSource(Document& doc) {
  doc.modelName = "MV734G";
  doc.SetBandText("400 - 480 MHz");
  RadioImage& img = doc.working;
  // Resets the count so that add() fills slots from 0 upwards.
  img.ChannelCount = 0;
  // Each call stores the next free slot and bumps ChannelCount. Power, spacing, PTT ID and
  // auto-dial are fixed, so only the listed fields differ between channels.
  auto add = [&](int chNo, const char* rx, const char* offset, int dir, int rxTone, int txTone, int skip) {
    ChannelRecord ch;
    ch.ChNo = static_cast<Integer>(chNo);
    ch.RxFre = rx;
    ch.OffSet = offset;
    ch.OffSetDir = static_cast<Byte>(dir);
    ch.RxTone = static_cast<Integer>(rxTone);
    ch.TxTone = static_cast<Integer>(txTone);
    ch.ScanSkip = static_cast<Integer>(skip);
    ch.TxPower = 2;
    ch.ChSpace = 1;
    ch.PttId = 2;
    ch.AutoDial1 = 3;
    img.Channels[static_cast<std::size_t>(img.ChannelCount++)] = ch;
  };
  // The channel numbers 1, 2, 17 and 128 are not slot numbers. Messages name a channel by its
  // number, so slot 2 is reported as "CH-17" in the range test.
  add(1, "43510000", "0000000", 0, 0, 0, 0);
  // Direction 2 and tones up to 282 are the highest values accepted. The range test shows 3 and
  // 283 being refused.
  add(2, "43520000", "0500000", 2, 12, 60, 1);
  add(17, "44000000", "0060000", 1, 200, 282, 0);
  add(128, "47000000", "0000000", 0, 50, 167, 1);
  for (auto& p : img.TestPairs) {
    p.RxFre = "43510000";
    p.TxFre = "43520000";
  }
  for (auto& p : doc.extraPairs) {
    p.RxFre = "40000000";
    p.TxFre = "40010000";
  }
  SettingsRecord& s = img.Settings;
  s.Features.SquelchLevel = 5;
  s.Features.VoicePrompt = 1;
  s.Features.TailElimMode = 3;
  s.Features.TotTime = 30;
  // The text fields carry a trailing '\0', and OwnIdLength counts only the five digits. This is
  // the form in which the Settings comparison after a full read holds.
  s.Dtmf.OwnId = std::string("12345") + '\0';
  s.Dtmf.OwnIdLength = 5;
  s.Dtmf.Bot.Length = 3;
  s.Dtmf.Bot.Code = std::string("12*") + '\0';
  // Unused codes hold a single '\0' rather than being left empty.
  for (auto& c : s.Dtmf.CodeTable) c.Code = std::string(1, '\0');
  s.Dtmf.Eot.Code = std::string(1, '\0');
  s.Dtmf.Stun.Code = std::string(1, '\0');
  s.MessageLines[0] = std::string("WELCOME") + '\0';
  s.MessageLines[1] = std::string("LINE 2") + '\0';
  s.MessageLines[2] = std::string(1, '\0');
  s.MessageLines[3] = std::string(1, '\0');
  s.Keys = KeyRecord{10, 10, 1, 2, 3, 4};
  s.Alert = AlertRecord{1, 1, 2, 3, 4, 5, 1, 6, 7, 8};
  s.Scan = ScanRecord{1, 2, 3, 5, 6, 7, 8, 0, 2, 10, 3, 12};
  // Flag 1 is in range. The range test shows that 2 is refused as "SideRecord.Flag = 2".
  doc.workingSide.Flag = 1;
}

// The radio memory that holds a document (packed by a separate packer).
std::vector<std::uint8_t> RadioMemoryOf(Document doc) {
  RememberedOptionBits bits{};
  ModCommFun fun(doc, bits);
  // Clears the main buffer before packing, so that bytes the packer does not write come from a
  // clear buffer.
  fun.ClearMain();
  EXPECT_TRUE(fun.PackImage());
  // The radio memory spans 0x2000 bytes. Only the main buffer, which is 177 blocks of 16 bytes
  // (0x0B10), is copied in. Everything from 0x0B10 up stays 0xFF, which the full write later
  // checks at 0x0B10.
  std::vector<std::uint8_t> memory(0x2000, 0xFF);
  std::copy(fun.Main().begin(), fun.Main().end(), memory.begin());
  return memory;
}

// A rig of its own whose radio and document both hold the source document.
void LoadSource(LinkRig& rig) {
  Document src;
  FillSource(src);
  rig.radio.memory = RadioMemoryOf(src);
  rig.radio.SetIdent("MV734G", 0, "V100", 0x13);
  FillSource(rig.doc);
}

// The shared fixture for transfers against one scripted radio. Each test drives its rig `r`
// through the virtual clock with Run().
class Transfer : public ::testing::Test {
 protected:
  LinkRig r;

  // Every test, whether it succeeds, fails or is cancelled, must end with the port closed and no
  // transfer kind set.
  void TearDown() override {
    EXPECT_FALSE(r.port.open) << "the port stays open";
    EXPECT_EQ(r.link.TransferKind(), kIdle);
  }
  // The keys of the messages shown so far, in order.
  std::vector<int> Keys() const { return r.ui.messages.Keys(); }
  // Replaces the scripted answers that the message boxes consume in order. The first answer goes
  // to the confirmation question asked at the start of a full read or write.
  void Answers(std::initializer_list<Answer> a) { r.ui.messages.answers.assign(a.begin(), a.end()); }
  // Counts the frames the radio received that equal f exactly, so repeats and resends show up as
  // counts.
  int Frames(const Bytes& f) const { return r.radio.Count(f); }
  // Counts the data writes the radio saw, one for each 'W' address.
  int Writes() const { return static_cast<int>(r.radio.Addresses('W').size()); }
  // Loads a radio with the source document and an identification.
  Document LoadRadio(const std::string& model = "MV734G", int band = 0, const std::string& version = "V100",
                     std::uint8_t options = 0x13) {
    // Returns the packed source document so a test can compare what a read brings back. The
    // identification is set separately, so the model, band, version and option byte can differ
    // from the memory contents.
    Document src;
    FillSource(src);
    r.radio.memory = RadioMemoryOf(src);
    r.radio.SetIdent(model, band, version, options);
    return src;
  }
};

// --- Full transfers ---

TEST_F(Transfer, FullReadBringsTheRadioIntoTheImage) {
  const Document src = LoadRadio();
  const auto memory = r.radio.memory;
  r.doc.working.FmPresets[0].Blank = 0;
  r.doc.working.FmPresets[0].Frequency = "08750000";
  const auto presets = r.doc.working.FmPresets;
  r.doc.fileName = "old.dat";
  r.doc.untitled = false;
  const RadioImage before = r.doc.working;

  r.link.StartRead();
  // Run until the transfer has ended, but not yet the views' pause that follows.
  while (r.link.TransferKind() != kIdle && r.clock.RunNext()) {
  }
  EXPECT_EQ(r.doc.working, before) << "the image changes only when the views apply the read";
  EXPECT_EQ(r.doc.fileName, "old.dat");
  EXPECT_TRUE(r.link.Busy()) << "the read waits to be applied";
  EXPECT_EQ(r.link.Phase(), LinkPhase::Idle);
  EXPECT_EQ(r.observer.finished, (std::vector<std::pair<int, bool>>{{kKindRead, true}}));
  // The document changes only when this queued step runs.
  EXPECT_TRUE(r.clock.Pending("ApplyRead"));
  r.Run();
  EXPECT_FALSE(r.link.Busy());
  // ApplyRead returns false once the read has been applied, so a second call cannot apply it
  // twice.
  EXPECT_FALSE(r.link.ApplyRead()) << "a read is applied once";

  // Conversation: handshake, identification, password block, 177 blocks, end.
  ASSERT_EQ(r.radio.frames.size(), 3u + 177u + 1u);
  EXPECT_EQ(r.radio.frames[0], kProgram);
  EXPECT_EQ(r.radio.frames[1], kIdent);
  EXPECT_EQ(r.radio.frames[2], Rf(0x0B30));
  for (int i = 0; i < 177; ++i) EXPECT_EQ(r.radio.frames[3 + static_cast<std::size_t>(i)], Rf(i * 16));
  EXPECT_EQ(r.radio.frames.back(), kEnd);

  // The link's main buffer holds exactly the radio's first 0x0B10 bytes.
  EXPECT_TRUE(std::equal(r.link.Fun().Main().begin(), r.link.Fun().Main().end(), memory.begin()));
  EXPECT_EQ(r.doc.working.ChannelCount, src.working.ChannelCount);
  for (int i = 0; i < src.working.ChannelCount; ++i) {
    ChannelRecord expected = src.working.Channels[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.doc.working.Channels[static_cast<std::size_t>(i)], expected) << "channel entry " << i;
  }
  EXPECT_EQ(r.doc.working.TestPairs, src.working.TestPairs);
  EXPECT_EQ(r.doc.extraPairs, src.extraPairs);
  EXPECT_EQ(r.doc.working.Settings, src.working.Settings);
  EXPECT_EQ(r.doc.workingSide.Flag, 1);
  EXPECT_EQ(r.doc.working.FmPresets, presets);
  EXPECT_EQ(r.doc.modelName, "MV734G");
  // A successful read gives the document the name "new.dat" and marks it untitled, replacing
  // "old.dat".
  EXPECT_EQ(r.doc.fileName, "new.dat");
  EXPECT_TRUE(r.doc.untitled);

  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));
  // The first message is the OK/Cancel question the user answers before anything is sent.
  EXPECT_EQ(r.ui.messages.shown[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(r.ui.messages.shown[0].icon, Icon::Question);
  EXPECT_EQ(r.views.calls, (std::vector<std::string>{"StorePendingEdits 1", "ReadReceived", "ShowResult 1"}));
  EXPECT_EQ(r.progress.caption, "T9027");
  EXPECT_EQ(r.progress.label, "T9029");
  ASSERT_FALSE(r.progress.percents.empty());
  // The percentages start at 0 and end at 99, not 100. The last block is at 0x0B00 = 2816, and
  // ProgressPercent(2816, 2831) is 99.
  EXPECT_EQ(r.progress.percents.front(), 0);
  EXPECT_EQ(r.progress.percents.back(), 99);
  EXPECT_TRUE(std::is_sorted(r.progress.percents.begin() + 1, r.progress.percents.end()));
  EXPECT_EQ(r.progress.closes, 1);
  EXPECT_EQ(r.port.opens, 2);  // proving the port, then the transfer
  EXPECT_EQ(r.port.openSettings[0], PortSettings{});  // COM1, no flow control, one stop bit
  EXPECT_EQ(r.observer.finished, (std::vector<std::pair<int, bool>>{{kKindRead, true}}));
}

// Checks a write block by block against a memory image packed from a copy of the document, after
// the identification reply has been merged into it.
TEST_F(Transfer, FullWriteLeavesThePackedImageInTheRadio) {
  FillSource(r.doc);
  r.radio.SetIdent("MV734G", 0, "V100", 0x03);
  Document copy = r.doc;
  std::vector<std::uint8_t> expected = RadioMemoryOf(copy);
  // The identification reply lands in the model block before the data go out.
  const char* model = "MV734G";
  // The model block at 0x0B00 takes the radio's identification: seven bytes of model name, here
  // "MV734G" and a zero, then the version at 0x0B08 and the option byte at 0x0B0C. The band at
  // 0x0B07 stays as packed.
  for (int i = 0; i < 7; ++i) expected[0x0B00 + static_cast<std::size_t>(i)] = i < 6 ? model[i] : 0;
  const char* version = "V100";
  for (int i = 0; i < 4; ++i) expected[0x0B08 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(version[i]);
  expected[0x0B0C] = 0x03;

  r.link.StartWrite();
  // No pause of the link's own: the port has proved itself, the user has
  // confirmed and the handshake is out before StartWrite returns.
  EXPECT_EQ(r.port.opens, 2);
  EXPECT_EQ(r.link.Phase(), LinkPhase::Handshake);
  // The first timer started is the 150-unit reply wait. Later tests that delay a reply by 160 or
  // 180 rely on overrunning it.
  EXPECT_EQ(r.timers.started.front(), (std::pair<LinkTimer, int>{LinkTimer::WaitTimer, 150}));
  r.Run();

  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9010})) << r.ui.messages.shown.back().text;
  const auto writes = r.radio.Addresses('W');
  // A write sends exactly the 177 main blocks, in address order. The password block is only read.
  ASSERT_EQ(writes.size(), 177u);
  for (int i = 0; i < 177; ++i) EXPECT_EQ(writes[static_cast<std::size_t>(i)], i * 16);
  // Uses ASSERT, so the first wrong byte ends the check instead of flooding it with one failure
  // per byte.
  for (int block = 0; block < 177; ++block)
    for (int i = 0; i < 16; ++i)
      ASSERT_EQ(r.radio.memory[static_cast<std::size_t>(block * 16 + i)], expected[static_cast<std::size_t>(block * 16 + i)])
          << "block " << std::hex << block * 16 << " byte " << i;
  EXPECT_EQ(r.radio.memory[0x0B10], 0xFF) << "nothing beyond the main buffer";
  EXPECT_EQ(r.progress.caption, "T9028");
  EXPECT_EQ(r.progress.percents.back(), 99);
  // A write calls the views only to store pending edits. Unlike a read, there is no result step.
  EXPECT_EQ(r.views.calls, (std::vector<std::string>{"StorePendingEdits 2"}));
}

// Slot 1 holds channel 2, so the message names "CH-2". The check runs before the port talks: no
// frame is sent at all, not even the handshake.
TEST_F(Transfer, WriteRefusesAChannelThatIsNoNumberAndSendsNothing) {
  FillSource(r.doc);
  r.doc.working.Channels[1].RxFre = "43X20000";
  const RadioImage before = r.doc.working;
  r.link.StartWrite();
  r.Run();
  EXPECT_EQ(Keys().size(), 2u);
  EXPECT_EQ(r.ui.messages.shown[1].text, "Not IsNumeric\r\nCH-2");
  EXPECT_TRUE(r.radio.frames.empty());
  EXPECT_EQ(r.doc.working, before);
  EXPECT_EQ(r.progress.shows, 0);
}

// A value no page offers is named (channel and field, or the setting) and the
// write sends nothing, like a frequency that is no number.
TEST_F(Transfer, WriteRefusesAValueOutsideItsRangeAndSendsNothing) {
  // Each case bends one value of an otherwise valid document. `named` is the text after the
  // message heading, and `address` is the channel number for a channel field or kNoAddress for a
  // setting.
  struct Case { const char* name; std::function<void(Document&)> bend; const char* named; int address; };
  // For the power case, slot 1 (channel 2) gets TxPower 4. The message reads "T9090\r\nCH-2
  // TxPower = 4" and the outcome address is 2, the channel number rather than the slot.
  for (const Case& c : std::vector<Case>{
           {"power", [](Document& d) { d.working.Channels[1].TxPower = 4; }, "CH-2 TxPower = 4", 2},
           {"tone", [](Document& d) { d.working.Channels[2].RxTone = 283; }, "CH-17 RxTone = 283", 17},
           {"direction", [](Document& d) { d.working.Channels[0].OffSetDir = 3; }, "CH-1 OffSetDir = 3", 1},
           {"squelch", [](Document& d) { d.working.Settings.Features.SquelchLevel = 12; },
            "Settings.Features.SquelchLevel = 12", kNoAddress},
           {"tot", [](Document& d) { d.working.Settings.Features.TotTime = 100; }, "Settings.Features.TotTime = 100",
            kNoAddress},
           {"scan", [](Document& d) { d.working.Settings.Scan[1] = 4; }, "Settings.Scan.PriorityMode = 4", kNoAddress},
           {"alarm switch", [](Document& d) { d.workingSide.Flag = 2; }, "SideRecord.Flag = 2", kNoAddress},
           // Between two steps of 100 ms that the DTMF page shows.
           {"first-digit time", [](Document& d) { d.working.Settings.Dtmf.FirstDigitTime = 3; },
            "Settings.Dtmf.FirstDigitTime = 3", kNoAddress},
           {"first-digit delay",
            [](Document& d) {
              // Zeroes the first-digit time so that only the delay is out of range and the delay
              // is the one named.
              d.working.Settings.Dtmf.FirstDigitTime = 0;
              d.working.Settings.Dtmf.FirstDigitDelay = 5;
            },
            "Settings.Dtmf.FirstDigitDelay = 5", kNoAddress}}) {
    // Clears frames, messages and outcomes and refills the document, so each case starts from the
    // same state as the last.
    SCOPED_TRACE(c.name);
    r.radio.frames.clear();
    r.ui.messages.shown.clear();
    r.observer.outcomes.clear();
    FillSource(r.doc);
    c.bend(r.doc);
    const RadioImage before = r.doc.working;
    r.link.StartWrite();
    r.Run();
    ASSERT_EQ(Keys(), (std::vector<int>{9005, 9090}));
    EXPECT_EQ(r.ui.messages.shown[1].text, "T9090\r\n" + std::string(c.named));
    EXPECT_TRUE(r.radio.frames.empty());
    EXPECT_EQ(r.doc.working, before);
    EXPECT_EQ(r.progress.shows, 0);
    // A refused value is reported exactly once, as BadData.
    ASSERT_EQ(r.observer.outcomes.size(), 1u);
    EXPECT_EQ(r.observer.outcomes[0].failure, TransferFailure::BadData);
    EXPECT_EQ(r.observer.outcomes[0].address, c.address);
  }
  // In range but stored with fewer bits: written as before (read back as 3).
  r.ui.messages.shown.clear();
  FillSource(r.doc);
  // FillSource does not touch FirstDigitDelay, so the 5 left by the last case must be cleared
  // before the final write.
  r.doc.working.Settings.Dtmf.FirstDigitDelay = 0;
  r.doc.working.Settings.Features.VoxDelay = 9;
  // The range cases never reached the radio, so it needs an identification before this write can
  // run.
  r.radio.SetIdent("MV734G", 0, "V100", 0x03);
  r.link.StartWrite();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9010}));
  // The VOX delay sits in the high nibble of its byte, and 9 goes out unchanged.
  EXPECT_EQ(r.radio.memory[mem::kVox] >> 4, 9);
}

// --- Echo and time-outs ---

TEST_F(Transfer, EchoIsFoundOnTheSecondHandshakeAndKeptForLaterTransfers) {
  LoadRadio();
  // The scripted radio now echoes each frame back.
  r.radio.echo = true;
  r.link.StartRead();
  r.Run();
  // The first handshake fails against the echo, and the second, sent with echo expected, succeeds.
  // The link keeps that setting.
  EXPECT_EQ(Frames(kProgram), 2);
  EXPECT_TRUE(r.link.EchoExpected());
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));

  r.radio.frames.clear();
  r.link.StartRead();
  r.Run();
  // With echo already expected, one handshake is enough.
  EXPECT_EQ(Frames(kProgram), 1);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009, 9004, 9009}));
}

TEST_F(Transfer, FourHandshakesThenTheFailurePrompt) {
  // A radio that never answers anything.
  r.radio.tamper = [](const Bytes&, RadioAnswer& a) { a.silent = true; };
  const RadioImage before = r.doc.working;
  // OK answers the confirmation question and Cancel answers the failure prompt that follows.
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartRead();
  r.Run();
  // Four handshakes in all: the first and three resends.
  EXPECT_EQ(Frames(kProgram), 4);
  EXPECT_EQ(r.radio.frames.back(), kEnd);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9008}));
  EXPECT_EQ(r.ui.messages.shown[1].buttons, Buttons::OkCancel);
  EXPECT_EQ(r.ui.messages.shown[1].icon, Icon::Question);
  // The echo setting flips before each of the three resends, from false to true to false to true,
  // so an odd number of flips leaves it true.
  EXPECT_TRUE(r.link.EchoExpected()) << "inverted before each of the three resends";
  EXPECT_EQ(r.doc.working, before);
  EXPECT_EQ(r.observer.finished, (std::vector<std::pair<int, bool>>{{kKindRead, false}}));
}

// Only the identification request goes unanswered. Each of its first two time-outs restarts from
// the handshake, so there are three identifications and three handshakes before the prompt.
TEST_F(Transfer, IdentificationTimeOutsGoBackToTheHandshakeTwice) {
  LoadRadio();
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Bytes{0x02}; };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Frames(kIdent), 3);
  EXPECT_EQ(Frames(kProgram), 3);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9008}));
}

// Password block time-outs resend only that block. There is a single handshake and three requests.
TEST_F(Transfer, PasswordBlockIsAskedThreeTimes) {
  LoadRadio();
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0B30); };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Frames(Rf(0x0B30)), 3);
  EXPECT_EQ(Frames(kProgram), 1);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9008}));
}

// Flips byte 20 of the reply, the sum byte after the four header bytes and sixteen data bytes. The
// block is asked for four times in all, and the next block is never asked for.
TEST_F(Transfer, ThreeChecksumErrorsThenTheFailurePrompt) {
  LoadRadio();
  const RadioImage before = r.doc.working;
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) {
    if (f == Rf(0x0100)) a.bytes[20] ^= 0x5A;
  };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Frames(Rf(0x0100)), 4);
  EXPECT_EQ(Frames(Rf(0x0110)), 0);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9008}));
  EXPECT_EQ(r.doc.working, before);
}

// Block 0x0450 never answers, and the second OK answers the failure prompt with a restart.
TEST_F(Transfer, BlockRetryCounterStaysUsedUpAfterARestart) {
  LoadRadio();
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0450); };
  Answers({Answer::Ok, Answer::Ok, Answer::Cancel});
  r.link.StartRead();
  r.Run();
  // 1 + 3 resends, the prompt, OK: everything again from the handshake and
  // block 0x0000; the next time-out on 0x0450 prompts at once.
  EXPECT_EQ(Frames(Rf(0x0450)), 5);
  EXPECT_EQ(Frames(kProgram), 2);
  EXPECT_EQ(Frames(Rf(0x0000)), 2);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9008, 9008}));
  // The retry counter for 0x0450 is used up and is not reset by the restart. Block 0x0440 was
  // answered and still holds its full count of 3.
  EXPECT_EQ(r.link.BlockRetries(0x0450), 0);
  EXPECT_EQ(r.link.BlockRetries(0x0440), 3);
}

// The write of block 0x0100 is answered with a single 0x0A byte five times, then answered
// normally.
TEST_F(Transfer, ResendRequestIsAnsweredAtOnceWithoutTouchingTheCounter) {
  LoadRadio();
  FillSource(r.doc);
  int asked = 0;
  std::vector<long long> times;
  r.radio.tamper = [&](const Bytes& f, RadioAnswer& a) {
    if (IsWriteTo(f, 0x0100)) {
      times.push_back(r.clock.now);
      if (asked++ < 5) a.bytes = {0x0A};
    }
  };
  r.link.StartWrite();
  r.Run();
  // Six sends of that block: the first plus one for each of the five 0x0A answers.
  ASSERT_EQ(times.size(), 6u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 20) << "sent again at once";
  // The counter for time-outs on the block still holds 3, since 0x0A answers do not spend it.
  EXPECT_EQ(r.link.BlockRetries(0x0100), 3);
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9010}));
}

// 0x0A answers spend a budget of their own, renewed with every block and
// the same as the setup tool's: a radio that asks for a block again a few
// times is written; one that never stops asking fails the write, naming the
// block, after the failure prompt, instead of keeping the write going for ever.
TEST_F(Transfer, ARadioThatKeepsAskingForABlockAgainFailsTheWriteNamingIt) {
  // Each case runs on its own rig, so no retry or resend count carries over between cases.
  struct Case {
    const char* what;
    int asksPerBlock;  // 0x0A answers to every write of the blocks 0x0570 and 0x0580 (-1: for ever)
    bool written;
  };
  // The budget itself must still succeed, so the limit is inclusive.
  const Case cases[] = {{"a few times each", 5, true},
                        {"as often as the budget allows", kResendRequests, true},
                        {"for ever", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkRig rig;
    LoadSource(rig);
    std::map<int, int> asked;
    rig.radio.tamper = [&](const Bytes& f, RadioAnswer& a) {
      // Counts the 0x0A answers for each block separately, since the budget is per block.
      for (const int address : {0x0570, 0x0580})
        if (IsWriteTo(f, address) && (c.asksPerBlock < 0 || asked[address]++ < c.asksPerBlock)) a.bytes = {0x0A};
    };
    rig.ui.messages.answers = {Answer::Ok, Answer::Cancel};
    rig.link.StartWrite();
    rig.Run();
    ASSERT_EQ(rig.observer.outcomes.size(), 1u);
    const TransferOutcome& o = rig.observer.outcomes[0];
    int frames = 0;
    // Counts every write frame sent for block 0x0580.
    for (const auto& f : rig.radio.frames) frames += IsWriteTo(f, 0x0580);
    if (c.written) {
      EXPECT_TRUE(o.Succeeded());
      // A block that was asked again n times went out n + 1 times.
      EXPECT_EQ(frames, c.asksPerBlock + 1);
      EXPECT_EQ(rig.ui.messages.Keys(), (std::vector<int>{9005, 9010}));
    } else {
      // The endless case fails on 0x0570, the first block that never stops asking. Block 0x0580 is
      // never reached, so zero frames went to it.
      EXPECT_EQ(o.failure, TransferFailure::RefusedBlock);
      EXPECT_EQ(o.address, 0x0570);
      EXPECT_TRUE(o.partlyWritten);
      EXPECT_EQ(rig.ui.messages.Keys(), (std::vector<int>{9005, 9008}));
      EXPECT_EQ(rig.radio.frames.back(), kEnd);
      EXPECT_EQ(frames, 0);
    }
    // Only time-outs spend the counter, so it still holds 3.
    EXPECT_EQ(rig.link.BlockRetries(0x0580), 3) << "time-outs are not spent";
    EXPECT_FALSE(rig.port.open);
  }
}

// A write that fails before its first block leaves the radio as it was; one
// that fails after it says the radio holds part of the data.
TEST_F(Transfer, AFailedWriteSaysWhetherTheRadioWasPartlyWritten) {
  // The radio is silent on the password block, which comes before any data block. The write fails
  // with NoAnswer and no write frame sent, so the radio is not partly written.
  LoadRadio();
  FillSource(r.doc);
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0B30); };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartWrite();
  r.Run();
  ASSERT_EQ(r.observer.outcomes.size(), 1u);
  EXPECT_EQ(r.observer.outcomes[0].failure, TransferFailure::NoAnswer);
  EXPECT_FALSE(r.observer.outcomes[0].partlyWritten);
  EXPECT_EQ(Writes(), 0);
}

// Block 0x0200 is the 33rd block. The 32 blocks before it were written, so the failure is reported
// as partly written and names the address 0x0200.
TEST_F(Transfer, WriteBlockTimeOutsUseTheBlocksCounter) {
  LoadRadio();
  FillSource(r.doc);
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = IsWriteTo(f, 0x0200); };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartWrite();
  r.Run();
  int n = 0;
  for (const auto& f : r.radio.frames) n += IsWriteTo(f, 0x0200);
  // Four frames went to it: the first and the three resends its counter allows.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9008}));
  EXPECT_EQ(r.radio.frames.back(), kEnd);
  ASSERT_EQ(r.observer.outcomes.size(), 1u);
  EXPECT_EQ(r.observer.outcomes[0].failure, TransferFailure::NoAnswer);
  EXPECT_EQ(r.observer.outcomes[0].address, 0x0200);
  EXPECT_TRUE(r.observer.outcomes[0].partlyWritten);
}

TEST_F(Transfer, EndTimeOutCountsAsSuccess) {
  LoadRadio();
  // A silent radio at the END request still leaves both a read and a write counted as successful.
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == B("END"); };
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));
  // Refills the document so that the write sends the known valid source.
  FillSource(r.doc);
  r.link.StartWrite();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009, 9005, 9010}));
}

// --- Refusals and checks ---

TEST_F(Transfer, KillAndStunBitsRefuseTheWrite) {
  // Bit 0x08 and bit 0x04 each refuse the write with their own message. When both are set (0x0C),
  // the 0x08 message is the one shown.
  struct Row { std::uint8_t options; int key; } rows[] = {{0x08, 9031}, {0x04, 9032}, {0x0C, 9031}};
  for (const auto& row : rows) {
    LoadRadio("MV734G", 0, "V100", row.options);
    FillSource(r.doc);
    r.radio.frames.clear();
    r.ui.messages.Clear();
    r.link.StartWrite();
    r.Run();
    EXPECT_EQ(Keys(), (std::vector<int>{9005, row.key}));
    EXPECT_EQ(Writes(), 0);
    // Even a refused write ends the conversation with END.
    EXPECT_EQ(r.radio.frames.back(), kEnd);
    EXPECT_FALSE(r.port.open);
  }
  // After the three rows, both refusing bits have been recorded in the remembered option bits.
  EXPECT_EQ(r.remembered, (RememberedOptionBits{1, 1, 0, 0}));
}

TEST_F(Transfer, MV734RadioIsReadIntoAnMV734GDocument) {
  // The source was packed as "MV734G", so the model block is rewritten to "MV734" padded with
  // zeros to match the identification.
  LoadRadio("MV734");
  for (int i = 0; i < 7; ++i) r.radio.memory[0x0B00 + static_cast<std::size_t>(i)] = "MV734\0\0"[i];
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));
  // The document takes its model name from the radio's model block.
  EXPECT_EQ(r.doc.modelName, "MV734");
}

// The first write, outside test mode, is refused without sending a single data frame. The second
// write, in test mode, sends the test data block plus all 177 blocks.
TEST_F(Transfer, WritingToTheOtherModelIsRefusedOutsideTestMode) {
  LoadRadio("MV734");
  FillSource(r.doc);
  r.link.StartWrite();
  r.Run();
  ASSERT_EQ(Keys(), (std::vector<int>{9005, 9012}));
  EXPECT_EQ(r.ui.messages.shown[1].text, "T9012\r\nPC is TQ-318\r\nRadio is TQ-318G");
  EXPECT_EQ(Writes(), 0);

  r.ui.messages.Clear();
  r.radio.frames.clear();
  r.doc.testMode = true;
  r.link.StartWrite();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9010}));
  EXPECT_EQ(Writes(), 178);
}

// A read from a radio of another family is refused, and the image is left as it was.
TEST_F(Transfer, ReadingARadioOfAnotherFamilyIsRefused) {
  LoadRadio("XR100");
  const RadioImage before = r.doc.working;
  r.link.StartRead();
  r.Run();
  ASSERT_EQ(Keys(), (std::vector<int>{9004, 9012}));
  EXPECT_EQ(r.ui.messages.shown[1].text, "T9012\r\nPC is TQ-318\r\nRadio is XR100");
  EXPECT_EQ(r.doc.working, before);
}

// Runs once with each answer to the band question. The radio reports band 9, and the document's
// band text gives code 8. Both codes fall in the same group of eight codes.
TEST_F(Transfer, SameBandGroupAsksBeforeWriting) {
  for (Answer answer : {Answer::Ok, Answer::Cancel}) {
    LoadRadio("MV734G", 9);
    FillSource(r.doc);
    r.doc.SetBandText("136 - 174 MHz");
    r.ui.messages.Clear();
    r.radio.frames.clear();
    Answers({Answer::Ok, answer});
    r.link.StartWrite();
    r.Run();
    ASSERT_GE(Keys().size(), 2u);
    EXPECT_EQ(Keys()[1], 9014);
    EXPECT_EQ(r.ui.messages.shown[1].buttons, Buttons::OkCancel);
    EXPECT_EQ(r.ui.messages.shown[1].icon, Icon::Exclamation);
    if (answer == Answer::Ok) {
      EXPECT_EQ(Keys().back(), 9010);
      EXPECT_EQ(Writes(), 177);
      // On OK, the document's code 8 replaces the radio's 9 in the model block at 0x0B07.
      EXPECT_EQ(r.radio.memory[0x0B07], 8) << "the document's band goes to the radio";
    } else {
      EXPECT_EQ(Keys().size(), 2u);
      EXPECT_EQ(Writes(), 0);
    }
  }
}

// A radio whose band code has no band text: the code stays in the document
// (and goes back to the radio), the limits stay, and the read says so.
TEST_F(Transfer, BandCodeWithoutTextIsKeptAndReported) {
  // The identification and the packed model block both carry code 15, so the read meets it in both
  // places.
  LoadRadio("MV734G", 15);
  r.radio.memory[0x0B07] = 15;
  r.link.StartRead();
  r.Run();
  // A third message follows the success message and names the code.
  ASSERT_EQ(Keys(), (std::vector<int>{9004, 9009, 9091}));
  EXPECT_EQ(r.ui.messages.shown.back().text, "T9091 15");
  EXPECT_EQ(r.doc.unlistedBandCode, 15);
  EXPECT_EQ(r.doc.working.Model.BandCode, 15);
  // The band limits keep the source document's 400 and 480, since code 15 brings none of its own.
  EXPECT_EQ(r.doc.band.lower, 400);
  EXPECT_EQ(r.doc.band.upper, 480);

  r.ui.messages.Clear();
  r.radio.frames.clear();
  r.link.StartWrite();
  r.Run();
  EXPECT_EQ(Keys().back(), 9010);
  int modelBlocks = 0;
  for (const Bytes& f : r.radio.frames)
    if (IsWriteTo(f, 0x0B00)) {
      ++modelBlocks;
      // Data start at byte 4 of a write frame, and the band is at offset 7 of the 0x0B00 block.
      EXPECT_EQ(f[4 + 7], 15) << "the radio gets its own code back";
    }
  EXPECT_EQ(modelBlocks, 1);
}

// Band 41 is in group five. The write stops at a warning and sends no data.
TEST_F(Transfer, BandsOfGroupFiveNeverPass) {
  LoadRadio("MV734G", 41);
  FillSource(r.doc);
  r.doc.SetBandText("66 - 88 MHz");
  r.link.StartWrite();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9030}));
  EXPECT_EQ(r.ui.messages.shown[1].icon, Icon::Exclamation);
  EXPECT_EQ(Writes(), 0);
}

// Runs once with Yes and once with No. Version V300 is not served by this program, and only Yes
// passes the version to the hand-over.
TEST_F(Transfer, UnknownFirmwareOffersTheHandOver) {
  for (Answer answer : {Answer::Yes, Answer::No}) {
    LoadRadio("MV734G", 0, "V300");
    r.ui.messages.Clear();
    r.handOver.handedTo.clear();
    Answers({Answer::Ok, answer});
    r.link.StartRead();
    r.Run();
    ASSERT_EQ(r.ui.messages.shown.size(), 2u);
    EXPECT_EQ(r.ui.messages.shown[1].text, VersionMessage(r.ui.texts, "V300", VersionKind::Radio));
    EXPECT_EQ(r.ui.messages.shown[1].buttons, Buttons::YesNo);
    EXPECT_EQ(r.handOver.handedTo, answer == Answer::Yes ? std::vector<std::string>{"V300"} : std::vector<std::string>{});
    // Neither answer reads a data block.
    EXPECT_EQ(Frames(Rf(0x0000)), 0);
  }
}

// --- Password ---

TEST(PasswordMatches, Rules) {
  // The password is the last four bytes, 12 to 15, of the 16-byte block. From the rows: a first
  // byte of 0xFF or 0x00 means there is no password and anything matches. Otherwise the match is
  // case-sensitive. A 0xFF byte ends the password, so 'a','b',0xFF,'d' matches "ab". Trailing
  // spaces also end it, so 'a','b',' ',' ' matches "ab".
  struct Row { std::vector<std::uint8_t> pw; std::string given; bool match; } rows[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF}, "", true},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "x", true},
      {{0x00, 'a', 'b', 'c'}, "zz", true},
      {{'a', 'b', 'c', 'd'}, "abcd", true},
      {{'a', 'b', 'c', 'd'}, "ABCD", false},
      {{'a', 'b', 0xFF, 'd'}, "ab", true},
      {{'a', 'b', ' ', ' '}, "ab", true},
      {{'a', 'b', 'c', 'd'}, "", false},
  };
  for (const auto& row : rows) {
    std::array<std::uint8_t, 16> data;
    // Fills the first twelve bytes with 0x31 so that only bytes 12 to 15 can decide the match.
    data.fill(0x31);
    std::copy(row.pw.begin(), row.pw.end(), data.begin() + 12);
    EXPECT_EQ(PasswordMatches(data, row.given), row.match) << row.given;
  }
}

TEST_F(Transfer, RadioWithoutPasswordNeedsNoDialog) {
  // In the radio's memory the password starts at 0x0B3C, which is 0x0B30 + 12. A first byte of
  // either value means no dialog, whatever follows it.
  for (std::uint8_t first : {0xFF, 0x00}) {
    LoadRadio();
    r.radio.SetPassword("");
    r.radio.memory[0x0B3C] = first;
    r.radio.memory[0x0B3D] = 'x';
    r.link.StartRead();
    r.Run();
    EXPECT_EQ(r.password.shows, 0);
    EXPECT_EQ(Keys().back(), 9009);
  }
}

TEST_F(Transfer, PasswordDifferingInCaseOpensTheDialogAndTheRightOneGoesOn) {
  LoadRadio();
  r.radio.SetPassword("abcd");
  // The link already holds a password that differs only in case, which does not match.
  r.link.Password().RadioPassword = "ABCD";
  r.password.typed = "abcd";
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(r.password.shows, 1);
  EXPECT_EQ(Frames(kProgram), 1) << "no new handshake";
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));
  // The typed password replaces the one the link held, so the next read matches without a dialog.
  EXPECT_EQ(r.link.Password().RadioPassword, "abcd");

  // Given once, it is kept: the next transfer needs no dialog.
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(r.password.shows, 1);
}

TEST_F(Transfer, CancellingThePasswordDialogEndsWithPasswordFailure) {
  LoadRadio();
  FillSource(r.doc);
  r.radio.SetPassword("1234");
  // Leaving nothing typed stands for cancelling the dialog.
  r.password.typed.reset();
  r.link.StartWrite();
  r.Run();
  ASSERT_EQ(r.ui.messages.shown.size(), 2u);
  EXPECT_EQ(r.ui.messages.shown[1].text, "PassWord Failure!");
  EXPECT_EQ(r.ui.messages.shown[1].buttons, Buttons::Ok);
  EXPECT_EQ(Writes(), 0);
  EXPECT_EQ(r.radio.frames.back(), kEnd);
}

TEST_F(Transfer, WrongPasswordTypedEndsWithPasswordFailure) {
  LoadRadio();
  r.radio.SetPassword("1234");
  r.password.typed = "4321";
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(r.ui.messages.shown.back().text, "PassWord Failure!");
  EXPECT_EQ(Frames(Rf(0x0000)), 0);
}

TEST_F(Transfer, DialogThatDoesNotAcceptAbortsWithoutMessage) {
  LoadRadio();
  r.radio.SetPassword("1234");
  // A dialog that never accepts ends the read silently after the confirmation question, still
  // sending END.
  r.password.acceptOnOpen = false;
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9004}));
  EXPECT_EQ(r.radio.frames.back(), kEnd);
}

TEST_F(Transfer, EventsDeliveredWhileTheDialogIsOpenAreDropped) {
  LoadRadio();
  r.radio.SetPassword("1234");
  r.password.typed = "1234";
  // The dialog's own event loop delivers a second copy of the password block
  // and a reply-timer tick.
  Bytes copy{'W', 0x0B, 0x30, 0x10};
  for (int i = 0; i < 16; ++i) copy.push_back(r.radio.memory[0x0B30 + static_cast<std::size_t>(i)]);
  unsigned sum = 0;
  for (std::size_t i = 1; i < copy.size(); ++i) sum += copy[i];
  copy.push_back(static_cast<std::uint8_t>(sum));
  copy.push_back(0x06);
  r.password.whileOpen = [&] {
    r.link.BytesArrived(copy);
    r.link.OnTimer(LinkTimer::WaitTimer);
  };
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(r.password.shows, 1);
  // Neither the extra reply nor the timer tick led to a resend or a skipped block. There was one
  // request for 0x0B30 and the read finished normally.
  EXPECT_EQ(Frames(Rf(0x0B30)), 1);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));
}

TEST_F(Transfer, PasswordGivenBeforeAvoidsTheDialog) {
  LoadRadio();
  r.radio.SetPassword("Ab1");
  r.link.Password().RadioPassword = "Ab1";
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(r.password.shows, 0);
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));
}

// --- Factory test mode ---

TEST_F(Transfer, TestModeWriteSendsTheTestDataFirstAndTheDocumentsModel) {
  // The radio is an MV734 while the document is MV734G. Test mode lets the write through and puts
  // the document's model in the radio.
  LoadRadio("MV734");
  FillSource(r.doc);
  r.doc.testMode = true;
  for (int i = 0; i < 16; ++i) r.doc.workingTest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  // The last test-data byte is 0 before the write.
  r.doc.workingTest[15] = 0;
  r.link.StartWrite();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9010}));
  const auto writes = r.radio.Addresses('W');
  ASSERT_EQ(writes.size(), 178u);
  // The test data block at 0x1FF0 goes out before block 0x0000.
  EXPECT_EQ(writes[0], 0x1FF0);
  EXPECT_EQ(writes[1], 0x0000);
  EXPECT_EQ(r.radio.memory[0x1FF0], 1);
  // The write sets the last byte to 0xA5 in both the radio and the document's copy.
  EXPECT_EQ(r.radio.memory[0x1FFF], 0xA5);
  EXPECT_EQ(r.doc.workingTest[15], 0xA5);
  const char model[] = {'M', 'V', '7', '3', '4', 'G', 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.radio.memory[0x0B00 + static_cast<std::size_t>(i)], static_cast<std::uint8_t>(model[i]));
}

// The test data block spends its own counter. It goes out four times, leaving its counter at 0.
TEST_F(Transfer, TestDataBlockHasItsOwnRetryCounter) {
  LoadRadio();
  FillSource(r.doc);
  r.doc.testMode = true;
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = IsWriteTo(f, 0x1FF0); };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartWrite();
  r.Run();
  int n = 0;
  for (const auto& f : r.radio.frames) n += IsWriteTo(f, 0x1FF0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9008}));
  EXPECT_EQ(r.link.TestDataRetries(), 0);
}

TEST_F(Transfer, TestModeReadTakesTheTestDataOnlyWithASuccessfulRead) {
  LoadRadio();
  for (int i = 0; i < 16; ++i) r.radio.memory[0x1FF0 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x80 + i);
  r.doc.testMode = true;
  const TestDataRecord before = r.doc.workingTest;

  // A read that fails after the test data arrived changes nothing.
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0300); };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Frames(Rf(0x1FF0)), 1);
  EXPECT_EQ(r.doc.workingTest, before);

  r.radio.tamper = nullptr;
  r.radio.frames.clear();
  r.link.StartRead();
  r.Run();
  // The frames run handshake, identification and password block, then the test data at 0x1FF0 as
  // frame 3 and block 0x0000 as frame 4.
  EXPECT_EQ(r.radio.frames[3], Rf(0x1FF0));
  EXPECT_EQ(r.radio.frames[4], Rf(0x0000));
  EXPECT_EQ(r.doc.workingTest[0], 0x80);
  EXPECT_EQ(r.doc.workingTest[15], 0x8F);
}

TEST_F(Transfer, LateDuplicateTestDataReplyDoesNotSkipABlock) {
  LoadRadio();
  r.doc.testMode = true;
  int n = 0;
  r.radio.tamper = [&](const Bytes& f, RadioAnswer& a) {
    // The 160-unit delay outlasts the 150-unit reply wait, so a resend goes out. Its late first
    // reply arrives while block 0x0000 is awaited and must not be taken for it.
    if (f == Rf(0x1FF0) && n++ == 0) a.delayMs = 160;  // answered after the resend
  };
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys().back(), 9009);
  EXPECT_TRUE(std::equal(r.link.Fun().Main().begin(), r.link.Fun().Main().end(), r.radio.memory.begin()));
}

// --- Cancels, failures and the port ---

TEST_F(Transfer, CancelledConfirmationLeavesEverythingAlone) {
  // A Cancel on the confirmation question sends nothing. The port was opened only to prove it, and
  // never again.
  Answers({Answer::Cancel});
  r.link.StartRead();
  r.Run();
  EXPECT_TRUE(r.radio.frames.empty());
  EXPECT_EQ(r.port.opens, 1);
  Answers({Answer::Cancel});
  r.link.StartWrite();
  r.Run();
  EXPECT_TRUE(r.radio.frames.empty());
  EXPECT_EQ(r.progress.shows, 0);
}

TEST_F(Transfer, CancelledReadLeavesTheDocumentAsItWas) {
  LoadRadio("MV734", 8);
  FillSource(r.doc);
  const Document before = r.doc;
  // Block 0x0AF0, near the end of the main blocks, never answers, so the read is cancelled with
  // most of the data already received.
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0AF0); };
  Answers({Answer::Ok, Answer::Cancel});
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9008}));
  EXPECT_EQ(r.doc.working, before.working);
  EXPECT_EQ(r.doc.workingSide, before.workingSide);
  EXPECT_EQ(r.doc.extraPairs, before.extraPairs);
  EXPECT_EQ(r.doc.modelName, before.modelName);
  EXPECT_EQ(r.doc.bandText, before.bandText);
  EXPECT_EQ(r.doc.fileName, before.fileName);
  // The progress window is closed once, even though the read failed.
  EXPECT_EQ(r.progress.closes, 1);
}

TEST_F(Transfer, OnlyASuccessfulReadStartsANewUndoHistory) {
  struct Case {
    const char* what;
    bool fails;
  };
  // Makes two actions and undoes one, so before each read both undo and redo are possible.
  for (const Case c : {Case{"cancelled", true}, Case{"read", false}}) {
    SCOPED_TRACE(c.what);
    LoadRadio();
    r.doc.working.Settings.Features.SquelchLevel = 2;
    MarkUserAction(r.doc, 16001);
    r.doc.working.Settings.Features.SquelchLevel = 3;
    MarkUserAction(r.doc, 16001);
    ASSERT_TRUE(r.doc.history.Undo(r.doc));
    // Captures `fails` by value, so the lambda holds its own copy of the case's flag.
    r.radio.tamper = [fails = c.fails](const Bytes& f, RadioAnswer& a) { a.silent = fails && f == Rf(0x0AF0); };
    Answers({Answer::Ok, Answer::Cancel});
    r.link.StartRead();
    r.Run();
    // A failed read keeps both undo and redo, and a successful read clears both.
    EXPECT_EQ(r.doc.history.CanUndo(), c.fails);
    EXPECT_EQ(r.doc.history.CanRedo(), c.fails);
    r.ui.messages.shown.clear();
  }
}

TEST_F(Transfer, PortThatDoesNotOpenStopsEveryTransfer) {
  r.port.failOpen = true;
  // Each start fails at once on the port, so the next start is not turned away as busy. That gives
  // three 9003 messages.
  r.link.StartRead();
  r.link.StartWrite();
  r.Run();
  r.link.ReadRMGDataFromRadio();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9003, 9003, 9003}));
  for (const auto& m : r.ui.messages.shown) EXPECT_EQ(m.icon, Icon::Critical);
  EXPECT_TRUE(r.radio.frames.empty());
}

// Message 9003 carries the system's reason beside it, in the user's language,
// and the outcome says what failed and why.
TEST_F(Transfer, APortThatDoesNotOpenSaysWhy) {
  struct Case {
    PortProblem problem;
    const char* said;  // beside T9003
  } cases[] = {{PortProblem::NotFound, "/dev/ttyUSB0: T9080"},
               {PortProblem::Permission, "/dev/ttyUSB0: T9081"},
               {PortProblem::Busy, "/dev/ttyUSB0: T9082"},
               {PortProblem::Other, "/dev/ttyUSB0: T9084 Input/output error"}};
  r.port.failOpen = true;
  for (const auto& c : cases) {
    r.ui.messages.Clear();
    r.observer.outcomes.clear();
    // Only the Other problem puts the system's own text beside the message. The others show a text
    // of their own after the device name.
    r.port.failure = PortFailure{c.problem, "/dev/ttyUSB0", "Input/output error"};
    r.link.StartRead();
    r.Run();
    ASSERT_EQ(Keys(), std::vector<int>{9003});
    EXPECT_EQ(r.ui.messages.shown[0].text, std::string("T9003\r\n") + c.said);
    ASSERT_EQ(r.observer.outcomes.size(), 1u);
    const TransferOutcome& o = r.observer.outcomes[0];
    EXPECT_EQ(o.kind, kKindRead);
    EXPECT_EQ(o.failure, TransferFailure::Port);
    EXPECT_EQ(o.port.problem, c.problem);
    EXPECT_EQ(o.port.device, "/dev/ttyUSB0");
  }
}

// Every way a transfer ends is told apart, with the address where the radio
// went quiet.
TEST_F(Transfer, EveryEndReportsWhatFailedAndWhere) {
  struct Case {
    const char* what;
    bool write;
    std::function<void()> arrange;
    std::vector<Answer> answers;
    TransferFailure failure;
    int address;
  };
  // A silent radio fails before any block is asked for, so the address is kNoAddress. A lost block
  // and a lost password block report their own addresses.
  const Case cases[] = {
      {"success", false, [] {}, {}, TransferFailure::None, kNoAddress},
      {"silent radio", false, [this] { r.radio.tamper = [](const Bytes&, RadioAnswer& a) { a.silent = true; }; },
       {Answer::Ok, Answer::Cancel}, TransferFailure::NoAnswer, kNoAddress},
      {"block lost", false,
       [this] { r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0450); }; },
       {Answer::Ok, Answer::Cancel}, TransferFailure::NoAnswer, 0x0450},
      {"password block lost", false,
       [this] { r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0B30); }; },
       {Answer::Ok, Answer::Cancel}, TransferFailure::NoAnswer, 0x0B30},
      {"remote kill", true, [this] { LoadRadio("MV734G", 0, "V100", 0x08); }, {},
       TransferFailure::Refused, kNoAddress},
      {"other model", true, [this] { LoadRadio("MV734"); }, {}, TransferFailure::WrongModel, kNoAddress},
      {"wrong password", false,
       [this] {
         r.radio.SetPassword("1234");
         r.password.typed = "4321";
       },
       {}, TransferFailure::Password, kNoAddress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case reloads the radio and document and clears any tamper and password, so no case
    // inherits the last one's radio.
    LoadRadio();
    FillSource(r.doc);
    r.radio.tamper = nullptr;
    r.radio.SetPassword("");
    c.arrange();
    r.observer.outcomes.clear();
    r.ui.messages.answers.assign(c.answers.begin(), c.answers.end());
    c.write ? r.link.StartWrite() : r.link.StartRead();
    r.Run();
    ASSERT_EQ(r.observer.outcomes.size(), 1u);
    const TransferOutcome& o = r.observer.outcomes[0];
    EXPECT_EQ(o.kind, c.write ? kKindWrite : kKindRead);
    EXPECT_EQ(o.failure, c.failure);
    EXPECT_EQ(o.address, c.address);
    // The link's last outcome agrees with the one reported.
    EXPECT_EQ(r.link.LastOutcome().failure, c.failure);
  }

  // A cancelled confirmation starts nothing: no report, but the last outcome says so.
  r.observer.outcomes.clear();
  Answers({Answer::Cancel});
  r.link.StartRead();
  r.Run();
  EXPECT_TRUE(r.observer.outcomes.empty());
  EXPECT_EQ(r.link.LastOutcome().failure, TransferFailure::Cancelled);
}

TEST_F(Transfer, PortParametersGoToThePort) {
  LoadRadio();
  const PortSettings settings{4, 2, 2, "/dev/ttyUSB0"};
  r.link.Settings() = settings;
  r.link.StartRead();
  r.Run();
  ASSERT_EQ(r.port.openSettings.size(), 2u);
  for (const auto& s : r.port.openSettings) EXPECT_EQ(s, settings);
}

// After one clock step the read is under way. Every later start command, of any kind, is ignored,
// and the read runs with its single handshake.
TEST_F(Transfer, StartCommandsAreIgnoredWhileATransferRuns) {
  LoadRadio();
  r.link.StartRead();
  r.clock.RunNext();
  r.link.StartWrite();
  r.link.ReadRMGDataFromRadio();
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys(), (std::vector<int>{9004, 9009}));
  EXPECT_EQ(Frames(kProgram), 1);
}

// The phase each request goes out in, repeats folded: the road of each kind
// of transfer, in and out of test mode.
TEST_F(Transfer, EachTransferGoesThroughItsPhasesInOrder) {
  using P = LinkPhase;
  struct Case {
    const char* name;
    int kind;
    bool testMode;
    std::vector<P> phases;
  };
  const std::vector<Case> cases = {
      {"read", kKindRead, false, {P::Handshake, P::Ident, P::Password, P::Blocks, P::End}},
      {"write", kKindWrite, false, {P::Handshake, P::Ident, P::Password, P::Blocks, P::End}},
      {"test-mode read", kKindRead, true, {P::Handshake, P::Ident, P::Password, P::TestData, P::Blocks, P::End}},
      {"test-mode write", kKindWrite, true, {P::Handshake, P::Ident, P::Password, P::TestData, P::Blocks, P::End}},
      {"information read", kKindInfoRead, false, {P::Handshake, P::Ident, P::Blocks, P::End}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRadio();
    FillSource(r.doc);
    r.doc.testMode = c.testMode;
    std::vector<P> seen;
    // Records the link's phase at each request the radio sees, folding runs of the same phase into
    // one entry.
    r.radio.tamper = [&](const Bytes&, RadioAnswer&) {
      if (seen.empty() || seen.back() != r.link.Phase()) seen.push_back(r.link.Phase());
    };
    if (c.kind == kKindRead) r.link.StartRead();
    if (c.kind == kKindWrite) r.link.StartWrite();
    if (c.kind == kKindInfoRead) r.link.ReadRMGDataFromRadio();
    r.Run();
    EXPECT_EQ(seen, c.phases);
    EXPECT_EQ(r.link.Phase(), P::Idle);
    ASSERT_FALSE(r.observer.finished.empty());
    EXPECT_EQ(r.observer.finished.back(), (std::pair<int, bool>{c.kind, true}));
  }
}

// The link is ready for the next transfer when it reports the end of one: a
// read-back can follow a write at once, and a read that waits to be applied
// holds off every start command until it is.
TEST_F(Transfer, ATransferCanFollowTheEndOfTheLastOne) {
  class Chain : public TransferObserver {
   public:
    // An observer that starts a read from inside the write's end report. That only works if the
    // link is already idle when it reports.
    explicit Chain(LinkRig& rig) : r_(rig) {}
    void TransferFinished(const TransferOutcome& o) override {
      ends.push_back(o);
      if (o.kind == kKindWrite && o.Succeeded()) {
        r_.link.StartRead();
        // Records whether the read really started within the report.
        startedWhileWaiting = r_.link.TransferKind() == kKindRead;
      }
    }
    std::vector<TransferOutcome> ends;
    bool startedWhileWaiting = false;

   private:
    LinkRig& r_;
  } chain(r);
  r.link.SetObserver(&chain);
  r.views.onReadReceived = nullptr;  // this owner applies the read itself
  FillSource(r.doc);
  // Gives an identification with 0x03 options that lets the write through.
  r.radio.SetIdent("MV734G", 0, "V100", 0x03);
  const Document written = r.doc;

  r.link.StartWrite();
  r.Run();
  ASSERT_EQ(chain.ends.size(), 2u);
  EXPECT_TRUE(chain.startedWhileWaiting);
  EXPECT_EQ(chain.ends[1].kind, kKindRead);
  EXPECT_TRUE(chain.ends[1].Succeeded());
  EXPECT_EQ(Keys(), (std::vector<int>{9005, 9010, 9004, 9009}));
  // Two handshakes, one for each transfer.
  EXPECT_EQ(Frames(kProgram), 2);

  // The read waits: nothing starts, nothing is sent.
  EXPECT_TRUE(r.link.Busy());
  const std::size_t frames = r.radio.frames.size();
  r.link.StartWrite();
  r.link.ReadRMGDataFromRadio();
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(r.radio.frames.size(), frames);
  EXPECT_EQ(Keys().size(), 4u);

  // Applying the read brings back the written channels and settings unchanged.
  ASSERT_TRUE(r.link.ApplyRead());
  EXPECT_EQ(r.doc.working.Channels, written.working.Channels);
  EXPECT_EQ(r.doc.working.Settings, written.working.Settings);
  EXPECT_FALSE(r.link.Busy());
  // Once the read is applied, the link is free again.
  r.link.ReadRMGDataFromRadio();
  r.Run();
  EXPECT_EQ(chain.ends.size(), 3u);
  EXPECT_TRUE(chain.ends[2].Succeeded());
}

// --- Hostile radios ---

TEST_F(Transfer, GarbageFromTheRadioNeverBreaksAnything) {
  // Twelve fixed seeds make every run the same. Modes 1 and 3 alter only replies to 4-byte block
  // requests, and modes 4 and 5 send pure junk of random length.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    LoadRadio();
    const Document before = r.doc;
    r.radio.tamper = [&](const Bytes& f, RadioAnswer& a) {
      const int mode = static_cast<int>(rng() % 6);
      if (mode == 0) return;  // an honest answer now and then
      Bytes junk(rng() % 40);
      for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
      if (mode == 1 && f.size() == 4) {  // a block reply with a length byte above 16
        junk = a.bytes;
        // A reply whose length byte is above 16 claims more data than the frame can carry.
        junk[3] = static_cast<std::uint8_t>(17 + rng() % 200);
      }
      if (mode == 2) junk.insert(junk.begin(), a.bytes.begin(), a.bytes.end());  // extra bytes behind a reply
      if (mode == 3 && f.size() == 4) {  // another address
        junk = a.bytes;
        // Shifts the address in a reply by one block, 0x10.
        junk[2] = static_cast<std::uint8_t>(junk[2] + 0x10);
      }
      a.bytes = junk;
      a.delayMs = static_cast<int>(rng() % 300);
      // Junk of length zero is treated as silence.
      a.silent = junk.empty();
    };
    r.ui.messages.Clear();
    // OK to the confirmation, OK to one failure prompt, then Cancel.
    Answers({Answer::Ok, Answer::Ok, Answer::Cancel});
    r.link.StartRead();
    r.Run();
    EXPECT_FALSE(r.port.open);
    EXPECT_EQ(r.link.TransferKind(), kIdle);
    // Unless the read ended with success, the image must be untouched.
    if (r.ui.messages.Keys().back() != 9009) {
      EXPECT_EQ(r.doc.working, before.working) << seed;
    }
    // Drains whatever the junk left queued on the clock before the next seed.
    r.radio.tamper = nullptr;
    r.Run();
  }
}

TEST_F(Transfer, LateReplyForAnEarlierBlockIsIgnored) {
  LoadRadio();
  int n = 0;
  r.radio.tamper = [&](const Bytes& f, RadioAnswer& a) {
    // The 180-unit delay outruns the reply wait. By the time this reply arrives, the resent 0x0200
    // has been answered and 0x0210 is awaited, so this reply must be dropped.
    if (f == Rf(0x0200) && n++ == 0) a.delayMs = 180;  // arrives while 0x0210 is awaited
  };
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys().back(), 9009);
  EXPECT_TRUE(std::equal(r.link.Fun().Main().begin(), r.link.Fun().Main().end(), r.radio.memory.begin()));
}

TEST_F(Transfer, ModelNameWithPathCharactersIsJustText) {
  LoadRadio();
  // The model block holds a name made of path characters.
  const char evil[] = "../..\\x";
  for (int i = 0; i < 7; ++i) r.radio.memory[0x0B00 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(evil[i]);
  // The identification looks honest; the model block read later does not.
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) {
    // Patches the reply's seven model bytes so the identification says "MV734G". The fit check
    // passes on that, while the memory block that is read later holds the odd name.
    if (f == Bytes{0x02})
      for (int i = 0; i < 7; ++i) a.bytes[1 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>("MV734G"[i]);
  };
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(Keys().back(), 9009);
  // The odd name is stored as it stands, as plain text.
  EXPECT_EQ(r.doc.modelName, "../..\\x");
}

TEST_F(Transfer, BytesWhileIdleAreDropped) {
  const Document before = r.doc;
  // A complete 22-byte block reply, an acknowledgement byte and a timer tick, all arriving with no
  // transfer running.
  std::vector<std::uint8_t> reply{'W', 0, 0, 16};
  reply.resize(22, 0);
  r.link.BytesArrived(reply);
  r.link.BytesArrived(Bytes{0x06});
  r.link.OnTimer(LinkTimer::WaitTimer);
  EXPECT_FALSE(r.link.ApplyRead());
  EXPECT_EQ(r.doc.working, before.working);
  EXPECT_EQ(r.doc.fileName, before.fileName);
  EXPECT_TRUE(r.ui.messages.shown.empty());
}

// --- Radio information read ---

void LoadInfo(ScriptedRadio& radio) {
  // Writes text bytes into the information area, which runs from 0x0B10 for 31 blocks. The last
  // block is 0x0B10 + 16 × 30 = 0x0CF0, where the seller text goes.
  auto put = [&](int address, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) radio.memory[static_cast<std::size_t>(address) + i] = static_cast<std::uint8_t>(s[i]);
  };
  put(0x0B10, "0595");
  put(0x0B40, "SN0001");
  put(0x0B80, "block 0x0B80");
  put(0x0CF0, "Shop");
}

TEST_F(Transfer, RadioInformationRead) {
  LoadRadio();
  LoadInfo(r.radio);
  // A copy of the main buffer, to show that an information read leaves it alone.
  const MainBuffer main = r.link.Fun().Main();
  r.link.ReadRMGDataFromRadio();
  r.Run();
  // There are 2 + 31 + 1 = 34 frames. An information read has no password block and asks no
  // confirmation question.
  ASSERT_EQ(r.radio.frames.size(), 2u + 31u + 1u);
  EXPECT_EQ(r.radio.frames[0], kProgram);
  EXPECT_EQ(r.radio.frames[1], kIdent);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(r.radio.frames[2 + static_cast<std::size_t>(i)], Rf(0x0B10 + 16 * i));
  EXPECT_TRUE(r.ui.messages.shown.empty());
  // Its progress window (with the Cancel button) has a caption of its own.
  EXPECT_EQ(r.progress.shows, 1);
  EXPECT_EQ(r.progress.closes, 1);
  EXPECT_EQ(r.progress.caption, "T9120");
  EXPECT_EQ(r.progress.label, "T9029");
  ASSERT_FALSE(r.progress.percents.empty());
  EXPECT_EQ(r.progress.percents.front(), 0);
  EXPECT_GE(r.progress.percents.back(), 95);
  EXPECT_TRUE(std::is_sorted(r.progress.percents.begin(), r.progress.percents.end()));
  EXPECT_EQ(r.views.calls, (std::vector<std::string>{"RadioInfoOutdated", "ShowResult 3"}));
  EXPECT_EQ(r.doc.info.AreaCode, "0595");
  EXPECT_EQ(r.doc.info.SerialNumber.Trimmed(), "SN0001");
  EXPECT_EQ(r.doc.info.Seller.Trimmed(), "Shop");
  EXPECT_EQ(r.link.Fun().Main(), main);
  EXPECT_TRUE(std::equal(r.link.Fun().Info().begin(), r.link.Fun().Info().end(), r.radio.memory.begin() + 0x0B10));
}

TEST_F(Transfer, RadioInformationReadResumesWithTheLostBlockAfterRetry) {
  LoadRadio();
  LoadInfo(r.radio);
  int n = 0;
  // The first request for 0x0B80 is the only one that goes unanswered.
  r.radio.tamper = [&](const Bytes& f, RadioAnswer& a) { a.silent = f == Rf(0x0B80) && n++ == 0; };
  // Retry is the single answer, given to the RetryCancel prompt.
  Answers({Answer::Retry});
  r.link.ReadRMGDataFromRadio();
  r.Run();
  ASSERT_EQ(Keys(), (std::vector<int>{9008}));
  EXPECT_EQ(r.ui.messages.shown[0].buttons, Buttons::RetryCancel);
  // After the prompt: handshake, identification, then 0x0B80 again.
  const auto& f = r.radio.frames;
  // After the lost request come the handshake, the identification and 0x0B80 again. Block 0x0B90
  // is asked for only once, so the read resumes at the lost block and does not restart from
  // 0x0B10.
  const auto lost = std::find(f.begin(), f.end(), Rf(0x0B80));
  ASSERT_NE(lost, f.end());
  ASSERT_GE(f.end() - lost, 4);
  EXPECT_EQ(*(lost + 1), kProgram);
  EXPECT_EQ(*(lost + 2), kIdent);
  EXPECT_EQ(*(lost + 3), Rf(0x0B80));
  EXPECT_EQ(Frames(Rf(0x0B90)), 1);
  EXPECT_TRUE(std::equal(r.link.Fun().Info().begin(), r.link.Fun().Info().end(), r.radio.memory.begin() + 0x0B10));
  EXPECT_EQ(r.views.Count("ShowResult 3"), 1);
}

TEST_F(Transfer, RadioInformationTimeOutRules) {
  // Identification: the prompt at once. Cancel ends the read.
  LoadRadio();
  // A silent identification prompts at once in an information read. The full read instead resends
  // it after two restarts.
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == Bytes{0x02}; };
  Answers({Answer::Cancel});
  r.link.ReadRMGDataFromRadio();
  r.Run();
  EXPECT_EQ(Frames(kIdent), 1);
  EXPECT_EQ(Keys(), (std::vector<int>{9008}));
  EXPECT_EQ(r.radio.frames.back(), kEnd);
  EXPECT_EQ(r.views.Count("ShowResult 3"), 0);

  // Handshake: four frames, then the prompt.
  r.radio.frames.clear();
  r.ui.messages.Clear();
  // The handshake still gets its four attempts before the prompt.
  r.radio.tamper = [](const Bytes&, RadioAnswer& a) { a.silent = true; };
  Answers({Answer::Cancel});
  r.link.ReadRMGDataFromRadio();
  r.Run();
  EXPECT_EQ(Frames(kProgram), 4);
  EXPECT_EQ(Keys(), (std::vector<int>{9008}));

  // End: success.
  r.radio.frames.clear();
  r.ui.messages.Clear();
  r.radio.tamper = [](const Bytes& f, RadioAnswer& a) { a.silent = f == B("END"); };
  r.link.ReadRMGDataFromRadio();
  r.Run();
  EXPECT_TRUE(r.ui.messages.shown.empty());
  EXPECT_EQ(r.views.Count("ShowResult 3"), 1);
}

// --- The progress window's Cancel ---

// Runs the conversation until the radio has seen n read or write frames of blocks.
void RunUntilBlocks(LinkRig& r, char tag, std::size_t n) {
  // Stops after 100000 clock steps, so a conversation that never reaches n frames fails the
  // assertion instead of looping.
  int guard = 0;
  while (r.radio.Addresses(tag).size() < n && r.clock.RunNext())
    if (++guard > 100000) break;
  ASSERT_GE(r.radio.Addresses(tag).size(), n);
}

TEST_F(Transfer, CancelDuringEachTransferEndsItAsTheLinksOwnCancelDoes) {
  struct Case {
    const char* what;
    int kind;
    char tag;           // the frames to wait for before Cancel
    std::size_t after;  // how many of them
    bool partWritten;   // the radio holds part of the data: said so
  };
  // With n = 1 and tag 'R', the write is cancelled right after the password block request, before
  // any 'W' frame, so nothing is partly written.
  const Case cases[] = {
      {"read, in the blocks", kKindRead, 'R', 40, false},
      {"write, in the blocks", kKindWrite, 'W', 40, true},
      {"write, before the first block", kKindWrite, 'R', 1, false},  // the password block
      {"radio information read", kKindInfoRead, 'R', 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkRig r;
    LoadSource(r);
    LoadInfo(r.radio);
    const Document before = r.doc;
    if (c.kind == kKindRead) r.link.StartRead();
    if (c.kind == kKindWrite) r.link.StartWrite();
    if (c.kind == kKindInfoRead) r.link.ReadRMGDataFromRadio();
    RunUntilBlocks(r, c.tag, c.after);
    ASSERT_TRUE(r.progress.visible);
    const std::size_t framesBefore = r.radio.frames.size();
    r.ui.messages.Clear();

    r.link.Cancel();
    r.Run();
    // The end request, and nothing after it; the port and the window closed.
    ASSERT_EQ(r.radio.frames.size(), framesBefore + 1);
    EXPECT_EQ(r.radio.frames.back(), kEnd);
    EXPECT_FALSE(r.port.open);
    EXPECT_FALSE(r.progress.visible);
    EXPECT_EQ(r.link.TransferKind(), kIdle);
    ASSERT_EQ(r.observer.outcomes.size(), 1u);
    EXPECT_EQ(r.observer.outcomes[0].kind, c.kind);
    EXPECT_EQ(r.observer.outcomes[0].failure, TransferFailure::Cancelled);
    // A Cancel inside the blocks reports an address. The pre-block case is left unchecked.
    if (c.after > 1) {
      EXPECT_NE(r.observer.outcomes[0].address, kNoAddress);
    }
    // No success message; a write that had begun says what the radio may hold.
    EXPECT_EQ(r.ui.messages.Keys(), c.partWritten ? std::vector<int>{9121} : std::vector<int>{});
    // A read leaves the document as it was: nothing unpacked, no window
    // shown for it (a write names its model in the image, as every write does).
    if (c.kind != kKindWrite) {
      EXPECT_EQ(r.doc.working, before.working);
    }
    EXPECT_EQ(r.doc.info, before.info);
    EXPECT_EQ(r.doc.fileName, before.fileName);
    EXPECT_EQ(r.views.Count("ShowResult 1"), 0);
    EXPECT_EQ(r.views.Count("ShowResult 3"), 0);
    // Cancel again, or after the end: nothing.
    r.link.Cancel();
    r.Run();
    EXPECT_EQ(r.observer.outcomes.size(), 1u);
  }
}

TEST_F(Transfer, CancelWhileAQuestionIsOpenTakesEffectWhenItCloses) {
  LoadRadio();
  r.radio.SetPassword("1234");
  r.password.typed = "1234";
  // The user presses Cancel in the progress window while the password dialog is up.
  r.password.whileOpen = [&] { r.link.Cancel(); };
  r.link.StartRead();
  r.Run();
  EXPECT_EQ(r.password.shows, 1);
  ASSERT_EQ(r.observer.outcomes.size(), 1u);
  EXPECT_EQ(r.observer.outcomes[0].failure, TransferFailure::Cancelled);
  // The first block request went out as the dialog closed; then the end.
  EXPECT_LE(r.radio.Addresses('R').size(), 2u);
  EXPECT_EQ(r.radio.frames.back(), kEnd);
  EXPECT_EQ(r.views.Count("ShowResult 1"), 0);
}

TEST_F(Transfer, CancelWhileIdleOrBeforeTheReadIsUnpackedChangesNothing) {
  LoadRadio();
  // Cancel with no transfer does nothing.
  r.link.Cancel();
  EXPECT_TRUE(r.radio.frames.empty());
  EXPECT_TRUE(r.observer.outcomes.empty());
  // A finished read waits to be applied: the progress window is gone, Cancel does nothing.
  r.link.StartRead();
  // The read is finished but not yet applied. Cancel then changes nothing, and the read is still
  // applied and shown once.
  while (r.link.TransferKind() != kIdle && r.clock.RunNext()) {
  }
  r.link.Cancel();
  r.Run();
  ASSERT_EQ(r.observer.outcomes.size(), 1u);
  EXPECT_TRUE(r.observer.outcomes[0].Succeeded());
  EXPECT_EQ(r.views.Count("ShowResult 1"), 1);
}

// --- Progress ---

TEST(Progress, RoundsHalvesToEven) {
  // The percent is current × 100 / end, rounded with halves going to the even neighbour. For end
  // 200: 1 gives 0.5 and rounds to 0, 3 gives 1.5 and rounds to 2, 5 gives 2.5 and rounds to 2,
  // and 7 gives 3.5 and rounds to 4. A negative current gives 0.
  struct Row { int current, end, percent; } rows[] = {
      {0, 2831, 0}, {16, 2831, 1}, {2816, 2831, 99}, {2831, 2831, 100},
      {1, 200, 0}, {3, 200, 2}, {5, 200, 2}, {7, 200, 4}, {-16, 2831, 0}};
  for (const auto& row : rows) EXPECT_EQ(ProgressPercent(row.current, row.end), row.percent) << row.current << "/" << row.end;
}

}  // namespace
}  // namespace tq
