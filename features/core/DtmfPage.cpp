/*
 * Provides the key filters and text handling of the DTMF page, whose three tabs hold lists, code
 * boxes and group-call boxes. Code and group-call boxes write their length and text straight into
 * their fields on every edit. Group-call edits are passed on as GroupCodesChanged when Events() is
 * present. The own-ID box instead stays pending until Committed calls CommitId, which falls back
 * to kEmptyId for text that is not numeric or not of an allowed length. CommitPending asks for
 * that commit while the page is open and the box enabled.
 */
#include "DtmfPage.h"

#include "FeatureEvents.h"
#include "FeatureNames.h"
#include "channels/core/PageGuard.h"
#include "model/NumberText.h"

namespace tq {

using namespace dtmf;

namespace {

// Characters that pass every box filter: control codes and DEL; no cut,
// paste or copy keys; nothing above 127.
bool PassesCommon(int code, int& result) {
  // The cut, paste and copy codes are tested before the control-code rule below, since they too
  // lie below 32. A return of true means the code is decided and result holds it, with -1 meaning
  // discard.
  if (code == kCtrlX || code == kCtrlV || code == kCtrlC || code > 127 || code < 0) {
    result = -1;
    return true;
  }
  if (code < 32 || code == 127) {
    result = code;
    return true;
  }
  return false;
}

}  // namespace

int DtmfCodeKey(int code) {
  int result = -1;
  if (PassesCommon(code, result)) return result;
  if (IsDigitCode(code) || code == '*' || code == '#') return code;
  // Lower-case a to d become upper case: 'b' gives 'B'.
  if (code >= 'a' && code <= 'd') return code - 'a' + 'A';
  if (code >= 'A' && code <= 'D') return code;
  return -1;
}

int DtmfIdKey(int code) {
  int result = -1;
  if (PassesCommon(code, result)) return result;
  return IsDigitCode(code) ? code : -1;
}

std::string CodeBoxValue(const std::string& text) {
  // Text after the first NUL is dropped before trimming; with no NUL the whole text is kept.
  return TrimFixed(std::string_view(text).substr(0, text.find('\0')));
}

FrmDTMF::FrmDTMF(FeatureContext& ctx) : FeaturePage(ctx, kWindowDtmf) {}

void FrmDTMF::Build() {
  caption_ = T(kKeyCaption);
  for (int key : kKeyTabs) tabs_.push_back(T(key));
  auto list = [&](int k, int tab, int column, int row) {
    lists_[k] = AddControl("Combo" + std::to_string(k), {column, row, tab});
  };
  auto code = [&](int k, int tab, int column, int row) {
    codeBoxes_[k] = AddControl("txtCode" + std::to_string(k), {column, row, tab});
  };

  // Tab 1: the times and the side tone, then the PTT-ID codes.
  for (int k = 0; k < 5; ++k) list(k, 0, 0, k);
  sideTone_ = AddControl("Check1", {0, 5});
  for (int k = 0; k < 2; ++k) code(k, 0, 1, k);
  // Tab 2: own ID, the decoder lists, stun and kill codes.
  idBox_ = AddControl("txtOwnId", {0, 0, 1});
  C(idBox_).selectAllOnEntry = true;
  list(5, 1, 0, 1);
  list(6, 1, 0, 2);
  list(7, 1, 0, 3);
  for (int k = 2; k < 4; ++k) code(k, 1, 1, k - 2);
  // Tab 3: the sixteen group-call codes.
  for (int n = 1; n <= kGroupBoxes; ++n)
    groupBoxes_[n - 1] = AddControl("txtGroup" + std::to_string(n), {(n - 1) / 8, (n - 1) % 8, 2});
}

void FrmDTMF::Show() {
  for (int k = 0; k < kListCount; ++k) ShowStored(lists_[k]);
  if (Stored(sideTone_) == 1) SetCheck(sideTone_, true);

  const RadioImage& image = Image();
  const SideRecord& side = Doc().workingSide;
  const fields::Field& id = *At(idBox_).entry;
  int idLength = fields::Get(id.countedBy).Number(image, side);
  // A stored ID length outside kMinId..kMaxId shows kMinId characters.
  if (idLength > kMaxId || idLength < kMinId) idLength = kMinId;
  C(idBox_).text = id.Text(image, side).substr(0, static_cast<std::size_t>(idLength));

  auto showCode = [&](int box) {
    const fields::Field& code = *At(box).entry;
    int length = code.Number(image, side);
    // An out-of-range code length shows the box empty.
    if (length > kMaxCode || length < 0) length = 0;
    SetText(box, code.Text(image, side).substr(0, static_cast<std::size_t>(length)));
  };
  for (int box : codeBoxes_) showCode(box);
  for (int box : groupBoxes_) showCode(box);
}

int FrmDTMF::FilterKey(int id, int code) const {
  return id == idBox_ ? DtmfIdKey(code) : DtmfCodeKey(code);
}

void FrmDTMF::Picked(int id) {
  for (int k = 0; k < kListCount; ++k)
    if (lists_[k] == id) StorePicked(id);
}

void FrmDTMF::Clicked(int id) {
  if (id == sideTone_) Store(id, At(id).checked ? 1 : 0);
}

void FrmDTMF::Edited(int id) {
  if (id == idBox_) {
    idPending_ = true;
    return;
  }
  const fields::Field* code = At(id).entry;
  // Only fields stored as codes are written. The length goes in before the text, and both come
  // from the trimmed value.
  if (!code || code->storage != fields::Storage::Code) return;
  const std::string value = CodeBoxValue(At(id).text);
  code->SetNumber(Image(), Doc().workingSide, static_cast<int>(value.size()));
  code->SetText(Image(), Doc().workingSide, value);
  // Group boxes are recognised by an id between the first and the last group box.
  if (id >= groupBoxes_[0] && id <= groupBoxes_[kGroupBoxes - 1] && Events()) Events()->GroupCodesChanged();
}

void FrmDTMF::Committed(int id) {
  if (id == idBox_) CommitId();
}

void FrmDTMF::CommitPending() {
  if (IsOpen() && idPending_ && Enabled(idBox_)) Commit(idBox_);
}

void FrmDTMF::CommitId() {
  idPending_ = false;
  std::string text = At(idBox_).text;
  const int n = static_cast<int>(text.size());
  if (n > kMaxId || n < kMinId || !IsNumeric(text)) text = kEmptyId;
  C(idBox_).text = text;
  const fields::Field& id = *At(idBox_).entry;
  fields::Get(id.countedBy).SetNumber(Image(), Doc().workingSide, static_cast<int>(text.size()));
  id.SetText(Image(), Doc().workingSide, text);
}

}  // namespace tq
