#include "FeatureWindows.h"

#include "FeatureWindow.h"

namespace tq {

// The lock flag is kept in the shared context and is seen by every page created later.
QWidget* FeatureWindows::Create(std::string_view name, bool lock) {
  ctx_.lock = lock;
  return CreateFeatureWindow(name, ctx_);
}

}  // namespace tq
