#pragma once
// The language dialog without a window: caption 23000, label 23001, the two
// entries 23002 (English) and 23003 (Chinese); OK changes the language
// number and file and always writes "CurrentLanguage".
#include <string>

#include "AppCore.h"

namespace tq {

class LanguageDialogModel {
 public:
  explicit LanguageDialogModel(AppCore& app) : app_(app) {}

  // The entry of the current language (-1 when it has none).
  void Open();
  std::string Caption() const { return app_.texts.Text(23000); }
  std::string Label() const { return app_.texts.Text(23001); }
  // Each language's name in that language (its own file's text 23002 or
  // 23003), so a user can find their language whatever is shown now.
  std::string Item(int entry) const;
  std::string OkCaption() const { return app_.texts.Text(9017); }
  std::string CancelCaption() const { return app_.texts.Text(9018); }
  static constexpr int kItemCount = 2;

  int Selected() const { return selected_; }
  void Select(int entry) { selected_ = entry; }

  // OK: true when the language changed.
  bool Ok();
  int PreviousLanguage() const { return previous_; }

 private:
  AppCore& app_;
  int selected_ = -1;
  int previous_ = 0;
};

}  // namespace tq
