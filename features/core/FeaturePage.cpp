/*
 * Runs each page's life cycle and the user's actions on its controls. Open and ReShowDocument
 * clear the controls, let the subclass Build and Show them, then take the lock. Pick, Click, Edit
 * and Commit check the id, the control's kind and Enabled before the page's storing rule runs. A
 * control's id is its index in controls_, as returned by Add. Values move between a control and
 * the working image and side through its catalogue entry. Each public step opens a ChangeScope
 * over depth_ with Changed as its action.
 */
#include "FeaturePage.h"

#include <charconv>
#include <cstdlib>

#include "ChannelRefLists.h"
#include "FeatureEvents.h"
#include "FeatureNames.h"
#include "channels/core/PageGuard.h"

namespace tq {

// The scope object lives until the enclosing function returns, so the whole step runs inside it.
#define PAGE_STEP ChangeScope scope_(depth_, [this] { Changed(); })

std::string FeatureControl::Shown() const {
  switch (kind) {
    case ControlKind::List:
      // A selection of -1 or out of range shows as an empty string, which ShownNumber reads as 0.
      return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(selected)]
                                                                        : std::string();
    case ControlKind::Check: return checked ? "on" : "off";
    case ControlKind::Box: return text;
  }
  return {};
}

FeaturePage::FeaturePage(FeatureContext& ctx, const char* windowName) : ctx_(ctx), name_(windowName) {}

FeaturePage::~FeaturePage() { Close(); }

void FeaturePage::Open() {
  PAGE_STEP;
  if (open_) return;
  controls_.clear();
  tabs_.clear();
  closeText_ = T(kKeyClose);
  Build();
  // open_ is set and the page registered before Show, so the page counts as open while its storing
  // rules run.
  open_ = true;
  if (ctx_.events) ctx_.events->Opened(this);
  Show();
  locked_ = ctx_.lock;
}

void FeaturePage::ReShowDocument() {
  PAGE_STEP;
  if (!open_) return;
  // Ids are indices into controls_, so an id a page kept stays valid only because Build adds the
  // controls in the same order each time.
  controls_.clear();
  tabs_.clear();
  Build();
  Show();
  locked_ = ctx_.lock;
}

void FeaturePage::Close() {
  // A second Close returns here, and the destructor's Close unregisters a page that is still open.
  if (!open_) return;
  open_ = false;
  if (ctx_.events) ctx_.events->Closed(this);
}

int FeaturePage::FindField(const std::string& field) const {
  // An empty field name never matches, so controls built without a field cannot be found.
  for (int i = 0; i < Count(); ++i)
    if (!field.empty() && At(i).field == field) return i;
  return -1;
}

int FeaturePage::Add(FeatureControl control) {
  controls_.push_back(std::move(control));
  return Count() - 1;
}

int FeaturePage::AddControl(const std::string& controlName, Place place) {
  const fields::Field* field = fields::FindControl(name_, controlName);
  // Aborts rather than returning an id with no catalogue entry behind it.
  if (!field) std::abort();  // the page and the catalogue disagree: a programming error
  return Add(FieldControl(*field, ctx_.texts, place));
}

int FeaturePage::Stored(int id) const {
  // Dereferences entry, so the control must come from AddControl or FieldControl.
  return At(id).entry->Number(ctx_.doc.working, ctx_.doc.workingSide);
}

void FeaturePage::Store(int id, int value) {
  At(id).entry->SetNumber(ctx_.doc.working, ctx_.doc.workingSide, value);
}

// A stored value that no item stands for ends on the first item through Select's range rule, and
// Picked then stores that item's value, so showing a page can change the record.
void FeaturePage::ShowStored(int id) { Select(id, At(id).entry->values.PositionOf(Stored(id))); }

void FeaturePage::StorePicked(int id) {
  const int selected = At(id).selected;
  // With nothing selected, the stored value is left as it is.
  if (selected >= 0) Store(id, At(id).entry->values.ValueAt(selected));
}

void FeaturePage::Changed() {
  if (listener_) listener_->PageChanged();
}

// --- The user's actions ---

void FeaturePage::Pick(int id, int index) {
  PAGE_STEP;
  if (id < 0 || id >= Count() || !Enabled(id) || At(id).kind != ControlKind::List) return;
  // Unlike Select, which clamps, a user pick outside the items is dropped.
  if (index < 0 || index >= static_cast<int>(At(id).items.size())) return;
  Select(id, index);
  MarkStep(id);
}

void FeaturePage::Click(int id, bool checked) {
  PAGE_STEP;
  if (id < 0 || id >= Count() || !Enabled(id) || At(id).kind != ControlKind::Check) return;
  SetCheck(id, checked);
  MarkStep(id);
}

int FeaturePage::FilterKey(int id, int code) const {
  // No cut, paste or copy keys and nothing above 127; the rest passes.
  if (code == kCtrlX || code == kCtrlV || code == kCtrlC) return -1;
  if (code > 127 || code < 0) return -1;
  return code;
}

void FeaturePage::Edit(int id, const std::string& text) {
  PAGE_STEP;
  if (id < 0 || id >= Count() || !Enabled(id) || At(id).kind != ControlKind::Box) return;
  // Typing marks no undo step; Commit makes everything typed since entering the box one step.
  SetText(id, text);
}

