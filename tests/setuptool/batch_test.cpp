// Batch writing: radio after radio on the same cable, each noticed by the
// silence of the one before.
#include <gtest/gtest.h>

#include "SetupFakes.h"

namespace tq::setup::testing {
namespace {

// A bench of radios: after the last block of a radio has been written it
// stays connected for stayMs, then the cable is empty for awayMs, then the
// next radio answers.
struct Bench {
  SetupRig& rig;
  std::vector<std::unique_ptr<sim::RadioCore>> radios;
  std::vector<std::string> serialShownAtWrite;
  int stayMs = 2000;
  int awayMs = 1500;
  std::size_t current = 0;

  Bench(SetupRig& r, int count) : rig(r) {
    for (int i = 0; i < count; ++i) {
      radios.push_back(MakeRadio());
      radios.back()->SetText(sim::kSerialNumber, "RADIO" + std::to_string(i + 1));
    }
    rig.port.radio = radios[0].get();
    rig.port.tamper = [this](const Bytes& frame, Bytes&) {
      if (frame.size() != 22 || frame[0] != 'W') return;
      const int address = (frame[1] << 8) | frame[2];
      if (address == 0x0B00) serialShownAtWrite.push_back(rig.model->BoxText(Box::SerialNumber));
      if (address != 0x0B30) return;  // the last block of a radio
      rig.clock.At(stayMs, "bench", [this] {
        rig.port.radio = nullptr;
        rig.clock.At(awayMs, "bench", [this] {
          if (++current < radios.size()) rig.port.radio = radios[current].get();
        });
      });
    };
  }
};

TEST(SetupBatch, WritesThreeRadiosAdvancingTheSerialNumber) {
  SetupRig rig;
  rig.Start({2024, 1, 1});
  Bench bench(rig, 3);
  rig.model->SetBoxText(Box::DealerCode, "BENCH");
  rig.model->SetRadioCountText("3");
  rig.model->MulWrite();
  EXPECT_FALSE(rig.model->ReadEnabled());
  EXPECT_FALSE(rig.model->WriteEnabled());
  EXPECT_EQ(rig.model->MulWriteCaption(), "Stop &MulWrite");
  EXPECT_EQ(rig.model->RadioNoText(), "1");
  EXPECT_EQ(rig.model->StatusText(), "Writing Data...");

  // While the first radio stays connected, handshakes go back and forth.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.model->RadioNoText() == "2"; }));
  EXPECT_EQ(rig.model->StatusText(), "Waiting for the next radio...");
  const int handshakesBefore = rig.port.Handshakes();
  rig.RunUntil([&] { return rig.clock.now > 1500; });
  EXPECT_GT(rig.port.Handshakes(), handshakesBefore + 10);

  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(bench.serialShownAtWrite,
            (std::vector<std::string>{"2024010100000001", "2024010100000002", "2024010100000003"}));
  EXPECT_EQ(rig.model->BoxText(Box::SerialNumber), "2024010100000004");
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::MulWriteComplete});
  EXPECT_TRUE(rig.window.dialogs.empty());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bench.radios[i]->Stats().writes, 8) << i;  // once each, never twice
    EXPECT_EQ(RadioText(*bench.radios[i], sim::kDealerCode), "BENCH");
    EXPECT_EQ(RadioText(*bench.radios[i], sim::kSerialNumber), "RADIO" + std::to_string(i + 1));
  }
  // Each radio's own blocks around the fields written are read before it is written.
  std::vector<int> reads;
  for (int i = 0; i < 3; ++i) reads.insert(reads.end(), std::begin(kWriteReadBlocks), std::end(kWriteReadBlocks));
  EXPECT_EQ(rig.port.Addresses('R'), reads);
  // The window is back.
  EXPECT_TRUE(rig.model->ReadEnabled());
  EXPECT_EQ(rig.model->MulWriteCaption(), "&MulWrite");
  EXPECT_EQ(rig.model->RadioNoText(), "");
  EXPECT_EQ(rig.model->StatusText(), "");
  EXPECT_FALSE(rig.port.open);
  EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
}

