// The setup tool's read and single write through a fake cable to the
// simulated radio's core, on a virtual clock: what is sent, how faults on the
// line are outlived, and how a transfer that cannot go on ends.
#include <gtest/gtest.h>

#include "SetupFakes.h"

namespace tq::setup::testing {
namespace {

std::vector<int> Blocks(int first, int last) {
  std::vector<int> out;
  for (int a = first; a <= last; a += 16) out.push_back(a);
  return out;
}

bool IsRead(const Bytes& f, int address) {
  return f.size() == 4 && f[0] == 'R' && ((f[1] << 8) | f[2]) == address;
}
bool IsWrite(const Bytes& f, int address) {
  return f.size() == 22 && f[0] == 'W' && ((f[1] << 8) | f[2]) == address;
}

const std::vector<int> kWriteOrder{0x0B00, 0x0C00, 0x0C10, 0x0CC0, 0x0CD0, 0x0CE0, 0x0CF0, 0x0B30};

TEST(SetupRead, ReadsTheInformationBlocksAndShowsThem) {
  for (const bool echo : {false, true}) {
    SetupRig rig;
    rig.radio->SetText(sim::kDealerCode, "D-42");
    rig.radio->SetOptionBits(0x0F);
    rig.port.echo = echo;
    rig.Start();
    rig.model->Read();
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadComplete}) << echo;
    EXPECT_EQ(rig.model->Comm().EchoExpected(), echo);
    EXPECT_EQ(rig.port.written.front(), B("UEJMBDX"));
    EXPECT_EQ(rig.port.Handshakes(), 1);
    EXPECT_EQ(rig.port.Addresses('R'), Blocks(0x0B00, 0x0CF0));
    EXPECT_TRUE(rig.port.Addresses('W').empty());
    EXPECT_FALSE(rig.port.open);
    EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
    EXPECT_TRUE(rig.model->LastOutcome().Succeeded());
    EXPECT_EQ(rig.port.openSettings.at(0).stopBit, 1);  // 9600 baud, no parity, 8 data bits are the line itself
    EXPECT_EQ(rig.port.openSettings.at(0).handshaking, 0);
    EXPECT_EQ(rig.port.openSettings.at(0).devicePath, "/dev/fake-radio");
    // The window shows the radio.
    EXPECT_EQ(rig.model->BoxText(Box::DealerCode), "D-42");
    EXPECT_EQ(rig.model->BoxText(Box::SerialNumber), "2024010100000001");
    EXPECT_EQ(rig.model->BoxText(Box::ManufactureCode), "01-1-E-1");
    EXPECT_TRUE(rig.model->Checked(Check::Stun));
    EXPECT_TRUE(rig.model->Checked(Check::Kill));
    EXPECT_FALSE(rig.model->Checked(Check::Factory));
    EXPECT_EQ(rig.model->ModelItems().at(static_cast<std::size_t>(rig.model->ModelIndex())), "TQ-318");
    EXPECT_EQ(rig.model->BandItems().at(static_cast<std::size_t>(rig.model->BandIndex())), "400 - 480 MHz");
    // Every block of the radio's information is in the buffer.
    for (int a = 0x0B00; a <= 0x0CFF; ++a) ASSERT_EQ(rig.model->Buffer().At(a), rig.radio->Memory()[static_cast<std::size_t>(a)]) << a;
  }
}

TEST(SetupRead, EchoCableHandshakeAndEchoLengths) {
  SetupRig rig;
  rig.port.echo = true;
  // The first handshake reply comes as "UEJMBDX", "MV", 0x06; afterwards 4
  // echoed bytes precede every read reply and 22 every acknowledge.
  std::vector<Bytes> replies;
  rig.port.tamper = [&](const Bytes&, Bytes& reply) { replies.push_back(reply); };
  rig.Start();
  rig.ReadRadio();
  rig.port.written.clear();
  replies.clear();
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete);
  EXPECT_TRUE(rig.window.dialogs.empty());  // the radio has no password; the window's is empty: nothing asked
  EXPECT_TRUE(rig.model->Comm().EchoExpected());
  ASSERT_EQ(rig.port.written.size(), 1u + 5u + 8u);
  // The fake cable adds the echo after the tamper hook; the lengths the tool
  // waited for are those of echo and reply together.
  EXPECT_EQ(rig.port.written[1].size() + replies[1].size(), 4u + 22u);
  EXPECT_EQ(rig.port.written[6].size() + replies[6].size(), 22u + 1u);
}

