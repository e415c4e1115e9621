#include "ScanPage.h"

#include "FeatureEvents.h"
#include "FeatureNames.h"

namespace tq {

using namespace scan;

namespace {
constexpr const char* kFields[kListCount] = {"ScanMode",      "PriorityMode",  "Priority1Group",   "Priority1Channel",
                                             "Priority2Group", "Priority2Channel", "RevertChoice", "ScanBackTimeA",
                                             "ScanBackTimeB", "RxResumeDelay", "TxResumeDelay"};
constexpr int kFieldIndex[kListCount] = {ScanMode,       PriorityMode,     Priority1Group, Priority1Channel,
                                         Priority2Group, Priority2Channel, RevertChoice,   ScanBackTimeA,
                                         ScanBackTimeB,  RxResumeDelay,    TxResumeDelay};
constexpr int kBackBase = 5;    // scan-back times: item k is (k + 5) tenths
constexpr int kResumeBase = 1;  // resume delays: item k is (k + 1) tenths
}  // namespace

FrmScan::FrmScan(FeatureContext& ctx) : FeaturePage(ctx, kFeatureScan) {}

void FrmScan::Build() {
  caption_ = T(kKeyCaption);
  const std::string p = T(kKeyPriority);
  const std::string selected = T(26032), talkback = T(26033);
  master_ = {selected, selected + " + " + talkback, p + "1", p + "2", T(26034), T(26035),
             p + "1" + " + " + talkback, p + "2" + " + " + talkback};
  std::vector<std::string> items[kListCount];
  items[0] = {T(kKeyOff), T(kKeyOn)};
  items[1] = {T(kKeyOff), p + "1", p + "2", p + "1" + " + " + p + "2"};
  items[7] = items[8] = TenthsItems(5, 50);
  items[9] = items[10] = TenthsItems(1, 50);
  // Left: scanning, priority and revert; right: the times and the tone.
  const int columns[kListCount] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  const int rows[kListCount] = {0, 1, 2, 2, 3, 3, 4, 0, 1, 2, 3};
  for (int k = 0; k < kListCount; ++k) {
    FeatureControl c = ListControl("Combo" + std::to_string(k), kListLabelKeys[k] ? T(kListLabelKeys[k]) : std::string(),
                                   std::string("Settings.Scan.") + kFields[k], items[k], {columns[k], rows[k]});
    c.joinPrevious = k == 3 || k == 5;  // the channel list stands beside its group list
    Add(std::move(c));
  }
  Add(CheckControl("Check1", T(kKeyTone), "Settings.Scan.ScanEntryTone", {1, 4}));
}

void FrmScan::Show() {
  ScanRecord& s = Image().Settings.Scan;
  Select(ListId(0), s[ScanMode]);
  Select(ListId(1), s[PriorityMode]);
  ShowChannelRef(ListId(2), ListId(3), s[Priority1Group]);
  ShowChannelRef(ListId(4), ListId(5), s[Priority2Group]);
  for (int k = 2; k <= 5; ++k) C(ListId(k)).enabled = false;
  InitRevertList();
  SelectRevert();
  Select(ListId(7), s[ScanBackTimeA] - kBackBase);
  Select(ListId(8), s[ScanBackTimeB] - kBackBase);
  Select(ListId(9), s[RxResumeDelay] - kResumeBase);
  Select(ListId(10), s[TxResumeDelay] - kResumeBase);
  if (s[ScanEntryTone] > 1) s[ScanEntryTone] = 0;
  if (s[ScanEntryTone] == 1) SetCheck(ToneId(), true);
  EnableRule();
}

void FrmScan::ReshowByCh() {
  ScanRecord& s = Image().Settings.Scan;
  ShowChannelRef(ListId(2), ListId(3), s[Priority1Group]);
  ShowChannelRef(ListId(4), ListId(5), s[Priority2Group]);
  Changed();
}

int FrmScan::Mode() const {
  const int m = At(ListId(1)).selected;
  return m < 0 ? 0 : m;
}

void FrmScan::InitRevertList() {
  const int mode = Mode();
  std::vector<std::string> items;
  for (int position : kRevertOffered[mode]) items.push_back(master_[static_cast<std::size_t>(position)]);
  SetItems(ListId(6), std::move(items));
  const bool first = mode == 1 || mode == 3, second = mode == 2 || mode == 3;
  if (first) C(ListId(2)).enabled = C(ListId(3)).enabled = true;
  if (second) C(ListId(4)).enabled = C(ListId(5)).enabled = true;
}

void FrmScan::SelectRevert() {
  const int choice = Image().Settings.Scan[RevertChoice];
  SelectByText(ListId(6), master_[static_cast<std::size_t>(choice >= 0 && choice < kMasterCount ? choice : 0)]);
}

void FrmScan::EnableRule() {
  const bool on = At(ListId(0)).selected == 1;
  for (int k = 1; k < kListCount; ++k) C(ListId(k)).enabled = on;
  C(ToneId()).enabled = on;
  if (!on) return;
  const int mode = Mode();
  if (mode == 0 || mode == 2) C(ListId(2)).enabled = C(ListId(3)).enabled = false;
  if (mode == 0 || mode == 1) C(ListId(4)).enabled = C(ListId(5)).enabled = false;
}

void FrmScan::Picked(int id) {
  ScanRecord& s = Image().Settings.Scan;
  const int position = At(id).selected;
  switch (id) {
    case 0:
      s[ScanMode] = static_cast<Byte>(position);
      if (position == 0) {
        // Without scanning no key may start it.
        KeyRecord& k = Image().Settings.Keys;
        for (Integer* f : {&k.Pf1LongFunction, &k.Pf1ShortFunction, &k.Pf2LongFunction, &k.Pf2ShortFunction})
          if (*f == kScanOffFunction) *f = 0;
        if (Events()) Events()->ScanTurnedOff();
      }
      EnableRule();
      return;
    case 1:
      InitRevertList();
      EnableRule();
      SelectRevert();
      s[PriorityMode] = static_cast<Byte>(position);
      return;
    case 2: GroupPicked(ListId(2), ListId(3), s[Priority1Group], s[Priority1Channel]); return;
    case 4: GroupPicked(ListId(4), ListId(5), s[Priority2Group], s[Priority2Channel]); return;
    case 3:
    case 5: s[kFieldIndex[id]] = static_cast<Byte>(ShownNumber(id)); return;
    case 6: {
      const int master = PositionOf(master_, At(id).Shown());
      s[RevertChoice] = static_cast<Byte>(master < 0 ? 0 : master);
      return;
    }
    case 7:
    case 8: s[kFieldIndex[id]] = static_cast<Byte>(position + kBackBase); return;
    case 9:
    case 10: s[kFieldIndex[id]] = static_cast<Byte>(position + kResumeBase); return;
    default: return;
  }
}

void FrmScan::Clicked(int id) {
  if (id == ToneId()) Image().Settings.Scan[ScanEntryTone] = At(id).checked ? 1 : 0;
}

}  // namespace tq
