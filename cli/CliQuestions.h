#pragma once
// The questions, the password dialog and the progress window of a transfer,
// on a terminal or without one. The link and the file commands ask through
// the same interfaces as in the windows (MessageSink, PasswordDialog,
// ProgressWindow); here a question is asked on the terminal when there is
// one and answered by the command line when there is none.
#include <optional>
#include <string>
#include <vector>

#include "app/core/PasswordDialogModel.h"
#include "cli/Console.h"
#include "link/LinkPorts.h"
#include "model/Ui.h"

namespace tq::cli {

// Language keys the questions are told apart by.
inline constexpr int kKeyReadConfirm = 9004;
inline constexpr int kKeyWriteConfirm = 9005;
inline constexpr int kKeyFailurePrompt = 9008;
inline constexpr int kKeyReadDone = 9009;
inline constexpr int kKeyWriteDone = 9010;
inline constexpr int kKeyInfoDone = 9011;
inline constexpr int kKeyBandGroup = 9014;
inline constexpr int kKeyOkCaption = 9017;
inline constexpr int kKeyCancelCaption = 9018;

struct AnswerPolicy {
  bool yes = false;              // --yes: OK to the confirmations and the band-group question
  std::optional<int> retries;    // --retries: restarts allowed by the failure prompt
  bool quiet = false;            // -q: no success messages
};

class CliQuestions : public MessageSink {
 public:
  CliQuestions(Console& console, AnswerPolicy policy);

  // Texts for the button captions; set once the language is known.
  void SetTexts(const TextSource* texts) { texts_ = texts; }

  Answer Show(const Message& message) override;

  // A write with reads around it (a backup, a read back) that the user has
  // confirmed once: from now on the link's own confirmations pass silently,
  // and the reads' success messages stay off the terminal.
  void ConfirmedForWrite() { confirmedWrite_ = true; }
  // While a read back is still to tell whether a write succeeded, the
  // write's success message stays off the terminal.
  void HoldWriteDone(bool hold) { holdWriteDone_ = hold; }

  // A version hand-over was offered and declined (the tool never hands over).
  bool VersionOffered() const { return versionOffered_; }
  // Restarts of the failure prompt still allowed.
  int RetriesLeft() const { return retriesLeft_; }
  // The keys of the boxes shown so far (0 for fixed texts).
  const std::vector<int>& Shown() const { return shown_; }

 private:
  Answer Ask(const std::string& text, Buttons buttons);
  std::string Caption(Answer a) const;

  Console& console_;
  AnswerPolicy policy_;
  const TextSource* texts_ = nullptr;
  int retriesLeft_ = 0;
  bool versionOffered_ = false;
  bool confirmedWrite_ = false;
  bool holdWriteDone_ = false;
  std::vector<int> shown_;
  std::string lastOk_;  // the text of the last message box, when it had only OK
};

// FrmPassWord on the terminal: a hidden prompt when there is a terminal;
// without one the dialog is cancelled (the transfer then ends with
// "PassWord Failure!").
class CliPasswordDialog : public PasswordDialog {
 public:
  CliPasswordDialog(Console& console, const TextSource& texts) : console_(console), texts_(texts) {}
  void ShowModal(PasswordState& state) override;
  int TimesShown() const { return shown_; }

 private:
  Console& console_;
  const TextSource& texts_;
  AccessCodeState access_;
  int shown_ = 0;
};

// FrmProgress on standard error: a bar redrawn in place when standard error
// is a terminal, otherwise the caption and a line at every quarter.
class CliProgress : public ProgressWindow {
 public:
  CliProgress(Console& console, bool quiet) : console_(console), quiet_(quiet) {}

  void Show() override { visible_ = true; }
  void Close() override;
  bool IsVisible() const override { return visible_; }
  void SetCaption(const std::string& text) override;
  void SetLabel(const std::string& text) override { label_ = text; }
  void SetPercent(int percent) override;

  int Percent() const { return percent_; }

 private:
  void Draw();

  Console& console_;
  bool quiet_;
  bool visible_ = false;
  std::string caption_;
  std::string label_;
  int percent_ = 0;
  int nextMark_ = 25;
};

}  // namespace tq::cli
