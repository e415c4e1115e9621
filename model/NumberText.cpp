/*
 * Reads and writes numeric texts without the C locale. Parse splits a text into sign, whole digits
 * and fraction digits. NumericValue and NumericUnits both build on that split: one gives a double,
 * the other an exact count of 10 Hz units with the chosen rounding. UnitsOf and UnitsOfEven take
 * doubles back to units. The formatters print units using integer division only, and every unit
 * value passes through Saturate.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tq {
namespace {

// Units per MHz: five decimal places, so one unit is 0.00001 MHz.
constexpr long long kUnitsPerMhz = 100000;

// The two views point into the caller's text and are valid only while that text lives.
struct Parsed {
  bool ok = false;
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces are trimmed. Parsing "-0.5" gives negative, whole "0" and fraction "5". For "5." the
// fraction is empty and ok is still set.
Parsed Parse(std::string_view s) {
  Parsed p;
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    p.negative = s[i] == '-';
    ++i;
  }
  const std::size_t wholeStart = i;
  while (i < n && IsDigit(s[i])) ++i;
  p.whole = s.substr(wholeStart, i - wholeStart);
  if (i < n && s[i] == '.') {
    ++i;
    const std::size_t fracStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    p.fraction = s.substr(fracStart, i - fracStart);
  }
  // The whole text must be used up, and at least one digit must be on either side of the point, so
  // "." and "+" fail.
  p.ok = i == n && (!p.whole.empty() || !p.fraction.empty());
  return p;
}

long long Saturate(long long v) {
  if (v > kMaxUnits) return kMaxUnits;
  if (v < -kMaxUnits) return -kMaxUnits;
  return v;
}

}  // namespace

bool IsNumeric(std::string_view text) { return Parse(text).ok; }

double NumericValue(std::string_view text) {
  const Parsed p = Parse(text);
  if (!p.ok) return 0;
  // The sign and blanks are dropped and an empty whole part becomes "0", so ".5" is read as "0.5".
  std::string digits(p.whole.empty() ? std::string_view("0") : p.whole);
  if (!p.fraction.empty()) {
    digits += '.';
    digits += p.fraction;
  }
  double v = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v,
                                   std::chars_format::fixed);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large for a double, or too small to be told from zero.
    const bool large = p.whole.find_first_not_of('0') != std::string_view::npos;
    v = large ? HUGE_VAL : 0.0;
  } else if (res.ec != std::errc()) {
    v = 0;
  }
  return p.negative ? -v : v;
}

long long NumericUnits(std::string_view text, Rounding rounding) {
  const Parsed p = Parse(text);
  if (!p.ok) return 0;
  long long whole = 0;
  for (char c : p.whole) {
    whole = whole * 10 + (c - '0');
    // The check runs before the fraction is appended, so whole * 100000 cannot exceed kMaxUnits or
    // overflow.
    if (whole > kMaxUnits / kUnitsPerMhz) return p.negative ? -kMaxUnits : kMaxUnits;
  }
  long long v = whole;
  // Exactly five fraction digits are appended, padding with zeros: "435.1" gives 43510000.
  for (std::size_t k = 0; k < 5; ++k)
    v = v * 10 + (k < p.fraction.size() ? p.fraction[k] - '0' : 0);
  const int next = p.fraction.size() > 5 ? p.fraction[5] - '0' : 0;
  bool beyond = false;  // any non-zero digit after the sixth decimal
  for (std::size_t k = 6; k < p.fraction.size(); ++k) beyond = beyond || p.fraction[k] != '0';
  switch (rounding) {
    case Rounding::Cut:
      break;
    case Rounding::HalfAwayFromZero:
      if (next >= 5) ++v;
      break;
    case Rounding::HalfEven:
      // Ties go to the even unit. "0.000005" stays 0, while "0.000015" gives v = 1, which is odd,
      // so it rounds to 2. Any later non-zero digit rounds up either way.
      if (next > 5 || (next == 5 && (beyond || v % 2 != 0))) ++v;
      break;
  }
  v = Saturate(v);
  return p.negative ? -v : v;
}

long long UnitsOf(double mhz) {
  if (std::isnan(mhz)) return 0;
  // At this size the nine-decimal text would be very long, and the result would saturate anyway.
  if (std::fabs(mhz) >= 1e12) return mhz < 0 ? -kMaxUnits : kMaxUnits;
  // Nine decimals, correctly rounded, then to units: binary noise of the
  // double stays below the ninth decimal and cannot move a half-way case.
  char buf[64];
  // 435.123455 prints as "435.123455000"; its sixth decimal 5 then rounds 43512345 up to 43512346.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(mhz), std::chars_format::fixed, 9);
  if (res.ec != std::errc()) return 0;
  const long long v =
      NumericUnits(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)),
                   Rounding::HalfAwayFromZero);
  return mhz < 0 ? -v : v;
}

long long UnitsOfEven(double mhz) {
  if (std::isnan(mhz)) return 0;
  // This multiplies the double directly with no decimal text step, so a tie is seen only when the
  // product is exactly half-way. x = 2.5 gives 2 and x = 3.5 gives 4.
  const double x = mhz * static_cast<double>(kUnitsPerMhz);
  if (x >= static_cast<double>(kMaxUnits)) return kMaxUnits;
  if (x <= -static_cast<double>(kMaxUnits)) return -kMaxUnits;
  const double low = std::floor(x);
  const double rest = x - low;
  double r = low;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(low, 2.0) != 0.0)) r = low + 1;
  return static_cast<long long>(r);
}

namespace {

// For 43510000 the whole part is "435" and the fraction "10000", giving "435.10000". Units 5 give
// "0.00005", or "00.00005" with two whole digits.
std::string FormatWithWholeDigits(long long units, std::size_t minWholeDigits) {
  const long long s = Saturate(units);
  const bool negative = s < 0;
  const long long a = negative ? -s : s;
  std::string whole = std::to_string(a / kUnitsPerMhz);
  if (whole.size() < minWholeDigits) whole.insert(0, minWholeDigits - whole.size(), '0');
  std::string frac = std::to_string(a % kUnitsPerMhz);
  frac.insert(0, 5 - frac.size(), '0');
  return (negative ? "-" : "") + whole + "." + frac;
}

}  // namespace

std::string FormatUnits(long long units) { return FormatWithWholeDigits(units, 1); }

std::string FormatOffsetUnits(long long units) { return FormatWithWholeDigits(units, 2); }

std::string ShortestUnitsText(long long units) {
  std::string s = FormatUnits(units);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string FormatFre(double value) { return FormatUnits(UnitsOf(value)); }

std::string FormatOffsetDigits(double value) { return FormatOffsetUnits(UnitsOf(value)); }

std::string ShortestText(double value) {
  // Zero is handled here so that it prints "0", never "-0".
  if (!std::isfinite(value) || value == 0) return "0";
  // Shortest text that reads back as the same double, in plain notation.
  char buf[400];
  // Fixed format with no precision gives the shortest text that reads back to the same double.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, static_cast<std::size_t>(res.ptr - buf));
}

}  // namespace tq
