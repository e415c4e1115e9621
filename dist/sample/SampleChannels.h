#pragma once
// The channels that make a new document the sample radio of run.sh (and of
// the picture at the head of README): group 2 simplex channels, group 3
// repeater pairs, added to whatever the document holds.
#include "model/Document.h"
#include "model/ModShowFreFun.h"
#include "model/NewDocument.h"

namespace tq {

inline void AddSampleChannels(Document& doc) {
  struct Plan {
    int chNo;
    const char* rx;
    int rxTone;
    int txTone;
    int offsetDir;
    const char* offset;
  };
  // Group 2: simplex channels around 446 MHz on the 6.25 kHz raster.
  // Group 3: repeater pairs 5 MHz apart with CTCSS and DCS tones.
  constexpr Plan kExtra[] = {
      {17, "446.00625", 0, 0, 0, "0000000"},  {18, "446.01875", 0, 0, 0, "0000000"},
      {19, "446.03125", 5, 5, 0, "0000000"},  {20, "446.04375", 0, 0, 0, "0000000"},
      {21, "446.05625", 13, 13, 0, "0000000"}, {22, "446.06875", 0, 0, 0, "0000000"},
      {23, "446.08125", 0, 0, 0, "0000000"},  {24, "446.09375", 20, 20, 0, "0000000"},
      {33, "438.02500", 8, 8, 1, "0500000"},  {34, "438.05000", 12, 12, 1, "0500000"},
      {35, "438.07500", 70, 70, 1, "0500000"}, {36, "438.10000", 0, 0, 1, "0500000"},
      {37, "439.02500", 22, 22, 1, "0760000"}, {38, "439.05000", 180, 180, 1, "0760000"},
  };
  const FreContext fre = doc.Fre();
  RadioImage& w = doc.working;
  for (const Plan& p : kExtra) {
    if (w.ChannelCount >= kMaxChannels) break;
    ChannelRecord c = NewChannelRecord(p.chNo, GetSaveFre(p.rx, fre));
    c.RxTone = static_cast<Integer>(p.rxTone);
    c.TxTone = static_cast<Integer>(p.txTone);
    c.OffSetDir = static_cast<Byte>(p.offsetDir);
    c.OffSet = p.offset;
    StepChannelFre(c, fre);
    w.Channels[static_cast<std::size_t>(w.ChannelCount++)] = c;
  }
}

}  // namespace tq
