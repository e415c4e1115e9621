// The document's undo history: steps, undo and redo, the bound, what starts
// a new history, step names, and the changed-comparison after undo.
#include <gtest/gtest.h>

#include <functional>

#include "model/ChannelPlace.h"
#include "model/DataFile.h"
#include "model/Document.h"
#include "model/NewDocument.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

constexpr CalendarDate kDayOfNew{2024, 7, 5};

// A document as a New leaves it, with a fresh history.
Document NewDoc(fakes::FakeUi& fake) {
  Document doc;
  NewDocument(doc, TQ_PROGRAM_DIR, false, kDayOfNew, fake.ui);
  return doc;
}

int Squelch(const Document& doc) { return doc.working.Settings.Features.SquelchLevel; }
void SetSquelch(Document& doc, int v) { doc.working.Settings.Features.SquelchLevel = static_cast<Byte>(v); }

TEST(UndoHistory, UndoAndRedoWalkTheStepsOfEveryRecordAStepHolds) {
  fakes::FakeUi fake;
  Document doc = NewDoc(fake);
  doc.testMode = true;
  const DocumentState start = CaptureState(doc);
  EXPECT_FALSE(doc.history.CanUndo());

  // Three actions, each on a different record the step holds.
  SetSquelch(doc, 7);
  MarkUserAction(doc, 16001);
  doc.workingSide.Flag = 9;
  MarkUserAction(doc, UndoStepName{0, 0, "Side"});
  doc.workingTest[3] = 0x42;
  MarkUserAction(doc, 28000, 5);
  const DocumentState end = CaptureState(doc);
  EXPECT_EQ(doc.history.UndoCount(), 3u);
  EXPECT_EQ(doc.history.UndoName(), (UndoStepName{28000, 5, {}}));

  EXPECT_TRUE(doc.history.Undo(doc));
  EXPECT_EQ(doc.workingTest[3], 0);
  EXPECT_EQ(doc.workingSide.Flag, 9);
  EXPECT_EQ(doc.history.RedoName(), (UndoStepName{28000, 5, {}}));
  EXPECT_TRUE(doc.history.Undo(doc));
  EXPECT_TRUE(doc.history.Undo(doc));
  EXPECT_EQ(CaptureState(doc), start);
  EXPECT_FALSE(doc.history.Undo(doc));  // nothing more to take back
  EXPECT_EQ(doc.history.RedoCount(), 3u);

  for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc.history.Redo(doc));
  EXPECT_FALSE(doc.history.Redo(doc));
  EXPECT_EQ(CaptureState(doc), end);
}

TEST(UndoHistory, AMarkWithoutAChangeIsNoStepAndANewActionClearsRedo) {
  fakes::FakeUi fake;
  Document doc = NewDoc(fake);
  MarkUserAction(doc, 16001);  // nothing changed
  EXPECT_FALSE(doc.history.CanUndo());

  SetSquelch(doc, 3);
  MarkUserAction(doc, 16001);
  SetSquelch(doc, 4);
  MarkUserAction(doc, 16001);
  ASSERT_TRUE(doc.history.Undo(doc));
  EXPECT_EQ(Squelch(doc), 3);
  // Picking the value that is already there is no action: redo stays.
  MarkUserAction(doc, 16001);
  EXPECT_TRUE(doc.history.CanRedo());
  // A real change is, and the step undone cannot come back.
  SetSquelch(doc, 9);
  MarkUserAction(doc, 16001);
  EXPECT_FALSE(doc.history.CanRedo());
  ASSERT_TRUE(doc.history.Undo(doc));
  EXPECT_EQ(Squelch(doc), 3);
}

