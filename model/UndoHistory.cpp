/*
 * Captures the working image, side record and test record of a document as a DocumentState and
 * puts one back. The history keeps the state as of the last mark in last_, and Mark pushes that
 * older state as an undo step only when the document has changed since. Undo and Redo both go
 * through Move, which takes a step off one list, records the present state on the other, restores
 * the step and resets last_. UndoStepText turns a step name into a menu text: a plain label, then
 * the channel's place.
 */
#include "UndoHistory.h"

#include "Document.h"
#include "ChannelPlace.h"
#include "Ui.h"

namespace tq {

DocumentState CaptureState(const Document& doc) {
  return DocumentState{doc.working, doc.workingSide, doc.workingTest};
}

void RestoreState(Document& doc, const DocumentState& state) {
  doc.working = state.working;
  doc.workingSide = state.side;
  doc.workingTest = state.test;
}

bool UndoHistory::Mark(const Document& doc, UndoStepName name) {
  DocumentState now = CaptureState(doc);
  // An unchanged document adds no step and keeps the redo list, so a second mark after one action,
  // or a mark after an action that changed nothing, has no effect.
  if (now == last_) return false;
  // The step holds the state before this action. Moving out of last_ is harmless because last_ is
  // assigned again below.
  undo_.push_back(Step{std::move(last_), std::move(name)});
  while (undo_.size() > bound_) undo_.pop_front();
  // A new action ends any path of steps that could be redone.
  redo_.clear();
  last_ = std::move(now);
  Told();
  return true;
}

bool UndoHistory::Undo(Document& doc) { return Move(undo_, redo_, doc); }

bool UndoHistory::Redo(Document& doc) { return Move(redo_, undo_, doc); }

bool UndoHistory::Move(std::deque<Step>& from, std::deque<Step>& to, Document& doc) {
  if (from.empty()) return false;
  // The step is taken from the newest end; the oldest steps sit at the front, where the bound
  // trims them.
  Step step = std::move(from.back());
  from.pop_back();
  // The opposite step brings back the document as it stands now, with any
  // change that was not marked yet.
  to.push_back(Step{CaptureState(doc), step.name});
  while (undo_.size() > bound_) undo_.pop_front();
  // last_ becomes the restored state, so a Mark straight after an Undo with no change in between
  // adds no step.
  RestoreState(doc, step.state);
  last_ = std::move(step.state);
  Told();
  return true;
}

void UndoHistory::Clear(const Document& doc) {
  undo_.clear();
  redo_.clear();
  // The next mark compares against the document as it is now, so an unmarked change made before
  // the clear is not a step.
  last_ = CaptureState(doc);
  Told();
}

// The lists are unchanged, so the listener is not told.
void UndoHistory::TakeAsMarked(const Document& doc) { last_ = CaptureState(doc); }

void UndoHistory::SetBound(std::size_t bound) {
  // A bound of 0 is taken as 1. Lowering the bound drops the oldest undo steps first.
  bound_ = bound == 0 ? 1 : bound;
  while (undo_.size() > bound_) undo_.pop_front();
  Told();
}

void MarkUserAction(Document& doc, UndoStepName name) { doc.history.Mark(doc, std::move(name)); }

void MarkUserAction(Document& doc, int key, int channel) {
  MarkUserAction(doc, UndoStepName{key, channel, {}});
}

void ClearHistory(Document& doc) { doc.history.Clear(doc); }

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "&Paste" -> "Paste", "粘贴(&P)" -> "粘贴", "Edit &Habits..." -> "Edit Habits",
// "Squelch Level:" -> "Squelch Level".
std::string PlainLabel(std::string s) {
  // Removes the accelerator in brackets, from "(&" to the next ")". Only the first one is removed,
  // and only when a ")" follows it.
  const auto open = s.find("(&");
  if (open != std::string::npos) {
    const auto close = s.find(')', open);
    if (close != std::string::npos) s.erase(open, close - open + 1);
  }
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // "&&" stands for a literal "&" and is kept once; any other "&" is dropped. Example: "R&&D
    // &Log" becomes "R&D Log".
    if (s[i] == '&' && i + 1 < s.size() && s[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (s[i] != '&') {
      out += s[i];
    }
  }
  // Tails are removed repeatedly until none is left. Example: "Level : " loses " ", then ":", then
  // " " in later checks, and becomes "Level".
  for (bool again = true; again;) {
    again = false;
    for (const char* tail : {"...", ":", "\xEF\xBC\x9A", " "}) {
      if (EndsWith(out, tail)) {
        out.erase(out.size() - std::string(tail).size());
        again = true;
      }
    }
  }
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

}  // namespace

std::string UndoStepText(const UndoStepName& name, const TextSource& texts) {
  // A key of 0 takes the fixed text. Both kinds of text go through PlainLabel.
  std::string text = PlainLabel(name.key != 0 ? texts.Text(name.key) : name.text);
  // A channel in the words of the channel windows: "Group 2 — Channel 1".
  if (name.channel > 0) {
    // The space is added only after a non-empty text, so a name with only a channel gives just the
    // place.
    if (!text.empty()) text += ' ';
    text += ChannelPlaceText(texts, name.channel);
  }
  return text;
}

}  // namespace tq
