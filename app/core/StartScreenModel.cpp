/*
 * Chooses the start picture by language and reads the about window's six texts from consecutive
 * keys.
 */
#include "StartScreenModel.h"

#include "AppSettings.h"

namespace tq {

std::string StartPictureFile(int languageNumber) {
  if (languageNumber == kEnglish) return "StartE.jpg";
  if (languageNumber == kChinese) return "StartC.jpg";
  // Any other language gets an empty name.
  return {};
}

AboutTexts LoadAboutTexts(const TextSource& t) {
  return AboutTexts{t.Text(24000), t.Text(24001), t.Text(24002),
                    t.Text(24003), t.Text(24004), t.Text(24005)};
}

}  // namespace tq
