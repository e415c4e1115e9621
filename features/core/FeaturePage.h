#pragma once
// What every feature page (optional features, DTMF, embedded message, scan,
// keys, alert) has in common: a window name, a caption, and a row of
// controls (lists, checks, text boxes) that the page fills, selects, enables
// and stores from. The window copies the controls into widgets and forwards
// the user's picks, clicks and typing; the command-line tool drives the same
// calls. A control that edits a field of the document is built from the
// field's catalogue entry (model/FieldCatalogue.h): its kind, caption, items
// and the value each item stores come from there; the page keeps only its
// layout and the rules that tie one field to another.
#include <string>
#include <vector>

#include "channels/core/ChannelViews.h"
#include "model/Document.h"
#include "model/FieldCatalogue.h"
#include "model/Ui.h"

namespace tq {

class FeatureEvents;

// What the pages are given: the one document, the language texts, the main
// window's edit lock and the notifications between pages.
struct FeatureContext {
  Document& doc;
  const TextSource& texts;
  bool lock = false;
  FeatureEvents* events = nullptr;
};

enum class ControlKind { List, Check, Box };

struct FeatureControl {
  ControlKind kind = ControlKind::List;
  std::string name;   // the control's object name ("Combo0", "Check1", "txtCode2")
  std::string label;  // the caption beside a list or box, or the check's own text
  std::string field;  // the field it edits, as `tq318 show` names it; empty for none
  const fields::Field* entry = nullptr;  // that field's catalogue entry
  // List
  std::vector<std::string> items;
  int selected = -1;
  // Check
  bool checked = false;
  // Box
  std::string text;
  int maxLength = 0;
  bool selectAllOnEntry = false;  // entering the box selects its whole text
  bool enabled = true;
  // Where the window puts it: tab (or frame) index, column pair and row.
  // A control with joinPrevious stands on the row of the control before it,
  // after a dash.
  int tab = 0;
  int column = 0;
  int row = 0;
  bool joinPrevious = false;

  // The text the control shows: the selected item, "on"/"off", the box text.
  std::string Shown() const;
};

// Where the window puts a control: column pair and row, on a tab (or in a frame).
struct Place {
  int column = 0;
  int row = 0;
  int tab = 0;
};
FeatureControl ListControl(std::string name, std::string label, std::string field, std::vector<std::string> items,
                           Place place);
FeatureControl CheckControl(std::string name, std::string label, std::string field, Place place);
FeatureControl BoxControl(std::string name, std::string label, std::string field, int maxLength, Place place);
// The control of a catalogue field: a list with the field's items, a check,
// or a box for its longest text; captioned with the field's caption.
FeatureControl FieldControl(const fields::Field& field, const TextSource& texts, Place place);

class FeaturePage {
 public:
  FeaturePage(FeatureContext& ctx, const char* windowName);
  virtual ~FeaturePage();
  FeaturePage(const FeaturePage&) = delete;
  FeaturePage& operator=(const FeaturePage&) = delete;

  // Builds the lists, sets the captions, shows the record (with the storing
  // rules running for what is shown) and applies the lock.
  void Open();
  // The page is closed: it no longer takes part in the notifications.
  void Close();
  bool IsOpen() const { return open_; }

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  // Tab captions (DTMF) or frame captions (keys); empty for a plain page.
  const std::vector<std::string>& Tabs() const { return tabs_; }
  bool TabsAreFrames() const { return tabsAreFrames_; }
  const std::string& CloseText() const { return closeText_; }
  const std::vector<FeatureControl>& Controls() const { return controls_; }
  const FeatureControl& At(int id) const { return controls_[static_cast<std::size_t>(id)]; }
  int Count() const { return static_cast<int>(controls_.size()); }
  // The control that edits a field, or -1.
  int FindField(const std::string& field) const;
  bool Locked() const { return locked_; }
  // Whether the user can change the control now (its own rule and the lock).
  bool Enabled(int id) const { return !locked_ && At(id).enabled; }

