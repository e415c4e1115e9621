/*
 * Implements the channel editor: it fills its group, member and field lists, shows the stored
 * channel at the selected position, and writes each user change straight to the store with
 * SetChannelItem before showing the channel again. Every public step opens EDITOR_STEP, which
 * nests a ChangeScope on changeDepth_ (its callback reports to the listener through Changed) and a
 * store ActionScope. wandToSave_ is false while the page refills its own controls, so list and
 * check changes made then are not written back. Load attaches the editor to the store and Unload,
 * or the destructor, detaches it.
 */
#include "ChannelEditorPage.h"

#include <algorithm>

#include "PageGuard.h"
#include "model/ModShowFreFun.h"
#include "model/NumberText.h"

namespace tq {

namespace {
// The position a stored value selects: its own when in the list, else the first.
int PositionOf(int value, std::size_t count) {
  // A value outside the list selects 0: value 5 with 3 items gives 0, value 2 gives 2, and -1
  // gives 0.
  return value >= 0 && value < static_cast<int>(count) ? value : 0;
}

}  // namespace

// Each public step is one user action for the undo history as well.
#define EDITOR_STEP                                             \
  ChangeScope scope_(changeDepth_, [this] { Changed(); }); \
  ChannelStore::ActionScope action_(store_)

FrmCHInfoEdit::FrmCHInfoEdit(ChannelStore& store, ChannelsHost& host) : store_(store), host_(host) {
  checkEnabled_.fill(true);
}

void FrmCHInfoEdit::ReShowDocument() {
  // TableOpen chooses the source: with the table open the position comes from the store, otherwise
  // the editor's own lists set it.
  EDITOR_STEP;
  SetGridEditData(store_.TableOpen());
}

FrmCHInfoEdit::~FrmCHInfoEdit() {
  if (loaded_) {
    // The listener is cleared first, so the step inside Unload reports no change while the page is
    // being destroyed.
    listener_ = nullptr;
    Unload();
  }
}

void FrmCHInfoEdit::Changed() {
  if (listener_) listener_->PageChanged();
}

void FrmCHInfoEdit::RequestFocus(EditorFocus::Kind kind, int index) {
  focus_.kind = kind;
  focus_.index = index;
  // The serial changes on every request, so a window can tell a new request from an old one that
  // names the same box.
  ++focusSerial_;
}

// ---------------------------------------------------------------------------
// Life of the window

void FrmCHInfoEdit::Load() {
  EDITOR_STEP;
  RunStep(store_.GetUi(), "FrmCHInfoEdit_Form_Load", [&] {
    wandToSave_ = true;
    groupList_.items.clear();
    // Items "1".."8" and "1".."16" sit at positions 0..7 and 0..15, so member position p is row p
    // + 1.
    for (int g = 1; g <= 8; ++g) groupList_.items.push_back(std::to_string(g));
    memberList_.items.clear();
    for (int m = 1; m <= 16; ++m) memberList_.items.push_back(std::to_string(m));
    lists_[editor::kListAutoDial1].items = AutoDialItems();
    lists_[editor::kListAutoDial2].items = AutoDialItems();
    LoadTexts();
    // The lock mode is read only here; ApplyLock and the key and edit handlers rely on it.
    locked_ = host_.LockMode();
    loaded_ = true;
    // After this, store_.Editor() is this page, which selects the store-side busy-lock path in
    // ShowChannel.
    store_.AttachEditor(this);
  });
  // Runs after attaching, taking the shown position from the store.
  SetGridEditData(true);
}

void FrmCHInfoEdit::Unload() {
  EDITOR_STEP;
  // Unload does nothing a second time.
  if (!loaded_) return;
  loaded_ = false;
  store_.DetachEditor(this);
}

void FrmCHInfoEdit::LoadTexts() {
  caption_ = T(editor::kKeyCaption);
  groupLabel_ = T(editor::kKeyGroup);
  memberLabel_ = T(editor::kKeyMember);
  rxLabel_ = T(editor::kKeyRx);
  txLabel_ = T(store_.OffsetDisplay() ? editor::kKeyTxOffset : editor::kKeyTx);
  nameLabel_ = T(editor::kKeyName);
  idLabel_ = T(editor::kKeyIdCode);
  for (int k = 0; k < editor::kListCount; ++k) listLabels_[k] = T(editor::kListLabelKeys[k]);
  // Lists 8 and 10 share one label key, so their labels are told apart by a suffix.
  listLabels_[editor::kListAutoDial1] = T(editor::kKeyCall) + " 1";
  listLabels_[editor::kListAutoDial2] = T(editor::kKeyCall) + " 2";
  for (int k = 0; k < editor::kCheckCount; ++k) checkLabels_[k] = T(editor::kCheckLabelKeys[k]);
  // The busy-lock list is always a prefix of this master list, two or three items long.
  busyMaster_ = Items(editor::kBusyKeys, CountOf(editor::kBusyKeys));
}

std::vector<std::string> FrmCHInfoEdit::Items(const int* keys, int count) const {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(T(keys[i]));
  return items;
}

std::vector<std::string> FrmCHInfoEdit::ToneItems() const {
  std::vector<std::string> items(ToneList().begin(), ToneList().end());
  // Tone item 0 shows the "off" text instead of the ToneList's own entry.
  items[0] = T(editor::kKeyOff);
  return items;
}

std::vector<std::string> FrmCHInfoEdit::AutoDialItems() const {
  std::vector<std::string> items{T(editor::kKeyAutoDialOff)};
  const auto& codes = store_.Image().Settings.Dtmf.CodeTable;
  for (int i = 1; i <= 16; ++i)
    if (codes[i].Length > 0) items.push_back(std::to_string(i));
  return items;
}

// ---------------------------------------------------------------------------
// Loading a channel

void FrmCHInfoEdit::SetGridEditData(bool fromTable) {
  EDITOR_STEP;
  RunStep(store_.GetUi(), "FrmCHInfoEdit_SetGridEditData", [&] {
    wandToSave_ = false;
    ChannelPosition& pos = store_.Position();
    // 1. Position.
    if (fromTable) {
      // The store's row is 1-based and the member list is 0-based: row 3 selects position 2, and
      // group 9 falls back to 0.
      groupList_.selected = PositionOf(pos.editGroup, groupList_.items.size());
      memberList_.selected = PositionOf(pos.row - 1, memberList_.items.size());
    } else {
      if (groupList_.selected < 0) groupList_.selected = 0;
      // The editor's selection sets the shared position, and an open table is told to follow the
      // group.
      if (groupList_.selected != pos.editGroup) {
        pos.editGroup = groupList_.selected;
        if (store_.Table()) store_.Table()->ChangeGroup();
        wandToSave_ = false;
      }
      if (memberList_.selected < 0) memberList_.selected = 0;
      const int member = memberList_.selected + 1;
      // With the table open the row moves through it; otherwise the store's row is set directly.
      if (store_.Table())
        store_.Table()->MoveToRow(member);
      else
        pos.row = member;
    }
    // 2. The channel.
    const int n = ChannelNumber(SelectedGroup(), SelectedMember());
    shownChannel_ = n;
    // A negative index means nothing is stored there, and the page shows empty boxes.
    const int index = store_.FindChannel(n);
    if (index >= 0) {
      ShowChannel(store_.Image().Channels[index]);
    } else {
      ShowEmpty();
    }
    // The lock runs last, so it overrides every enabled flag set by showing the channel.
    ApplyLock();
    wandToSave_ = true;
  });
}

void FrmCHInfoEdit::ShowChannel(const ChannelRecord& shown) {
  const FreContext fre = store_.Fre();
  const int n = shown.ChNo;
  // The busy-lock rule first: it may change the record.
  if (store_.Editor() == this) {
    // With this page attached the store applies the rule; otherwise the record is normalised here
    // and its BusyLock set to the position RebuildBusyLockList picks for shownChannel_.
    store_.NormaliseBusyLock(n);
  } else {
    const int i = store_.FindChannel(n);
    if (i >= 0) {
      NormaliseBusyLock(store_.Image().Channels[i]);
      store_.Image().Channels[i].BusyLock = static_cast<Integer>(RebuildBusyLockList());
    }
  }
  // The index is looked up again after the busy-lock rule, and the record read afresh.
  const int index = store_.FindChannel(n);
  if (index < 0) return;
  const ChannelRecord& c = store_.Image().Channels[index];

  rxText_ = GetShowFre(c.RxFre.View(), fre);
  rxDirty_ = false;
  rxEnabled_ = true;
  txEnabled_ = true;
  txWindowBg_ = false;
  // Shows a frequency or an offset, as the store's offset display says.
  txText_ = GetShowTxFre(c.RxFre.View(), c.OffSet.View(), c.OffSetDir, store_.OffsetDisplay(), fre);
  txDirty_ = false;
  ClearNameAndIdBoxes();

  // Replaces a list's items and selects the stored value, or item 0 when the value is out of
  // range.
  auto show = [&](int k, std::vector<std::string> items, int value) {
    EditorList& l = lists_[k];
    l.items = std::move(items);
    l.selected = PositionOf(value, l.items.size());
    l.enabled = true;
    l.windowBackground = false;
  };
  show(0, ToneItems(), c.RxTone);
  show(1, ToneItems(), c.TxTone);
  show(2, Items(editor::kPowerKeys, CountOf(editor::kPowerKeys)), c.TxPower);
  show(3, Items(editor::kSignalKeys, CountOf(editor::kSignalKeys)), c.OptSignal);
  show(4, Items(editor::kPttIdKeys, CountOf(editor::kPttIdKeys)), c.PttId);
  show(5, Items(editor::kSpaceKeys, CountOf(editor::kSpaceKeys)), c.ChSpace);
  // List 6 was rebuilt by the busy-lock rule above.
  lists_[editor::kListBusyLock].enabled = true;
  lists_[editor::kListBusyLock].windowBackground = false;
  show(7, Items(editor::kRevTalkKeys, CountOf(editor::kRevTalkKeys)), c.RevTalkSel);
  auto showDial = [&](int k, int value) {
    EditorList& l = lists_[k];
    l.items = AutoDialItems();
    l.selected = 0;
    // Matched by text since positions skip empty slots: AutoDial1 5 with {off, "2", "5"} selects
    // 2; 0 or an unlisted code selects off.
    if (value > 0)
      for (int i = 1; i < static_cast<int>(l.items.size()); ++i)
        if (l.items[i] == std::to_string(value)) l.selected = i;
    l.enabled = true;
    l.windowBackground = false;
  };
  showDial(editor::kListAutoDial1, c.AutoDial1);
  show(9, Items(editor::kRelationKeys, CountOf(editor::kRelationKeys)), c.SignalRelation);
  showDial(editor::kListAutoDial2, c.AutoDial2);

  // The order must match kCheckItems and kCheckLabelKeys; talkaround at 3 and reverse at 4 match
  // kCheckTalkAround and kCheckReverse.
  const Integer fields[editor::kCheckCount] = {c.ScanSkip, c.Scramble, c.TxInhibit, c.TalkAround,
                                               c.Reverse,  c.Whisper,  c.Compander};
  for (int k = 0; k < editor::kCheckCount; ++k) {
    // Only the value 1 counts as checked.
    checks_[k] = fields[k] == 1 ? 1 : 0;
    checkEnabled_[k] = true;
  }
  // Reverse and talkaround exclude each other, by the selector of list 7.
  const bool talkaround = lists_[editor::kListRevTalk].selected == 1;
  // Selector 1 enables talkaround and disables reverse; selector 0 does the opposite.
  checkEnabled_[editor::kCheckReverse] = !talkaround;
  checkEnabled_[editor::kCheckTalkAround] = talkaround;
}

void FrmCHInfoEdit::ShowEmpty() {
  rxText_.clear();
  rxDirty_ = false;
  rxEnabled_ = true;  // typing a receive frequency creates the channel
  txText_.clear();
  txDirty_ = false;
  txEnabled_ = false;
  txWindowBg_ = true;
  ClearNameAndIdBoxes();
  // Each list holds one blank item, which ApplyList never writes.
  for (auto& l : lists_) {
    l.items = {editor::kBlankItem};
    l.selected = 0;
    l.enabled = false;
    l.windowBackground = true;
  }
  for (int k = 0; k < editor::kCheckCount; ++k) {
    checks_[k] = 0;
    checkEnabled_[k] = false;
  }
}

// The radio has no field for a channel name or an ID code: the boxes stay
// empty and disabled for every channel, and their tip says why.
void FrmCHInfoEdit::ClearNameAndIdBoxes() {
  names_.fill(std::string());
  namesEnabled_ = false;
  idText_.clear();
  idEnabled_ = false;
}

void FrmCHInfoEdit::ApplyLock() {
  // Only enabled flags change; texts and selections stay as shown.
  if (!locked_) return;
  rxEnabled_ = false;
  txEnabled_ = false;
  namesEnabled_ = false;
  idEnabled_ = false;
  for (auto& l : lists_) l.enabled = false;
  checkEnabled_.fill(false);
}

int FrmCHInfoEdit::RebuildBusyLockList() {
  EDITOR_STEP;
  const int index = store_.FindChannel(shownChannel_);
  // Returns -1 when the shown channel is empty, leaving the list untouched.
  if (index < 0) return -1;
  const ChannelRecord& c = store_.Image().Channels[index];
  EditorList& l = lists_[editor::kListBusyLock];
  // Three items when the channel has a busy-lock tone, else two; a stored BusyLock of 2 without a
  // tone selects 0.
  const int count = BusyLockTone(c) != 0 ? 3 : 2;
  l.items.assign(busyMaster_.begin(), busyMaster_.begin() + std::min<int>(count, busyMaster_.size()));
  l.selected = PositionOf(c.BusyLock, l.items.size());
  return l.selected;
}

void FrmCHInfoEdit::RebuildAutoDialLists() {
  EDITOR_STEP;
  if (store_.FindChannel(shownChannel_) < 0) return;  // an empty channel shows blank lists
  for (int k : {editor::kListAutoDial1, editor::kListAutoDial2}) {
    EditorList& l = lists_[k];
    // The previous selection is kept by its text; if its code slot is now empty the list falls
    // back to off, and nothing is written to the store.
    const std::string previous =
        l.selected >= 0 && l.selected < static_cast<int>(l.items.size()) ? l.items[l.selected] : "";
    l.items = AutoDialItems();
    l.selected = 0;
    for (int i = 0; i < static_cast<int>(l.items.size()); ++i)
      if (l.items[i] == previous) l.selected = i;
  }
}

void FrmCHInfoEdit::ReShowEditTxFre(bool offsetDisplay) {
  EDITOR_STEP;
  txLabel_ = T(offsetDisplay ? editor::kKeyTxOffset : editor::kKeyTx);
  SetGridEditData(false);
}

// ---------------------------------------------------------------------------
// Position

void FrmCHInfoEdit::GroupSelected(int index) {
  EDITOR_STEP;
  if (index < 0 || index >= static_cast<int>(groupList_.items.size())) return;
  groupList_.selected = index;
  // Only a group different from the stored one re-shows the channel.
  if (index != store_.Position().editGroup) SetGridEditData(false);
}

void FrmCHInfoEdit::MemberSelected(int index) {
  EDITOR_STEP;
  if (index < 0 || index >= static_cast<int>(memberList_.items.size())) return;
  memberList_.selected = index;
  // Position index is member index + 1 in the store's 1-based row.
  if (index + 1 != store_.Position().row) SetGridEditData(false);
}

// ---------------------------------------------------------------------------
// Applying changes

void FrmCHInfoEdit::Apply(int item, int value) {
  store_.SetChannelItem(SelectedGroup(), SelectedMember(), item, value);
}

bool FrmCHInfoEdit::RxKeyAccept(int code) const { return !locked_ && FreBoxAccepts(code, false); }

bool FrmCHInfoEdit::TxKeyAccept(int code) const {
  // The transmit box accepts keys by the offset display, the receive box always as a frequency.
  return !locked_ && FreBoxAccepts(code, store_.OffsetDisplay());
}

void FrmCHInfoEdit::RxTextEdited(const std::string& text) {
  if (locked_) return;
  // Typed text is only held; Enter or losing focus writes it.
  rxText_ = text;
  rxDirty_ = true;
}

void FrmCHInfoEdit::CommitRx() {
  rxDirty_ = false;
  // FormatTyped turns the typed text into the stored value; the re-show then displays the stored
  // channel, which may be new.
  store_.SetChannelItem(SelectedGroup(), SelectedMember(), kItemRxFre, FormatTyped(rxText_));
  SetGridEditData(false);
}

void FrmCHInfoEdit::RxEnter() {
  EDITOR_STEP;
  if (locked_ || !rxEnabled_) return;
  CommitRx();
}

void FrmCHInfoEdit::RxLostFocus() {
  EDITOR_STEP;
  // Losing focus writes only edited text, so passing through the box changes nothing.
  if (locked_ || !rxEnabled_ || !rxDirty_) return;
  CommitRx();
}

void FrmCHInfoEdit::TxTextEdited(const std::string& text) {
  if (locked_) return;
  txText_ = text;
  txDirty_ = true;
}

void FrmCHInfoEdit::TxGotFocus() {
  EDITOR_STEP;
  // An empty transmit box starts from the receive text.
  if (txText_.empty()) txText_ = rxText_;
}

void FrmCHInfoEdit::CommitTx() {
  txDirty_ = false;
  // Non-numeric text is not written; the re-show puts the stored value back.
  if (IsNumeric(txText_))
    store_.SetChannelItem(SelectedGroup(), SelectedMember(), kItemTxColumn, txText_);
  SetGridEditData(false);
}

void FrmCHInfoEdit::TxEnter() {
  EDITOR_STEP;
  if (locked_ || !txEnabled_) return;
  CommitTx();
}

void FrmCHInfoEdit::TxLostFocus() {
  EDITOR_STEP;
  if (locked_ || !txEnabled_ || !txDirty_) return;
  CommitTx();
}

void FrmCHInfoEdit::ApplyList(int k) {
  // Nothing is written while the page refills itself or is locked.
  if (!wandToSave_ || locked_) return;
  const EditorList& l = lists_[k];
  if (l.selected < 0 || l.selected >= static_cast<int>(l.items.size())) return;
  const std::string text = l.items[l.selected];
  if (text.empty() || text == editor::kBlankItem) return;
  // For the busy-lock list the position equals the master position, because the list is a prefix
  // of it.
  int value = l.selected;  // list 6: the same position in the master list
  if (k == editor::kListAutoDial1 || k == editor::kListAutoDial2)
    value = l.selected == 0 ? 0 : static_cast<int>(NumericValue(text));
  Apply(editor::kListItems[k], value);
}

void FrmCHInfoEdit::ListChanged(int k, int index) {
  EDITOR_STEP;
  if (k < 0 || k >= editor::kListCount) return;
  if (index < 0 || index >= static_cast<int>(lists_[k].items.size())) return;
  lists_[k].selected = index;
  ApplyList(k);
}

void FrmCHInfoEdit::ListLostFocus(int k) {
  EDITOR_STEP;
  if (k < 0 || k >= editor::kListCount || k == editor::kListAutoDial2) return;
  ApplyList(k);
}

void FrmCHInfoEdit::CheckClicked(int k, bool checked) {
  EDITOR_STEP;
  if (k < 0 || k >= editor::kCheckCount) return;
  checks_[k] = checked ? 1 : 0;
  // The check state follows the click even when it is not written.
  if (!wandToSave_ || locked_ || !checkEnabled_[k]) return;
  Apply(editor::kCheckItems[k], checks_[k]);
}

int FrmCHInfoEdit::NameKey(int box, int code) const {
  if (locked_ || !namesEnabled_) return -1;
  // Control codes pass unchanged, 'a'..'z' become 'A'..'Z', letters and digits stay, anything else
  // is discarded.
  if (code >= 0 && code < 32) return code;  // Backspace and the other control codes
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  if ((code >= 'A' && code <= 'Z') || IsDigitCode(code)) return code;
  return -1;
}

void FrmCHInfoEdit::NameTextEdited(int box, const std::string& text) {
  EDITOR_STEP;
  if (box < 0 || box >= editor::kNameBoxes || locked_ || !namesEnabled_) return;
  names_[box] = text.substr(0, 1);
  std::string name;
  // Each box gives one character and an empty box a space: boxes "A", "", "C", "", "" give "A C
  // ".
  for (const auto& s : names_) name += s.empty() ? " " : s;
  store_.SetChannelItem(SelectedGroup(), SelectedMember(), kItemName, name);
  // A box that took its letter hands over to the next one.
  if (!names_[box].empty() && box + 1 < editor::kNameBoxes) RequestFocus(EditorFocus::Name, box + 1);
}

bool FrmCHInfoEdit::IdKeyAccept(int code) const {
  if (locked_ || !idEnabled_) return false;
  // Cut, paste and copy are refused before the control-code test.
  if (code == kCtrlX || code == kCtrlV || code == kCtrlC) return false;
  if (code >= 0 && code < 32) return true;
  return IsDigitCode(code);
}

void FrmCHInfoEdit::IdTextEdited(const std::string& text) {
  EDITOR_STEP;
  if (locked_ || !idEnabled_) return;
  idText_ = text;
  // Each edit is written at once, with no Enter or lost-focus step.
  store_.SetChannelItem(SelectedGroup(), SelectedMember(), kItemOwnIdCode, idText_);
}

}  // namespace tq
