#pragma once
// The print list dialog without a window: the eight section checks, the
// channel-details check (enabled while the channel check is ticked), select
// all and clear all, and OK with its warning when nothing is chosen. The
// window copies the state into widgets; the job itself (printer or PDF file)
// is behind PrintJob.
#include <array>
#include <string>

#include "Report.h"
#include "model/Ui.h"

namespace tq::report {

// Language keys of the dialog's buttons (section "Msg"), and of the PDF button.
inline constexpr int kKeyOk = 9017;
inline constexpr int kKeyCancel = 9018;
inline constexpr int kKeyPdf = 29213;
inline constexpr int kKeyPdfFilter = 29214;  // "PDF files (*.pdf)|*.pdf|All files (*)|*"

// Carries out a print job of the chosen sections; true when it ran to its
// end (false when cancelled or failed).
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual bool Run(const Choices& choices) = 0;
};

// The choices of the last OK, kept for the whole run of the program.
Choices& LastPrintChoices();

// Where the ticks of the last OK are remembered for the next time: the
// user's mysetup.ini, section "Print", keys "Sections" (the sections by
// their command-line names, comma-separated) and "Details" (0 or 1).
inline constexpr const char* kPrintSettingsSection = "Print";

class PrintListModel {
 public:
  // settingsPath: the user's mysetup.ini; the dialog opens with the ticks
  // remembered there and OK remembers its ticks. Empty: nothing is
  // remembered and the dialog opens with nothing ticked.
  explicit PrintListModel(const Ui& ui, std::string settingsPath = {});

  std::string Title() const { return ui_.Text(kKeyDialogTitle); }
  std::string CheckCaption(int i) const { return ui_.Text(kKeySectionBase + i); }
  std::string DetailsCaption() const { return ui_.Text(kKeyDetails); }
  std::string Text(int key) const { return ui_.Text(key); }

  bool Checked(int i) const { return checks_[static_cast<std::size_t>(i)]; }
  bool DetailsChecked() const { return details_; }
  bool DetailsEnabled() const { return checks_[0]; }

  void SetCheck(int i, bool checked);
  // Ignored while the check is disabled.
  void SetDetails(bool checked);
  void SelectAll();
  void ClearAll();

  // OK (or the PDF button): with nothing chosen, the warning and false;
  // otherwise the choices are kept and the job runs. True when the dialog
  // closes: the job ran to its end.
  bool Ok(PrintJob& job);
  // The choices the checks show now.
  Choices Current() const;

 private:
  void Remember(const Choices& choices) const;

  const Ui& ui_;
  std::string settingsPath_;
  std::array<bool, kSectionCount> checks_{};
  bool details_ = false;
};

}  // namespace tq::report
