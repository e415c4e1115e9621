/*
 * Shows each message line trimmed in its box and writes every edit straight back as a fixed-length
 * line of the working image.
 */
#include "MessagePage.h"

#include "FeatureNames.h"

namespace tq {

using namespace message;

FixedText<kLineLength> MessageLineValue(const std::string& text) {
  // Text of kLineLength-1 characters or more goes in as it is; shorter text gets a NUL after it,
  // so the stored line ends there.
  if (text.size() > kLineLength - 1) return FixedText<kLineLength>(text);
  std::string line = text;
  line.push_back('\0');
  return FixedText<kLineLength>(line);  // padded with blanks
}

FrmEMG::FrmEMG(FeatureContext& ctx) : FeaturePage(ctx, kWindowMessage) {}

void FrmEMG::Build() {
  caption_ = T(kKeyCaption);
  for (int i = 0; i < kMessageLineCount; ++i) AddControl("Text" + std::to_string(i + 1), {0, i});
}

void FrmEMG::Show() {
  for (int i = 0; i < kMessageLineCount; ++i)
    SetText(LineId(i), TrimFixed(At(LineId(i)).entry->Text(Image(), Doc().workingSide)));
}

void FrmEMG::Edited(int id) {
  if (id < 0 || id >= kMessageLineCount) return;
  At(id).entry->SetText(Image(), Doc().workingSide, MessageLineValue(At(id).text).Raw());
}

}  // namespace tq
