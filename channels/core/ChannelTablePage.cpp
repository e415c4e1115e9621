/*
 * The channel table page: a grid with a title row and one row per member of the displayed group,
 * edited through a frequency box, a name box and the tone, power, skip, signal and space lists.
 * Every public event runs inside TABLE_STEP, which reports changes to the listener and makes the
 * outermost step one undo action through ChannelStore::ActionScope. Cursor moves go through
 * CellEntry, which sends the cursor to column 1 until the row has a receive frequency and then
 * places the cell's editor. Typed text is held with a dirty flag and passed to
 * ChannelStore::SetChannelItem on Enter or loss of focus, and the store calls reShowGrid or
 * reShowAllGrid back to refill rows. Flags such as skipNext_, suppressNext_, listGuard_ and the
 * timer guards swallow the events the page raises itself.
 */
#include "ChannelTablePage.h"

#include <functional>
#include <utility>

#include "PageGuard.h"
#include "model/ChannelAddress.h"
#include "model/ChannelPlace.h"
#include "model/ModShowFreFun.h"
#include "model/NumberText.h"

namespace tq {

// Each public step is one user action for the undo history as well.
#define TABLE_STEP                                             \
  ChangeScope scope_(changeDepth_, [this] { Changed(); }); \
  ChannelStore::ActionScope action_(store_)

frmCommChInfo::frmCommChInfo(ChannelStore& store, ChannelsHost& host, PageTimers& timers)
    : store_(store), host_(host), timers_(timers) {}

frmCommChInfo::~frmCommChInfo() {
  // The listener is dropped first so the steps run by Unload during destruction report to no one.
  if (loaded_) {
    listener_ = nullptr;
    Unload();
  }
}

void frmCommChInfo::Changed() {
  // Called through the ChangeScope of each public step.
  if (listener_) listener_->PageChanged();
}

std::vector<std::string> frmCommChInfo::GroupItems() const {
  std::vector<std::string> items;
  // Labels "1".."8" stand for group indexes 0..7.
  for (int g = 1; g <= 8; ++g) items.push_back(std::to_string(g));
  return items;
}

std::string frmCommChInfo::ItemText(const int* keys, int count, int value) const {
  // A stored value outside the list shows item 0's text; for example a TxPower past the power keys
  // shows the first power text.
  if (value < 0 || value >= count) value = 0;
  return T(keys[value]);
}

std::string frmCommChInfo::ToneItemText(int tone) const {
  const std::string t = ToneText(tone);
  // A tone without text shows the Off label.
  return t.empty() ? T(table::kKeyOff) : t;
}

// Both tone columns (4 and 5) share list 0; columns 6..9 use lists 1..4; any other column has no
// list (-1).
int frmCommChInfo::ListOfColumn(int column) {
  switch (column) {
    case 4:
    case 5: return 0;
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    case 9: return 4;
    default: return -1;
  }
}

// ---------------------------------------------------------------------------
// Life of the window

void frmCommChInfo::Load() {
  TABLE_STEP;
  RunStep(store_.GetUi(), "frmCommChInfo_Form_Load", [&] {
    locked_ = host_.LockMode();
    // While ready_ is false CellEntry does nothing, so the cursor moves made while building the
    // page enter no cell.
    ready_ = false;
    // The grid: member numbers, the ">>" cells, everything else empty.
    for (int r = 1; r < table::kRows; ++r) {
      cells_[r][0] = std::to_string(r);
      for (int c = 1; c < table::kColumns - 1; ++c) cells_[r][c].clear();
      cells_[r][table::kColumns - 1] = table::kEditorCellText;
    }
    editor_ = CellEditor::None;
    editorVisible_ = false;
    RunStep(store_.GetUi(), "frmCommChInfo_InitShowGridError", [&] { LoadTexts(); });
    loaded_ = true;
    // Registered as soon as the page counts as loaded, before the grid is filled.
    store_.AttachTable(this);
    row_ = 1;
    col_ = 1;
    store_.Position().row = 1;
    rememberedRow_ = 1;
    SelectGroup(store_.Position().editGroup, true);
    host_.LoadTree();
    firstActivation_ = true;
    // Puts the cursor back on row 1, column 1 after the group fill and the tree load, whatever
    // they did to it.
    row_ = 1;
    col_ = 1;
    store_.Position().row = 1;
    ready_ = true;
  });
}

void frmCommChInfo::Unload() {
  TABLE_STEP;
  RunStep(store_.GetUi(), "frmCommChInfo_Form_Unload", [&] {
    // A second Unload does nothing.
    if (!loaded_) return;
    loaded_ = false;
    ready_ = false;
    store_.DetachTable(this);
    host_.ShowCHInfo(false);
  });
}

void frmCommChInfo::Activate() {
  TABLE_STEP;
  host_.ShowCHInfo(true);
  if (firstActivation_) {
    firstActivation_ = false;
    // The first activation after Load enters the current cell, now that ready_ is true.
    CellEntry();
  }
}

void frmCommChInfo::Deactivate() {
  TABLE_STEP;
  host_.ShowCHInfo(false);
}

void frmCommChInfo::WindowLostFocus() {
  TABLE_STEP;
  // What was typed is stored before the editors are re-placed.
  CommitFreLostFocus();
  CommitName();
  CellEntry();
  // Only the frequency editor is hidden on focus loss; the name and list editors stay shown.
  if (editor_ == CellEditor::Fre) editorVisible_ = false;
}

// ---------------------------------------------------------------------------
// Texts

void frmCommChInfo::LoadListItems() {
  auto keysToItems = [this](const int* keys, int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(T(keys[i]));
    return items;
  };
  std::vector<std::string> tones(ToneList().begin(), ToneList().end());
  // Tone entry 0 is shown as the Off label.
  tones[0] = T(table::kKeyOff);
  lists_[0].items = std::move(tones);
  lists_[1].items = keysToItems(table::kPowerKeys, CountOf(table::kPowerKeys));
  lists_[2].items = keysToItems(table::kSkipKeys, CountOf(table::kSkipKeys));
  lists_[3].items = keysToItems(table::kSignalKeys, CountOf(table::kSignalKeys));
  lists_[4].items = keysToItems(table::kSpaceKeys, CountOf(table::kSpaceKeys));
  // A selection past the end of a shorter new list is cleared to -1.
  for (auto& l : lists_)
    if (l.selected >= static_cast<int>(l.items.size())) l.selected = -1;
}

void frmCommChInfo::LoadTexts() {
  for (int c = 0; c < table::kColumns; ++c) cells_[0][c] = T(table::kTitleKeys[c]);
  if (store_.OffsetDisplay()) cells_[0][2] = T(table::kKeyOffsetTitle);
  LoadListItems();
  groupLabel_ = T(table::kKeyGroupLabel);
  editorButtonText_ = T(table::kKeyEditorButton);
  closeText_ = T(table::kKeyClose);
  BuildCaption();
}

// "Group 2 — Channel 1": the displayed group and the current member.
void frmCommChInfo::BuildCaption() {
  caption_ = ChannelPlaceText(store_.GetUi().texts, DisplayGroup(), row_);
}

void frmCommChInfo::ReShowChInfoByLanguage() {
  TABLE_STEP;
  RunStep(store_.GetUi(), "frmCommChInfo_ChangShowByLanguage", [&] {
    LoadTexts();
    // Re-selecting the group that is already selected re-fills the grid but
    // keeps the caption just built.
    SelectGroup(store_.Position().editGroup, false);
  });
}

void frmCommChInfo::ReShowAllTxFre(bool offsetDisplay) {
  TABLE_STEP;
  // The offsetDisplay passed in decides the title and the form, not the stored habit; only rows of
  // present channels in the displayed group are rewritten.
  cells_[0][2] = T(offsetDisplay ? table::kKeyOffsetTitle : table::kTitleKeys[2]);
  const RadioImage& img = store_.Image();
  const int live = LiveChannelCount(img);
  const int g = DisplayGroup();
  for (int i = 0; i < live; ++i) {
    const ChannelRecord& c = img.Channels[i];
    if (!IsInGroup(c.ChNo, g)) continue;
    cells_[MemberOf(c.ChNo)][2] = GetShowTxFreTable(c.RxFre.View(), c.OffSet.View(), c.OffSetDir,
                                                  offsetDisplay, store_.Fre());
  }
}

// ---------------------------------------------------------------------------
// Rows and groups

void frmCommChInfo::ClearRow(int row) {
  for (int c = 1; c <= 9; ++c) cells_[row][c].clear();
}

void frmCommChInfo::FillRow(int row, int channel) {
  // An absent channel clears its row.
  const int index = store_.FindChannel(channel);
  if (index < 0) {
    ClearRow(row);
    return;
  }
  const FreContext fre = store_.Fre();
  {
    const ChannelRecord& c = store_.Image().Channels[index];
    cells_[row][1] = GetShowFre(c.RxFre.View(), fre);
    cells_[row][2] = GetShowTxFreTable(c.RxFre.View(), c.OffSet.View(), c.OffSetDir,
                                       store_.OffsetDisplay(), fre);
    cells_[row][4] = ToneItemText(c.RxTone);
    cells_[row][5] = ToneItemText(c.TxTone);
    cells_[row][6] = ItemText(table::kPowerKeys, CountOf(table::kPowerKeys), c.TxPower);
    cells_[row][7] = ItemText(table::kSkipKeys, CountOf(table::kSkipKeys), c.ScanSkip);
    cells_[row][8] = ItemText(table::kSignalKeys, CountOf(table::kSignalKeys), c.OptSignal);
    cells_[row][9] = ItemText(table::kSpaceKeys, CountOf(table::kSpaceKeys), c.ChSpace);
  }
  // Every fill applies the busy-lock rule to the channel, which can change its BusyLock and the
  // open editor's list.
  store_.NormaliseBusyLock(channel);
}

void frmCommChInfo::reShowGrid(int channel) {
  TABLE_STEP;
  RunStep(store_.GetUi(), "frmCommChInfo_reShowGrid", [&] {
    // Channels of other groups are ignored.
    if (!IsInGroup(channel, DisplayGroup())) return;  // not a channel of the displayed group
    const int r = MemberOf(channel);
    FillRow(r, channel);
    // The clipboard commands are re-enabled only when the refilled row is the current one.
    if (r == row_) host_.EnableChannelCommands(channel);
  });
}

void frmCommChInfo::reShowAllGrid() {
  TABLE_STEP;
  RunStep(store_.GetUi(), "frmCommChInfo_SetGridData", [&] {
    const int g = DisplayGroup();
    for (int r = 1; r <= kMembersPerGroup; ++r) FillRow(r, ChannelNumber(g, r));
    host_.EnableChannelCommands(ChannelNumber(EditGroup(), row_));
  });
}

void frmCommChInfo::ReShowDocument() {
  TABLE_STEP;
  // Dirty flags are dropped so text typed for the previous document is never stored into the new
  // one.
  freDirty_ = nameDirty_ = false;
  InvalidEdit();
  reShowAllGrid();
}

void frmCommChInfo::ChangeGroup() {
  TABLE_STEP;
  SelectGroup(store_.Position().editGroup, true);
}

void frmCommChInfo::GroupSelected(int groupIndex) {
  TABLE_STEP;
  if (groupIndex < 0 || groupIndex > 7) return;
  SelectGroup(groupIndex, true);
}

void frmCommChInfo::SelectGroup(int g, bool rebuildCaption) {
  RunStep(store_.GetUi(), "frmCommChInfo_SetGridData", [&] {
    // A group index outside 0..7 falls back to 0.
    if (g < 0 || g > 7) g = 0;
    // 1. Displayed and editing group.
    store_.Position().displayGroup = g;
    store_.Position().editGroup = g;
    if (rebuildCaption) BuildCaption();
    // 2. Empty the grid, hide the editors.
    for (int r = 1; r <= 16; ++r) ClearRow(r);
    InvalidEdit();
    // 3. The live channels of the group.
    const RadioImage& img = store_.Image();
    for (int i = 0; i < LiveChannelCount(img); ++i) {
      const int n = img.Channels[i].ChNo;
      if (IsInGroup(n, g)) FillRow(MemberOf(n), n);
    }
    // 4. The editor takes the current cell's text; a row without a receive
    //    frequency is entered in column 1.
    if (editor_ == CellEditor::Fre) {
      // The frequency editor takes the new cell text as clean, not as an edit.
      freText_ = TrimBlanks(cells_[row_][col_]);
      freDirty_ = false;
    } else if (editor_ == CellEditor::List && listIndex_ >= 0) {
      // The selection is cleared first so a text missing from the list leaves none;
      // ProgramSelectList raises no edit.
      ProgramSelectList(listIndex_, -1);
      const auto& items = lists_[listIndex_].items;
      for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i] == cells_[row_][col_]) ProgramSelectList(listIndex_, i);
    }
    // SetCol enters the cell only when the column actually changes.
    if (cells_[row_][1].empty()) SetCol(1);
    // 5. The channel editor follows.
    if (store_.Editor()) store_.Editor()->SetGridEditData(true);
    // 6. The clipboard commands.
    host_.EnableChannelCommands(ChannelNumber(g, row_));
  });
}

