/*
 * Holds the print list dialog's ticks, loads and saves them in an ini file, and runs the print job
 * on OK. The constructor reads the remembered ticks and the setters change them. Current turns
 * them into Choices, and Ok checks, keeps and remembers those before handing them to the job.
 */
#include "PrintListModel.h"

#include <sstream>

#include "platform/core/IniFile.h"

namespace tq::report {

namespace {
constexpr const char* kSectionsKey = "Sections";
constexpr const char* kDetailsKey = "Details";
}  // namespace

PrintListModel::PrintListModel(const Ui& ui, std::string settingsPath)
    : ui_(ui), settingsPath_(std::move(settingsPath)) {
  if (settingsPath_.empty()) return;
  // Names this version does not know are passed over.
  std::stringstream names(ini::Read(settingsPath_, kPrintSettingsSection, kSectionsKey));
  std::string name;
  while (std::getline(names, name, ',')) {
    Section s;
    if (SectionOfName(name, s)) checks_[static_cast<std::size_t>(s)] = true;
  }
  // A missing key reads as 0. Any stored value other than 1 leaves details unticked.
  details_ = ini::ReadInt(settingsPath_, kPrintSettingsSection, kDetailsKey, 0) == 1;
}

void PrintListModel::Remember(const Choices& choices) const {
  if (settingsPath_.empty()) return;
  std::string names;
  for (int i = 0; i < kSectionCount; ++i)
    if (choices.sections[static_cast<std::size_t>(i)]) names += (names.empty() ? "" : ",") + std::string(SectionName(static_cast<Section>(i)));
  // A settings file that cannot be written only costs the ticks next time.
  ini::Write(settingsPath_, kPrintSettingsSection, kSectionsKey, names);
  ini::Write(settingsPath_, kPrintSettingsSection, kDetailsKey, choices.details ? "1" : "0");
}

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
  // The choices are kept and saved before the job runs, so they stay even when the job is
  // cancelled or fails.
  LastPrintChoices() = choices;
  Remember(choices);
  return job.Run(choices);
}

}  // namespace tq::report
