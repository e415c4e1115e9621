#include "NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tq {
namespace {

struct Parsed {
  bool ok = false;
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
};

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
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
  p.whole = s.substr(wholeStart, i - wholeStart);
  if (i < n && s[i] == '.') {
    ++i;
    const std::size_t fracStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    p.fraction = s.substr(fracStart, i - fracStart);
  }
  p.ok = i == n && (!p.whole.empty() || !p.fraction.empty());
  return p;
}

}  // namespace

bool IsNumeric(std::string_view text) { return Parse(text).ok; }

double NumericValue(std::string_view text) {
  const Parsed p = Parse(text);
  if (!p.ok) return 0;
  std::string digits(p.whole.empty() ? "0" : p.whole);
  if (!p.fraction.empty()) digits += "." + std::string(p.fraction);
  const double v = std::strtod(digits.c_str(), nullptr);
  return p.negative ? -v : v;
}

long long NumericUnits(std::string_view text) {
  const Parsed p = Parse(text);
  if (!p.ok) return 0;
  long long v = 0;
  for (char c : p.whole) v = v * 10 + (c - '0');
  for (std::size_t k = 0; k < 5; ++k)
    v = v * 10 + (k < p.fraction.size() ? p.fraction[k] - '0' : 0);
  return p.negative ? -v : v;
}

std::string FormatFre(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", value);
  std::string s(buf);
  if (s == "-0.00000") s = "0.00000";
  return s;
}

std::string FormatOffsetDigits(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%08.5f", std::fabs(value));
  return value < 0 ? "-" + std::string(buf) : std::string(buf);
}

std::string ShortestText(double value) {
  char buf[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  std::string s(buf);
  // Plain decimal form, never an exponent.
  if (s.find('e') != std::string::npos) {
    std::snprintf(buf, sizeof buf, "%.10f", value);
    s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace tq
