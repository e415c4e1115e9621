// Undo and redo through the feature pages: a pick, a check and a committed
// box are one step each, named after the control; opening a page is none;
// after undo the page shows the record again.
#include <functional>

#include "FeaturesFixture.h"
#include "features/core/DtmfPage.h"
#include "features/core/OptionalFeaturesPage.h"

namespace tq {
namespace {

using namespace testing_features;

TEST(UndoFeatures, APickACheckAndACommittedBoxAreOneNamedStepEach) {
  // Each case gives a way to open the page, find the control, act on it and read the edited field
  // as text, plus the expected text before and after.
  struct Case {
    const char* what;
    std::function<FeaturePage&(Pages&)> open;
    std::function<int(FeaturePage&)> control;
    std::function<void(FeaturePage&, int)> act;
    std::function<std::string(const Document&)> field;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"squelch level picked", [](Pages& w) -> FeaturePage& { return w.Open<FrmOptional>(); },
       [](FeaturePage& p) { return static_cast<FrmOptional&>(p).ListId(0); },
       [](FeaturePage& p, int id) { PickText(p, id, "7"); },
       [](const Document& d) { return std::to_string(d.working.Settings.Features.SquelchLevel); }, "3", "7"},
      {"side tone checked", [](Pages& w) -> FeaturePage& { return w.Open<FrmDTMF>(); },
       [](FeaturePage& p) { return static_cast<FrmDTMF&>(p).SideToneId(); },
       [](FeaturePage& p, int id) { p.Click(id, true); },
       [](const Document& d) { return std::to_string(d.working.Settings.Dtmf.SideTone); }, "0", "1"},
      {"own ID typed and committed", [](Pages& w) -> FeaturePage& { return w.Open<FrmDTMF>(); },
       [](FeaturePage& p) { return static_cast<FrmDTMF&>(p).IdBoxId(); },
       [](FeaturePage& p, int id) {
         // The box is emptied first so the typed digits replace the stored "123" instead of adding
         // to it.
         p.Edit(id, "");
         Type(p, id, "987");
         p.Commit(id);
       },
       [](const Document& d) {
         const auto& dtmf = d.working.Settings.Dtmf;
         // Only the first OwnIdLength characters of the raw code count as the ID.
         return std::string(dtmf.OwnId.Raw().substr(0, static_cast<std::size_t>(dtmf.OwnIdLength)));
       },
       "123", "987"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pages w;
    w.doc.working.Settings.Features.SquelchLevel = 3;
    w.doc.working.Settings.Dtmf.OwnId = "123";
    w.doc.working.Settings.Dtmf.OwnIdLength = 3;
    // The setup edits are cleared from history, so the next check sees only what opening the page
    // added.
    ClearHistory(w.doc);
    FeaturePage& p = c.open(w);
    EXPECT_FALSE(w.doc.history.CanUndo());  // opening (and its store-on-show) is no step
    const int id = c.control(p);
    const std::string shownBefore = p.At(id).Shown();
    c.act(p, id);
    EXPECT_EQ(c.field(w.doc), c.after);
    ASSERT_EQ(w.doc.history.UndoCount(), 1u);
    // The step is named by the control's label, with both numbers 0.
    EXPECT_EQ(w.doc.history.UndoName(), (UndoStepName{0, 0, p.At(id).label}));

    ASSERT_TRUE(w.doc.history.Undo(w.doc));
    EXPECT_EQ(c.field(w.doc), c.before);
    // Reshowing after undo must show the old text without storing anything, which the repeated
    // field check confirms.
    p.ReShowDocument();
    EXPECT_EQ(p.At(id).Shown(), shownBefore);
    EXPECT_EQ(c.field(w.doc), c.before);  // showing again stores nothing new
    EXPECT_FALSE(w.doc.history.CanUndo());
    ASSERT_TRUE(w.doc.history.Redo(w.doc));
    p.ReShowDocument();
    EXPECT_EQ(c.field(w.doc), c.after);
    // After redo the page shows the acted value again, which differs from the text shown before.
    EXPECT_NE(p.At(id).Shown(), shownBefore);
  }
}

}  // namespace
}  // namespace tq