TEST(SetupRead, ResendRequestRepeatsThePreviousRequest) {
  SetupRig rig;
  int resends = 0;
  rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
    if (IsRead(frame, 0x0B40) && resends < 2) {
      ++resends;
      reply = {0x0A};
    }
  };
  rig.Start();
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadComplete});
  EXPECT_EQ(rig.port.FramesFor('R', 0x0B40), 3);
  EXPECT_EQ(rig.port.Addresses('R').size(), 34u);
  EXPECT_EQ(rig.clock.now, 34 * 20 + 20);  // asked again at once, no time-out
}

// A reply naming another block than the one asked for is not its answer
// (a late answer to an earlier request): the request is sent again.
TEST(SetupRead, AReplyForAnotherBlockIsNotTheAnswer) {
  SetupRig rig;
  bool bent = false;
  rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
    if (IsRead(frame, 0x0CF0) && !bent) {
      bent = true;
      reply[2] = 0x50;  // "W 0C 50 ...": the seller's bytes under another address
      reply[20] = static_cast<std::uint8_t>(reply[20] - 0xA0);
    }
  };
  rig.Start();
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadComplete});
  EXPECT_EQ(rig.port.FramesFor('R', 0x0CF0), 2);
  EXPECT_EQ(rig.model->BoxText(Box::Seller), "RADIOSIM");
  for (int a = 0x0C50; a < 0x0C60; ++a) ASSERT_EQ(rig.model->Buffer().At(a), rig.radio->Memory()[static_cast<std::size_t>(a)]);
}

// A reply that comes after its time-out (and after the request was sent
// again) is taken once; the second answer to the same request does not pass
// for the next block's.
TEST(SetupRead, ALateReplyIsNotTakenForTheNextBlock) {
  SetupRig rig;
  bool slow = true;
  rig.port.delayFor = [&](const Bytes& frame) {
    if (IsRead(frame, 0x0B40) && slow) {
      slow = false;
      return 700;
    }
    return 20;
  };
  rig.radio->SetText(sim::kProducedDate, "2020-02-02");
  rig.Start();
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadComplete});
  for (int a = 0x0B00; a <= 0x0CFF; ++a) ASSERT_EQ(rig.model->Buffer().At(a), rig.radio->Memory()[static_cast<std::size_t>(a)]) << a;
  EXPECT_EQ(rig.model->BoxText(Box::ProducedDate), "2020-02-02");
}

// Faults of the line, each outlived by asking again as the programming link
// does (up to 4 frames per request, 500 ms each), ending in a complete read
// and a complete write.
TEST(SetupConversation, FaultsOnTheLineAreOutlived) {
  const struct Case {
    const char* what;
    std::function<bool(const Bytes& frame)> at;  // the frame whose answer is spoilt (once each time it matches)
    int times;                                   // how many of its answers are spoilt
    enum { Lose, BadChecksum, StrayBytes } fault;
    int extraFrames;                             // frames beyond the fault-free conversation
  } cases[] = {
      {"lost handshake reply", [](const Bytes& f) { return f == B("UEJMBDX"); }, 3, Case::Lose, 3},
      {"lost read reply", [](const Bytes& f) { return IsRead(f, 0x0B30); }, 3, Case::Lose, 3},
      {"bad checksum", [](const Bytes& f) { return IsRead(f, 0x0C10); }, 3, Case::BadChecksum, 3},
      {"stray bytes before a read reply", [](const Bytes& f) { return f.size() == 4; }, 100, Case::StrayBytes, 0},
      {"lost acknowledge", [](const Bytes& f) { return IsWrite(f, 0x0CD0); }, 3, Case::Lose, 3},
      {"stray bytes before an acknowledge", [](const Bytes& f) { return f.size() == 22; }, 100, Case::StrayBytes, 0},
  };
  for (const bool echo : {false, true}) {
    for (const auto& c : cases) {
      SetupRig rig;
      rig.port.echo = echo;
      int spoilt = 0;
      rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
        if (!c.at(frame) || spoilt >= c.times) return;
        ++spoilt;
        switch (c.fault) {
          case Case::Lose: reply.clear(); break;
          case Case::BadChecksum: reply[20] = static_cast<std::uint8_t>(reply[20] + 1); break;
          case Case::StrayBytes: reply.insert(reply.begin(), {0x57, 0x0B, 0x91}); break;
        }
      };
      rig.Start();
      rig.model->Read();
      ASSERT_TRUE(rig.Run());
      ASSERT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadComplete}) << c.what << " echo " << echo;
      rig.model->SetBoxText(Box::DealerCode, "NEW");
      rig.model->Write();
      ASSERT_TRUE(rig.Run());
      EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete) << c.what << " echo " << echo;
      EXPECT_EQ(RadioText(*rig.radio, sim::kDealerCode), "NEW") << c.what;
      EXPECT_EQ(static_cast<int>(rig.port.written.size()), 1 + 32 + 1 + 5 + 8 + c.extraFrames) << c.what;
      auto order = rig.port.Addresses('W');
      order.erase(std::unique(order.begin(), order.end()), order.end());  // resends of one block
      EXPECT_EQ(order, kWriteOrder) << c.what;
    }
  }
}

