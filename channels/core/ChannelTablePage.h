#pragma once
// The channel table "frmCommChInfo": one group of sixteen channels in a grid
// of 17 rows (row 0 the titles) and 11 columns, edited in place by a text box
// or a drop-down list laid over the current cell. This class holds everything
// the window shows and every editing rule; the window copies its state into
// widgets and forwards the user's actions.
#include <array>
#include <string>
#include <vector>

#include "ChannelStore.h"
#include "ChannelViews.h"

namespace tq {

// Language keys and layout of the channel table.
namespace table {
inline constexpr int kRows = 17;     // row 0: titles; rows 1..16: members
inline constexpr int kColumns = 11;
inline constexpr int kTitleKeys[kColumns] = {14001, 14002, 14003, 14004, 14005, 14006,
                                             14007, 14008, 14009, 14010, 14011};
inline constexpr int kKeyOffsetTitle = 14100;    // column 2 with the offset display on
inline constexpr int kKeyCaption = 14012;
inline constexpr int kKeyGroupLabel = 14050;
inline constexpr int kKeyEditorButton = 14023;
inline constexpr int kKeyClose = 9023;
inline constexpr int kKeyOff = 14013;            // tone item 0 and the first signalling item
inline constexpr int kPowerKeys[] = {14014, 14015, 14016};
inline constexpr int kSkipKeys[] = {14017, 14018};
inline constexpr int kSignalKeys[] = {14013, 14019};
inline constexpr int kSpaceKeys[] = {14020, 14021, 14022};
// Column widths in twips (column 3, the name, is hidden).
inline constexpr int kColumnTwips[kColumns] = {740, 1300, 1300, 0, 1200, 1200,
                                               1000, 1000, 1000, 1100, 1400};
inline constexpr int kTitleRowTwips = 500;
inline constexpr int kWindowWidthTwips = 11800;
inline constexpr int kWindowHeightTwips = 6400;
inline constexpr int kGridWidthTwips = 11358;
inline constexpr const char* kEditorCellText = ">>";
inline constexpr int kDoubleClickGuardMs = 1000;
inline constexpr int kScrollGuardMs = 500;
struct Rgb { int r, g, b; };
inline constexpr Rgb kTitleColour{0, 0, 155};
inline constexpr Rgb kMemberColour{0, 0, 255};
inline constexpr Rgb kEditorColumnColour{255, 0, 0};
inline constexpr Rgb kEditorColumnBack{220, 220, 220};
inline constexpr int kListCount = 5;  // tone, power, scan skip, signalling, spacing
}  // namespace table

// The in-place editors.
enum class CellEditor { None, Fre, Name, List };

// Where a page asks the keyboard focus to go.
enum class TableFocus { None, Grid, Fre, Name, List };

struct ListEditorState {
  std::vector<std::string> items;
  int selected = -1;
};

class frmCommChInfo : public ChannelTableView {
 public:
  frmCommChInfo(ChannelStore& store, ChannelsHost& host, PageTimers& timers);
  ~frmCommChInfo() override;
  frmCommChInfo(const frmCommChInfo&) = delete;
  frmCommChInfo& operator=(const frmCommChInfo&) = delete;

  void SetListener(PageListener* listener) { listener_ = listener; }

  // --- Life of the window ---
  void Load();
  void Unload();
  bool Loaded() const { return loaded_; }
  void Activate();        // the window became active
  void Deactivate();      // another window became active
  void WindowLostFocus(); // the window lost the keyboard focus

  // --- What the user does ---
  void GroupSelected(int groupIndex);             // group selector, 0..7
  void GridCellChanged(int row, int column);      // the grid's current cell moved
  void GridClick();
  void GridDoubleClick();
  void GridEnter();                               // Enter in the grid without an editor
  void GridRightPress(int row, int column, int globalX, int globalY);
  void Scrolled(int topRow);                      // the grid scrolled; topRow 1..16
  // The window scrolled the grid itself (to show the current cell): the
  // editor moved along with it. No cell entry.
  void NoteTopRow(int topRow) { topRow_ = topRow; editTopRow_ = topRow; }
  void EditorButton();                            // the channel-editor button
  // Frequency text box.
  bool FreKeyAccept(int code) const;              // key filter; false discards the key
  void FreTextEdited(const std::string& text);
  void FreEnter();
  void FreLostFocus();
  // Name text box (column 3).
  void NameTextEdited(const std::string& text);
  void NameEnter();
  void NameLostFocus();
  // The list editor over the current cell.
  void ListChanged(int index);                    // a selection made by the user
  void ListEnter();
  void TimerFired(PageTimer timer);

