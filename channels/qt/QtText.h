#pragma once
// Conversions between the pages' texts (UTF-8) and Qt, and key codes as the
// pages' key filters see them.
#include <QKeyEvent>
#include <QKeySequence>
#include <QString>
#include <string>

namespace tq {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string U(const QString& s) { return s.toUtf8().toStdString(); }

// The character code a key press delivers to a text box (Ctrl+X, Ctrl+C and
// Ctrl+V as 24, 3 and 22), or -1 for keys that deliver no character.
inline int KeyCode(const QKeyEvent* e) {
  if (e->matches(QKeySequence::Cut)) return 24;
  if (e->matches(QKeySequence::Copy)) return 3;
  if (e->matches(QKeySequence::Paste)) return 22;
  const QString t = e->text();
  if (t.isEmpty()) return -1;
  return static_cast<int>(t.at(0).unicode());
}

inline bool IsEnterKey(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace tq