TEST(UndoHistory, AnUnmarkedChangeJoinsTheNextStepAndUndoKeepsItForRedo) {
  fakes::FakeUi fake;
  Document doc = NewDoc(fake);
  const int before = Squelch(doc);
  // A page that opens and puts a value in order marks nothing...
  doc.working.Settings.Features.TotTime = 30;
  // ...and the user's next action takes it along.
  SetSquelch(doc, 6);
  MarkUserAction(doc, 16001);
  EXPECT_EQ(doc.history.UndoCount(), 1u);
  // A change nobody marked yet is not lost by Undo: Redo brings it back.
  doc.working.Settings.Features.TotTime = 45;
  ASSERT_TRUE(doc.history.Undo(doc));
  EXPECT_EQ(Squelch(doc), before);
  ASSERT_TRUE(doc.history.Redo(doc));
  EXPECT_EQ(doc.working.Settings.Features.TotTime, 45);
  EXPECT_EQ(Squelch(doc), 6);
}

TEST(UndoHistory, TheBoundDropsTheOldestSteps) {
  fakes::FakeUi fake;
  Document doc = NewDoc(fake);
  EXPECT_EQ(doc.history.Bound(), 500u);
  doc.history.SetBound(5);
  for (int v = 1; v <= 8; ++v) {
    SetSquelch(doc, v);
    MarkUserAction(doc, 16001, v);
  }
  EXPECT_EQ(doc.history.UndoCount(), 5u);
  while (doc.history.Undo(doc)) {}
  EXPECT_EQ(Squelch(doc), 3);  // steps 1..3 are gone; the oldest kept undoes to 3
  // Redo of five steps and a sixth action keep the bound as well.
  while (doc.history.Redo(doc)) {}
  SetSquelch(doc, 0);
  MarkUserAction(doc, 16001);
  EXPECT_EQ(doc.history.UndoCount(), 5u);
}

