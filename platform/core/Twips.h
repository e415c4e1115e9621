#pragma once
// Twips (1/1440 inch), the unit window sizes and gaps are given in, and
// pixels at a screen's logical resolution (dots per inch).
#include <cmath>

namespace tq {

inline int TwipsToPixels(int twips, double dpi) {
  return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / 1440.0));
}

inline int PixelsToTwips(int pixels, double dpi) {
  if (dpi <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(pixels) * 1440.0 / dpi));
}

}  // namespace tq
