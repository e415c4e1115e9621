#pragma once
// Texts between the program's logic (UTF-8 std::string) and Qt, and the few
// fixed captions the windows need beside the language texts.
#include <QString>
#include <string>

namespace tq::gui {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Captions without a language key, by language number (2 Chinese, else English).
struct FixedCaption {
  const char* english;
  const char* chinese;
  QString For(int languageNumber) const {
    return QString::fromUtf8(languageNumber == 2 ? chinese : english);
  }
};

inline constexpr FixedCaption kYesCaption{"&Yes", "是(&Y)"};
inline constexpr FixedCaption kNoCaption{"&No", "否(&N)"};
inline constexpr FixedCaption kRetryCaption{"&Retry", "重试(&R)"};
// Port dialog: the two lists and the device choice.
inline constexpr FixedCaption kFlowControlCaption{"Flow control:", "流控："};
inline constexpr FixedCaption kStopBitsCaption{"Stop bits:", "停止位："};
inline constexpr FixedCaption kDeviceCaption{"Device:", "设备："};

}  // namespace tq::gui
