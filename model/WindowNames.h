#pragma once
// Window names of the main window's child windows (at most one instance of
// each is open). The main window finds its children by them, the channel
// operations name the pages they refresh, and the field catalogue names the
// page whose control edits a field.
namespace tq {

inline constexpr const char* kWindowChannelTable = "frmCommChInfo";
inline constexpr const char* kWindowChannelEditor = "FrmCHInfoEdit";
inline constexpr const char* kWindowOptional = "FrmOptional";
inline constexpr const char* kWindowDtmf = "FrmDTMF";
inline constexpr const char* kWindowMessage = "FrmEMG";
inline constexpr const char* kWindowKeys = "FrmKeySet";
inline constexpr const char* kWindowScan = "FrmScan";
inline constexpr const char* kWindowAlert = "FrmAlert";
inline constexpr const char* kWindowRadioInfo = "FrmLocalInfo";

}  // namespace tq
