/*
 * Drives the alert page's eleven lists against the alert record of the working settings. Build
 * places the lists and leaves the identity-code, group and channel lists empty. Show fills them
 * from the record, and fills the identity-code list only when identity type 1 is chosen. Picked
 * stores each choice and applies the enabling rules again. GroupCodesChanged rebuilds the
 * identity-code list after the DTMF group-call codes change.
 */
#include "AlertPage.h"

#include <cstdlib>

#include "FeatureNames.h"

namespace tq {

using namespace alert;

std::vector<std::string> AlarmCodeItems(const DtmfRecord& dtmf) {
  std::vector<std::string> items;
  // Entry 0 of the code table is skipped; code 3 with a non-zero length gives "M3".
  for (int n = 1; n < kDtmfCodeTableSize; ++n)
    if (dtmf.CodeTable[static_cast<std::size_t>(n)].Length > 0) items.push_back(kCodePrefix + std::to_string(n));
  return items;
}

FrmAlert::FrmAlert(FeatureContext& ctx) : FeaturePage(ctx, kWindowAlert) {}

void FrmAlert::Build() {
  caption_ = T(kKeyCaption);
  // Left: the switch, type, identity code and times; right: channel and cycles.
  const int columns[kListCount] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0};
  const int rows[kListCount] = {1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 0};
  for (int k = 0; k < kListCount; ++k) AddControl("Combo" + std::to_string(k), {columns[k], rows[k]});
  // Built from the document: the defined group-call codes, the groups and
  // channels that exist.
  for (int k : {kListIdCode, kListGroup, kListChannel}) SetItems(ListId(k), {});
}

int FrmAlert::CodeShown() const {
  const std::string shown = At(ListId(kListIdCode)).Shown();
  // Anything other than the prefix followed by at least one character gives 0; "M12" gives 12.
  if (shown.size() < 2 || shown.rfind(kCodePrefix, 0) != 0) return 0;
  return std::atoi(shown.c_str() + 1);
}

void FrmAlert::Show() {
  AlertRecord& a = Image().Settings.Alert;
  ShowStored(ListId(kListType));
  ShowStored(ListId(kListIdType));
  // The identity type is shown first because it decides whether the code list has items to select
  // from.
  SetItems(ListId(kListIdCode), At(ListId(kListIdType)).selected == 1 ? AlarmCodeItems(Image().Settings.Dtmf)
                                                                       : std::vector<std::string>{});
  SelectByText(ListId(kListIdCode), kCodePrefix + std::to_string(a[AlarmIdCode]));
  for (int k = 3; k <= 5; ++k) ShowStored(ListId(k));
  ShowStored(ListId(kListChannelSelect));
  ShowChannelRef(ListId(kListGroup), ListId(kListChannel), a[AlarmGroup]);
  ShowStored(ListId(kListCycle));
  ShowStored(ListId(kListSwitch));
}

void FrmAlert::ReshowByCh() {
  ShowChannelRef(ListId(kListGroup), ListId(kListChannel), Image().Settings.Alert[AlarmGroup]);
  Changed();
}

void FrmAlert::GroupCodesChanged() {
  if (At(ListId(kListIdType)).selected != 1) return;
  const std::string previous = At(ListId(kListIdCode)).Shown();
  SetItems(ListId(kListIdCode), AlarmCodeItems(Image().Settings.Dtmf));
  // Selects again the code that was shown before the rebuild.
  SelectByText(ListId(kListIdCode), previous);
  // No defined code is left: none is sent.
  if (At(ListId(kListIdCode)).items.empty()) Image().Settings.Alert[AlarmIdCode] = 0;
  Changed();
}

void FrmAlert::TypeRule() {
  // Type 0 enables only list 3; any other type disables list 3 and enables lists 1, 2, 4 and 5.
  const bool local = At(ListId(kListType)).selected == 0;
  C(ListId(3)).enabled = local;
  for (int k : {1, 2, 4, 5}) C(ListId(k)).enabled = !local;
}

void FrmAlert::ChannelSelectRule() {
  const bool assigned = At(ListId(kListChannelSelect)).selected == 0;
  C(ListId(kListGroup)).enabled = C(ListId(kListChannel)).enabled = assigned;
}

void FrmAlert::Picked(int id) {
  AlertRecord& a = Image().Settings.Alert;
  const int position = At(id).selected;
  switch (id) {
    case kListType:
      TypeRule();
      StorePicked(id);
      return;
    case kListIdType:
      SetItems(ListId(kListIdCode), position == 1 ? AlarmCodeItems(Image().Settings.Dtmf) : std::vector<std::string>{});
      if (position == 1) SelectByText(ListId(kListIdCode), kCodePrefix + std::to_string(a[AlarmIdCode]));
      // Any other identity type stores code 0.
      Store(ListId(kListIdCode), position == 1 ? CodeShown() : 0);
      StorePicked(id);
      return;
    case kListIdCode: Store(id, a[AlarmIdType] == 0 ? 0 : CodeShown()); return;
    case 3:
    case 4:
    case 5: StorePicked(id); return;
    case kListChannelSelect:
      ChannelSelectRule();
      StorePicked(id);
      return;
    case kListGroup: GroupPicked(ListId(kListGroup), ListId(kListChannel), a[AlarmGroup], a[AlarmChannel]); return;
    case kListChannel: Store(id, ShownNumber(id)); return;
    case kListCycle: StorePicked(id); return;
    case kListSwitch:
      // Switching on enables lists 0 to 9 all at once, so the type and channel-select rules run
      // afterwards to disable again the lists they govern. Switching off leaves them all disabled.
      for (int k = 0; k < kListSwitch; ++k) C(ListId(k)).enabled = position != 0;
      if (position != 0) {
        TypeRule();
        ChannelSelectRule();
      }
      StorePicked(id);
      return;
    default: return;
  }
}

}  // namespace tq
