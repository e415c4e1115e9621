#pragma once
// Message boxes of the programming software on QMessageBox: the icon and the
// buttons the caller asks for, button captions from the language texts, the
// application title as window title unless the message brings its own.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "model/Ui.h"

namespace tq::gui {

class QtMessageSink : public MessageSink {
 public:
  // language: the current language number (for the captions without a key).
  QtMessageSink(const TextSource& texts, std::function<int()> language)
      : texts_(texts), language_(std::move(language)) {}

  // The window the boxes are centred on and modal to.
  void SetParent(QWidget* parent) { parent_ = parent; }

  Answer Show(const Message& message) override;

 private:
  const TextSource& texts_;
  std::function<int()> language_;
  QPointer<QWidget> parent_;
};

}  // namespace tq::gui