TEST(SetupBatch, OneTimeOutIsNotANewRadio) {
  // A radio that misses one handshake while it stays connected is not
  // written again: after one time-out it is looked at, and the serial number
  // of the radio just written tells it is that radio.
  SetupRig rig;
  rig.Start();
  Bench bench(rig, 2);
  bench.stayMs = 1'000'000;  // never unplugged
  int dropped = 0;
  auto inner = rig.port.tamper;
  rig.port.tamper = [&](const Bytes& f, Bytes& r) {
    inner(f, r);
    if (f == B("UEJMBDX") && rig.model->RadioNoText() == "2" && dropped < 1 && rig.clock.now > 1000) {
      ++dropped;
      r.clear();
    }
  };
  rig.model->SetRadioCountText("2");
  rig.model->MulWrite();
  rig.RunUntil([&] { return rig.clock.now > 10'000; });
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(bench.radios[0]->Stats().writes, 8);
  EXPECT_EQ(rig.port.FramesFor('R', 0x0B40), 2);  // looked at again once
  EXPECT_EQ(rig.model->RadioNoText(), "2");
  rig.model->MulWrite();  // stop
}

TEST(SetupBatch, StopEndsThePolling) {
  SetupRig rig;
  rig.Start();
  Bench bench(rig, 1);  // no second radio comes
  rig.model->SetRadioCountText("5");
  rig.model->MulWrite();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.clock.now > 6000; }));  // radio gone, polling
  EXPECT_GT(rig.model->Comm().PollCount(), 2);
  const std::size_t frames = rig.port.written.size();
  rig.model->MulWrite();  // "Stop &MulWrite"
  EXPECT_TRUE(rig.Run());
  EXPECT_EQ(rig.port.written.size(), frames);  // nothing more sent
  EXPECT_FALSE(rig.port.open);
  EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
  EXPECT_EQ(rig.model->MulWriteCaption(), "&MulWrite");
  EXPECT_TRUE(rig.model->ReadEnabled());
  EXPECT_TRUE(rig.window.messages.empty());
}

TEST(SetupBatch, FourHoursWithoutARadioEndTheBatch) {
  SetupRig rig;
  rig.Start();
  Bench bench(rig, 1);
  rig.model->SetRadioCountText("2");
  rig.model->MulWrite();
  ASSERT_TRUE(rig.Run(400000));
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::CommunicationError});
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::NoNextRadio);
  EXPECT_EQ(rig.model->Comm().PollCount(), kMaxPolls + 1);
  EXPECT_EQ(rig.model->MulWriteCaption(), "&MulWrite");
  EXPECT_TRUE(rig.model->ReadEnabled());
  EXPECT_FALSE(rig.port.open);
}

TEST(SetupBatch, FirstRadioSilentEndsLikeASingleTransfer) {
  SetupRig rig;
  rig.Start();
  rig.port.radio = nullptr;
  rig.model->SetRadioCountText("2");
  rig.model->MulWrite();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::CommunicationError});
  EXPECT_EQ(rig.port.Handshakes(), 4);  // the handshake's budget, as in a single transfer
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::NoAnswer);
  EXPECT_EQ(rig.window.failures[0].radioNumber, 1);
  EXPECT_NE(rig.window.failureTexts[0].find("Nothing was written"), std::string::npos);
  // The button still offers to stop; pressing it only resets the window.
  EXPECT_EQ(rig.model->MulWriteCaption(), "Stop &MulWrite");
  rig.model->MulWrite();
  EXPECT_EQ(rig.model->MulWriteCaption(), "&MulWrite");
  EXPECT_TRUE(rig.model->ReadEnabled());
  EXPECT_EQ(rig.port.Handshakes(), 4);
}

