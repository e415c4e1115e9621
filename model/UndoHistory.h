#pragma once
// Undo and redo of the user's changes to the document. A step holds a whole
// copy of what a user action can change (the working image, the working side
// record and the working test-data record): the document is a plain value of
// a few kilobytes, so copies are cheap and restoring one is exact.
//
// Pages mark the end of each user action with its name (MarkUserAction). The
// history keeps a copy of the document as of the last mark; a mark that finds
// the document unchanged since then is no step, and a change that nobody marks
// (a page putting its values in order as it opens) belongs to the next marked
// action. New, Open and a successful read start a new history (ClearHistory).
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "RadioImage.h"

namespace tq {

struct Document;
class TextSource;

// The name of a step: a language key (a label, a command or a caption) and,
// for a step on one channel, its number; or a fixed text when key is 0.
struct UndoStepName {
  int key = 0;
  int channel = 0;
  std::string text;
  bool operator==(const UndoStepName&) const = default;
};

// What a step restores.
struct DocumentState {
  RadioImage working;
  SideRecord side;
  TestDataRecord test{};
  bool operator==(const DocumentState&) const = default;
};

DocumentState CaptureState(const Document& doc);
void RestoreState(Document& doc, const DocumentState& state);

class UndoHistory {
 public:
  static constexpr std::size_t kDefaultBound = 500;

  explicit UndoHistory(std::size_t bound = kDefaultBound) : bound_(bound) {}

  // Ends a user action: a step when the document differs from the last mark.
  // True when a step was added. Clears the redo steps then.
  bool Mark(const Document& doc, UndoStepName name);
  // Restores the state before the last step; false when there is none.
  bool Undo(Document& doc);
  bool Redo(Document& doc);
  // Forgets every step; the document as it is now is the new start.
  void Clear(const Document& doc);
  // The document as it is now counts as marked, without a step: a change
  // that is no user action (the model record a save brings up to date) is
  // then neither a step of its own nor part of the next user action's.
  void TakeAsMarked(const Document& doc);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  // The name of the step Undo (Redo) would take back (do again).
  UndoStepName UndoName() const { return undo_.empty() ? UndoStepName{} : undo_.back().name; }
  UndoStepName RedoName() const { return redo_.empty() ? UndoStepName{} : redo_.back().name; }

  void SetBound(std::size_t bound);
  std::size_t Bound() const { return bound_; }

  // Told after every change of the history (a step, undo, redo, clear), so
  // the main window can re-caption Undo and Redo.
  void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  struct Step {
    DocumentState state;
    UndoStepName name;
  };
  // Takes the last step of one list, puts the present state on the other.
  bool Move(std::deque<Step>& from, std::deque<Step>& to, Document& doc);
  void Told() const {
    if (listener_) listener_();
  }

  std::size_t bound_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  DocumentState last_;  // the document as of the last mark, undo or redo
  std::function<void()> listener_;
};

// A page window over the document. After Undo and Redo the main window calls
// ReShowDocument on every open page that is one: the page shows the document
// again as it does when it opens, keeping its own position (group, channel,
// tab), and does not mark a step for it.
class DocumentPage {
 public:
  virtual ~DocumentPage() = default;
  virtual void ReShowDocument() = 0;
};

// The one call a page makes at the end of a user action that may have changed
// the document.
void MarkUserAction(Document& doc, UndoStepName name);
void MarkUserAction(Document& doc, int key, int channel = 0);
void ClearHistory(Document& doc);

// The text of a step name in the current language: the key's text without its
// menu accelerator, "..." and closing colon, then for a channel its place as
// the channel windows name it (" Group 2 — Channel 1").
std::string UndoStepText(const UndoStepName& name, const TextSource& texts);

// Language keys of the commands.
inline constexpr int kKeyUndo = 10220;
inline constexpr int kKeyRedo = 10221;
inline constexpr int kKeyUndoTip = 11020;
inline constexpr int kKeyRedoTip = 11021;

}  // namespace tq