  // --- ChannelTableView ---
  void reShowGrid(int channel) override;
  void reShowAllGrid() override;
  void ChangeGroup() override;
  void ReShowAllTxFre(bool offsetDisplay) override;
  void ReShowChInfoByLanguage() override;
  void SetEditDisable() override;
  void SetSaveEditData() override;
  void MoveToRow(int row) override;
  void SetCodeMoveTopRow(bool value) override { codeMoveTopRow_ = value; }
  bool CodeMoveTopRow() const override { return codeMoveTopRow_; }

  // After Undo and Redo: drops the cell editor and what was typed into it and
  // re-fills the displayed group; group and current row stay.
  void ReShowDocument();

  // --- Editing steps ---
  void EnterGridEdit();
  void InvalidEdit();
  void FlexConcludeRx();
  void GridNextLine();
  void GridNextCol();
  void SetGridDataByValue(int row, int column, const std::string& value) {}

  // --- What the window shows ---
  const std::string& Cell(int row, int column) const { return cells_[row][column]; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  int DisplayGroup() const { return store_.Position().displayGroup; }
  int EditGroup() const { return store_.Position().editGroup; }
  int CurrentChannel() const { return ChannelNumber(EditGroup(), row_); }
  const std::string& Caption() const { return caption_; }
  const std::string& GroupLabel() const { return groupLabel_; }
  const std::string& EditorButtonText() const { return editorButtonText_; }
  const std::string& CloseText() const { return closeText_; }
  std::vector<std::string> GroupItems() const;
  bool Locked() const { return locked_; }
  bool Ready() const { return ready_; }

  CellEditor ActiveEditor() const { return editor_; }
  bool EditorVisible() const { return editorVisible_; }
  int EditorRow() const { return editorRow_; }
  int EditorCol() const { return editorCol_; }
  int ActiveList() const { return listIndex_; }   // 0..4 while a list is the editor
  const std::string& FreText() const { return freText_; }
  const std::string& NameText() const { return nameText_; }
  const ListEditorState& List(int k) const { return lists_[k]; }
  // Editors are disabled under the main window's edit lock.
  bool EditorsEnabled() const { return !locked_; }

  TableFocus FocusRequest() const { return focus_; }
  unsigned FocusSerial() const { return focusSerial_; }

  // Flags of the cell-entry steps (exposed for the window and for tests).
  bool FirstActivation() const { return firstActivation_; }
  bool SkipNext() const { return skipNext_; }
  bool SuppressNext() const { return suppressNext_; }
  bool ListChangeGuard() const { return listGuard_; }
  bool DoubleClickGuardRunning() const { return dblGuard_; }
  bool ScrollGuardRunning() const { return scrollGuard_; }
  int TopRow() const { return topRow_; }

  // Item text of a field value in a list of keys (first item when out of range).
  std::string ItemText(const int* keys, int count, int value) const;
  std::string ToneItemText(int tone) const;
  // The list editor (0..4) of a column (4..9), or -1.
  static int ListOfColumn(int column);

 private:
  std::string T(int key) const { return store_.GetUi().Text(key); }
  void Changed();
  void LoadTexts();
  void BuildCaption();
  void SelectGroup(int groupIndex, bool rebuildCaption);
  void FillRow(int row, int channel);
  void ClearRow(int row);
  void CellEntry();
  void SetCol(int column);   // moves the cursor; a change runs cell entry
  void SetRow(int row);
  void RequestFocus(TableFocus f);
  void FocusGrid();          // the grid takes the focus: an edited box commits
  void CommitFreLostFocus();
  void CommitName();
  void ProgramSelectList(int k, int index);
  void ListChangeEvent(int index, bool byUser);
  void LoadListItems();
  void RowChangedTo(int row);

  ChannelStore& store_;
  ChannelsHost& host_;
  PageTimers& timers_;
  PageListener* listener_ = nullptr;

  std::array<std::array<std::string, table::kColumns>, table::kRows> cells_{};
  std::array<ListEditorState, table::kListCount> lists_{};
  int row_ = 1;
  int col_ = 1;
  int rememberedRow_ = 0;
  std::string caption_, groupLabel_, editorButtonText_, closeText_;

  CellEditor editor_ = CellEditor::None;
  bool editorVisible_ = false;
  int editorRow_ = 1, editorCol_ = 1, editorGroup_ = 0, listIndex_ = -1;
  std::string freText_, nameText_;
  bool freDirty_ = false, nameDirty_ = false;

  bool loaded_ = false;
  bool ready_ = false;
  bool firstActivation_ = false;
  bool skipNext_ = false;
  bool suppressNext_ = false;
  bool listGuard_ = false;
  bool codeMoveTopRow_ = false;
  bool dblGuard_ = false;
  bool scrollGuard_ = false;
  bool locked_ = false;
  int topRow_ = 1;
  int editTopRow_ = 1;

  TableFocus focus_ = TableFocus::None;
  unsigned focusSerial_ = 0;
  int changeDepth_ = 0;
};

}  // namespace tq