void FeaturePage::Commit(int id) {
  PAGE_STEP;
  if (id < 0 || id >= Count() || !Enabled(id) || At(id).kind != ControlKind::Box) return;
  Committed(id);
  MarkStep(id);  // what was typed into the box since it was entered is one step
}

// A pick, a check or a committed box ends a user action: one undo step when
// the document changed, named after the control ("Undo Squelch Level").
void FeaturePage::MarkStep(int id) {
  const std::string& label = At(id).label;
  // An unlabelled control names the step after the page caption.
  MarkUserAction(Doc(), UndoStepName{0, 0, label.empty() ? caption_ : label});
}

// --- What the page does as the user would ---

void FeaturePage::Select(int id, int index) {
  FeatureControl& c = C(id);
  const int n = static_cast<int>(c.items.size());
  // Example: with 3 items, index 5 or -1 selects 0 and index 2 selects 2; with no items the
  // selection becomes -1.
  c.selected = n == 0 ? -1 : (index < 0 || index >= n ? 0 : index);
  if (n > 0) Picked(id);  // an empty list selects nothing, so nothing is stored
}

void FeaturePage::SetCheck(int id, bool checked) {
  C(id).checked = checked;
  Clicked(id);
}

void FeaturePage::SetText(int id, const std::string& text) {
  FeatureControl& c = C(id);
  // The same text again runs no storing rule.
  if (c.text == text) return;
  c.text = text;
  Edited(id);
}

void FeaturePage::SelectByText(int id, const std::string& text) {
  Select(id, PositionOf(At(id).items, text));
}

int FeaturePage::ShownNumber(int id) const {
  const std::string shown = At(id).Shown();
  int v = 0;
  const auto r = std::from_chars(shown.data(), shown.data() + shown.size(), v);
  // Only fully numeric text counts: "12" gives 12, while "12a", "" or a number out of int range
  // give 0.
  return r.ec == std::errc() && r.ptr == shown.data() + shown.size() ? v : 0;
}

void FeaturePage::SetItems(int id, std::vector<std::string> items) {
  FeatureControl& c = C(id);
  c.items = std::move(items);
  c.selected = -1;
}

void FeaturePage::ShowChannelRef(int groupList, int channelList, Byte& group) {
  SetItems(groupList, GroupItems(Image()));
  // If the stored group is missing, the first group is selected. Example: stored 7 with groups "1"
  // and "3" selects "1", and the read-back sets group to 1.
  SelectByText(groupList, std::to_string(group));
  group = static_cast<Byte>(ShownNumber(groupList));
  // With no groups, no group pick ran to rebuild the channel list, so it is emptied here.
  if (At(groupList).items.empty()) SetItems(channelList, {});
}

void FeaturePage::GroupPicked(int groupList, int channelList, Byte& group, Byte channel) {
  group = static_cast<Byte>(ShownNumber(groupList));
  SetItems(channelList, ChannelItems(Image(), group));
  SelectByText(channelList, std::to_string(channel));
  // Read back again because selecting the channel ran the page's Picked once more.
  group = static_cast<Byte>(ShownNumber(groupList));
}

// --- Controls and items ---

namespace {
FeatureControl Placed(ControlKind kind, std::string name, std::string label, std::string field, Place place) {
  FeatureControl c;
  c.kind = kind;
  c.name = std::move(name);
  c.label = std::move(label);
  c.field = std::move(field);
  c.column = place.column;
  c.row = place.row;
  c.tab = place.tab;
  return c;
}
}  // namespace

FeatureControl ListControl(std::string name, std::string label, std::string field, std::vector<std::string> items,
                           Place place) {
  FeatureControl c = Placed(ControlKind::List, std::move(name), std::move(label), std::move(field), place);
  c.items = std::move(items);
  return c;
}

FeatureControl CheckControl(std::string name, std::string label, std::string field, Place place) {
  return Placed(ControlKind::Check, std::move(name), std::move(label), std::move(field), place);
}

FeatureControl BoxControl(std::string name, std::string label, std::string field, int maxLength, Place place) {
  FeatureControl c = Placed(ControlKind::Box, std::move(name), std::move(label), std::move(field), place);
  c.maxLength = maxLength;
  return c;
}


// Both the List and None value kinds become lists, and entry is set after the switch so every kind
// carries it.
FeatureControl FieldControl(const fields::Field& field, const TextSource& texts, Place place) {
  FeatureControl c;
  switch (field.values.kind) {
    case fields::ValueKind::Check:
      c = CheckControl(field.control.name, field.caption.Render(texts), field.name, place);
      break;
    case fields::ValueKind::Text:
      c = BoxControl(field.control.name, field.caption.Render(texts), field.name, field.values.maxLength, place);
      break;
    case fields::ValueKind::List:
    case fields::ValueKind::None:
      c = ListControl(field.control.name, field.caption.Render(texts), field.name, field.values.Texts(texts), place);
      break;
  }
  c.entry = &field;
  return c;
}

int PositionOf(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace tq
