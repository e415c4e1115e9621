#pragma once
// FrmPassWord without a window. It collects the radio password for the
// transfers, or, in access-code mode, the code that guards the lock and
// factory toggles (then the radio password is not touched).
#include <string>

#include "link/LinkPorts.h"
#include "model/Ui.h"

namespace tq {

struct AccessCodeState {
  bool AccessCodeMode = false;
  std::string AccessCodeEntry;
};

class PasswordDialogModel {
 public:
  PasswordDialogModel(PasswordState& password, AccessCodeState& access, const TextSource& texts)
      : password_(password), access_(access), texts_(texts) {}

  // Opening: PasswordAccepted := false; outside access-code mode the entry
  // box starts with RadioPassword and every closing counts as accepted.
  void Open();
  const std::string& InitialEntry() const { return initial_; }
  std::string Title() const { return texts_.Text(23100); }
  std::string Label() const { return texts_.Text(23101); }
  std::string OkCaption() const { return texts_.Text(9017); }
  std::string CancelCaption() const { return texts_.Text(9018); }

  // OK with the typed text: cut at the first NUL, trailing blanks removed.
  void Ok(const std::string& typed);
  // Cancel stores nothing.
  void Cancel() {}

 private:
  PasswordState& password_;
  AccessCodeState& access_;
  const TextSource& texts_;
  std::string initial_;
};

}  // namespace tq