void frmCommChInfo::MoveToRow(int row) {
  TABLE_STEP;
  if (row < 1 || row > 16) return;
  row_ = row;
  store_.Position().row = row;
  // Kept equal to row_ so the next CellEntry does not treat this as a row change.
  rememberedRow_ = row;
  BuildCaption();
  InvalidEdit();
  host_.EnableChannelCommands(ChannelNumber(EditGroup(), row_));
}

// ---------------------------------------------------------------------------
// Cursor and cell entry

void frmCommChInfo::SetCol(int column) {
  // The same column enters nothing.
  if (column == col_) return;
  col_ = column;
  CellEntry();
}

void frmCommChInfo::SetRow(int row) {
  if (row == row_) return;
  row_ = row;
  store_.Position().row = row;
  CellEntry();
}

void frmCommChInfo::GridCellChanged(int row, int column) {
  TABLE_STEP;
  if (row < 1 || row > 16 || column < 0 || column >= table::kColumns) return;
  // Selecting the current cell again enters nothing.
  if (row == row_ && column == col_) return;
  row_ = row;
  store_.Position().row = row;
  col_ = column;
  CellEntry();
}

void frmCommChInfo::GridClick() {
  TABLE_STEP;
  // Clicks inside the double-click guard time are ignored.
  if (dblGuard_) return;
  CellEntry();
}

