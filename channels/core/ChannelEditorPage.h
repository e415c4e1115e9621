#pragma once
// The channel editor "FrmCHInfoEdit": every field of one channel, chosen by
// group and member, with a labelled control per field. Every change goes to
// the store at once; the editor and the channel table stay on the same
// channel. This class holds what the window shows and every rule; the window
// copies its state into widgets and forwards the user's actions.
#include <array>
#include <string>
#include <vector>

#include "ChannelStore.h"
#include "ChannelViews.h"

namespace tq {

namespace editor {
inline constexpr int kKeyCaption = 15000;
inline constexpr int kKeyGroup = 15029;
inline constexpr int kKeyMember = 15001;
inline constexpr int kKeyRx = 15002;
inline constexpr int kKeyTx = 15003;
inline constexpr int kKeyTxOffset = 15100;
inline constexpr int kKeyName = 15004;
inline constexpr int kKeyIdCode = 15021;
inline constexpr int kKeyNothingStored = 15060;  // tip of the name and ID-code boxes
inline constexpr int kKeyCall = 15013;          // list 8: text + " 1", list 10: text + " 2"
inline constexpr int kKeyOff = 15030;           // tone item 0
inline constexpr int kKeyAutoDialOff = 14013;   // auto-dial item 0 (channel table's text)

inline constexpr int kListCount = 11;
inline constexpr int kCheckCount = 7;
inline constexpr int kNameBoxes = 5;
// Label keys of lists 0..10 (lists 8 and 10 are built from kKeyCall).
inline constexpr int kListLabelKeys[kListCount] = {15005, 15006, 15007, 15008, 15009, 15010,
                                                   15011, 15012, 15013, 15022, 15013};
// Item number of lists 0..10 and checks 0..6.
inline constexpr int kListItems[kListCount] = {4, 5, 6, 8, 10, 9, 11, 12, 13, 21, 22};
inline constexpr int kCheckLabelKeys[kCheckCount] = {15014, 15015, 15016, 15017, 15018, 15019, 15020};
inline constexpr int kCheckItems[kCheckCount] = {7, 14, 15, 16, 17, 18, 19};
// Fixed list items.
inline constexpr int kPowerKeys[] = {15044, 15045, 15046};
inline constexpr int kSignalKeys[] = {15030, 15043};
inline constexpr int kPttIdKeys[] = {15030, 15037, 15038, 15039};
inline constexpr int kSpaceKeys[] = {15040, 15041, 15042};
inline constexpr int kBusyKeys[] = {15030, 15031, 15032, 15033};  // the hidden master list
inline constexpr int kRevTalkKeys[] = {15034, 15035};
inline constexpr int kRelationKeys[] = {15050, 15051};
// List and check indices with a rule of their own.
inline constexpr int kListBusyLock = 6;
inline constexpr int kListRevTalk = 7;
inline constexpr int kListAutoDial1 = 8;
inline constexpr int kListAutoDial2 = 10;
inline constexpr int kCheckTalkAround = 3;
inline constexpr int kCheckReverse = 4;
inline constexpr int kLabelGapTwips = 100;  // labels stand this far left of their controls
inline constexpr const char* kBlankItem = " ";
}  // namespace editor

struct EditorList {
  std::vector<std::string> items;
  int selected = -1;
  bool enabled = true;
  bool windowBackground = false;  // the window's background instead of the boxes'
};

// Where the editor asks the keyboard focus to go.
struct EditorFocus {
  enum Kind { None, Rx, Tx, Name, IdCode } kind = None;
  int index = 0;  // name box 0..4
};

class FrmCHInfoEdit : public ChannelEditorView {
 public:
  FrmCHInfoEdit(ChannelStore& store, ChannelsHost& host);
  ~FrmCHInfoEdit() override;
  FrmCHInfoEdit(const FrmCHInfoEdit&) = delete;
  FrmCHInfoEdit& operator=(const FrmCHInfoEdit&) = delete;

  void SetListener(PageListener* listener) { listener_ = listener; }

  void Load();
  void Unload();
  bool Loaded() const { return loaded_; }

  // --- What the user does ---
  void GroupSelected(int index);   // 0..7
  void MemberSelected(int index);  // 0..15
  bool RxKeyAccept(int code) const;
  bool TxKeyAccept(int code) const;
  void RxTextEdited(const std::string& text);
  void RxEnter();
  void RxLostFocus();
  void TxTextEdited(const std::string& text);
  void TxGotFocus();
  void TxEnter();
  void TxLostFocus();
  void ListChanged(int list, int index);  // a selection made by the user
  void ListLostFocus(int list);
  void CheckClicked(int check, bool checked);
  // Name boxes: the character code to put into the box (letters upper-cased),
  // or -1 to discard the key.
  int NameKey(int box, int code) const;
  void NameTextEdited(int box, const std::string& text);
  bool IdKeyAccept(int code) const;
  void IdTextEdited(const std::string& text);

