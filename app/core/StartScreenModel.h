#pragma once
// The start screen and the about window without windows.
#include <string>

#include "model/Ui.h"

namespace tq {

inline constexpr int kStartTimerMs = 2000;

// "StartE.jpg" for English, "StartC.jpg" for Chinese, none for any other language.
std::string StartPictureFile(int languageNumber);

// The start screen opens the main window once: on the timer or on the first
// click on the picture, whichever comes first.
class StartScreenModel {
 public:
  // Load: the timer runs from now on.
  void Load() { timerEnabled_ = true; }
  bool TimerEnabled() const { return timerEnabled_; }
  // Timer elapsed or picture clicked: true the first time only, when the
  // caller opens the main window and unloads the start screen.
  bool Elapsed() {
    timerEnabled_ = false;
    if (done_) return false;
    done_ = true;
    return true;
  }

 private:
  bool timerEnabled_ = false;
  bool done_ = false;
};

// The about window's texts: caption, title, version, description, disclaimer, OK.
struct AboutTexts {
  std::string caption, title, version, description, disclaimer, ok;
};
AboutTexts LoadAboutTexts(const TextSource& texts);

}  // namespace tq
