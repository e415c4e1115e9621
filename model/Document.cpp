#include "Document.h"

#include <cstdlib>

namespace tq {

bool ParseBandLimits(const std::string& text, BandLimits& limits) {
  const auto dash = text.find(" - ");
  if (dash == std::string::npos) return false;
  const auto mhz = text.find("MHz", dash + 3);
  if (mhz == std::string::npos) return false;
  const std::string lo = TrimBlanks(text.substr(0, dash));
  const std::string hi = TrimBlanks(text.substr(dash + 3, mhz - dash - 3));
  if (!IsNumeric(lo) || !IsNumeric(hi)) return false;
  limits.lower = NumericValue(lo);
  limits.upper = NumericValue(hi);
  return true;
}

void Document::SetBandText(const std::string& text) {
  bandText = text;
  ParseBandLimits(text, band);
}

}  // namespace tq