  // --- ChannelEditorView ---
  void SetGridEditData(bool fromTable) override;
  void ReShowEditTxFre(bool offsetDisplay) override;
  void RebuildAutoDialLists() override;
  int ShownChannel() const override { return shownChannel_; }
  int RebuildBusyLockList() override;

  // After Undo and Redo: shows the channel at the shared position again (the
  // table's when it is open, else the editor's own).
  void ReShowDocument();

  bool WandToSave() const { return wandToSave_; }
  void SetWandToSave(bool value) { wandToSave_ = value; }

  // --- What the window shows ---
  const std::string& Caption() const { return caption_; }
  const EditorList& GroupList() const { return groupList_; }
  const EditorList& MemberList() const { return memberList_; }
  const std::string& RxText() const { return rxText_; }
  const std::string& TxText() const { return txText_; }
  bool RxEnabled() const { return rxEnabled_; }
  bool TxEnabled() const { return txEnabled_; }
  bool TxWindowBackground() const { return txWindowBg_; }
  const std::string& NameText(int box) const { return names_[box]; }
  bool NamesEnabled() const { return namesEnabled_; }
  const std::string& IdText() const { return idText_; }
  bool IdEnabled() const { return idEnabled_; }
  const EditorList& List(int k) const { return lists_[k]; }
  int Check(int k) const { return checks_[k]; }
  bool CheckEnabled(int k) const { return checkEnabled_[k]; }
  const std::vector<std::string>& BusyMaster() const { return busyMaster_; }

  // Label texts.
  const std::string& GroupLabel() const { return groupLabel_; }
  const std::string& MemberLabel() const { return memberLabel_; }
  const std::string& RxLabel() const { return rxLabel_; }
  const std::string& TxLabel() const { return txLabel_; }
  const std::string& NameLabel() const { return nameLabel_; }
  const std::string& IdLabel() const { return idLabel_; }
  // Why the name and ID-code boxes are disabled.
  std::string NameAndIdTip() const { return T(editor::kKeyNothingStored); }
  const std::string& ListLabel(int k) const { return listLabels_[k]; }
  const std::string& CheckLabel(int k) const { return checkLabels_[k]; }
  bool Locked() const { return locked_; }

  EditorFocus FocusRequest() const { return focus_; }
  unsigned FocusSerial() const { return focusSerial_; }

  // The group index and member (1..16) the editor's lists select.
  int SelectedGroup() const { return groupList_.selected < 0 ? 0 : groupList_.selected; }
  int SelectedMember() const { return (memberList_.selected < 0 ? 0 : memberList_.selected) + 1; }

 private:
  std::string T(int key) const { return store_.GetUi().Text(key); }
  void Changed();
  void LoadTexts();
  std::vector<std::string> Items(const int* keys, int count) const;
  std::vector<std::string> ToneItems() const;
  std::vector<std::string> AutoDialItems() const;
  void ShowChannel(const ChannelRecord& c);
  void ShowEmpty();
  void ApplyLock();
  void ClearNameAndIdBoxes();
  void ApplyList(int list);
  void CommitRx();
  void CommitTx();
  void Apply(int item, int value);
  void RequestFocus(EditorFocus::Kind kind, int index = 0);

  ChannelStore& store_;
  ChannelsHost& host_;
  PageListener* listener_ = nullptr;
  int changeDepth_ = 0;

  bool loaded_ = false;
  bool locked_ = false;
  bool wandToSave_ = true;
  int shownChannel_ = 0;

  std::string caption_;
  std::string groupLabel_, memberLabel_, rxLabel_, txLabel_, nameLabel_, idLabel_;
  std::array<std::string, editor::kListCount> listLabels_{};
  std::array<std::string, editor::kCheckCount> checkLabels_{};

  EditorList groupList_, memberList_;
  std::array<EditorList, editor::kListCount> lists_{};
  std::vector<std::string> busyMaster_;
  std::string rxText_, txText_;
  bool rxDirty_ = false, txDirty_ = false;
  bool rxEnabled_ = true, txEnabled_ = true, txWindowBg_ = false;
  std::array<std::string, editor::kNameBoxes> names_{};
  bool namesEnabled_ = false;
  std::string idText_;
  bool idEnabled_ = false;
  std::array<int, editor::kCheckCount> checks_{};
  std::array<bool, editor::kCheckCount> checkEnabled_{};

  EditorFocus focus_;
  unsigned focusSerial_ = 0;
};

}  // namespace tq
