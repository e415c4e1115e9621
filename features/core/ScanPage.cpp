/*
 * FrmScan turns the scan record into eleven lists and one tone check, and stores each pick back
 * into it. Build places the controls and keeps the full revert list as master_. Show fills the
 * controls from the record. Picked and Clicked write single picks. The priority mode in list 1
 * decides two things: which master_ entries list 6 offers, through kRevertOffered, and which
 * priority group and channel pair is enabled. Build must run before InitRevertList and
 * SelectRevert, which index master_.
 */
#include "ScanPage.h"

#include "FeatureEvents.h"
#include "FeatureNames.h"

namespace tq {

using namespace scan;

FrmScan::FrmScan(FeatureContext& ctx) : FeaturePage(ctx, kWindowScan) {}

void FrmScan::Build() {
  caption_ = T(kKeyCaption);
  // Left: scanning, priority and revert; right: the times and the tone.
  const int columns[kListCount] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  // Lists 2 and 3 share row 2, and lists 4 and 5 share row 3, so each channel list joins its group
  // list in the same cell.
  const int rows[kListCount] = {0, 1, 2, 2, 3, 3, 4, 0, 1, 2, 3};
  for (int k = 0; k < kListCount; ++k) {
    const int id = AddControl("Combo" + std::to_string(k), {columns[k], rows[k]});
    C(id).joinPrevious = k == 3 || k == 5;  // the channel list stands beside its group list
  }
  AddControl("Check1", {1, 4});
  // The revert master list; list 6 offers the entries the priority mode
  // allows, and the group and channel lists the channels that exist.
  master_ = At(ListId(6)).items;
  // master_ is copied before list 6 is emptied; in the other order master_ would be empty and
  // every lookup into it would fail.
  for (int k = 2; k <= 6; ++k) SetItems(ListId(k), {});
}

void FrmScan::Show() {
  ScanRecord& s = Image().Settings.Scan;
  ShowStored(ListId(0));
  ShowStored(ListId(1));
  ShowChannelRef(ListId(2), ListId(3), s[Priority1Group]);
  ShowChannelRef(ListId(4), ListId(5), s[Priority2Group]);
  // Lists 2 to 5 start disabled; InitRevertList enables the pairs the mode uses, and EnableRule at
  // the end applies scanning off.
  for (int k = 2; k <= 5; ++k) C(ListId(k)).enabled = false;
  InitRevertList();
  SelectRevert();
  for (int k = 7; k <= 10; ++k) ShowStored(ListId(k));
  // A stored tone above 1 is reset to 0 in the record itself; the check is only ever set here,
  // never cleared.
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

// No selection (-1) counts as mode 0, which also keeps the kRevertOffered index in range.
int FrmScan::Mode() const {
  const int m = At(ListId(1)).selected;
  return m < 0 ? 0 : m;
}

void FrmScan::InitRevertList() {
  const int mode = Mode();
  std::vector<std::string> items;
  // Example: mode 2 offers master positions 0, 1, 3, 4, 5 and 7, in that order.
  for (int position : kRevertOffered[mode]) items.push_back(master_[static_cast<std::size_t>(position)]);
  SetItems(ListId(6), std::move(items));
  // Mode 1 enables the first pair, mode 2 the second, mode 3 both, and mode 0 neither.
  const bool first = mode == 1 || mode == 3, second = mode == 2 || mode == 3;
  if (first) C(ListId(2)).enabled = C(ListId(3)).enabled = true;
  if (second) C(ListId(4)).enabled = C(ListId(5)).enabled = true;
}

void FrmScan::SelectRevert() {
  const int choice = Image().Settings.Scan[RevertChoice];
  // The entry is selected by text, so it is found wherever the mode puts it. Example: choice 3
  // under mode 2 is visible position 2. A choice outside 0..7 selects master entry 0.
  SelectByText(ListId(6), master_[static_cast<std::size_t>(choice >= 0 && choice < kMasterCount ? choice : 0)]);
}

void FrmScan::EnableRule() {
  // Only position 1 of list 0 counts as scanning on; then mode 0 disables both pairs, 1 the
  // second, 2 the first.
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
      StorePicked(id);
      // Position 0 is scanning off; any programmable key set to kScanOffFunction is cleared to 0.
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
      // The revert list is rebuilt before SelectRevert, so the stored choice is looked up among
      // the new mode's entries.
      InitRevertList();
      EnableRule();
      SelectRevert();
      StorePicked(id);
      return;
    case 2: GroupPicked(ListId(2), ListId(3), s[Priority1Group], s[Priority1Channel]); return;
    case 4: GroupPicked(ListId(4), ListId(5), s[Priority2Group], s[Priority2Channel]); return;
    case 3:
    case 5: Store(id, ShownNumber(id)); return;
    case 6: {
      // List 6 stores the master position, not the visible one; text not found in master_ stores
      // 0.
      const int master = PositionOf(master_, At(id).Shown());
      Store(id, master < 0 ? 0 : master);
      return;
    }
    case 7:
    case 8:
    case 9:
    case 10: StorePicked(id); return;
    default: return;
  }
}

void FrmScan::Clicked(int id) {
  // The check is stored as 1 or 0.
  if (id == ToneId()) Store(id, At(id).checked ? 1 : 0);
}

}  // namespace tq