void frmCommChInfo::RowChangedTo(int row) {
  rememberedRow_ = row;
  if (store_.Editor()) store_.Editor()->SetGridEditData(true);
  host_.EnableChannelCommands(ChannelNumber(EditGroup(), row));
}

void frmCommChInfo::CellEntry() {
  if (!ready_) return;
  // Set by GridNextCol so its SetCol(1) does not enter the old row before the row moves.
  if (suppressNext_) {
    suppressNext_ = false;
    return;
  }
  // 1. Remember the row; caption; the grid takes the focus.
  if (row_ != rememberedRow_) RowChangedTo(row_);
  BuildCaption();
  FocusGrid();
  // 2. A cell entry that follows a redirect is skipped once.
  if (skipNext_) {
    skipNext_ = false;
    return;
  }
  // 3. A channel gets its receive frequency first.
  if (col_ >= 2 && col_ <= 9 && cells_[row_][1].empty()) {
    FlexConcludeRx();
    return;
  }
  // 4. The transmit tone needs a transmit frequency.
  if (col_ == 5 && cells_[row_][2].empty()) {
    // The nested CellEntry from SetCol(2) opens the frequency editor in column 2; the following
    // entry is skipped as above.
    SetCol(2);
    skipNext_ = true;
    return;
  }
  // 5. The editor of the current cell.
  InvalidEdit();
  EnterGridEdit();
}