// When a request stays unanswered through its whole budget, the transfer
// ends and says which request it was: 4 handshakes, or 4 frames of a block.
TEST(SetupConversation, SilenceEndsWithTheUnansweredRequest) {
  const struct {
    const char* what;
    int silentAfterFrames;
    int address;
    const char* says;
  } cases[] = {{"no handshake reply", 0, kNoAddress, "The radio does not answer."},
               {"a block goes unanswered", 6, 0x0B50, "The radio stopped answering at block 0B50 (Production Date)."}};
  for (const auto& c : cases) {
    SetupRig rig;
    int frames = 0;
    rig.port.tamper = [&](const Bytes&, Bytes& reply) {
      if (frames++ >= c.silentAfterFrames) reply.clear();
    };
    rig.Start();
    rig.model->Read();
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::CommunicationError}) << c.what;
    ASSERT_EQ(rig.window.failures.size(), 1u);
    const SetupOutcome& o = rig.window.failures[0];
    EXPECT_EQ(o.failure, SetupFailure::NoAnswer) << c.what;
    EXPECT_EQ(o.address, c.address) << c.what;
    EXPECT_EQ(o.kind, Kind::Read);
    EXPECT_NE(rig.window.failureTexts[0].find(c.says), std::string::npos) << rig.window.failureTexts[0];
    // A read cut off says that it changed nothing on the radio.
    EXPECT_NE(rig.window.failureTexts[0].find("Nothing was written; the radio is unchanged."), std::string::npos)
        << rig.window.failureTexts[0];
    EXPECT_EQ(static_cast<int>(rig.port.written.size()), c.silentAfterFrames + 4) << c.what;
    EXPECT_FALSE(rig.port.open);
    EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
    // Four tries of 500 ms each after the last answered request.
    EXPECT_EQ(rig.clock.now, c.silentAfterFrames * 20 + 4 * 500) << c.what;
    EXPECT_FALSE(rig.model->WriteEnabled());
  }
}

TEST(SetupConversation, ARadioThatKeepsAskingAgainRefusesTheBlock) {
  SetupRig rig;
  rig.Start();
  rig.ReadRadio();
  rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
    if (IsWrite(frame, 0x0CC0)) reply = {0x0A};
  };
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::Refused);
  EXPECT_EQ(rig.window.failures[0].address, 0x0CC0);
  EXPECT_EQ(rig.port.FramesFor('W', 0x0CC0), kResendRequests + 1);
  EXPECT_NE(rig.window.failureTexts[0].find("refused block 0CC0 (Dealer Code)"), std::string::npos)
      << rig.window.failureTexts[0];
}

TEST(SetupConversation, APortThatGoesAwayIsSaid) {
  SetupRig rig;
  rig.Start();
  rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
    if (IsRead(frame, 0x0B70)) {
      reply.clear();
      rig.port.Vanish();
    }
  };
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::PortLost);
  EXPECT_EQ(rig.window.failures[0].port.device, "/dev/fake-radio");
  EXPECT_NE(rig.window.failureTexts[0].find("The serial port went away"), std::string::npos);
  EXPECT_EQ(rig.clock.now, 8 * 20 + 500);  // at the first time-out, not after the whole budget
}

