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
#include "model/NewDocument.h"
#include "model/VersionTable.h"
#include "dist/BuildToolUi.h"
#include "dist/sample/SampleChannels.h"
#include "model/Ui.h"

using namespace tq;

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
  AddSampleChannels(doc);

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