void frmCommChInfo::FlexConcludeRx() {
  RunStep(store_.GetUi(), "frmCommChInfo_FlexConcludeRx", [&] {
    SetCol(1);
    skipNext_ = true;
  });
}

void frmCommChInfo::RequestFocus(TableFocus f) {
  focus_ = f;
  // The serial changes on every request, even for the same target.
  ++focusSerial_;
}

void frmCommChInfo::FocusGrid() {
  // A box that loses the focus stores what was typed into it.
  CommitFreLostFocus();
  CommitName();
  RequestFocus(TableFocus::Grid);
}

void frmCommChInfo::InvalidEdit() {
  editorVisible_ = false;
}

void frmCommChInfo::SetEditDisable() {
  TABLE_STEP;
  InvalidEdit();
}

void frmCommChInfo::SetSaveEditData() {
  TABLE_STEP;
  CommitFreLostFocus();
  CommitName();
  InvalidEdit();
}

void frmCommChInfo::EnterGridEdit() {
  RunStep(store_.GetUi(), "frmCommChInfo_EnterGridEdit", [&] {
    // The editor remembers the cell, group and top row it was opened for; commits use these, so
    // text is stored for that cell even after the cursor moves on.
    editorRow_ = row_;
    editorCol_ = col_;
    editorGroup_ = EditGroup();
    editTopRow_ = topRow_;
    const std::string& text = cells_[row_][col_];
    switch (col_) {
      case 1:
      case 2:
        editor_ = CellEditor::Fre;
        editorVisible_ = true;
        freText_ = TrimBlanks(text);
        freDirty_ = false;
        // In lock mode the editor is shown but takes no focus, and typing is refused.
        if (!locked_) RequestFocus(TableFocus::Fre);
        break;
      case 3:
        editor_ = CellEditor::Name;
        editorVisible_ = true;
        nameText_ = TrimBlanks(text);
        nameDirty_ = false;
        if (!locked_) RequestFocus(TableFocus::Name);
        break;
      case 4: case 5: case 6: case 7: case 8: case 9: {
        editor_ = CellEditor::List;
        editorVisible_ = true;
        listIndex_ = ListOfColumn(col_);
        int found = -1;
        const auto& items = lists_[listIndex_].items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
          if (items[i] == text) {
            found = i;
            break;
          }
        // found stays -1 when the cell text is not in the list.
        ProgramSelectList(listIndex_, found);
        if (!locked_) RequestFocus(TableFocus::List);
        break;
      }
      default:
        // Columns 0 and 10 have no editor.
        break;
    }
  });
}

