#pragma once
// Window names of the feature pages (the main window knows them by these;
// the names themselves: model/WindowNames.h).
#include "model/WindowNames.h"

namespace tq {

inline constexpr const char* kFeatureOptional = kWindowOptional;
inline constexpr const char* kFeatureDtmf = kWindowDtmf;
inline constexpr const char* kFeatureMessage = kWindowMessage;
inline constexpr const char* kFeatureKeys = kWindowKeys;
inline constexpr const char* kFeatureScan = kWindowScan;
inline constexpr const char* kFeatureAlert = kWindowAlert;

// Language key of the Close button (section "Msg").
inline constexpr int kKeyClose = 9023;

}  // namespace tq
