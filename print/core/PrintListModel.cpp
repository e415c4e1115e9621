#include "PrintListModel.h"

namespace tq::report {

Choices& LastPrintChoices() {
  static Choices choices;
  return choices;
}

void PrintListModel::SetCheck(int i, bool checked) {
  if (i < 0 || i >= kSectionCount) return;
  checks_[static_cast<std::size_t>(i)] = checked;
}

void PrintListModel::SetDetails(bool checked) {
  if (DetailsEnabled()) details_ = checked;
}

void PrintListModel::SelectAll() { checks_.fill(true); }

void PrintListModel::ClearAll() { checks_.fill(false); }

Choices PrintListModel::Current() const {
  Choices c;
  c.sections = checks_;
  // A ticked but disabled details check does not count.
  c.details = details_ && DetailsEnabled();
  return c;
}

bool PrintListModel::Ok(PrintJob& job) {
  const Choices choices = Current();
  if (!choices.Any()) {
    ui_.Show(kKeyNothingChosen, Buttons::Ok, Icon::Exclamation);
    return false;
  }
  LastPrintChoices() = choices;
  return job.Run(choices);
}

}  // namespace tq::report
