// Whether a radio fits the document before a read or a write moves data:
// model, band and firmware version, and which reason wins when several fail.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "link/RadioFit.h"
#include "model/Bands.h"

namespace tq {
namespace {

const char* Name(RadioFit fit) {
  switch (fit) {
    case RadioFit::Fits: return "Fits";
    case RadioFit::OtherModel: return "OtherModel";
    case RadioFit::SameBandGroup: return "SameBandGroup";
    case RadioFit::OtherBand: return "OtherBand";
    case RadioFit::OtherVersion: return "OtherVersion";
  }
  return "?";
}

TEST(RadioFit, TheVerdictFollowsTheRulesOfModelBandAndVersion) {
  // V100 and V200 radios are served by this program (V200); a V300 radio by another.
  const VersionTable versions({{"V200", "V100"}, {"V200", "V200"}, {"V210", "V300"}});
  constexpr int R = kTransferRead;
  constexpr int W = kTransferWrite;
  struct Case {
    const char* what;
    const char* docModel;
    int docBand;
    const char* radioModel;
    int radioBand;
    const char* radioVersion;
    int kind;
    bool testMode;
    RadioFit fit;
  };
  const std::vector<Case> cases = {
      {"read, all the same", "MV734G", 0, "MV734G", 0, "V100", R, false, RadioFit::Fits},
      {"read, the other model of the family", "MV734G", 0, "MV734", 0, "V200", R, false, RadioFit::Fits},
      {"read, any band", "MV734G", 0, "MV734G", 40, "V100", R, false, RadioFit::Fits},
      {"read, a model of another family", "MV734G", 0, "XR100", 0, "V100", R, false, RadioFit::OtherModel},
      {"read, the document of another family", "XR100", 0, "MV734", 0, "V100", R, false, RadioFit::Fits},
      {"read, other firmware", "MV734G", 0, "MV734G", 0, "V300", R, false, RadioFit::OtherVersion},
      {"read, unlisted firmware", "MV734G", 0, "MV734G", 0, "V999", R, false, RadioFit::OtherVersion},
      // Once a test fails the model is judged as for a write: outside test
      // mode the other model of the family is then named, not the version.
      {"read, other model and firmware", "MV734G", 0, "MV734", 0, "V300", R, false, RadioFit::OtherModel},
      {"read, other model and firmware, test mode", "MV734G", 0, "MV734", 0, "V300", R, true,
       RadioFit::OtherVersion},
      {"write, all the same", "MV734", 5, "MV734", 5, "V200", W, false, RadioFit::Fits},
      {"write, the other model", "MV734G", 0, "MV734", 0, "V100", W, false, RadioFit::OtherModel},
      {"write, the other model in test mode", "MV734G", 0, "MV734", 0, "V100", W, true, RadioFit::Fits},
      {"write, MV734 document to MV734G in test mode", "MV734", 0, "MV734G", 0, "V100", W, true, RadioFit::Fits},
      {"write, another family in test mode", "MV734G", 0, "XR100", 0, "V100", W, true, RadioFit::OtherModel},
      {"write, band of the same group", "MV734G", 8, "MV734G", 9, "V100", W, false, RadioFit::SameBandGroup},
      {"write, group 0", "MV734G", 0, "MV734G", 7, "V100", W, false, RadioFit::SameBandGroup},
      {"write, group 3 is the last that asks", "MV734G", 24, "MV734G", 31, "V100", W, false,
       RadioFit::SameBandGroup},
      {"write, group 4 never passes", "MV734G", 32, "MV734G", 33, "V100", W, false, RadioFit::OtherBand},
      {"write, group 5 never passes", "MV734G", 40, "MV734G", 41, "V100", W, false, RadioFit::OtherBand},
      {"write, band of another group", "MV734G", 0, "MV734G", 8, "V100", W, false, RadioFit::OtherBand},
      {"write, only the low byte of the band counts", "MV734G", 0x108, "MV734G", 9, "V100", W, false,
       RadioFit::SameBandGroup},
      {"write, other firmware", "MV734G", 0, "MV734G", 0, "V300", W, false, RadioFit::OtherVersion},
      {"write, other band and firmware", "MV734G", 0, "MV734G", 8, "V300", W, false, RadioFit::OtherVersion},
      {"write, other model and firmware", "MV734G", 0, "XR100", 0, "V300", W, false, RadioFit::OtherModel},
  };
  for (const Case& c : cases) {
    const RadioFit fit = JudgeRadioFit(DocumentIdentity{c.docModel, c.docBand},
                                       RadioIdentity{c.radioModel, c.radioBand, c.radioVersion}, c.kind, c.testMode,
                                       versions);
    EXPECT_EQ(Name(fit), std::string(Name(c.fit))) << c.what;
  }
}

TEST(RadioFit, TheIdentificationReplyNamesModelBandAndVersion) {
  // 'P', model code padded with 0x00, band, version, option bits, a byte, 0x06.
  const std::array<std::uint8_t, 16> reply = {'P', 'M', 'V', '7', '3', '4', 0x00, 0x00, 9,
                                              'V', '1', '0', '0', 0x13, 0xFF, 0x06};
  const RadioIdentity id = IdentityOf(reply);
  EXPECT_EQ(id.model, "MV734");
  EXPECT_EQ(id.band, 9);
  EXPECT_EQ(id.version, "V100");

  // A version cut short by 0x00, a model that fills its seven bytes.
  const std::array<std::uint8_t, 16> full = {'P', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 200,
                                             'V', '2', 0x00, '9', 0x00, 0x00, 0x06};
  const RadioIdentity other = IdentityOf(full);
  EXPECT_EQ(other.model, "ABCDEFG");
  EXPECT_EQ(other.band, 200);
  EXPECT_EQ(other.version, "V2");
}

}  // namespace
}  // namespace tq