TEST(SetupConversation, PortThatCannotOpenSaysSo) {
  SetupRig rig;
  rig.port.failOpen = true;
  rig.Start();
  rig.model->Read();
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::CannotOpenPort});
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::Port);
  EXPECT_EQ(rig.window.failureTexts[0].rfind("Cannot Open Communication Port.", 0), 0u);
  EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
  EXPECT_TRUE(rig.port.written.empty());
}

TEST(SetupRead, StrayBytesAfterTheEndAreThrownAway) {
  SetupRig rig;
  rig.Start();
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  rig.port.open = true;  // a late byte on a port that is open again
  rig.port.Arrive({0x06, 'M', 'V', 0x06});
  EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
  EXPECT_EQ(rig.window.messages.size(), 1u);
}

// --- single write ---

TEST(SetupWrite, WritesOnlyTheEightBlocksAndOnlyTheAllowedFields) {
  SetupRig rig;
  rig.radio->SetOptionBits(0x13);  // DTMF, scrambler, factory
  rig.radio->SetText(sim::kProtectQuestion, "Pet?");
  rig.Start();
  rig.ReadRadio();
  const std::vector<std::uint8_t> before(rig.radio->Memory().begin(), rig.radio->Memory().end());

  // The user changes everything on screen.
  const struct {
    Box box;
    const char* text;
  } typed[] = {{Box::AreaCode, "9999"},        {Box::SerialNumber, "2025123100000777"},
               {Box::ProducedDate, "1999-09-09"}, {Box::MaintainedDate, "1999-10-10"},
               {Box::MaintainedDescription, "changed"}, {Box::ManufactureCode, "99-9-E-9"},
               {Box::UserCode, "ZZZZ"},        {Box::DealerCode, "NEW DEALER"},
               {Box::StockDate, "2025-05-05"},   {Box::SellDate, "2025-06-06"},
               {Box::Seller, "Li"}};
  for (const auto& t : typed) rig.model->SetBoxText(t.box, t.text);
  for (int c = 0; c < kCheckCount; ++c) rig.model->SetChecked(static_cast<Check>(c), !rig.model->Checked(static_cast<Check>(c)));
  rig.model->SelectModel(1);
  rig.model->SelectBand(5);
  rig.port.written.clear();
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete);
  EXPECT_TRUE(rig.window.dialogs.empty());

  EXPECT_EQ(rig.port.Addresses('R'), (std::vector<int>{0x0B00, 0x0B30, 0x0B40, 0x0C00, 0x0C10}));
  // The password block goes last, after the question and answer it needs.
  EXPECT_EQ(rig.port.Addresses('W'), kWriteOrder);
  EXPECT_EQ(rig.port.openSettings.size(), 3u);  // read, write, reopened after the protection step

  const auto after = rig.radio->Memory();
  auto allowed = [](std::size_t a) {
    return a == 0x0B0C || (a >= 0x0CC0 && a <= 0x0CFF);
  };
  for (std::size_t a = 0; a < after.size(); ++a)
    if (!allowed(a)) {
      ASSERT_EQ(after[a], before[a]) << std::hex << a;
    }
  EXPECT_EQ(after[0x0B0C], 0x13 | 0x04 | 0x08);  // stun and kill on, the rest as the radio had them
  EXPECT_EQ(RadioText(*rig.radio, sim::kDealerCode), "NEW DEALER");
  EXPECT_EQ(RadioText(*rig.radio, sim::kSeller), "Li");
  EXPECT_EQ(RadioText(*rig.radio, sim::kSerialNumber), "2024010100000001");  // the radio's serial stays
  EXPECT_EQ(RadioText(*rig.radio, sim::kProtectQuestion), "Pet?");
  // The serial number on screen advances.
  EXPECT_EQ(rig.model->BoxText(Box::SerialNumber), "2025123100000778");
  EXPECT_EQ(rig.model->BoxText(Box::DealerCode), "NEW DEALER");
  // The radio now holds what the window shows: writing again needs no read.
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete);
}

