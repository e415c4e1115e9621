// The setup tool's values: start-up defaults, the serial number after a
// write, the radio text rules, and what packing may touch.
#include <gtest/gtest.h>

#include "setuptool/core/SetupFields.h"
#include "setuptool/core/SetupTexts.h"

namespace tq::setup {
namespace {

// Each pair is a serial number before a write and the one expected after it. Eight leading
// characters are kept and the numeric tail goes up by one, padded to 8 digits ("ABCDEFGH123"
// becomes "ABCDEFGH00000124") or let grow (99999999 becomes 100000000). A tail with a letter, or a
// value of only letters, stays unchanged.
TEST(SetupSerialNumber, AdvancesAsTheWindowDoes) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"2024010100000001", "2024010100000002"},
      {"2024010199999999", "20240101100000000"},  // the tail grows past 8 digits
      {"12345", "00012346"},                        // short and numeric: 8 digits
      {"99999999", "100000000"},
      {"ABCDEFGH", "ABCDEFGH"},                     // letters: left alone
      {"ABCDEFGH123", "ABCDEFGH00000124"},          // digits after the first 8
      {"20240101ABC00001", "20240101ABC00001"},     // tail not numeric
      {"1234A", "1234A"},
      {"", ""},
  };
  // Streaming the input names the failing case, since one test runs all nine.
  for (const auto& c : cases) EXPECT_EQ(AdvanceSerialNumber(c.before), c.after) << c.before;
}

// For 7 March 2025 the serial is the date as 20250307 followed by 00000001, and the produced date
// is the same day written 2025-03-07.
TEST(SetupDefaults, FollowTodaysDate) {
  const SetupValues v = DefaultValues({2025, 3, 7});
  EXPECT_EQ(v.SerialNumber, "2025030700000001");
  EXPECT_EQ(v.ProducedDate, "2025-03-07");
  EXPECT_EQ(v.ManufactureCode, "03-1-E-1");
  EXPECT_EQ(v.modelCode, "MV734G");
  EXPECT_EQ(v.bandCode, 0);
  EXPECT_EQ(v.version, "V2.00");
  EXPECT_EQ(v.UserCode, "001A");
  EXPECT_TRUE(v.dtmf && v.scrambler && v.factory);
  EXPECT_FALSE(v.stun || v.kill);
  EXPECT_TRUE(v.AreaCode.empty() && v.DealerCode.empty() && v.programPassword.empty());
}

// Text reads at most n bytes and stops at the first NUL or 0xFF. Here it stops at the 0xFF in
// index 4, so 'Z' is never read and the two spaces remain until CleanText trims them.
TEST(SetupBufferTexts, EndAtNulOrFfAndAreTrimmedForShow) {
  SetupBuffer b;
  const std::uint8_t dealer[] = {'A', 'B', ' ', ' ', 0xFF, 'Z'};
  b.StoreReply(0x0CC0, dealer);
  EXPECT_EQ(b.Text(0x0CC0, 16), "AB  ");
  EXPECT_EQ(CleanText(b.Text(0x0CC0, 16)), "AB");
  // PutText cuts at the field width: 26 characters become the first 16.
  b.PutText(0x0CC0, 16, "DEALER-CODE-LONGER-THAN-16");
  EXPECT_EQ(b.Text(0x0CC0, 16), "DEALER-CODE-LONG");
  // A short text fills the rest of its 4-byte field with 0x00, as the checks of 0x0B3E and 0x0B3F
  // show.
  b.PutText(0x0B3C, 4, "12");
  EXPECT_EQ(b.At(0x0B3C), '1');
  EXPECT_EQ(b.At(0x0B3E), 0x00);
  EXPECT_EQ(b.At(0x0B3F), 0x00);
}

