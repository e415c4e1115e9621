#pragma once
// Numbers written as text, the way every frequency, offset and setting is
// typed and shown: "." as the decimal point whatever the system locale,
// an optional sign, no grouping and no exponent.
//
// Nothing here depends on the C locale: texts are read digit by digit (and
// std::from_chars for the double value) and written with std::to_chars or
// integer arithmetic, never with strtod/printf.
//
// Frequencies are handled in "units" of 10 Hz, i.e. hundred-thousandths of a
// megahertz: 435.10000 MHz is 43510000 units. Unit values are saturated at
// +/-kMaxUnits so that sums and differences of two never overflow.
#include <string>
#include <string_view>

namespace tq {

inline constexpr long long kMaxUnits = 100'000'000'000'000'000LL;  // 1e12 MHz

// Optional blanks, an optional "+" or "-", digits with at most one ".",
// at least one digit, optional blanks. "5.", ".5" and "-0.5" are numeric;
// "1,5", "1e3", "", "." and "+" are not.
bool IsNumeric(std::string_view text);
// The value of a numeric text, correctly rounded to the nearest double
// (+/-infinity when it does not fit); 0 for any other text.
double NumericValue(std::string_view text);

enum class Rounding {
  Cut,               // decimals past the fifth dropped
  HalfAwayFromZero,  // nearest, ties away from zero (how "#0.00000" rounds)
  HalfEven,          // nearest, ties to the even unit
};
// The value in units, exactly from the digits. 0 when not numeric.
long long NumericUnits(std::string_view text, Rounding rounding = Rounding::Cut);
// A value in MHz to units, nearest with ties away from zero, after removing
// binary noise below 1e-9 MHz (so 435.123455 gives 43512346 however the double
// happens to fall). NaN gives 0; huge values saturate.
long long UnitsOf(double mhz);
// A value in MHz times 100000, rounded to the nearest whole number with ties
// to even. NaN gives 0; huge values saturate.
long long UnitsOfEven(double mhz);

// Units as "#0.00000": at least one integer digit, five decimals, "-" when negative.
std::string FormatUnits(long long units);
// Units as "00.00000": at least two integer digits, five decimals, "-" when negative.
std::string FormatOffsetUnits(long long units);
// The shortest plain decimal text of units ("400", "435.1", "0.00833").
std::string ShortestUnitsText(long long units);

// "#0.00000" of a double (rounded as UnitsOf rounds).
std::string FormatFre(double value);
// "00.00000" of a double (rounded as UnitsOf rounds).
std::string FormatOffsetDigits(double value);
// The shortest plain decimal text that reads back as the value ("400", "435.1");
// never an exponent. "0" for NaN and infinities.
std::string ShortestText(double value);

}  // namespace tq
