// Undo and Redo of the main window: Edit menu, keys and toolbar.
#include "MainWindowModel.h"

namespace tq {
namespace {

// "&Undo" + "Paste channel 5" -> "&Undo Paste channel 5"; a caption that
// ends in its accelerator keeps it last: "撤销(&U)" -> "撤销 粘贴 信道 5(&U)".
std::string WithStep(const std::string& caption, const std::string& step) {
  if (step.empty()) return caption;
  const auto accel = caption.rfind("(&");
  if (accel != std::string::npos && caption.back() == ')')
    return caption.substr(0, accel) + " " + step + caption.substr(accel);
  return caption + " " + step;
}

}  // namespace

MainWindowModel::~MainWindowModel() { app_.document.history.SetListener(nullptr); }

void MainWindowModel::ShowUndoState() {
  const UndoHistory& h = app_.document.history;
  const LanguageTexts& t = app_.texts;
  const bool unlocked = app_.settings.lock == 0;
  struct Command {
    const char* menu;
    const char* button;
    int key;
    int tipKey;
    bool offered;
    UndoStepName name;
  };
  const Command commands[] = {
      {"mnuUndo", "Undo", kKeyUndo, kKeyUndoTip, h.CanUndo(), h.UndoName()},
      {"mnuRedo", "Redo", kKeyRedo, kKeyRedoTip, h.CanRedo(), h.RedoName()},
  };
  for (const Command& c : commands) {
    const std::string step = c.offered ? UndoStepText(c.name, t) : std::string();
    if (MenuEntry* e = Entry(c.menu)) {
      e->text = WithStep(t.Text(c.key), step);
      e->enabled = unlocked && c.offered;
    }
    if (ToolButton* b = Button(c.button)) {
      b->tip = WithStep(t.Text(c.tipKey), step);
      b->enabled = unlocked && c.offered;
    }
  }
  Changed();
}

void MainWindowModel::UndoRedo(bool redo) {
  if (app_.settings.lock != 0) return;
  // What is typed into the channel table is a step of its own first.
  SetSaveEditData();
  Document& doc = app_.document;
  if (!(redo ? doc.history.Redo(doc) : doc.history.Undo(doc))) return;
  // What the status line told of the step (a channel an insert deleted) is
  // no longer so.
  statusText_.clear();
  children_.ReShowPages();
  ShowUndoState();
}

}  // namespace tq
