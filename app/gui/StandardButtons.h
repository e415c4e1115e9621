#pragma once
// Small helpers every window of the programming software uses: the captions
// of the standard buttons, and the frequency boxes without a context menu.
#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "app/gui/GuiText.h"
#include "model/Ui.h"

namespace tq::gui {

// Buttons named CommandOK, CommandCancel, CommandClose and CommandHelp take
// the texts 9017, 9018, 9023 and 9025.
inline void CaptionStandardButtons(QWidget* window, const TextSource& texts) {
  struct Std {
    const char* name;
    int key;
  };
  static constexpr Std kButtons[] = {
      {"CommandOK", 9017}, {"CommandCancel", 9018}, {"CommandClose", 9023}, {"CommandHelp", 9025}};
  for (const auto& b : kButtons)
    for (auto* button : window->findChildren<QAbstractButton*>(b.name))
      button->setText(Q(texts.Text(b.key)));
}

// The OK and Cancel buttons of a dialog, right-aligned in a row, captioned
// from the language texts: OK runs onOk, Cancel rejects the dialog.
inline QHBoxLayout* OkCancelRow(QDialog* dialog, const TextSource& texts, std::function<void()> onOk,
                                bool okIsDefault = false) {
  auto* ok = new QPushButton(dialog);
  ok->setObjectName("CommandOK");
  ok->setDefault(okIsDefault);
  auto* cancel = new QPushButton(dialog);
  cancel->setObjectName("CommandCancel");
  CaptionStandardButtons(dialog, texts);
  QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

// The one button of a dialog that only tells something: OK, the default
// button, captioned from the language texts; it closes the dialog.
inline QPushButton* TellOkButton(QDialog* dialog, const TextSource& texts) {
  auto* ok = new QPushButton(dialog);
  ok->setObjectName("CommandOK");
  ok->setDefault(true);
  CaptionStandardButtons(dialog, texts);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  return ok;
}

// A text box that shows no context menu on a right click (the frequency
// boxes of the channel windows); RestoreContextMenu gives it back.
inline void SuppressContextMenu(QWidget* box) { box->setContextMenuPolicy(Qt::NoContextMenu); }
inline void RestoreContextMenu(QWidget* box) { box->setContextMenuPolicy(Qt::DefaultContextMenu); }

// Enter in a list moves the focus to the next control.
class EnterMovesFocus : public QObject {
 public:
  explicit EnterMovesFocus(QWidget* list) : QObject(list) { list->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* w = qobject_cast<QWidget*>(watched)) w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace tq::gui