  // --- What the user does (ignored for a control the user cannot change) ---
  void Pick(int id, int index);
  void Click(int id, bool checked);
  // The key filter of a box: the character code to put into the box (a-d
  // become A-D on the DTMF boxes), or -1 to discard the key.
  virtual int FilterKey(int id, int code) const;
  // The box's text after a change.
  void Edit(int id, const std::string& text);
  // The box was left, validated, or Enter was pressed in it.
  void Commit(int id);
  // Before a write to the radio: store what is still pending (the ID box).
  virtual void CommitPending() {}
  // Notifications from other pages (FeatureEvents): a DTMF group-call code
  // changed; re-show the selections from the record; the set of channels changed.
  virtual void GroupCodesChanged() {}
  virtual void Reshow() {}
  virtual void ReshowByCh() {}

  // After Undo and Redo: the controls are built and shown from the record
  // again, as when the page opened. No undo step of its own.
  void ReShowDocument();

  void SetListener(PageListener* listener) { listener_ = listener; }

 protected:
  // Open's steps of the page itself.
  virtual void Build() = 0;
  virtual void Show() = 0;
  // Stores a change of a control (the storing rule of the page).
  virtual void Picked(int id) {}
  virtual void Clicked(int id) {}
  virtual void Edited(int id) {}
  virtual void Committed(int id) {}

  void MarkStep(int id);
  std::string T(int key) const { return ctx_.texts.Text(key); }
  Document& Doc() { return ctx_.doc; }
  RadioImage& Image() { return ctx_.doc.working; }
  FeatureEvents* Events() const { return ctx_.events; }
  FeatureControl& C(int id) { return controls_[static_cast<std::size_t>(id)]; }
  int Add(FeatureControl control);
  // Adds the control of this page's window that the catalogue names.
  int AddControl(const std::string& controlName, Place place);
  // The value of the field a control edits, and storing one.
  int Stored(int id) const;
  void Store(int id, int value);
  // Shows a list's field: selects the item that stands for the stored value
  // (the first item when none does; the storing rule runs).
  void ShowStored(int id);
  // Stores the value of a list's selected item.
  void StorePicked(int id);
  // Selects an item as if the user had picked it: the storing rule runs. A
  // position outside the list selects the first item; in an empty list
  // nothing is selected and nothing runs.
  void Select(int id, int index);
  // Ticks or clears a check as if clicked (the storing rule runs).
  void SetCheck(int id, bool checked);
  // Puts text into a box; the storing rule runs when the text changes.
  void SetText(int id, const std::string& text);
  // Selects the item with that text (or the first; nothing in an empty list).
  void SelectByText(int id, const std::string& text);
  // The number a list shows, or 0 when it shows none.
  int ShownNumber(int id) const;
  // Replaces a list's items; nothing is selected afterwards.
  void SetItems(int id, std::vector<std::string> items);
  // A channel reference shown in a group list and a channel list: the
  // groups are rebuilt and the stored group selected by text (the page's
  // rule for a group pick runs), then read back (0 when none is shown).
  void ShowChannelRef(int groupList, int channelList, Byte& group);
  // The rule of a group pick: the channel list is rebuilt for the group
  // shown and the stored channel selected by text; the group is read back.
  void GroupPicked(int groupList, int channelList, Byte& group, Byte channel);
  void Changed();

  std::string caption_;
  std::vector<std::string> tabs_;
  bool tabsAreFrames_ = false;

 private:
  FeatureContext& ctx_;
  std::string name_;
  std::string closeText_;
  std::vector<FeatureControl> controls_;
  PageListener* listener_ = nullptr;
  bool open_ = false;
  bool locked_ = false;
  int depth_ = 0;
};

// The position of a number among items, or -1.
int PositionOf(const std::vector<std::string>& items, const std::string& text);

}  // namespace tq
