// Frequency and tone codecs: number texts, stored/display/typed frequencies,
// offsets, the band test, step snapping and the radio byte forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/ModShowFreFun.h"
#include "model/NumberText.h"
#include "support/FakeUi.h"

namespace tq {
namespace {

using fakes::FakeUi;
using Bcd4 = std::array<std::uint8_t, 4>;

// Runs of NUL bytes fill fields the way a newly created channel holds them.
std::string Nuls(std::size_t n) { return std::string(n, '\0'); }

// A null ui leaves any warning the codecs raise nowhere to go. Some cases use this to show that
// such a call still returns.
FreContext Band(double lower, double upper, const Ui* ui = nullptr) {
  return FreContext{BandLimits{lower, upper}, ui};
}

// --- Number texts ---

TEST(NumberText, NumericTest) {
  struct Case { std::string text; bool numeric; };
  for (const Case& c : std::vector<Case>{
           {"435.1", true}, {"-0.6", true}, {"+5", true}, {".5", true}, {"5.", true},
           {" 43.5 ", true}, {"0", true}, {"", false}, {" ", false}, {".", false}, {"+", false},
           {"-.", false}, {"1,5", false}, {"1e3", false}, {"4.3.5", false}, {"- 5", false},
           {"FFFFFFFF", false}, {"12 34", false}, {std::string("435\0" "1", 5), false},
           {"0x10", false}, {"\t5", false}}) {
    // IsNumeric takes an optional sign, then digits with at most one point and at least one digit,
    // with plain spaces only around it. Tabs, commas, exponents, hex prefixes, inner blanks, a
    // blank after the sign and embedded NULs all fail.
    EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
  }
}

TEST(NumberText, ValueAndUnits) {
  // NumericValue gives 0.0 for text that is not numeric. NumericUnits scales by 100000, so "435.1"
  // becomes 43510000.
  EXPECT_DOUBLE_EQ(NumericValue("435.1"), 435.1);
  EXPECT_DOUBLE_EQ(NumericValue("-0.6"), -0.6);
  EXPECT_DOUBLE_EQ(NumericValue(".5"), 0.5);
  EXPECT_DOUBLE_EQ(NumericValue("abc"), 0.0);
  EXPECT_EQ(NumericUnits("435.1"), 43510000);
  EXPECT_EQ(NumericUnits("-0.6"), -60000);
  EXPECT_EQ(NumericUnits("x"), 0);

  // Rounding works on the decimal text, not on a double. "435.123445" is an exact half, so
  // HalfEven stays on the even 4 while HalfAwayFromZero gives 5. One more digit "1" puts it above
  // half, and both round up. Cut just drops digits past the fifth. "-0.000005" gives -1 away from
  // zero, but 0 when cut or rounded to even.
  struct Case { const char* text; long long cut, away, even; };
  for (const Case& c : std::vector<Case>{
           {"435.123455", 43512345, 43512346, 43512346},
           {"435.123445", 43512344, 43512345, 43512344},
           {"435.1234451", 43512344, 43512345, 43512345},
           {"435.123444999", 43512344, 43512344, 43512344},
           {"-0.000005", 0, -1, 0},
       }) {
    EXPECT_EQ(NumericUnits(c.text, Rounding::Cut), c.cut) << c.text;
    EXPECT_EQ(NumericUnits(c.text, Rounding::HalfAwayFromZero), c.away) << c.text;
    EXPECT_EQ(NumericUnits(c.text, Rounding::HalfEven), c.even) << c.text;
  }
  // Absurdly long numbers saturate instead of overflowing.
  EXPECT_EQ(NumericUnits("99999999999999999999999999"), kMaxUnits);
  EXPECT_EQ(NumericUnits("-99999999999999999999999999"), -kMaxUnits);
}

TEST(NumberText, DoublesToUnits) {
  // UnitsOf rounds half away from zero, so 435.123455 ends in 46. The sum 0.1 + 0.2 still gives
  // exactly 30000. UnitsOfEven returns exact units for values already on a unit. Both saturate at
  // kMaxUnits.
  EXPECT_EQ(UnitsOf(435.123455), 43512346);  // binary noise does not decide the half-way case
  EXPECT_EQ(UnitsOf(0.1 + 0.2), 30000);
  EXPECT_EQ(UnitsOf(-0.6), -60000);
  EXPECT_EQ(UnitsOf(1e300), kMaxUnits);
  EXPECT_EQ(UnitsOfEven(400), 40000000);
  EXPECT_EQ(UnitsOfEven(136.5), 13650000);
  EXPECT_EQ(UnitsOfEven(400.00833), 40000833);
  EXPECT_EQ(UnitsOfEven(-0.6), -60000);
  EXPECT_EQ(UnitsOfEven(1e300), kMaxUnits);
}

TEST(NumberText, Formats) {
  // FormatUnits always writes five decimals, with a minus only for negatives. FormatOffsetUnits
  // pads the integer part to two digits (5 becomes "05.00000") but lets 150 keep three.
  // ShortestUnitsText drops trailing zeros and a bare point. FormatFre shows a tiny negative as
  // "0.00000" without a sign, unlike FormatUnits(-1). ShortestText writes 1e22 in full digits.
  EXPECT_EQ(FormatUnits(43510000), "435.10000");
  EXPECT_EQ(FormatUnits(60000), "0.60000");
  EXPECT_EQ(FormatUnits(-1), "-0.00001");
  EXPECT_EQ(FormatUnits(0), "0.00000");
  EXPECT_EQ(FormatOffsetUnits(500000), "05.00000");
  EXPECT_EQ(FormatOffsetUnits(15000000), "150.00000");
  EXPECT_EQ(ShortestUnitsText(40002500), "400.025");
  EXPECT_EQ(ShortestUnitsText(40000000), "400");
  EXPECT_EQ(FormatFre(435.1), "435.10000");
  EXPECT_EQ(FormatFre(-0.000001), "0.00000");
  EXPECT_EQ(FormatOffsetDigits(5), "05.00000");
  EXPECT_EQ(ShortestText(400), "400");
  EXPECT_EQ(ShortestText(136.5), "136.5");
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(1e22), "10000000000000000000000");
}

// The program runs with the user's locale; texts must not follow its decimal comma.
TEST(NumberText, IgnoresCommaLocale) {
  // The current locale is copied into a std::string, because the pointer setlocale returns may be
  // overwritten by the next setlocale call.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  // Several names are tried because installed locale names differ between systems. The test is
  // skipped when none of them exists.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German"})
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma installed";
  // All three results are taken under the comma locale, and the locale is restored before any
  // check so a failure cannot leave it set.
  const double v = NumericValue("435.1");
  const std::string f = FormatFre(435.1);
  const std::string s = ShortestText(136.5);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_DOUBLE_EQ(v, 435.1);
  EXPECT_EQ(f, "435.10000");
  EXPECT_EQ(s, "136.5");
}

// --- Stored and displayed frequencies ---

TEST(GetSaveFre, TypedToStored) {
  const FreContext ctx = Band(400, 480);
  struct Case { const char* typed; const char* stored; };
  // GetSaveFre builds the eight-digit stored form: three integer digits, left-padded with zeros
  // ("43.5" gives "04350000"), and five decimals, cut rather than rounded ("435.123456" gives
  // "43512345"). Text that is not numeric, or is negative, gives the lower band limit. Blank text
  // gives an empty string.
  for (const Case& c : std::vector<Case>{
           {"435.1", "43510000"}, {"43.5", "04350000"}, {".5", "00050000"}, {"435", "43500000"},
           {"435.123456", "43512345"}, {"4351", "43500000"}, {"435.100009", "43510000"},
           {"999.999999", "99999999"}, {"5.", "00500000"}, {"0435", "04300000"},
           {"435.10000", "43510000"}, {" 435.1 ", "43510000"}, {"+435.1", "43510000"},
           // Not a frequency: the lower band limit.
           {"abc", "40000000"}, {"-5", "40000000"}, {"4,5", "40000000"},
           // An integer part of more than three digits keeps its first three.
           {"4351.5", "43500000"},
           {"", ""}, {"   ", ""}}) {
    EXPECT_EQ(GetSaveFre(c.typed, ctx), c.stored) << '"' << c.typed << '"';
  }
  // The fallback follows the context's lower limit, so 136.5 gives "13650000".
  EXPECT_EQ(GetSaveFre("x", Band(136.5, 174)), "13650000");
}

TEST(GetShowFre, StoredToDisplay) {
  FakeUi fake;
  const FreContext ctx = Band(400, 480, &fake.ui);
  struct Case { std::string stored; const char* shown; };
  for (const Case& c : std::vector<Case>{
           {"43510000", "435.10000"}, {"04350000", "43.50000"}, {"00000000", "0.00000"},
           {"99999999", "999.99999"}, {"FFFFFFFF", ""}, {"        ", ""}, {"", ""},
           {Nuls(8), ""}, {std::string("\0       ", 8), ""}, {"4351    ", "435.10000"},
           {"43510000" + Nuls(2), "435.10000"}}) {
    // GetShowFre reads the leading digit run and ignores trailing blanks or NULs: "4351    " shows
    // as 435.1. Text that is all F, blank, empty or starts with a NUL shows as empty, with no
    // message.
    EXPECT_EQ(GetShowFre(c.stored, ctx), c.shown) << '"' << c.stored << '"';
  }
  EXPECT_TRUE(fake.messages.shown.empty());
}

TEST(GetShowFre, NotNumericShowsMessageAndLowerLimit) {
  FakeUi fake;
  // Other characters within the eight places give one OK box and the lower limit in its shortest
  // form. Lowercase "ffffffff" is handled this way, not like the erased "FFFFFFFF".
  for (const char* bad : {"ABCDEFGH", "4351-000", "4.351000"}) {
    fake.messages.Clear();
    EXPECT_EQ(GetShowFre(bad, Band(400, 480, &fake.ui)), "400") << bad;
    ASSERT_EQ(fake.messages.shown.size(), 1u) << bad;
    EXPECT_EQ(fake.messages.shown[0].text, "Not IsNumeric");
    EXPECT_EQ(fake.messages.shown[0].buttons, Buttons::Ok);
  }
  EXPECT_EQ(GetShowFre("ffffffff", Band(136, 174)), "136");  // no ui: no box, no crash
}

// --- Offsets and the transmit column ---

TEST(GetShowOffSet, SignedText) {
  struct Case { std::string offset; int dir; const char* shown; };
  // GetShowOffSet puts "+" in front for direction 2, "-" for direction 1, and nothing for 0 or any
  // other value. Only exactly seven digits, trailing NULs aside, give a magnitude, read as two
  // integer and five decimal digits. A wrong length, a sign, a point, NULs, F or blanks all read
  // as zero.
  for (const Case& c : std::vector<Case>{
           {"0500000", 2, "+5.00000"}, {"0060000", 1, "-0.60000"}, {"0500000", 0, "5.00000"},
           {"9999999", 2, "+99.99999"}, {"0500000", 7, "5.00000"},
           {Nuls(7), 2, "+0.00000"}, {"FFFFFFF", 1, "-0.00000"}, {"       ", 0, "0.00000"},
           {"050000", 2, "+0.00000"}, {"05000000", 2, "+0.00000"}, {"+050000", 2, "+0.00000"},
           {"05.0000", 1, "-0.00000"}, {"0500000" + Nuls(1), 2, "+5.00000"}}) {
    EXPECT_EQ(GetShowOffSet(c.offset, c.dir), c.shown) << '"' << c.offset << "\" " << c.dir;
  }
}

TEST(GetShowTxFre, EditorAndTableForms) {
  const FreContext ctx = Band(400, 480);
  struct Case { const char* rx; std::string off; int dir; bool pref; const char* editor; const char* table; };
  // With the preference off, both forms show receive plus or minus the offset, following the
  // direction. With it on, they show the signed offset. The two forms differ only when the result
  // is negative: 0.5 minus 1.0 shows "-0.50000" in the editor but "0.50000" in the table. An
  // erased or blank receive frequency shows nothing.
  for (const Case& c : std::vector<Case>{
           {"43510000", "0500000", 2, false, "440.10000", "440.10000"},
           {"43510000", "0500000", 1, false, "430.10000", "430.10000"},
           {"43510000", "0500000", 0, false, "435.10000", "435.10000"},
           {"43510000", "0500000", 2, true, "+5.00000", "+5.00000"},
           {"43510000", "0500000", 0, true, "5.00000", "5.00000"},
           {"43510000", Nuls(7), 1, false, "435.10000", "435.10000"},
           {"00050000", "0100000", 1, false, "-0.50000", "0.50000"},
           {"FFFFFFFF", "0500000", 2, false, "", ""},
           {"        ", "0500000", 2, true, "", ""}}) {
    EXPECT_EQ(GetShowTxFre(c.rx, c.off, c.dir, c.pref, ctx), c.editor) << c.rx << ' ' << c.dir;
    EXPECT_EQ(GetShowTxFreTable(c.rx, c.off, c.dir, c.pref, ctx), c.table) << c.rx << ' ' << c.dir;
  }
}

TEST(GetSaveOffSet, DerivesOffsetAndDirection) {
  const FreContext ctx = Band(400, 480);
  struct Case {
    const char* rx; const char* typed; bool pref; std::string oldOff; Byte oldDir;
    const char* off; Byte dir;
  };
  // With the preference on, a sign sets the direction, a bare number gives none, and "-0.000005"
  // rounds away to one unit. With it off, the sign of typed minus receive decides: 440.1 against
  // 435.1 gives "0500000" and plus. Equal values give none with the old digits kept, except that
  // NULs become zeros.
  for (const Case& c : std::vector<Case>{
           // Preference on: the typed text is the signed offset.
           {"43510000", "+5", true, "0000000", 0, "0500000", 2},
           {"43510000", "5", true, "0000000", 0, "0500000", 0},
           {"43510000", "-0.6", true, "0500000", 2, "0060000", 1},
           {"43510000", "-0.000005", true, "0500000", 2, "0000001", 1},
           {"43510000", "150", true, "0000000", 0, "1500000", 0},  // "150.00000": first two, last five
           // Preference off: the typed text is the transmit frequency.
           {"43510000", "440.1", false, Nuls(7), 0, "0500000", 2},
           {"43510000", "430.1", false, Nuls(7), 0, "0500000", 1},
           {"43510000", "435.10000", false, "0123456", 2, "0123456", 0},
           {"43510000", "435.1", false, Nuls(7), 2, "0000000", 0},
           // Nothing to compare: direction none, magnitude kept.
           {"FFFFFFFF", "440.1", false, "0500000", 2, "0500000", 0},
           {"43510000", "", false, "0500000", 1, "0500000", 0},
           {"43510000", "abc", true, "0060000", 1, "0060000", 0},
       }) {
    // dir starts at the old direction because GetSaveOffSet both reads it and writes the result
    // back through it.
    Byte dir = c.oldDir;
    EXPECT_EQ(GetSaveOffSet(c.rx, c.typed, c.pref, c.oldOff, dir, ctx), c.off)
        << c.rx << " \"" << c.typed << "\" " << c.pref;
    EXPECT_EQ(dir, c.dir) << c.rx << " \"" << c.typed << "\" " << c.pref;
  }
}

// --- Band test ---

TEST(BandTest, EdgesAcceptedOutsideClampedWithOneWarning) {
  struct Case { double in; double out; int warnings; };
  // CheckFreRange leaves values inside the band or on either edge unchanged, and clamps the rest
  // to the nearer limit. With the flag true, each clamp shows exactly one box of the kind checked
  // below.
  for (const Case& c : std::vector<Case>{{400, 400, 0}, {480, 480, 0}, {435.1, 435.1, 0},
                                         {399.99999, 400, 1}, {480.00001, 480, 1}, {-1, 400, 1}}) {
    FakeUi fake;
    EXPECT_DOUBLE_EQ(CheckFreRange(c.in, true, Band(400, 480, &fake.ui)), c.out) << c.in;
    ASSERT_EQ(fake.messages.shown.size(), static_cast<std::size_t>(c.warnings)) << c.in;
    if (c.warnings) {
      EXPECT_EQ(fake.messages.shown[0].key, 9021);
      EXPECT_EQ(fake.messages.shown[0].text, "T9021");
      EXPECT_EQ(fake.messages.shown[0].icon, Icon::Exclamation);
      EXPECT_EQ(fake.messages.shown[0].buttons, Buttons::Ok);
    }
    fake.messages.Clear();
    // With the flag false, the same value must stay silent. The returned value is not checked
    // here.
    CheckFreRange(c.in, false, Band(400, 480, &fake.ui));
    EXPECT_TRUE(fake.messages.shown.empty());
  }
}

TEST(BandTest, CheckedText) {
  struct Case { const char* in; const char* out; int warnings; };
  // GetCheckedFre gives five decimals, rounding half away ("435.123455" gives "435.12346").
  // Non-numeric or empty text counts as out of band, becomes the lower limit, and warns once when
  // asked to.
  for (const Case& c : std::vector<Case>{
           {"400", "400.00000", 0}, {"480.00000", "480.00000", 0}, {"435.123455", "435.12346", 0},
           {" 435.1", "435.10000", 0}, {"399.999999", "400.00000", 1}, {"500", "480.00000", 1},
           {"abc", "400.00000", 1}, {"", "400.00000", 1}}) {
    FakeUi fake;
    EXPECT_EQ(GetCheckedFre(c.in, true, Band(400, 480, &fake.ui)), c.out) << c.in;
    EXPECT_EQ(fake.messages.Keys(), std::vector<int>(c.warnings, 9021)) << c.in;
  }
  EXPECT_EQ(GetCheckedFre("abc", false, Band(136, 174)), "136.00000");
}

// --- Step classification and snapping ---

ChannelRecord Channel(const char* rx, std::string offset = Nuls(7), Byte dir = 0) {
  ChannelRecord ch;
  ch.ChNo = 1;
  ch.RxFre = rx;
  ch.OffSet = offset;
  ch.OffSetDir = dir;
  // Both steps start at -1, so each case shows that StepChannelFre wrote them.
  ch.RxStep = ch.TxStep = -1;
  return ch;
}

TEST(StepChannelFre, ReceiveKindsAndSnapping) {
  struct Case { const char* rx; const char* snapped; int kind; double lower; };
  // Kind 0 is the 5 kHz grid, kind 1 the 6.25 kHz grid (40001250, 40001875), and kind 2 the 8.33
  // kHz grid (40000833, 40001666). 40002499 moves onto 40002500 and stays kind 2. A value on no
  // grid drops to the 5 kHz point below, so 40000700 becomes 40000500.
  for (const Case& c : std::vector<Case>{
           {"40001250", "40001250", 1, 400}, {"40000833", "40000833", 2, 400},
           {"40002499", "40002500", 2, 400}, {"40000700", "40000500", 0, 400},
           {"40001666", "40001666", 2, 400}, {"40002500", "40002500", 0, 400},
           {"40000000", "40000000", 0, 400}, {"40001875", "40001875", 1, 400},
           {"40003749", "40003500", 0, 400},  // on no grid: down to 5 kHz
           {"13601250", "13601250", 1, 136}, {"13602499", "13602500", 2, 136},
           {"43510000", "43510000", 0, 400}, {"43510001", "43510000", 0, 400},
           // Below the lower limit the snap goes up, towards the limit.
           {"39999300", "39999500", 0, 400}, {"39999869", "40000000", 0, 400},
           {"39999999", "40000000", 0, 400}, {"39999375", "39999375", 1, 400},
           {"39999167", "39999167", 2, 400}, {"39998001", "39998500", 0, 400},
           {"13599001", "13599500", 0, 136}}) {
    ChannelRecord ch = Channel(c.rx);
    StepChannelFre(ch, Band(c.lower, c.lower + 80));
    EXPECT_EQ(ch.RxFre.Raw(), c.snapped) << c.rx;
    EXPECT_EQ(ch.RxStep, c.kind) << c.rx;
    EXPECT_EQ(ch.TxStep, c.kind) << c.rx;             // direction none copies the kind
    EXPECT_EQ(ch.OffSet.Raw(), Nuls(7)) << c.rx;      // and leaves the offset alone
  }
}

TEST(StepChannelFre, TransmitSide) {
  struct Case { const char* rx; const char* off; Byte dir; const char* newOff; Byte newDir; int rxKind, txKind; };
  // With a direction set, the transmit frequency is snapped the same way and the offset is
  // rewritten from it. For example, 440 minus 0.02499 is 439.97501, on no grid, so it drops to
  // 439.975 and the offset becomes "0002500". If the snap lands on the receive frequency, the
  // direction becomes none and the old digits stay. An F or blank offset reads as zero, and any
  // direction other than 1 or 2 becomes none.
  for (const Case& c : std::vector<Case>{
           {"40001250", "0500000", 2, "0500000", 2, 1, 1},
           {"40000000", "0000700", 2, "0000500", 2, 0, 0},   // 400.00700 snaps to 400.00500
           {"44000000", "0002499", 1, "0002500", 1, 0, 0},   // 439.97501: 5 kHz snap down
           {"40002500", "0000001", 1, "0000001", 0, 0, 2},   // 400.02499 snaps up onto Rx: none
           {"40000500", "0000300", 2, "0000300", 0, 0, 0},   // snaps onto Rx: none, old digits
           {"40000000", "FFFFFFF", 2, "0000000", 0, 0, 0},   // an unset offset reads as zero
           {"40000000", "       ", 1, "0000000", 0, 0, 0},
           {"40000833", "0500000", 9, "0500000", 0, 2, 2}}) {  // unknown direction: none
    ChannelRecord ch = Channel(c.rx, c.off, c.dir);
    StepChannelFre(ch, Band(400, 480));
    EXPECT_EQ(ch.OffSet.Raw(), c.newOff) << c.rx << ' ' << c.off;
    EXPECT_EQ(ch.OffSetDir, c.newDir) << c.rx << ' ' << c.off;
    EXPECT_EQ(ch.RxStep, c.rxKind) << c.rx << ' ' << c.off;
    EXPECT_EQ(ch.TxStep, c.txKind) << c.rx << ' ' << c.off;
  }
}

TEST(StepChannelFre, LeavesChannelWithoutNumericFrequencyAlone) {
  FakeUi fake;
  // A receive field that is erased, blank, NUL or holds non-digits leaves the whole record
  // unchanged, including the -1 steps, with no message.
  for (std::string rx : {std::string("FFFFFFFF"), std::string("        "), Nuls(8),
                         std::string("4351X000"), std::string("4.351000")}) {
    ChannelRecord ch = Channel("", "0500000", 2);
    ch.RxFre = rx;
    const ChannelRecord before = ch;
    StepChannelFre(ch, Band(400, 480, &fake.ui));
    EXPECT_EQ(ch, before) << '"' << rx << '"';
  }
  EXPECT_TRUE(fake.messages.shown.empty());
}

// Any text at all: no crash, and the stored forms keep their shape.
TEST(HostileText, StoredFormsKeepTheirShape) {
  FakeUi fake;
  const FreContext ctx = Band(400, 480, &fake.ui);
  // The alphabet is rich in digits, points, signs, blanks, F, x, comma, e and NULs. The NULs are
  // added apart from the literal, whose length is given so nothing is cut. The fixed seed makes
  // any failure repeat.
  const std::string alphabet = std::string("0123456789..++--  FFx,e", 23) + std::string(2, '\0');
  std::mt19937 rng(20240611);
  auto allDigits = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  for (int i = 0; i < 5000; ++i) {
    std::string a, b;
    // Lengths run from 0 to 13, so empty text is covered too.
    for (std::size_t n = rng() % 14; n > 0; --n) a += alphabet[rng() % alphabet.size()];
    for (std::size_t n = rng() % 14; n > 0; --n) b += alphabet[rng() % alphabet.size()];

    const std::string stored = GetSaveFre(a, ctx);
    // A stored frequency is empty or exactly eight digits. An offset is always seven digits, and
    // the direction ends in 0 to 2 even when it started at 3.
    EXPECT_TRUE(stored.empty() || (stored.size() == 8 && allDigits(stored))) << '"' << a << '"';
    Byte dir = static_cast<Byte>(rng() % 4);
    const std::string off = GetSaveOffSet(a, b, rng() % 2 == 0, b, dir, ctx);
    EXPECT_EQ(off.size(), 7u) << '"' << a << "\" \"" << b << '"';
    EXPECT_TRUE(allDigits(off));
    EXPECT_LE(dir, 2);
    // These calls only have to return for any input; their results are not checked.
    GetShowFre(a, ctx);
    GetShowOffSet(a, static_cast<int>(rng() % 4));
    GetShowTxFre(a, b, dir, rng() % 2 == 0, ctx);
    GetShowTxFreTable(a, b, dir, rng() % 2 == 0, ctx);
    GetCheckedFre(a, true, ctx);
    FreToRadio(a);
    FreToBcd(a);

    ChannelRecord ch;
    ch.RxFre = a;
    ch.OffSet = b;
    ch.OffSetDir = static_cast<Byte>(rng() % 4);
    StepChannelFre(ch, ctx);
    const std::string before = ch.RxFre.Raw();
    const Byte dirBefore = ch.OffSetDir;
    // Item 1 is the receive frequency and item 2 the transmit column. After the edit, the receive
    // field is either untouched or all digits. An out-of-range direction may remain only if it was
    // left as it was.
    ApplyChannelItem(ch, 1 + static_cast<int>(rng() % 2), b, rng() % 2 == 0, ctx);
    const std::string after = ch.RxFre.Raw();
    EXPECT_TRUE(after == before || allDigits(after)) << '"' << a << "\" \"" << b << '"';
    EXPECT_TRUE(ch.OffSetDir <= 2 || ch.OffSetDir == dirBefore);
  }
}

// --- Radio bytes ---

TEST(RadioBytes, FrequencyCount) {
  struct Case { std::string text; Bcd4 bytes; };
  // FreToRadio writes the digit run as a 32-bit big-endian count, so 43510000 is 0x0297E8F0.
  // Trailing blanks are ignored. Empty, signed, dotted or non-digit text, or a count above
  // 4294967295, gives all 0xFF. FreFromRadio prints at least eight digits, up to ten.
  for (const Case& c : std::vector<Case>{
           {"43510000", {0x02, 0x97, 0xE8, 0xF0}}, {"00000000", {0, 0, 0, 0}},
           {"99999999", {0x05, 0xF5, 0xE0, 0xFF}}, {"43510000  ", {0x02, 0x97, 0xE8, 0xF0}},
           {"4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
           // Not a digit run, or too large: the erased-memory value.
           {"", {0xFF, 0xFF, 0xFF, 0xFF}}, {"FFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}},
           {"435.1000", {0xFF, 0xFF, 0xFF, 0xFF}}, {"-4351000", {0xFF, 0xFF, 0xFF, 0xFF}},
           {"4294967296", {0xFF, 0xFF, 0xFF, 0xFF}}, {"99999999999999999999999", {0xFF, 0xFF, 0xFF, 0xFF}},
           {Nuls(8), {0xFF, 0xFF, 0xFF, 0xFF}}}) {
    EXPECT_EQ(FreToRadio(c.text), c.bytes) << '"' << c.text << '"';
  }
  const Bcd4 a{0x02, 0x97, 0xE8, 0xF0}, b{0, 0, 0, 5}, f{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(FreFromRadio(a), "43510000");
  EXPECT_EQ(FreFromRadio(b), "00000005");
  EXPECT_EQ(FreFromRadio(f), "4294967295");
}

TEST(RadioBytes, Bcd) {
  struct Case { std::string text; Bcd4 bytes; };
  // FreToBcd packs two decimal digits per byte from the first eight characters: "4351" is padded
  // with zeros and a ninth digit is dropped. Empty, all-blank, NUL-led or F text gives all 0xFF,
  // while mixed text still gives bytes.
  for (const Case& c : std::vector<Case>{
           {"43510000", {0x43, 0x51, 0x00, 0x00}}, {"4351", {0x43, 0x51, 0x00, 0x00}},
           {"435100009", {0x43, 0x51, 0x00, 0x00}}, {"", {0xFF, 0xFF, 0xFF, 0xFF}},
           {"        ", {0xFF, 0xFF, 0xFF, 0xFF}}, {std::string("\0       ", 8), {0xFF, 0xFF, 0xFF, 0xFF}},
           {"FFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}}, {"00000000", {0, 0, 0, 0}},
           {"4X51 0Y0", {0x04, 0x51, 0x00, 0x00}}}) {
    EXPECT_EQ(FreToBcd(c.text), c.bytes) << '"' << c.text << '"';
  }
  const Bcd4 a{0x43, 0x51, 0x00, 0x00}, zero{0, 0, 0, 0}, f{0xFF, 0xFF, 0xFF, 0xFF},
      hex{0x0A, 0xBC, 0xDE, 0xF1};
  // FreFromBcd prints nibbles as hex digits, so 0A BC DE F1 gives "0ABCDEF1". Both all zeros and
  // all 0xFF read back as "FFFFFFFF".
  EXPECT_EQ(FreFromBcd(a), "43510000");
  EXPECT_EQ(FreFromBcd(zero), "FFFFFFFF");
  EXPECT_EQ(FreFromBcd(f), "FFFFFFFF");
  EXPECT_EQ(FreFromBcd(hex), "0ABCDEF1");
}

TEST(RadioBytes, Tones) {
  struct Case { int index; std::uint8_t byte; bool flag; };
  // Indices 0 to 166 go into the byte unchanged with the flag clear. Indices 167 to 282 set the
  // flag and store the index minus 116, so 200 becomes 84. ToneFromRadio adds 116 back even past
  // the list. The final loop shows the round trip for every index.
  for (const Case& c : std::vector<Case>{
           {0, 0, false}, {1, 1, false}, {50, 50, false}, {51, 51, false}, {166, 166, false},
           {167, 51, true}, {200, 84, true}, {282, 166, true}}) {
    const RadioTone t = ToneToRadio(c.index);
    EXPECT_EQ(t.byte, c.byte) << c.index;
    EXPECT_EQ(t.flag, c.flag) << c.index;
    EXPECT_EQ(ToneFromRadio(c.byte, c.flag), c.index) << c.index;
  }
  EXPECT_EQ(ToneFromRadio(51, false), 51);
  EXPECT_EQ(ToneFromRadio(255, true), 371);  // out of the list: shown as item 0
  for (int i = 0; i < kToneCount; ++i) {
    const RadioTone t = ToneToRadio(i);
    EXPECT_EQ(ToneFromRadio(t.byte, t.flag), i);
  }
}

TEST(ToneList, Items) {
  // Item 0 is the empty off entry. Items 1 to 50 are tone frequencies, 51 to 166 are codes ending
  // in "N", and 167 to 282 are the same codes ending in "I". ToneText gives "" outside 0 to 282,
  // and every entry is distinct.
  const auto& list = ToneList();
  EXPECT_EQ(list[0], "");
  EXPECT_EQ(list[1], "67.0");
  EXPECT_EQ(list[13], "100.0");
  EXPECT_EQ(list[50], "254.1");
  EXPECT_EQ(list[51], "017N");
  EXPECT_EQ(list[52], "023N");
  EXPECT_EQ(list[166], "765N");
  EXPECT_EQ(list[167], "017I");
  EXPECT_EQ(list[200], "162I");
  EXPECT_EQ(list[282], "765I");
  EXPECT_EQ(ToneText(84), "162N");
  EXPECT_EQ(ToneText(-1), "");
  EXPECT_EQ(ToneText(283), "");
  EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), static_cast<std::size_t>(kToneCount));
  for (int k = 0; k < 116; ++k)  // both polarities name the same code
    EXPECT_EQ(list[51 + k].substr(0, 3), list[167 + k].substr(0, 3));
}

TEST(ChannelAddress, NumberGroupMember) {
  // Channels 1 to 128 are numbered as group times 16 plus member, with the group counted from 0
  // and the member from 1 to 16. So 17 is group 1, member 1, and the loop checks the round trip.
  EXPECT_EQ(ChannelNumber(0, 1), 1);
  EXPECT_EQ(ChannelNumber(1, 4), 20);
  EXPECT_EQ(ChannelNumber(7, 16), 128);
  for (int n = 1; n <= 128; ++n) EXPECT_EQ(ChannelNumber(GroupIndexOf(n), MemberOf(n)), n);
  EXPECT_EQ(GroupIndexOf(17), 1);
  EXPECT_EQ(MemberOf(17), 1);
}

}  // namespace
}  // namespace tq
