// The setup tool's read and single write through a fake cable to the
// simulated radio's core, on a virtual clock.
#include <gtest/gtest.h>

#include "SetupFakes.h"

namespace tq::setup::testing {
namespace {

std::vector<int> Blocks(int first, int last) {
  std::vector<int> out;
  for (int a = first; a <= last; a += 16) out.push_back(a);
  return out;
}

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
    EXPECT_EQ(rig.port.opened.at(0).settings, "9600,N,8,1");
    EXPECT_EQ(rig.port.opened.at(0).handshaking, 0);
    EXPECT_EQ(rig.port.opened.at(0).devicePath, "/dev/fake-radio");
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
  rig.model->Write();
  rig.window.answers.push_back({});  // the radio has no password; the window's is empty: nothing asked
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::WriteComplete});
  EXPECT_TRUE(rig.window.dialogs.empty());
  EXPECT_TRUE(rig.model->Comm().EchoExpected());
  ASSERT_EQ(rig.port.written.size(), 1u + 4u + 8u);
  // The fake cable adds the echo after the tamper hook; the lengths the tool
  // waited for are those of echo and reply together.
  EXPECT_EQ(rig.port.written[1].size() + replies[1].size(), 4u + 22u);
  EXPECT_EQ(rig.port.written[5].size() + replies[5].size(), 22u + 1u);
}

TEST(SetupRead, ResendRequestRepeatsThePreviousRequest) {
  SetupRig rig;
  int resends = 0;
  rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
    if (frame.size() == 4 && frame[1] == 0x0B && frame[2] == 0x40 && resends < 2) {
      ++resends;
      reply = {0x0A};
    }
  };
  rig.Start();
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadComplete});
  const auto reads = rig.port.Addresses('R');
  EXPECT_EQ(std::count(reads.begin(), reads.end(), 0x0B40), 3);
  EXPECT_EQ(reads.size(), 34u);
}

TEST(SetupRead, RepliesAreTakenByShapeAndStoredWhereTheyPoint) {
  SetupRig rig;
  // The radio answers the last request (0x0CF0) with its data under the
  // address 0x0C50, and the request for 0x0B60 with a block for 0x0A00.
  rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
    if (frame.size() == 4 && frame[1] == 0x0C && frame[2] == 0xF0) {
      reply[2] = 0x50;
      reply[20] = static_cast<std::uint8_t>(reply[20] - 0xA0);
    }
    if (frame.size() == 4 && frame[1] == 0x0B && frame[2] == 0x60) {
      reply[1] = 0x0A;
      reply[2] = 0x00;
      reply[20] = static_cast<std::uint8_t>(reply[20] - 0x01 - 0x60);
    }
  };
  rig.radio->SetText(sim::kMaintainedDate, "2099-01-01");
  rig.Start();
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::ReadComplete});
  EXPECT_EQ(rig.port.Addresses('R').size(), 32u);  // the addresses were not compared
  EXPECT_EQ(rig.model->Buffer().Text(0x0C50, 16), "RADIOSIM");  // the seller, where the reply said
  EXPECT_EQ(rig.model->BoxText(Box::Seller), "");
  EXPECT_EQ(rig.model->BoxText(Box::MaintainedDate), "");  // 0x0A00 lies outside: dropped
}

TEST(SetupRead, SilenceEndsTheTransferAtOnce) {
  struct Case {
    const char* what;
    int silentAfterFrames;
  } cases[] = {{"no handshake reply", 0}, {"a block goes unanswered", 6}};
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
    EXPECT_EQ(static_cast<int>(rig.port.written.size()), c.silentAfterFrames + 1) << c.what;  // no resends
    EXPECT_FALSE(rig.port.open);
    EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
    // Failure 500 ms after the last request.
    EXPECT_EQ(rig.clock.now, (c.silentAfterFrames) * 20 + 500) << c.what;
  }
}

TEST(SetupRead, PortThatCannotOpenSaysSo) {
  SetupRig rig;
  rig.port.failOpen = true;
  rig.Start();
  rig.model->Read();
  rig.model->Write();
  EXPECT_EQ(rig.window.messages, (std::vector<Txt>{Txt::CannotOpenPort, Txt::CannotOpenPort}));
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
  rig.model->Read();
  ASSERT_TRUE(rig.Run());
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

  EXPECT_EQ(rig.port.Addresses('R'), (std::vector<int>{0x0B00, 0x0B30, 0x0C00, 0x0C10}));
  EXPECT_EQ(rig.port.Addresses('W'),
            (std::vector<int>{0x0B00, 0x0B30, 0x0C00, 0x0C10, 0x0CC0, 0x0CD0, 0x0CE0, 0x0CF0}));
  EXPECT_EQ(rig.port.opened.size(), 3u);  // read, write, reopened after the protection step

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
}

TEST(SetupWrite, TimeOutInTheMiddleLeavesThePartlyWrittenRadio) {
  SetupRig rig;
  int writes = 0;
  rig.port.tamper = [&](const Bytes& frame, Bytes& reply) {
    if (frame.size() == 22 && ++writes == 3) reply.clear();
  };
  rig.Start();
  rig.model->SetBoxText(Box::DealerCode, "HALF");
  rig.model->Write();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::CommunicationError});
  EXPECT_EQ(rig.port.Addresses('W').size(), 3u);
  EXPECT_EQ(rig.model->BoxText(Box::SerialNumber), "2024010100000001");  // not advanced
  EXPECT_FALSE(rig.port.open);
}

}  // namespace
}  // namespace tq::setup::testing