// A write sends what the window shows; before a read it does not show the
// radio, so Write waits for one (and then for that radio).
TEST(SetupWrite, WriteNeedsTheRadioReadInThisRun) {
  SetupRig rig;
  rig.radio->SetText(sim::kDealerCode, "KEEP ME");
  rig.Start();
  EXPECT_FALSE(rig.model->WriteEnabled());
  rig.model->Write();
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadFirst});
  EXPECT_TRUE(rig.port.written.empty());
  EXPECT_TRUE(rig.port.openSettings.empty());

  rig.ReadRadio();
  EXPECT_TRUE(rig.model->WriteEnabled());
  rig.model->SetBoxText(Box::Seller, "Wang");
  // Another radio on the cable: nothing is written to it.
  auto other = MakeRadio();
  other->SetText(sim::kSerialNumber, "2024010100000099");
  other->SetText(sim::kDealerCode, "OTHER");
  rig.port.radio = other.get();
  rig.port.written.clear();
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::NotTheRadioRead);
  EXPECT_NE(rig.window.failureTexts[0].find("Nothing was written"), std::string::npos);
  EXPECT_TRUE(rig.port.Addresses('W').empty());
  EXPECT_EQ(RadioText(*other, sim::kDealerCode), "OTHER");
  EXPECT_EQ(other->Stats().writes, 0);
  // The radio read comes back: the write goes through.
  rig.port.radio = rig.radio.get();
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete);
  EXPECT_EQ(RadioText(*rig.radio, sim::kDealerCode), "KEEP ME");
  EXPECT_EQ(RadioText(*rig.radio, sim::kSeller), "Wang");
}

// A write cut off after any block leaves the radio either without the new
// password or with the question and answer that go with it, and says that
// the radio was only partly written, naming what was.
TEST(SetupWrite, AWriteCutOffNeverLeavesAPasswordWithoutItsQuestion) {
  for (int cut = 0; cut <= 8; ++cut) {
    SetupRig rig;
    rig.Start();
    rig.ReadRadio();
    // The radio falls silent after `cut` of the blocks written (and the
    // five blocks a write reads first).
    sim::FaultPlan silent;
    silent.silentAfter = rig.radio->Stats().blocks + 5 + cut;
    rig.radio->SetFaults(silent);
    rig.model->SetBoxText(Box::ProgramPassword, "7391");
    rig.model->SetBoxText(Box::DealerCode, "D7");
    rig.window.answers.push_back({"Pet", "Zanzibar", true});
    rig.model->Write();
    ASSERT_TRUE(rig.Run());
    const std::string password = RadioText(*rig.radio, sim::kProgramPassword);
    if (!password.empty()) {
      EXPECT_EQ(password, "7391") << cut;
      EXPECT_EQ(RadioText(*rig.radio, sim::kProtectQuestion), "Pet") << cut;
      EXPECT_EQ(RadioText(*rig.radio, sim::kProtectAnswer), "Zanzibar") << cut;
    }
    if (cut == 8) {
      EXPECT_EQ(rig.window.messages.back(), Txt::WriteComplete);
      EXPECT_EQ(password, "7391");
      continue;
    }
    EXPECT_TRUE(password.empty()) << cut;
    ASSERT_EQ(rig.window.failures.size(), 1u) << cut;
    const SetupOutcome& o = rig.window.failures[0];
    EXPECT_EQ(o.failure, SetupFailure::NoAnswer);
    EXPECT_EQ(o.address, kWriteOrder[static_cast<std::size_t>(cut)]);
    EXPECT_EQ(o.written, std::vector<int>(kWriteOrder.begin(), kWriteOrder.begin() + cut)) << cut;
    const std::string& text = rig.window.failureTexts[0];
    EXPECT_NE(text.find("The radio was only partly written"), std::string::npos) << text;
    EXPECT_NE(text.find("Write it again."), std::string::npos) << text;
    if (cut >= 3) {
      EXPECT_NE(text.find("Stun/Kill, Protection question, Protection answer"), std::string::npos) << text;
    }
    if (cut == 0) {
      EXPECT_NE(text.find("written: none confirmed"), std::string::npos) << text;
    }
    EXPECT_EQ(rig.model->BoxText(Box::SerialNumber), "2024010100000001");  // not advanced
    EXPECT_FALSE(rig.model->WriteEnabled());  // read it again first
    EXPECT_FALSE(rig.port.open);
  }
}

}  // namespace
}  // namespace tq::setup::testing