TEST(UndoHistory, NewOpenAndClearStartANewHistory) {
  fakes::FakeUi fake;
  fakes::TempDir dir;
  Document doc = NewDoc(fake);
  doc.fileName = dir / "a.dat";
  ASSERT_TRUE(SaveDataFile(doc, fake.ui));
  const VersionTable versions{{{"V200", "V200"}}};

  struct Case {
    const char* what;
    std::function<void(Document&)> start;
  };
  const Case cases[] = {
      {"new", [&](Document& d) { NewDocument(d, TQ_PROGRAM_DIR, false, kDayOfNew, fake.ui); }},
      {"initialise", [&](Document& d) { NewDocument(d, TQ_PROGRAM_DIR, true, kDayOfNew, fake.ui); }},
      {"open", [&](Document& d) { ASSERT_EQ(OpenDataFile(d, dir / "a.dat", fake.ui, versions, nullptr), FileStatus::Ok); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSquelch(doc, 5);
    MarkUserAction(doc, 16001);
    ASSERT_TRUE(doc.history.Undo(doc));
    SetSquelch(doc, 6);
    MarkUserAction(doc, 16001);
    ASSERT_TRUE(doc.history.CanUndo());
    c.start(doc);
    EXPECT_FALSE(doc.history.CanUndo());
    EXPECT_FALSE(doc.history.CanRedo());
    // The new document is the start: a step undoes back to it.
    const DocumentState start = CaptureState(doc);
    SetSquelch(doc, 2);
    MarkUserAction(doc, 16001);
    ASSERT_TRUE(doc.history.Undo(doc));
    EXPECT_EQ(CaptureState(doc), start);
  }
  // A refused file leaves the history as it was.
  SetSquelch(doc, 8);
  MarkUserAction(doc, 16001);
  EXPECT_NE(OpenDataFile(doc, dir / "missing.dat", fake.ui, versions, nullptr), FileStatus::Ok);
  EXPECT_TRUE(doc.history.CanUndo());
}

TEST(UndoHistory, SavedChangedAndUndoneBackCountsAsUnchanged) {
  fakes::FakeUi fake;
  fakes::TempDir dir;
  Document doc = NewDoc(fake);
  doc.testMode = true;
  SetSquelch(doc, 5);
  MarkUserAction(doc, 16001);
  doc.fileName = dir / "b.dat";
  ASSERT_TRUE(SaveDataFile(doc, fake.ui));
  EXPECT_FALSE(Changed(doc));

  SetSquelch(doc, 1);
  MarkUserAction(doc, 16001);
  doc.workingTest[0] = 0x11;
  MarkUserAction(doc, 0);
  EXPECT_TRUE(Changed(doc));
  ASSERT_TRUE(doc.history.Undo(doc));
  EXPECT_TRUE(Changed(doc));
  ASSERT_TRUE(doc.history.Undo(doc));
  EXPECT_FALSE(Changed(doc));
  // Undone past the save, the document differs from the file again.
  ASSERT_TRUE(doc.history.Undo(doc));
  EXPECT_TRUE(Changed(doc));
  ASSERT_TRUE(doc.history.Redo(doc));
  EXPECT_FALSE(Changed(doc));
}

// A save brings the model record up to date; that is no user action: the
// next mark that finds nothing else changed is no step, and Undo of the step
// before the save does not take the record back.
TEST(UndoHistory, WhatASaveBringsUpToDateIsNoStep) {
  fakes::FakeUi fake;
  fakes::TempDir dir;
  Document doc = NewDoc(fake);
  SetSquelch(doc, 5);
  MarkUserAction(doc, 16001);
  doc.working.Model.BandCode = static_cast<Integer>(doc.working.Model.BandCode + 1);  // not the document's band
  doc.fileName = dir / "b.dat";
  ASSERT_TRUE(SaveDataFile(doc, fake.ui));
  const Integer saved = doc.working.Model.BandCode;
  MarkUserAction(doc, 10804, 5);  // a command that changed nothing
  EXPECT_EQ(doc.history.UndoCount(), 1u);
  EXPECT_EQ(doc.history.UndoName().key, 16001);
  ASSERT_TRUE(doc.history.Undo(doc));
  ASSERT_TRUE(doc.history.Redo(doc));
  EXPECT_EQ(doc.working.Model.BandCode, saved);
  EXPECT_FALSE(Changed(doc));
}

TEST(UndoHistory, ListenerIsToldOfEveryChangeOfTheHistory) {
  fakes::FakeUi fake;
  Document doc = NewDoc(fake);
  int told = 0;
  doc.history.SetListener([&] { ++told; });
  MarkUserAction(doc, 16001);  // no step: not told
  EXPECT_EQ(told, 0);
  SetSquelch(doc, 5);
  MarkUserAction(doc, 16001);
  doc.history.Undo(doc);
  doc.history.Redo(doc);
  ClearHistory(doc);
  EXPECT_EQ(told, 4);
}

TEST(UndoStepText, LabelsLoseAccelEllipsisAndColonAndChannelsAreNamedAsTheWindowsNameThem) {
  fakes::FakeTexts texts;
  texts.texts = {{10803, "&Paste"},        {10808, "Edit &Habits..."}, {16001, "Squelch Level:"},
                 {kKeyGroupWord, "Group"},  {kKeyChannelWord, "Channel"}, {1, "粘贴(&P)"},
                 {2, "静噪等级："},          {3, "Save && Exit"}};
  struct Case {
    UndoStepName name;
    const char* text;
  };
  const Case cases[] = {
      {{10803, 5, {}}, "Paste Group 1 — Channel 5"},
      {{10807, 17, {}}, "T10807 Group 2 — Channel 1"},
      {{10808, 0, {}}, "Edit Habits"},
      {{16001, 0, {}}, "Squelch Level"},
      {{1, 128, {}}, "粘贴 Group 8 — Channel 16"},
      {{2, 0, {}}, "静噪等级"},
      {{3, 0, {}}, "Save & Exit"},
      {{0, 0, "Batch"}, "Batch"},
  };
  for (const Case& c : cases) EXPECT_EQ(UndoStepText(c.name, texts), c.text);
}

}  // namespace
}  // namespace tq