void frmCommChInfo::GridEnter() {
  TABLE_STEP;
  // A shown editor is not re-entered.
  if (editorVisible_) return;
  EnterGridEdit();
}

void frmCommChInfo::GridNextCol() {
  RunStep(store_.GetUi(), "rmCommChInfo_GridNextCol", [&] {
    int c = col_ + 1;
    // Column 3 (the name) is skipped. Past column 9 the cursor wraps to column 1 of the next row;
    // for example row 16, column 9 goes to row 1, column 1 of the same group.
    if (c == 3) c = 4;
    if (c > 9) {
      suppressNext_ = true;
      SetCol(1);
      GridNextLine();
    } else {
      SetCol(c);
    }
  });
}

void frmCommChInfo::GridNextLine() {
  RunStep(store_.GetUi(), "frmCommChInfo_GridNextLine", [&] {
    int r = row_ + 1;
    if (r > 16) r = 1;  // the group does not change
    SetRow(r);
  });
}

void frmCommChInfo::GridDoubleClick() {
  TABLE_STEP;
  dblGuard_ = true;
  // The guard is cleared by TimerFired when the timer fires.
  timers_.Start(PageTimer::DoubleClickGuard, table::kDoubleClickGuardMs);
  // Only the last column opens the channel editor.
  if (col_ == table::kColumns - 1) host_.OpenChannelEditor();
}

