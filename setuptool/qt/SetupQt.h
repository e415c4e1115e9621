#pragma once
// Texts of the setup tool's core are bytes in the system's code page.
#include <QString>
#include <string>

namespace tq::setup {

inline QString QL(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string SL(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace tq::setup