// A swap is noticed after any silence of one poll: here the line is quiet
// for only 100 ms between two radios.
TEST(SetupBatch, AShortSwapIsNoticed) {
  SetupRig rig;
  rig.Start();
  Bench bench(rig, 3);
  bench.stayMs = 300;
  bench.awayMs = 100;
  rig.model->SetRadioCountText("3");
  rig.model->MulWrite();
  ASSERT_TRUE(rig.Run());
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::MulWriteComplete});
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bench.radios[i]->Stats().writes, 8) << i;
}

// Radios that all carry the same serial number cannot be told apart by it:
// the next one is taken after two silent polls.
TEST(SetupBatch, RadiosWithOneSerialNumberNeedTwoSilentPolls) {
  for (const int awayMs : {100, 1200}) {
    SetupRig rig;
    rig.Start();
    Bench bench(rig, 2);
    for (auto& r : bench.radios) r->SetText(sim::kSerialNumber, "SAME");
    bench.stayMs = 300;
    bench.awayMs = awayMs;
    rig.model->SetRadioCountText("2");
    rig.model->MulWrite();
    rig.RunUntil([&] { return rig.clock.now > 20'000 || !rig.window.messages.empty(); });
    EXPECT_EQ(bench.radios[1]->Stats().writes, awayMs > 1000 ? 8 : 0) << awayMs;
    if (rig.model->MulWriteActive()) rig.model->MulWrite();  // stop
  }
}

// MulWrite with a password asks for the protection question and answer once,
// as a single write does, and gives them to every radio with the password;
// each radio keeps the rest of its own blocks (here its user code). A radio
// protected by an answer nobody gave keeps its password, question and answer,
// and the end of the batch names it; the answer remembered from before, or
// given beforehand, lets it take the new ones.
TEST(SetupBatch, PasswordGoesToEveryRadioWithItsQuestionAndAnswer) {
  const struct {
    const char* what;
    const char* remembered;            // the answer this PC remembers ("": none)
    std::optional<std::string> given;  // the answer given beforehand
    bool secondChanges;
  } cases[] = {
      {"answer unknown", "", std::nullopt, false},
      {"answer remembered", "old", std::nullopt, true},
      {"answer given", "", "old", true},
      {"wrong answer given", "", "olt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetupRig rig;
    if (*c.remembered) rig.dir.Write("mysetup.ini", std::string("[language]\nAnswer=") + c.remembered + "\n");
    rig.Start();
    rig.model->SetGivenAnswer(c.given);
    Bench bench(rig, 2);
    bench.radios[1]->SetText(sim::kUserCode, "B002");
    bench.radios[1]->SetPassword("2222");
    bench.radios[1]->SetText(sim::kProtectQuestion, "Old?");
    bench.radios[1]->SetText(sim::kProtectAnswer, "old");
    rig.model->SetBoxText(Box::ProgramPassword, "7391");
    rig.window.answers.push_back({"Pet", "Zanzibar", true});
    rig.model->SetRadioCountText("2");
    rig.model->MulWrite();
    ASSERT_EQ(rig.window.dialogs.size(), 1u);
    EXPECT_TRUE(rig.window.dialogs[0].newQuestion);
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::MulWriteComplete});
    const auto expect = [&](std::size_t i, const char* password, const char* question, const char* answer) {
      EXPECT_EQ(RadioText(*bench.radios[i], sim::kProgramPassword), password) << i;
      EXPECT_EQ(RadioText(*bench.radios[i], sim::kProtectQuestion), question) << i;
      EXPECT_EQ(RadioText(*bench.radios[i], sim::kProtectAnswer), answer) << i;
    };
    expect(0, "7391", "Pet", "Zanzibar");
    if (c.secondChanges) {
      expect(1, "7391", "Pet", "Zanzibar");
      EXPECT_EQ(rig.window.details.back(), "");
      EXPECT_TRUE(rig.model->BatchKept().empty());
      EXPECT_FALSE(rig.model->PasswordMasked());  // the PC knows the answer the radios now hold
    } else {
      expect(1, "2222", "Old?", "old");
      EXPECT_EQ(rig.model->BatchKept(), std::vector<int>{2});
      EXPECT_EQ(rig.window.details.back(),
                "These radios kept their password, protection question and answer (written back unchanged) "
                "because their protection answer was not given: 2");
    }
    EXPECT_EQ(RadioText(*bench.radios[1], sim::kUserCode), "B002");
    EXPECT_EQ(rig.window.dialogs.size(), 1u);  // asked once for the whole batch
  }

  // Cancel: the radios keep their own question and answer.
  SetupRig cancelled;
  cancelled.Start();
  Bench again(cancelled, 1);
  again.radios[0]->SetText(sim::kProtectQuestion, "Mine");
  cancelled.model->SetBoxText(Box::ProgramPassword, "1111");
  cancelled.window.answers.push_back({"Pet", "Zanzibar", false});
  cancelled.model->SetRadioCountText("1");
  cancelled.model->MulWrite();
  ASSERT_TRUE(cancelled.Run());
  EXPECT_EQ(RadioText(*again.radios[0], sim::kProgramPassword), "1111");
  EXPECT_EQ(RadioText(*again.radios[0], sim::kProtectQuestion), "Mine");

  // Without a password nothing is asked.
  SetupRig none;
  none.Start();
  Bench third(none, 1);
  none.model->SetRadioCountText("1");
  none.model->MulWrite();
  ASSERT_TRUE(none.Run());
  EXPECT_TRUE(none.window.dialogs.empty());
  EXPECT_EQ(none.window.messages, std::vector<Txt>{Txt::MulWriteComplete});
}

// The port that goes away while the batch waits ends it with that reason.
TEST(SetupBatch, APortThatGoesAwayEndsTheBatch) {
  SetupRig rig;
  rig.Start();
  Bench bench(rig, 1);
  rig.model->SetRadioCountText("3");
  rig.model->MulWrite();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.model->Comm().PollCount() >= 2; }));
  rig.port.Vanish();
  ASSERT_TRUE(rig.Run());
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::PortLost);
  EXPECT_EQ(rig.window.failures[0].radioNumber, 2);
  EXPECT_EQ(rig.model->CurrentKind(), Kind::Idle);
  EXPECT_EQ(bench.radios[0]->Stats().writes, 8);
}