void frmCommChInfo::EditorButton() {
  TABLE_STEP;
  // Typed text is stored before the channel editor opens.
  CommitFreLostFocus();
  CommitName();
  host_.OpenChannelEditor();
}

void frmCommChInfo::GridRightPress(int row, int column, int globalX, int globalY) {
  TABLE_STEP;
  if (row < 1 || row > 16) return;
  if (column < 0 || column >= table::kColumns) return;
  // Typed text is stored before the right-pressed cell becomes current.
  CommitFreLostFocus();
  CommitName();
  if (row != row_ || column != col_) {
    row_ = row;
    store_.Position().row = row;
    col_ = column;
    CellEntry();
  }
  RequestFocus(TableFocus::Grid);
  host_.PopupChannelEditMenu(globalX, globalY);
}

void frmCommChInfo::Scrolled(int topRow) {
  TABLE_STEP;
  // The top row is always recorded; scrolls done by code or inside the guard time move nothing
  // else.
  topRow_ = topRow;
  if (codeMoveTopRow_ || scrollGuard_) return;
  scrollGuard_ = true;
  timers_.Start(PageTimer::ScrollGuard, table::kScrollGuardMs);
  // The cursor keeps its place on screen: editTopRow_ 1, row_ 5 and a scroll to top row 3 give row
  // 7.
  const int moved = row_ - editTopRow_ + topRow;
  if (moved >= 1 && moved <= 16 && moved != row_) {
    row_ = moved;
    store_.Position().row = moved;
  }
  // The cell is entered again when the editor stands on a row other than the cursor's.
  if (row_ != editorRow_) CellEntry();
}

void frmCommChInfo::TimerFired(PageTimer timer) {
  TABLE_STEP;
  // One-shot: the timer stops itself before anything else.
  timers_.Stop(timer);
  if (timer == PageTimer::DoubleClickGuard) dblGuard_ = false;
  if (timer == PageTimer::ScrollGuard) scrollGuard_ = false;
}

// ---------------------------------------------------------------------------
// The frequency text box

bool frmCommChInfo::FreKeyAccept(int code) const {
  if (locked_) return false;
  // Offset characters are accepted only in column 2 while the offset habit is on.
  return FreBoxAccepts(code, editorCol_ == 2 && store_.OffsetDisplay());
}

void frmCommChInfo::FreTextEdited(const std::string& text) {
  if (locked_) return;
  freText_ = text;
  freDirty_ = true;
}

void frmCommChInfo::FreEnter() {
  TABLE_STEP;
  if (!editorVisible_ || editor_ != CellEditor::Fre || locked_) return;
  RunStep(store_.GetUi(), "rmCommChInfo_Text1_KeyPress", [&] {
    const std::string text = freText_;
    const int row = editorRow_, col = editorCol_, g = editorGroup_;
    freDirty_ = false;
    if (col == 1) {
      const std::string shown = FormatTyped(text);
      cells_[row][1] = shown;
      store_.SetChannelItem(g, row, kItemRxFre, shown);
    } else if (IsNumeric(text)) {
      const std::string t = TrimBlanks(text);
      if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        // Only the magnitude is rounded and formatted; the typed sign character is put back in
        // front.
        long long units = NumericUnits(t, Rounding::HalfAwayFromZero);
        if (units < 0) units = -units;
        cells_[row][2] = std::string(1, t[0]) + FormatUnits(units);
      } else {
        cells_[row][2] = FormatTyped(t);
      }
      // The raw typed text goes to the store, which reads it by the offset habit; the cell shows
      // the formatted form.
      store_.SetChannelItem(g, row, kItemTxColumn, text);
    }
    // An emptied receive frequency moves to the next row instead of the next column.
    if (col == 1 && TrimBlanks(text).empty())
      GridNextLine();
    else
      GridNextCol();
  });
}

