#pragma once
// Numbers written as text, the way every frequency, offset and setting is
// typed and shown: "." as the decimal point whatever the system locale,
// an optional sign, no grouping and no exponent.
#include <string>
#include <string_view>

namespace tq {

// Optional blanks, an optional "+" or "-", digits with at most one ".",
// at least one digit, optional blanks.
bool IsNumeric(std::string_view text);
// The value of a numeric text; 0 for any other text.
double NumericValue(std::string_view text);
// The value in hundred-thousandths (10 Hz units for MHz), exactly from the
// digits: decimals past the fifth are cut, never rounded. 0 when not numeric.
long long NumericUnits(std::string_view text);

// "#0.00000": at least one integer digit, five decimals, a "-" when negative.
std::string FormatFre(double value);
// "00.00000": at least two integer digits.
std::string FormatOffsetDigits(double value);
// The shortest text that reads back as the value ("400", "435.1").
std::string ShortestText(double value);

}  // namespace tq
