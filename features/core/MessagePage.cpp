#include "MessagePage.h"

#include "FeatureNames.h"

namespace tq {

using namespace message;

FixedText<kLineLength> MessageLineValue(const std::string& text) {
  if (text.size() > kLineLength - 1) return FixedText<kLineLength>(text);
  std::string line = text;
  line.push_back('\0');
  return FixedText<kLineLength>(line);  // padded with blanks
}

FrmEMG::FrmEMG(FeatureContext& ctx) : FeaturePage(ctx, kFeatureMessage) {}

void FrmEMG::Build() {
  caption_ = T(kKeyCaption);
  for (int i = 0; i < kMessageLineCount; ++i) {
    Add(BoxControl("Text" + std::to_string(i + 1), "", "Settings.MessageLines[" + std::to_string(i) + "]",
                   kLineLength, {0, i}));
  }
}

void FrmEMG::Show() {
  for (int i = 0; i < kMessageLineCount; ++i)
    SetText(LineId(i), Image().Settings.MessageLines[static_cast<std::size_t>(i)].Trimmed());
}

void FrmEMG::Edited(int id) {
  if (id < 0 || id >= kMessageLineCount) return;
  Image().Settings.MessageLines[static_cast<std::size_t>(id)] = MessageLineValue(At(id).text);
}

}  // namespace tq
