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
      if (address != 0x0CF0) return;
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
  EXPECT_EQ(rig.model->StatusText(), "Writting Data...");

  // While the first radio stays connected, handshakes go back and forth.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.model->RadioNoText() == "2"; }));
  EXPECT_EQ(rig.model->StatusText(), "Waitting next...");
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
  // Only the model block is read before each radio is written.
  EXPECT_EQ(rig.port.Addresses('R'), (std::vector<int>{0x0B00, 0x0B00, 0x0B00}));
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
  // written again: a new radio needs two time-outs in a row.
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
  EXPECT_EQ(rig.port.Handshakes(), 1);
  // The button still offers to stop; pressing it only resets the window.
  EXPECT_EQ(rig.model->MulWriteCaption(), "Stop &MulWrite");
  rig.model->MulWrite();
  EXPECT_EQ(rig.model->MulWriteCaption(), "&MulWrite");
  EXPECT_TRUE(rig.model->ReadEnabled());
  EXPECT_EQ(rig.port.Handshakes(), 1);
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
