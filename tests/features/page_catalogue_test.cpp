// Every page offers exactly the values the catalogue entry of its field
// accepts, with the entry's texts, and shows and stores each of them through
// the entry's value for that item. Walks every catalogue entry that a page
// control edits: the feature pages, and the channel editor's lists and checks.
// The pages are opened on a document on which their rules offer the most:
// every channel present, every group-call code defined, scanning and VOX on,
// both priority channels, the identity code sent, the model with every key
// function.
#include <gtest/gtest.h>

#include <set>

#include "FeaturesFixture.h"
#include "channels/ChannelsFixture.h"
#include "channels/core/ChannelEditorPage.h"
#include "features/core/KeyPage.h"
#include "model/Bands.h"
#include "model/WindowNames.h"

namespace tq {
namespace {

using fields::Field;
using fields::ValueKind;
using testing_features::Pages;

void Fill(Document& doc) {
  RadioImage& img = doc.working;
  img.ChannelCount = 0;
  for (int n = 1; n <= kMaxChannels; ++n) {
    ChannelRecord c;
    c.ChNo = static_cast<Integer>(n);
    c.RxFre = "43510000";
    c.OffSet = "0000000";
    c.RxTone = c.TxTone = 5;  // the busy lock may take its third item
    img.Channels[static_cast<std::size_t>(img.ChannelCount++)] = c;
  }
  for (int k = 1; k < kDtmfCodeTableSize; ++k) {
    img.Settings.Dtmf.CodeTable[static_cast<std::size_t>(k)].Length = 1;
    img.Settings.Dtmf.CodeTable[static_cast<std::size_t>(k)].Code = "1";
  }
  img.Settings.Scan[ScanMode] = 1;
  img.Settings.Scan[PriorityMode] = 3;
  img.Settings.Alert[AlarmType] = 1;
  img.Settings.Alert[AlarmIdType] = 1;
  img.Settings.Features.VoxEnable = 1;
  doc.workingSide.Flag = 1;
  doc.modelName = kModelMV734G;
}

struct FullPages : Pages {
  FullPages() { Fill(doc); }
};

// The values the page's own rules leave out of a list although the entry
// accepts them: the long-press functions from the short-press lists.
std::set<int> LeftOutByRule(const std::string& window, const std::string& control) {
  std::set<int> out;
  if (window != kWindowKeys) return out;
  const int list = control == "Combo1" ? 1 : control == "Combo3" ? 3 : -1;
  if (list < 0) return out;
  for (int f = 0; f < keys::kFunctionCount; ++f)
    if (!KeyFunctionOffered(f, list, kModelMV734G)) out.insert(f);
  return out;
}

bool IsFeaturePage(const std::string& window) {
  for (const char* name : FeaturePageNames())
    if (window == name) return true;
  return false;
}

// Every control of every feature page edits a catalogue field, under the
// name and control the entry gives.
TEST(PageCatalogue, EveryFeatureControlIsACatalogueField) {
  FullPages p;
  for (const char* name : FeaturePageNames()) {
    auto page = CreateFeaturePage(name, p.ctx);
    page->Open();
    for (const FeatureControl& c : page->Controls()) {
      ASSERT_NE(c.entry, nullptr) << name << " " << c.name;
      EXPECT_EQ(fields::FindControl(name, c.name), c.entry) << name << " " << c.name;
      EXPECT_EQ(c.field, c.entry->name);
      EXPECT_EQ(c.label, c.entry->caption.Render(p.texts)) << c.field;
    }
  }
}

TEST(PageCatalogue, EveryFeaturePageOffersWhatItsFieldsAccept) {
  int walked = 0;
  for (const auto* list : {&fields::ChannelFields(), &fields::DocumentFields()}) {
    for (const Field& f : *list) {
      if (f.control.Empty() || !IsFeaturePage(f.control.window)) continue;
      SCOPED_TRACE(f.name);
      ++walked;
      FullPages p;
      auto page = CreateFeaturePage(f.control.window, p.ctx);
      page->Open();
      const int id = page->FindField(f.name);
      ASSERT_GE(id, 0);
      const FeatureControl& c = page->At(id);
      EXPECT_EQ(c.name, f.control.name);
      RadioImage& img = p.doc.working;
      SideRecord& side = p.doc.workingSide;

      switch (f.values.kind) {
        case ValueKind::Check:
          ASSERT_EQ(c.kind, ControlKind::Check);
          EXPECT_EQ(f.values.Min(), 0);
          EXPECT_EQ(f.values.Max(), 1);
          for (int v : {1, 0}) {
            f.SetNumber(img, side, v);
            page->ReShowDocument();
            EXPECT_EQ(page->At(id).checked, v == 1);
            page->Click(id, v == 0);
            EXPECT_EQ(f.Number(img, side), v == 0 ? 1 : 0);
          }
          break;
        case ValueKind::Text:
          ASSERT_EQ(c.kind, ControlKind::Box);
          EXPECT_EQ(c.maxLength, f.values.maxLength);
          break;
        case ValueKind::List: {
          ASSERT_EQ(c.kind, ControlKind::List);
          // The items: the entry's, in its order, less what the page's rules leave out.
          const std::set<int> out = LeftOutByRule(f.control.window, f.control.name);
          std::vector<std::string> expected;
          for (const fields::Item& item : f.values.items)
            if (!out.count(item.value)) expected.push_back(item.text.Render(p.texts));
          EXPECT_EQ(c.items, expected);
          // Each item: its value shows it, and picking it stores that value.
          for (std::size_t i = 0; i < c.items.size(); ++i) {
            const std::string text = page->At(id).items[i];
            const auto value = f.values.ValueOf(text, p.texts);
            ASSERT_TRUE(value) << text;
            f.SetNumber(img, side, *value);
            page->ReShowDocument();
            EXPECT_EQ(page->At(id).Shown(), text);
            EXPECT_EQ(f.Number(img, side), *value) << text;
            if (!page->Enabled(id)) continue;
            page->Pick(id, static_cast<int>(i == 0 ? c.items.size() - 1 : 0));
            page->Pick(id, static_cast<int>(i));
            EXPECT_EQ(f.Number(img, side), *value) << text;
          }
          break;
        }
        case ValueKind::None: ADD_FAILURE() << "a control edits a field without values"; break;
      }
    }
  }
  EXPECT_EQ(walked, 82);  // every control of the six feature pages
}

// The channel editor's lists and checks against the channel fields.
TEST(PageCatalogue, TheChannelEditorOffersWhatTheChannelFieldsAccept) {
  testing_channels::World w;
  Fill(w.doc);
  FrmCHInfoEdit editor{w.store, w.host};
  editor.Load();
  editor.GroupSelected(0);
  editor.MemberSelected(0);
  int walked = 0;
  for (const Field& f : fields::ChannelFields()) {
    if (f.control.window != kWindowChannelEditor || f.values.kind == ValueKind::Text) continue;
    SCOPED_TRACE(f.name);
    ++walked;
    const int k = std::stoi(f.control.name.substr(f.control.name.find_first_of("0123456789")));
    ChannelRecord& ch = w.doc.working.Channels[0];
    if (f.values.kind == ValueKind::Check) {
      ASSERT_EQ(f.control.name.rfind("Check", 0), 0u);
      EXPECT_EQ(editor.CheckLabel(k), f.caption.Render(w.fui.texts));
      EXPECT_EQ(f.item, editor::kCheckItems[k]);
      for (int v : {1, 0}) {
        f.SetNumber(ch, v);
        editor.SetGridEditData(true);
        EXPECT_EQ(editor.Check(k), v);
      }
      continue;
    }
    ASSERT_EQ(f.control.name.rfind("Combo", 0), 0u);
    EXPECT_EQ(editor.ListLabel(k), f.caption.Render(w.fui.texts));
    EXPECT_EQ(f.item, editor::kListItems[k]);
    std::vector<std::string> expected = f.values.Texts(w.fui.texts);
    // The editor offers the third busy-lock item only with a tone, never the
    // fourth (batch channel settings offer all four).
    if (f.name == "BusyLock") expected.resize(3);
    EXPECT_EQ(editor.List(k).items, expected);
    for (std::size_t i = 0; i < editor.List(k).items.size(); ++i) {
      const auto value = f.values.ValueOf(editor.List(k).items[i], w.fui.texts);
      ASSERT_TRUE(value);
      f.SetNumber(ch, *value);
      editor.SetGridEditData(true);
      EXPECT_EQ(editor.List(k).selected, static_cast<int>(i));
    }
  }
  EXPECT_EQ(walked, 18);
}

}  // namespace
}  // namespace tq
