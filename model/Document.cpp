/*
 * Keeps the band text, its parsed limits and any unlisted band code in step; a text that does not
 * parse leaves the limits as they were.
 */
#include "Document.h"

#include <cstdlib>

#include "Bands.h"

namespace tq {

bool ParseBandLimits(const std::string& text, BandLimits& limits) {
  const auto dash = text.find(" - ");
  if (dash == std::string::npos) return false;
  const auto mhz = text.find("MHz", dash + 3);
  if (mhz == std::string::npos) return false;
  const std::string lo = TrimBlanks(text.substr(0, dash));
  // For "400 - 480 MHz" dash is 3 and mhz is 10, so hi is "480 " before trimming.
  const std::string hi = TrimBlanks(text.substr(dash + 3, mhz - dash - 3));
  if (!IsNumeric(lo) || !IsNumeric(hi)) return false;
  limits.lower = NumericValue(lo);
  limits.upper = NumericValue(hi);
  return true;
}

void Document::SetBandText(const std::string& text) {
  bandText = text;
  unlistedBandCode = -1;
  ParseBandLimits(text, band);
}

bool Document::SetBandCode(int code) {
  const std::string text = BandText(code);
  SetBandText(text);
  if (!text.empty()) return true;
  // Set only after SetBandText, which clears it.
  unlistedBandCode = code;
  return false;
}

int Document::BandCodeValue() const { return unlistedBandCode >= 0 ? unlistedBandCode : BandCode(bandText); }

}  // namespace tq
