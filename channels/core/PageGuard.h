#pragma once
// Small helpers shared by the channel pages.
#include <exception>
#include <functional>
#include <utility>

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

}  // namespace tq