void frmCommChInfo::CommitFreLostFocus() {
  // Only a shown, dirty, unlocked frequency editor stores anything; column 1 is the receive
  // frequency, any other the transmit column.
  if (editor_ != CellEditor::Fre || !editorVisible_ || !freDirty_ || locked_) return;
  freDirty_ = false;
  const int item = editorCol_ == 1 ? kItemRxFre : kItemTxColumn;
  store_.SetChannelItem(editorGroup_, editorRow_, item, freText_);
}

void frmCommChInfo::FreLostFocus() {
  TABLE_STEP;
  CommitFreLostFocus();
}

// ---------------------------------------------------------------------------
// The name text box

void frmCommChInfo::NameTextEdited(const std::string& text) {
  if (locked_) return;
  nameText_ = text;
  nameDirty_ = true;
}

void frmCommChInfo::CommitName() {
  if (editor_ != CellEditor::Name || !editorVisible_ || !nameDirty_ || locked_) return;
  nameDirty_ = false;
  store_.SetChannelItem(editorGroup_, editorRow_, kItemName, nameText_);
}

void frmCommChInfo::NameEnter() {
  TABLE_STEP;
  if (editor_ != CellEditor::Name || !editorVisible_ || locked_) return;
  // Enter stores the name even when it was not edited.
  nameDirty_ = true;
  CommitName();
}

void frmCommChInfo::NameLostFocus() {
  TABLE_STEP;
  CommitName();
}

// ---------------------------------------------------------------------------
// The list editors

void frmCommChInfo::ProgramSelectList(int k, int index) {
  if (k < 0 || k >= table::kListCount) return;
  // The change event that the program's own selection raises is not an edit.
  listGuard_ = true;
  lists_[k].selected = index;
  ListChangeEvent(index, false);
}

void frmCommChInfo::ListChangeEvent(int index, bool byUser) {
  // A user event arriving while the guard is still set clears it and is handled.
  if (listGuard_) {
    listGuard_ = false;
    if (!byUser) return;
  }
  if (editor_ != CellEditor::List || !editorVisible_ || locked_) return;
  const int k = listIndex_;
  if (index < 0 || index >= static_cast<int>(lists_[k].items.size())) return;
  lists_[k].selected = index;
  const int row = editorRow_, col = editorCol_;
  cells_[row][col] = lists_[k].items[index];
  // Columns 4 and 5 both give a key index of 0 or 1 and share the first step name.
  const int keyIndex = col - 4;
  RunStep(store_.GetUi(), keyIndex <= 1 ? "frmCommChInfo_Combo1_KeyPress"
                          : keyIndex == 2 ? "frmCommChInfo_Combo2_KeyPress"
                          : keyIndex == 3 ? "frmCommChInfo_Combo3_KeyPress"
                          : keyIndex == 4 ? "frmCommChInfo_Combo4_KeyPress"
                                          : "frmCommChInfo_Combo5_KeyPress",
          [&] { store_.SetChannelItem(editorGroup_, row, col, index); });
}

void frmCommChInfo::ListChanged(int index) {
  TABLE_STEP;
  ListChangeEvent(index, true);
}

void frmCommChInfo::ListEnter() {
  TABLE_STEP;
  if (editor_ != CellEditor::List || !editorVisible_) return;
  // Enter in a list moves to the next column, as GridNextCol does.
  GridNextCol();
}

}  // namespace tq
