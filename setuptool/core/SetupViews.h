#pragma once
// What the setup tool's window model needs from its window: message boxes,
// the protection dialog, and a nudge to show the model again.
#include <string>

#include "setuptool/core/ProtectDialogModel.h"
#include "setuptool/core/SetupComm.h"
#include "setuptool/core/SetupTexts.h"

namespace tq::setup {

enum class BoxIcon { Information, Error, Exclamation };

class SetupViews {
 public:
  virtual ~SetupViews() = default;
  // A message box with OK, the detail (when there is one) on the lines
  // below the text; returns when it is closed.
  virtual void Message(Txt text, BoxIcon icon, const std::string& detail = {}) = 0;
  // A transfer failed: an error box with its words (what failed, where, and
  // what a write left on the radio); returns when it is closed.
  virtual void Failure(const SetupOutcome& outcome, const std::string& text) = 0;
  // FrmProtectPassWord, modal: returns when the user closed it (the model's
  // Ok or Cancel has run by then).
  virtual void ProtectDialog(ProtectDialogModel& dialog) = 0;
  // The model changed: every control shows it again.
  virtual void Refresh() = 0;
};

}  // namespace tq::setup
