/*
 * Decides where the password box's entry starts and where its typed text goes, using
 * AccessCodeMode to choose between the access code and the radio password.
 */
#include "PasswordDialogModel.h"

#include "model/FixedText.h"

namespace tq {

void PasswordDialogModel::Open() {
  password_.PasswordAccepted = false;
  initial_.clear();
  // In access-code mode the box opens empty, and acceptance stays false.
  if (!access_.AccessCodeMode) {
    initial_ = password_.RadioPassword;
    password_.PasswordAccepted = true;
  }
}

void PasswordDialogModel::Ok(const std::string& typed) {
  const std::string text = TrimFixed(typed);
  if (access_.AccessCodeMode)
    access_.AccessCodeEntry = text;
  else
    password_.RadioPassword = text;
}

}  // namespace tq
