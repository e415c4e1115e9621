// Writes the memory of a sample radio for trying the programs without a radio:
// the 2832-byte main buffer that a radio holding this document would answer
// with. The simulated radio loads it with --memory.
//
// Usage: make_sample_radio <program folder> <output file>
// The document is a new "MV734G" document of band 0 with all channels of the
// default data file (group 1), plus two more groups of channels.
#include <cstdio>
#include <fstream>
#include <string>

#include "link/ModCommFun.h"
#include "model/ModShowFreFun.h"
#include "model/NewDocument.h"
#include "model/VersionTable.h"
#include "dist/BuildToolUi.h"
#include "model/Ui.h"

namespace {

using namespace tq;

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample_radio <program folder> <output file>\n");
    return 2;
  }
  const BuildToolUi tool("make_sample_radio");
  const Ui& ui = tool.ui();

  Document doc;
  doc.working.FormatTag = kOwnVersion;
  NewDocument(doc, argv[1], /*initialise=*/true, SystemToday(), ui);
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
    w.Channels[w.ChannelCount++] = c;
  }

  RememberedOptionBits remembered{};
  ModCommFun packer(doc, remembered);
  packer.ClearMain();
  if (!packer.PackImage()) {
    std::fprintf(stderr, "make_sample_radio: the sample document cannot be packed\n");
    return 1;
  }
  // An ordinary radio: the DTMF and scrambler options, no remote stun or
  // kill (either refuses every write) and no factory mode.
  packer.Main()[mem::kOptionBits] = static_cast<std::uint8_t>(mem::kOptionDtmf.ByteMask() | mem::kOptionScrambler.ByteMask());
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(packer.Main().data()),
            static_cast<std::streamsize>(packer.Main().size()));
  if (!out) {
    std::fprintf(stderr, "make_sample_radio: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
