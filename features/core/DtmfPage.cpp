#include "DtmfPage.h"

#include <algorithm>
#include <cmath>

#include "FeatureEvents.h"
#include "FeatureNames.h"
#include "channels/core/PageGuard.h"
#include "model/NumberText.h"

namespace tq {

using namespace dtmf;

namespace {

Integer* ListField(DtmfRecord& d, int list) {
  Integer* const fields[kListCount] = {&d.DtmfSpeed,   &d.FirstDigitTime, &d.FirstDigitDelay, &d.StarHashTime,
                                       &d.DKeySetting, &d.CallResponse,   &d.GroupCode,       &d.AutoResetTime};
  return fields[list];
}

constexpr const char* kListFields[kListCount] = {"DtmfSpeed",   "FirstDigitTime", "FirstDigitDelay",
                                                 "StarHashTime", "DKeySetting",   "CallResponse",
                                                 "GroupCode",   "AutoResetTime"};
constexpr const char* kCodeFields[kCodeBoxes] = {"Bot", "Eot", "Stun", "CodeTable[0]"};

// Characters that pass every box filter: control codes and DEL; no cut,
// paste or copy keys; nothing above 127.
bool PassesCommon(int code, int& result) {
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
  return TrimFixed(std::string_view(text).substr(0, text.find('\0')));
}

FrmDTMF::FrmDTMF(FeatureContext& ctx) : FeaturePage(ctx, kFeatureDtmf) {}

void FrmDTMF::Build() {
  caption_ = T(kKeyCaption);
  for (int key : kKeyTabs) tabs_.push_back(T(key));
  std::vector<std::string> items[kListCount];
  items[0] = NumberItems(50, 500, 50);
  items[1] = NumberItems(0, 1000, 100);
  items[2] = NumberItems(100, 2500, 100);
  items[3] = {"0", "100", "500", "1000"};
  items[4] = NumberItems(1, 16, 1, "s");
  items[4].insert(items[4].begin(), T(kKeyDOff));
  items[5] = {T(kKeyNone), T(18044), T(18045)};
  items[6] = {T(kKeyNone), "A", "B", "C", "D", "*", "#"};
  items[7] = NumberItems(1, 15, 1, "s");
  items[7].insert(items[7].begin(), T(kKeyNone));

  auto list = [&](int k, int tab, int column, int row) {
    lists_[k] = Add(ListControl("Combo" + std::to_string(k), T(kListLabelKeys[k]),
                                std::string("Settings.Dtmf.") + kListFields[k], items[k], {column, row, tab}));
  };
  auto box = [&](const std::string& name, const std::string& label, const std::string& field, int maxLength,
                 int tab, int column, int row) {
    return Add(BoxControl(name, label, "Settings.Dtmf." + field, maxLength, {column, row, tab}));
  };

  // Tab 1: the times and the side tone, then the PTT-ID codes.
  for (int k = 0; k < 5; ++k) list(k, 0, 0, k);
  sideTone_ = Add(CheckControl("Check1", T(kKeySideTone), "Settings.Dtmf.SideTone", {0, 5}));
  for (int k = 0; k < 2; ++k)
    codeBoxes_[k] = box("txtCode" + std::to_string(k), T(kCodeLabelKeys[k]), kCodeFields[k], kMaxCode, 0, 1, k);
  // Tab 2: own ID, the decoder lists, stun and kill codes.
  idBox_ = box("txtOwnId", T(kKeyOwnId), "OwnId", kMaxId, 1, 0, 0);
  C(idBox_).selectAllOnEntry = true;
  list(5, 1, 0, 1);
  list(6, 1, 0, 2);
  list(7, 1, 0, 3);
  for (int k = 2; k < 4; ++k)
    codeBoxes_[k] = box("txtCode" + std::to_string(k), T(kCodeLabelKeys[k]), kCodeFields[k], kMaxCode, 1, 1, k - 2);
  // Tab 3: the sixteen group-call codes.
  for (int n = 1; n <= kGroupBoxes; ++n)
    groupBoxes_[n - 1] = box("txtGroup" + std::to_string(n), std::to_string(n),
                             "CodeTable[" + std::to_string(n) + "]", kMaxCode, 2, (n - 1) / 8, (n - 1) % 8);
}

void FrmDTMF::Show() {
  const DtmfRecord d = Image().Settings.Dtmf;
  DtmfRecord copy = d;
  for (int k = 0; k < 4; ++k) SelectByText(lists_[k], std::to_string(*ListField(copy, k) * kTimeUnitMs));
  for (int k = 4; k < kListCount; ++k) Select(lists_[k], *ListField(copy, k));
  if (d.SideTone == 1) SetCheck(sideTone_, true);

  int idLength = d.OwnIdLength;
  if (idLength > kMaxId || idLength < kMinId) idLength = kMinId;
  C(idBox_).text = d.OwnId.Raw().substr(0, static_cast<std::size_t>(idLength));

  auto showCode = [&](int id, const DtmfCode& code) {
    int length = code.Length;
    if (length > kMaxCode || length < 0) length = 0;
    SetText(id, code.Code.Raw().substr(0, static_cast<std::size_t>(length)));
  };
  showCode(codeBoxes_[0], d.Bot);
  showCode(codeBoxes_[1], d.Eot);
  showCode(codeBoxes_[2], d.Stun);
  showCode(codeBoxes_[3], d.CodeTable[0]);
  for (int n = 1; n <= kGroupBoxes; ++n) showCode(groupBoxes_[n - 1], d.CodeTable[static_cast<std::size_t>(n)]);
}

int FrmDTMF::FilterKey(int id, int code) const {
  return id == idBox_ ? DtmfIdKey(code) : DtmfCodeKey(code);
}

void FrmDTMF::Picked(int id) {
  for (int k = 0; k < kListCount; ++k) {
    if (lists_[k] != id) continue;
    const FeatureControl& c = At(id);
    if (c.selected < 0) return;
    DtmfRecord& d = Image().Settings.Dtmf;
    if (k < 4)
      *ListField(d, k) = static_cast<Integer>(std::lround(NumericValue(c.Shown()) / kTimeUnitMs));
    else
      *ListField(d, k) = static_cast<Integer>(c.selected);
    return;
  }
}

void FrmDTMF::Clicked(int id) {
  if (id == sideTone_) Image().Settings.Dtmf.SideTone = At(id).checked ? 1 : 0;
}

DtmfCode* FrmDTMF::CodeOf(int id) {
  DtmfRecord& d = Image().Settings.Dtmf;
  if (id == codeBoxes_[0]) return &d.Bot;
  if (id == codeBoxes_[1]) return &d.Eot;
  if (id == codeBoxes_[2]) return &d.Stun;
  if (id == codeBoxes_[3]) return &d.CodeTable[0];
  for (int n = 1; n <= kGroupBoxes; ++n)
    if (id == groupBoxes_[n - 1]) return &d.CodeTable[static_cast<std::size_t>(n)];
  return nullptr;
}

void FrmDTMF::Edited(int id) {
  if (id == idBox_) {
    idPending_ = true;
    return;
  }
  DtmfCode* code = CodeOf(id);
  if (!code) return;
  const std::string value = CodeBoxValue(At(id).text);
  code->Length = static_cast<Integer>(value.size());
  code->Code = value;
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
  DtmfRecord& d = Image().Settings.Dtmf;
  d.OwnIdLength = static_cast<Integer>(text.size());
  d.OwnId = text;
}

}  // namespace tq
