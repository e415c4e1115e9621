#include "ChannelEditDialogs.h"

#include <utility>

namespace tq {

ConfirmDialogPage::ConfirmDialogPage(const Ui& ui, Habits& habits, std::string habitFile, ConfirmMode mode)
    : ui_(ui), habits_(habits), habitFile_(std::move(habitFile)), mode_(mode) {}

std::string ConfirmDialogPage::MessageText() const {
  if (mode_ == ConfirmMode::Delete) return ui_.Text(chedit::kKeyDeleteMessage);
  // The question, then what each button does.
  return ui_.Text(chedit::kKeyPasteMessage) + "\n\n" + ui_.Text(chedit::kKeyPasteYes) + "\n" +
         ui_.Text(chedit::kKeyPasteNo) + "\n" + ui_.Text(chedit::kKeyPasteCancel);
}

void ConfirmDialogPage::Close(bool yes) {
  if (mode_ == ConfirmMode::Paste) {
    habits_.pasteInserts = yes;
    habits_.pasteConfirmOff = checked_;
  } else {
    habits_.deleteClosesGap = yes;
    habits_.deleteConfirmOff = checked_;
  }
  habits_.Save(habitFile_);  // a write error is ignored without a message
  answered_ = true;
}

HabitsDialogPage::HabitsDialogPage(const Ui& ui, Habits& habits, std::string habitFile)
    : ui_(ui), habits_(habits), habitFile_(std::move(habitFile)), boxes_(habits.AsArray()) {}

void HabitsDialogPage::Ok() {
  habits_.FromArray(boxes_);
  habits_.Save(habitFile_);  // a write error is ignored without a message
  accepted_ = true;
}

}  // namespace tq
