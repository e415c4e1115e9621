#pragma once
// The channel store operations: every view changes the channel list of the
// working image only through these. Finding, creating and removing channels,
// updating one channel item from a view, keeping the busy-lock setting in line
// with the tones, repairing the channel references of the scan and alert
// settings, and telling the open channel views to show a change.
#include <string>
#include <string_view>

#include "ChannelViews.h"
#include "Habits.h"
#include "model/ChannelRules.h"
#include "model/Document.h"
#include "model/RadioImage.h"
#include "model/Ui.h"

namespace tq {

// --- Operations on an image's channel list ---
// Number of live entries (ChannelCount kept within 0..128).
int LiveChannelCount(const RadioImage& image);
// Index of the live entry with that ChNo, or -1 (linear search from entry 0).
int FindChannel(const RadioImage& image, int channel);
// Removes the live entry at index; later entries move down one place and
// ChannelCount drops by one. Nothing for an index outside the live entries.
void RemoveChannelAt(RadioImage& image, int index);
// Removes the first live entry with that ChNo; nothing if absent.
void RemoveChannelNo(RadioImage& image, int channel);
// The channel a reference (group 1..8, member 1..16) should point to, or 0.
int NearestChannel(const RadioImage& image, int group, int member);
// A channel the clipboard commands may act on: present, with a receive
// frequency (neither blank nor "FFFFFFFF") and Reserved 0.
bool IsChannelValid(const RadioImage& image, int channel);
// The busy-lock rule (NormaliseBusyLock, BusyLockTone): model/ChannelRules.h.

// Where the channel views stand: the table's displayed and editing group
// (0..7) and its current row (member 1..16). The editor shares them.
struct ChannelPosition {
  int displayGroup = 0;
  int editGroup = 0;
  int row = 1;
};

class ChannelStore {
 public:
  ChannelStore(Document& doc, const Ui& ui, const Habits& habits)
      : doc_(doc), ui_(ui), habits_(habits) {}

  Document& Doc() { return doc_; }
  const Document& Doc() const { return doc_; }
  RadioImage& Image() { return doc_.working; }
  const Ui& GetUi() const { return ui_; }
  const Habits& GetHabits() const { return habits_; }
  bool OffsetDisplay() const { return habits_.offsetDisplay; }
  // The frequency context of the document with warnings through the Ui.
  FreContext Fre() const { return FreContext{doc_.band, &ui_}; }

  int FindChannel(int channel) const { return tq::FindChannel(doc_.working, channel); }
  // Appends an entry with the new-channel defaults and RxFre = GetSaveFre(text).
  // Returns its index, or -1 when the list is full.
  int AddChannel(int channel, std::string_view text);
  void RemoveChannelNo(int channel) { tq::RemoveChannelNo(doc_.working, channel); }
  void RemoveChannelAt(int index) { tq::RemoveChannelAt(doc_.working, index); }
  int NearestChannel(int group, int member) const {
    return tq::NearestChannel(doc_.working, group, member);
  }

  // The update of one channel item from a view (group index 0..7, member
  // 1..16), with creation, removal, reference repair and refresh. Item 2 is
  // the transmit column as the user typed it: read as a signed offset or as
  // a transmit frequency by the offset-display habit, as the column shows
  // it. Only the channel table and the editor, for what is typed into that
  // column, set item 2 this way; everyone else says which form a transmit
  // text has (SetTxFrequency, SetTxOffset).
  void SetChannelItem(int groupIndex, int member, int item, std::string_view value);
  void SetChannelItem(int groupIndex, int member, int item, int value) {
    SetChannelItem(groupIndex, member, item, std::to_string(value));
  }
  // The transmit side of a present channel, said outright whatever the
  // habit: a transmit frequency in MHz (band-tested with the warning, as a
  // typed one), or a signed offset ("+5", "-7.6"; without a sign: none).
  // Imports, batches and commands use these; nothing for an absent channel.
  void SetTxFrequency(int groupIndex, int member, std::string_view mhz);
  void SetTxOffset(int groupIndex, int member, std::string_view signedOffset);
  // Both tones of a present channel as given (a channel described whole,
  // such as a CSV row): neither follows the other (SetBothTones).
  void SetChannelTones(int groupIndex, int member, int rxTone, int txTone);

  // --- Undo steps ---
  // Ends a user action of a channel page: a step named after the last item
  // changed through SetChannelItem since the last mark, on its channel.
  // Nothing when no item was set (a page that only shows is no step).
  void MarkItemEdit();
  // Ends a user action with its own name (a clipboard command, a batch Apply).
  void MarkUserAction(UndoStepName name);
  // Held by every public step of a channel page: when the outermost step of
  // any channel page ends, the item edit it made becomes one step, however
  // the pages call into each other on the way.
  class ActionScope {
   public:
    explicit ActionScope(ChannelStore& store) : store_(store) { ++store_.actionDepth_; }
    ~ActionScope() {
      if (--store_.actionDepth_ == 0) store_.MarkItemEdit();
    }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

   private:
    ChannelStore& store_;
  };

  // Repairs the alert channel, priority channel 1 and priority channel 2
  // references, then asks "FrmAlert" and "FrmScan" to re-show them.
  void FixChannelRefs();
  // The busy-lock rule for channel n; with the editor open on that channel it
  // also rebuilds the editor's busy-lock list and takes the position it shows.
  void NormaliseBusyLock(int channel);

  // --- The views ---
  // The table and the editor register while loaded (these are the
  // channel-table-open and channel-editor-open flags).
  void AttachTable(ChannelTableView* table) { table_ = table; }
  void DetachTable(ChannelTableView* table) { if (table_ == table) table_ = nullptr; }
  void AttachEditor(ChannelEditorView* editor) { editor_ = editor; }
  void DetachEditor(ChannelEditorView* editor) { if (editor_ == editor) editor_ = nullptr; }
  bool TableOpen() const { return table_ != nullptr; }
  bool EditorOpen() const { return editor_ != nullptr; }
  ChannelTableView* Table() const { return table_; }
  ChannelEditorView* Editor() const { return editor_; }
  void SetRefViews(ChannelRefViews* views) { refViews_ = views; }

  // Refresh after a change of channel n: the table's reShowGrid(n) when it is
  // open, the editor's SetGridEditData(true) when it is open.
  void RefreshChannel(int channel);
  // The table's reShowAllGrid and the editor's SetGridEditData(true), each when open.
  void RefreshAll();

  // The position the table and the editor share.
  ChannelPosition& Position() { return position_; }
  const ChannelPosition& Position() const { return position_; }

 private:
  Document& doc_;
  const Ui& ui_;
  const Habits& habits_;
  ChannelTableView* table_ = nullptr;
  ChannelEditorView* editor_ = nullptr;
  ChannelRefViews* refViews_ = nullptr;
  // The item update behind the three setters; txAsOffset tells how a text
  // for the transmit column (and the column kept by a new receive
  // frequency) is read.
  void SetItem(int groupIndex, int member, int item, std::string_view value, bool txAsOffset);

  ChannelPosition position_;
  // The label of the last item set since the last mark, and its channel (0: none).
  int pendingLabel_ = 0, pendingChannel_ = 0;
  int actionDepth_ = 0;
};

}  // namespace tq
