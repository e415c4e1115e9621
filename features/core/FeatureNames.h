#pragma once
// Window names of the feature pages (the main window knows them by these).
namespace tq {

inline constexpr const char* kFeatureOptional = "FrmOptional";
inline constexpr const char* kFeatureDtmf = "FrmDTMF";
inline constexpr const char* kFeatureMessage = "FrmEMG";
inline constexpr const char* kFeatureKeys = "FrmKeySet";
inline constexpr const char* kFeatureScan = "FrmScan";
inline constexpr const char* kFeatureAlert = "FrmAlert";

// Language key of the Close button (section "Msg").
inline constexpr int kKeyClose = 9023;

}  // namespace tq
