#pragma once
// Small helpers shared by the channel pages.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "model/NumberText.h"
#include "model/Ui.h"

namespace tq {

// Each window step catches what goes wrong inside it and shows a message box
// whose text names the step; the window stays usable.
template <class F>
void RunStep(const Ui& ui, const char* stepName, F&& step) {
  try {
    step();
  } catch (...) {
    ui.ShowText(stepName, Buttons::Ok);
  }
}

// Calls done() when the outermost of nested public steps of a page ends, so
// that a window copies the page's state once per user action.
class ChangeScope {
 public:
  ChangeScope(int& depth, std::function<void()> done) : depth_(depth), done_(std::move(done)) {
    ++depth_;
  }
  ~ChangeScope() {
    if (--depth_ == 0 && done_) done_();
  }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

 private:
  int& depth_;
  std::function<void()> done_;
};

// Character codes the text boxes discard: Ctrl+X, Ctrl+V, Ctrl+C.
inline constexpr int kCtrlX = 24, kCtrlV = 22, kCtrlC = 3;

inline bool IsDigitCode(int c) { return c >= '0' && c <= '9'; }

template <std::size_t N>
constexpr int CountOf(const int (&)[N]) { return static_cast<int>(N); }

// The key filter of a frequency box: digits and "."; "+" and "-" only where
// an offset may be typed; no cut, paste or copy keys and nothing above 127;
// Backspace and the other control codes pass.
inline bool FreBoxAccepts(int code, bool signs) {
  if (code == kCtrlX || code == kCtrlV || code == kCtrlC) return false;
  if (code > 127 || code < 0) return false;
  if (code >= 32 && code <= 126) {
    if (IsDigitCode(code) || code == '.') return true;
    return signs && (code == '+' || code == '-');
  }
  return true;
}

// "#0.00000" of a typed number; a text that is not a number stays as it is.
inline std::string FormatTyped(const std::string& text) {
  if (!IsNumeric(text)) return text;
  return FormatUnits(NumericUnits(text, Rounding::HalfAwayFromZero));
}

}  // namespace tq