// Stop while a radio is being written: the window says how far it got.
TEST(SetupBatch, StopInTheMiddleOfARadioSaysWhatWasWritten) {
  SetupRig rig;
  rig.Start();
  Bench bench(rig, 1);
  int writes = 0;
  auto inner = rig.port.tamper;
  rig.port.tamper = [&](const Bytes& f, Bytes& r) {
    inner(f, r);
    if (f.size() == 22 && ++writes == 3) rig.clock.At(1, "stop", [&] { rig.model->MulWrite(); });
  };
  rig.model->SetRadioCountText("2");
  rig.model->MulWrite();
  ASSERT_TRUE(rig.Run());
  ASSERT_EQ(rig.window.failures.size(), 1u);
  EXPECT_EQ(rig.window.failures[0].failure, SetupFailure::Stopped);
  EXPECT_EQ(rig.window.failures[0].written, (std::vector<int>{0x0B00, 0x0C00}));
  EXPECT_NE(rig.window.failureTexts[0].find("The radio was only partly written"), std::string::npos);
  EXPECT_EQ(rig.model->MulWriteCaption(), "&MulWrite");
}

TEST(SetupBatch, RadioCountMustBeANumber) {
  SetupRig rig;
  rig.Start();
  rig.model->SetRadioCountText("");
  rig.model->MulWrite();
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::RadioCountNotNumber});
  EXPECT_EQ(rig.model->MulWriteCaption(), "&MulWrite");
  EXPECT_TRUE(rig.port.written.empty());
  rig.model->SetRadioCountText("x1y2");  // the box keeps only digits
  EXPECT_EQ(rig.model->RadioCountText(), "12");
}

}  // namespace
}  // namespace tq::setup::testing
