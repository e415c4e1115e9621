// A radio that answers anything: the fuzz input decides the transfer and, for
// every frame the program sends, whether the radio answers as it should,
// stays silent, or answers with bytes taken from the input. The link's fake
// ports and virtual clock carry the conversation; it must end, and a read
// that ends well unpacks whatever memory the radio sent.
#include <gtest/gtest.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "link/fake_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq;
  using namespace tq::fakes;
  FuzzedDataProvider in(data, size);
  LinkRig r;
  const int kind = in.ConsumeIntegralInRange<int>(0, 2);
  r.radio.echo = in.ConsumeBool();
  r.radio.SetIdent("MV734G", in.ConsumeIntegralInRange<int>(0, 50), "V100", in.ConsumeIntegral<std::uint8_t>());
  for (int i = 0; i < 64 && in.remaining_bytes() > 0; ++i)
    r.radio.memory[static_cast<std::size_t>(in.ConsumeIntegralInRange<int>(0, 0x1FFF))] =
        in.ConsumeIntegral<std::uint8_t>();

  r.radio.tamper = [&in](const Bytes&, RadioAnswer& a) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: break;  // the proper answer
      case 1: a.silent = true; break;
      case 2: a.bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 24)); break;
      default: {
        const auto extra = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(1, 4));
        a.bytes.insert(a.bytes.end(), extra.begin(), extra.end());
        break;
      }
    }
    a.delayMs = in.ConsumeIntegralInRange<int>(0, 400);
  };
  // The failure prompt: Retry for a while, then Cancel.
  for (int i = 0; i < 3; ++i) r.ui.messages.answers.push_back(in.ConsumeBool() ? Answer::Retry : Answer::Ok);

  if (kind == 0) r.link.StartRead();
  if (kind == 1) r.link.StartWrite();
  if (kind == 2) r.link.ReadRMGDataFromRadio();
  int steps = 0;
  while (r.clock.RunNext())
    if (++steps > 200000) std::abort();  // a conversation that never ends
  if (r.link.TransferKind() != kIdle || r.port.open) std::abort();
  return 0;
}
