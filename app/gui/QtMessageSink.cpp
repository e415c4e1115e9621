/*
 * Turns one Message into a modal QMessageBox and returns the Answer of the button the user chose.
 * The buttons are added in a fixed order for each Buttons value, and each is recorded with its
 * Answer. The first one added is the default, and the last one added is the escape button.
 * Captions come from the language texts or from the fixed Yes, No and Retry captions for the
 * current language.
 */
#include "QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "GuiText.h"

namespace tq::gui {
namespace {

// Icon::None, and any value the switch does not list, ends up as NoIcon.
QMessageBox::Icon IconOf(Icon icon) {
  switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

Answer QtMessageSink::Show(const Message& message) {
  // With no parent set, or a parent that has since been destroyed (the QPointer then reads null),
  // the box belongs to whatever window is active.
  QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
  QMessageBox box(parent);
  box.setIcon(IconOf(message.icon));
  // An empty title is replaced by text 12000.
  box.setWindowTitle(Q(message.title.empty() ? texts_.Text(12000) : message.title));
  box.setText(Q(message.text));
  // Without a language function, language 1 picks the Yes, No and Retry captions.
  const int lang = language_ ? language_() : 1;

  std::vector<std::pair<QPushButton*, Answer>> buttons;
  auto button = [&](const QString& text, QMessageBox::ButtonRole role, Answer answer) {
    QPushButton* b = box.addButton(text, role);
    buttons.emplace_back(b, answer);
    return b;
  };
  const QString ok = Q(texts_.Text(9017));
  const QString cancel = Q(texts_.Text(9018));
  // In every case this ends up as the last button added: Ok alone, or No or Cancel.
  QPushButton* escape = nullptr;
  switch (message.buttons) {
    case Buttons::Ok:
      escape = button(ok, QMessageBox::AcceptRole, Answer::Ok);
      break;
    case Buttons::OkCancel:
      button(ok, QMessageBox::AcceptRole, Answer::Ok);
      escape = button(cancel, QMessageBox::RejectRole, Answer::Cancel);
      break;
    case Buttons::YesNo:
      button(kYesCaption.For(lang), QMessageBox::YesRole, Answer::Yes);
      escape = button(kNoCaption.For(lang), QMessageBox::NoRole, Answer::No);
      break;
    case Buttons::YesNoCancel:
      button(kYesCaption.For(lang), QMessageBox::YesRole, Answer::Yes);
      button(kNoCaption.For(lang), QMessageBox::NoRole, Answer::No);
      escape = button(cancel, QMessageBox::RejectRole, Answer::Cancel);
      break;
    case Buttons::RetryCancel:
      button(kRetryCaption.For(lang), QMessageBox::AcceptRole, Answer::Retry);
      escape = button(cancel, QMessageBox::RejectRole, Answer::Cancel);
      break;
    case Buttons::YesCancel:
      button(kYesCaption.For(lang), QMessageBox::YesRole, Answer::Yes);
      escape = button(cancel, QMessageBox::RejectRole, Answer::Cancel);
      break;
  }
  // The default is the first button added: Ok, Yes or Retry.
  box.setDefaultButton(buttons.front().first);
  box.setEscapeButton(escape);
  box.exec();
  // Closing the box counts as its escape button.
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [b, answer] : buttons)
    if (clicked == b) return answer;
  for (const auto& [b, answer] : buttons)
    if (b == escape) return answer;
  // Reached only when no button matched escape either; the last button added then decides.
  return buttons.back().second;
}

}  // namespace tq::gui
