#pragma once
// A text field of exactly N single-byte characters, as the radio data image
// keeps it: a shorter value is padded on the right with blanks, a longer one
// is cut. Readers that want the meaningful part use Trimmed(): trailing blanks
// removed and everything from the first NUL cut off.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// Trailing blanks removed (leading ones kept).
inline std::string TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Trailing blanks removed, then cut at the first NUL (the fixed-text reading rule).
inline std::string TrimFixed(std::string_view raw) {
  std::string s = TrimTrailingBlanks(raw);
  const auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

// Cut at the first NUL, then trailing blanks removed (texts that come from the
// radio or from a dialog box: a blank before the NUL goes too).
inline std::string CutThenTrim(std::string_view raw) {
  return TrimTrailingBlanks(raw.substr(0, std::min(raw.find('\0'), raw.size())));
}

// Blanks removed on both sides (the way the program trims typed and INI texts).
inline std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kSize = N;

  FixedText() { chars_.fill(' '); }
  FixedText(std::string_view v) { Assign(v); }  // NOLINT: assignment from text is the natural use

  FixedText& operator=(std::string_view v) {
    Assign(v);
    return *this;
  }

  // Pad with blanks or cut to N characters.
  void Assign(std::string_view v) {
    const std::size_t n = std::min(v.size(), N);
    std::copy_n(v.data(), n, chars_.data());
    std::fill(chars_.begin() + static_cast<std::ptrdiff_t>(n), chars_.end(), ' ');
  }

  // All N characters as stored.
  std::string Raw() const { return std::string(chars_.data(), N); }
  std::string_view View() const { return std::string_view(chars_.data(), N); }
  std::string Trimmed() const { return TrimFixed(View()); }

  char& operator[](std::size_t i) { return chars_[i]; }
  char operator[](std::size_t i) const { return chars_[i]; }
  const char* data() const { return chars_.data(); }
  char* data() { return chars_.data(); }

  bool operator==(const FixedText&) const = default;

 private:
  std::array<char, N> chars_{};
};

// "A character of code 0 followed by blanks": the empty value of many fields.
template <std::size_t N>
FixedText<N> NulThenBlanks() {
  FixedText<N> t;
  t[0] = '\0';
  return t;
}

}  // namespace tq