// A 16-byte reply at 0x0CF0 ends at 0x0CFF and is kept. Replies at 0x0AF0 and 0x0D00 are refused.
TEST(SetupBufferReplies, AreStoredOnlyInsideTheInformationRange) {
  SetupBuffer b;
  std::uint8_t data[16];
  for (int i = 0; i < 16; ++i) data[i] = static_cast<std::uint8_t>(0x40 + i);
  EXPECT_FALSE(b.StoreReply(0x0AF0, data));
  EXPECT_FALSE(b.StoreReply(0x0D00, data));
  EXPECT_TRUE(b.StoreReply(0x0CF0, data));
  EXPECT_EQ(b.At(0x0CFF), 0x4F);
  // This loop proves the refused replies wrote nothing below 0x0CF0.
  for (int a = kBufferBase; a < 0x0CF0; ++a) ASSERT_EQ(b.At(a), 0x00) << a;
}

// Only bits 0x04 (stun) and 0x08 (kill) of byte 0x0B0C come from the values. For example, 0xEC
// with neither flag set becomes 0xE0, and 0x13 with stun becomes 0x17.
TEST(SetupPacking, ReplacesOnlyStunAndKillOfTheOptionByte) {
  for (const int radioBits : {0x00, 0x1F, 0x13, 0xEC}) {
    for (const bool stun : {false, true}) {
      for (const bool kill : {false, true}) {
        SetupBuffer b;
        b.At(0x0B0C) = static_cast<std::uint8_t>(radioBits);
        SetupValues v;
        // DTMF is set opposite to bit 0, so a pack that wrote DTMF would change the byte and fail.
        v.dtmf = !(radioBits & 1);  // what the window shows for the others does not matter
        v.scrambler = false;
        v.factory = false;
        v.stun = stun;
        v.kill = kill;
        PackWriteFields(v, b);
        const int expected = (radioBits & ~0x0C) | (stun ? 0x04 : 0) | (kill ? 0x08 : 0);
        EXPECT_EQ(b.At(0x0B0C), expected) << radioBits << stun << kill;
      }
    }
  }
}

TEST(SetupUnpacking, TakesEveryFieldFromItsAddress) {
  SetupBuffer b;
  const auto put = [&](int a, int n, const std::string& t) { b.PutText(a, n, t); };
  put(0x0B00, 7, "MV734");
  b.At(0x0B07) = 9;
  // 0x0D is 0x01 | 0x04 | 0x08. The scrambler and factory bits are clear.
  b.At(0x0B0C) = 0x0D;  // DTMF, stun, kill
  put(0x0B10, 4, "0086");
  put(0x0B20, 8, "05-1-E-1");
  put(0x0B30, 4, "001B");
  put(0x0B3C, 4, "9876");
  put(0x0B40, 16, "2023122500000042");
  put(0x0B50, 16, "2023-12-25");
  put(0x0B60, 16, "2024-02-01");
  put(0x0B70, 96, "Replaced the antenna");
  put(0x0CC0, 16, "D-17");
  put(0x0CD0, 16, "2024-01-10");
  put(0x0CE0, 16, "2024-01-20");
  put(0x0CF0, 16, "Wang");
  SetupValues v;
  // The version has no address in the buffer, so unpacking must leave this preset value alone.
  v.version = "V9.99";
  UnpackValues(b, v);
  EXPECT_EQ(v.modelCode, "MV734");
  EXPECT_EQ(v.bandCode, 9);
  EXPECT_TRUE(v.dtmf);
  EXPECT_FALSE(v.scrambler);
  EXPECT_TRUE(v.stun);
  EXPECT_TRUE(v.kill);
  EXPECT_FALSE(v.factory);
  EXPECT_EQ(v.AreaCode, "0086");
  EXPECT_EQ(v.ManufactureCode, "05-1-E-1");
  EXPECT_EQ(v.UserCode, "001B");
  EXPECT_EQ(v.programPassword, "9876");
  EXPECT_EQ(v.SerialNumber, "2023122500000042");
  EXPECT_EQ(v.ProducedDate, "2023-12-25");
  EXPECT_EQ(v.MaintainedDate, "2024-02-01");
  EXPECT_EQ(v.MaintainedDescription, "Replaced the antenna");
  EXPECT_EQ(v.DealerCode, "D-17");
  EXPECT_EQ(v.StockDate, "2024-01-10");
  EXPECT_EQ(v.SellDate, "2024-01-20");
  EXPECT_EQ(v.Seller, "Wang");
  EXPECT_EQ(v.version, "V9.99");
}

}  // namespace
}  // namespace tq::setup
