#pragma once
// What every feature page shares: the window names (model/WindowNames.h)
// and the language key of the Close button.
#include "model/WindowNames.h"

namespace tq {

// Language key of the Close button (section "Msg").
inline constexpr int kKeyClose = 9023;

}  // namespace tq
