#include "AlertPage.h"

#include <cstdlib>

#include "FeatureNames.h"
#include "ScanPage.h"

namespace tq {

using namespace alert;

namespace {
constexpr const char* kFields[kListCount] = {"AlarmType",   "AlarmIdType",        "AlarmIdCode", "AlarmTime",
                                             "AlarmTxTime", "AlarmRxTime",        "AlarmChannelSelect",
                                             "AlarmGroup",  "AlarmChannel",       "AlarmCycle",  ""};
}  // namespace

std::vector<std::string> AlarmCodeItems(const DtmfRecord& dtmf) {
  std::vector<std::string> items;
  for (int n = 1; n < kDtmfCodeTableSize; ++n)
    if (dtmf.CodeTable[static_cast<std::size_t>(n)].Length > 0) items.push_back(kCodePrefix + std::to_string(n));
  return items;
}

FrmAlert::FrmAlert(FeatureContext& ctx) : FeaturePage(ctx, kFeatureAlert) {}

void FrmAlert::Build() {
  caption_ = T(kKeyCaption);
  std::vector<std::string> items[kListCount];
  items[0] = {T(27030), T(27031), T(27032), T(27033)};
  items[1] = {T(27037), T(27038)};
  items[3] = items[4] = items[5] = NumberItems(1, 255);
  items[6] = {T(27034), T(27035)};
  items[9] = NumberItems(1, 255);
  items[9].insert(items[9].begin(), T(27036));
  items[10] = {T(scan::kKeyOff), T(scan::kKeyOn)};
  // Left: the switch, type, identity code and times; right: channel and cycles.
  const int columns[kListCount] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0};
  const int rows[kListCount] = {1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 0};
  for (int k = 0; k < kListCount; ++k) {
    Add(ListControl("Combo" + std::to_string(k), T(kKeyLabel + k),
                    k == kListSwitch ? std::string("SideRecord.Flag") : std::string("Settings.Alert.") + kFields[k],
                    items[k], {columns[k], rows[k]}));
  }
}

int FrmAlert::CodeShown() const {
  const std::string shown = At(ListId(kListIdCode)).Shown();
  if (shown.size() < 2 || shown.rfind(kCodePrefix, 0) != 0) return 0;
  return std::atoi(shown.c_str() + 1);
}

void FrmAlert::Show() {
  AlertRecord& a = Image().Settings.Alert;
  Select(ListId(kListType), a[AlarmType]);
  Select(ListId(kListIdType), a[AlarmIdType]);
  SetItems(ListId(kListIdCode), At(ListId(kListIdType)).selected == 1 ? AlarmCodeItems(Image().Settings.Dtmf)
                                                                       : std::vector<std::string>{});
  SelectByText(ListId(kListIdCode), kCodePrefix + std::to_string(a[AlarmIdCode]));
  for (int k = 3; k <= 5; ++k) Select(ListId(k), a[static_cast<std::size_t>(k)] - 1);
  Select(ListId(kListChannelSelect), a[AlarmChannelSelect]);
  ShowChannelRef(ListId(kListGroup), ListId(kListChannel), a[AlarmGroup]);
  Select(ListId(kListCycle), a[AlarmCycle]);
  Select(ListId(kListSwitch), Doc().workingSide.Flag);
}

void FrmAlert::ReshowByCh() {
  ShowChannelRef(ListId(kListGroup), ListId(kListChannel), Image().Settings.Alert[AlarmGroup]);
  Changed();
}

void FrmAlert::GroupCodesChanged() {
  if (At(ListId(kListIdType)).selected != 1) return;
  const std::string previous = At(ListId(kListIdCode)).Shown();
  SetItems(ListId(kListIdCode), AlarmCodeItems(Image().Settings.Dtmf));
  SelectByText(ListId(kListIdCode), previous);
  // No defined code is left: none is sent.
  if (At(ListId(kListIdCode)).items.empty()) Image().Settings.Alert[AlarmIdCode] = 0;
  Changed();
}

void FrmAlert::TypeRule() {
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
      a[AlarmType] = static_cast<Byte>(position);
      return;
    case kListIdType:
      SetItems(ListId(kListIdCode), position == 1 ? AlarmCodeItems(Image().Settings.Dtmf) : std::vector<std::string>{});
      if (position == 1) SelectByText(ListId(kListIdCode), kCodePrefix + std::to_string(a[AlarmIdCode]));
      a[AlarmIdCode] = static_cast<Byte>(position == 1 ? CodeShown() : 0);
      a[AlarmIdType] = static_cast<Byte>(position);
      return;
    case kListIdCode: a[AlarmIdCode] = static_cast<Byte>(a[AlarmIdType] == 0 ? 0 : CodeShown()); return;
    case 3:
    case 4:
    case 5: a[static_cast<std::size_t>(id)] = static_cast<Byte>(position + 1); return;
    case kListChannelSelect:
      ChannelSelectRule();
      a[AlarmChannelSelect] = static_cast<Byte>(position);
      return;
    case kListGroup: GroupPicked(ListId(kListGroup), ListId(kListChannel), a[AlarmGroup], a[AlarmChannel]); return;
    case kListChannel: a[AlarmChannel] = static_cast<Byte>(ShownNumber(id)); return;
    case kListCycle: a[AlarmCycle] = static_cast<Byte>(position); return;
    case kListSwitch:
      for (int k = 0; k < kListSwitch; ++k) C(ListId(k)).enabled = position != 0;
      if (position != 0) {
        TypeRule();
        ChannelSelectRule();
      }
      Doc().workingSide.Flag = static_cast<Byte>(position);
      return;
    default: return;
  }
}

}  // namespace tq
