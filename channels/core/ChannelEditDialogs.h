#pragma once
// The two small dialogs of the channel-edit commands: the confirmation that
// paste and delete show, and the habits dialog. These classes hold their
// texts and rules; a window (or a test) shows them and forwards the buttons.
// Closing with a button rewrites the habits file; a write error is ignored.
#include <array>
#include <string>

#include "Habits.h"
#include "model/Ui.h"

namespace tq {

namespace chedit {
inline constexpr int kKeyConfirmCaption = 28000;
inline constexpr int kKeyPasteMessage = 28001;
inline constexpr int kKeyDeleteMessage = 28002;
inline constexpr int kKeyDoNotAsk = 28003;
inline constexpr int kKeyYes = 28004;
inline constexpr int kKeyNo = 28005;
inline constexpr int kKeyHabitsCaption = 28006;  // box i (1..5) carries 28006 + i
// What each answer of the paste question does, on the lines below it.
inline constexpr int kKeyPasteYes = 28012;
inline constexpr int kKeyPasteNo = 28013;
inline constexpr int kKeyPasteCancel = 28014;
// OK and Cancel (section "Msg").
inline constexpr int kKeyOk = 9017;
inline constexpr int kKeyCancel = 9018;
inline constexpr int kHabitCount = 5;
}  // namespace chedit

enum class ConfirmMode { Paste, Delete };

class ConfirmDialogPage {
 public:
  ConfirmDialogPage(const Ui& ui, Habits& habits, std::string habitFile, ConfirmMode mode);

  ConfirmMode Mode() const { return mode_; }
  std::string Caption() const { return ui_.Text(chedit::kKeyConfirmCaption); }
  std::string MessageText() const;
  std::string CheckText() const { return ui_.Text(chedit::kKeyDoNotAsk); }
  std::string YesText() const { return ui_.Text(chedit::kKeyYes); }
  std::string NoText() const { return ui_.Text(chedit::kKeyNo); }
  // The paste question has a Cancel button too: No overwrites a channel, so
  // not pasting at all must be a choice of its own.
  bool HasCancel() const { return mode_ == ConfirmMode::Paste; }
  std::string CancelText() const { return ui_.Text(chedit::kKeyCancel); }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }
  // Yes chooses insert (paste) or close the gap (delete); No the other way.
  // Both take the check box as "do not ask" and rewrite the habits file.
  void Yes() { Close(true); }
  void No() { Close(false); }
  // Paste: nothing is pasted, and nothing saved.
  void Cancel() {
    if (HasCancel()) cancelled_ = true;
  }
  // Whether a button closed the dialog (closing it otherwise changes nothing).
  bool Answered() const { return answered_; }
  // Whether the command is to go on (everything but Cancel lets it).
  bool Proceeds() const { return !cancelled_; }

 private:
  void Close(bool yes);
  const Ui& ui_;
  Habits& habits_;
  std::string habitFile_;
  ConfirmMode mode_;
  bool checked_ = false;
  bool answered_ = false;
  bool cancelled_ = false;
};

class HabitsDialogPage {
 public:
  HabitsDialogPage(const Ui& ui, Habits& habits, std::string habitFile);

  std::string Caption() const { return ui_.Text(chedit::kKeyHabitsCaption); }
  // Box 0..4 (habit 1..5).
  std::string BoxText(int i) const { return ui_.Text(chedit::kKeyHabitsCaption + 1 + i); }
  bool Box(int i) const { return boxes_.at(i); }
  void SetBox(int i, bool checked) { boxes_.at(i) = checked; }
  std::string OkText() const { return ui_.Text(chedit::kKeyOk); }
  std::string CancelText() const { return ui_.Text(chedit::kKeyCancel); }
  // OK: every habit takes its box; the habits file is rewritten.
  void Ok();
  bool Accepted() const { return accepted_; }

 private:
  const Ui& ui_;
  Habits& habits_;
  std::string habitFile_;
  std::array<bool, chedit::kHabitCount> boxes_{};
  bool accepted_ = false;
};

// Shows the dialogs modally; returns when they are closed.
class ChannelEditDialogs {
 public:
  virtual ~ChannelEditDialogs() = default;
  virtual void ShowConfirm(ConfirmDialogPage& page) = 0;
  virtual void ShowHabits(HabitsDialogPage& page) = 0;
};

}  // namespace tq
