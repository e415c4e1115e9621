#include "ChannelCommands.h"

#include <utility>

#include "model/ChannelAddress.h"
#include "model/ChannelPlace.h"
#include "model/ModShowFreFun.h"

namespace tq {

namespace {

bool InGroup(const ChannelRecord& c, int g) { return GroupIndexOf(c.ChNo) == g; }

// Sets CodeMoveTopRow on the open table for the life of a command.
class MoveTopRowScope {
 public:
  explicit MoveTopRowScope(ChannelStore& store) : table_(store.Table()) {
    if (table_) table_->SetCodeMoveTopRow(true);
  }
  ~MoveTopRowScope() {
    if (table_) table_->SetCodeMoveTopRow(false);
  }
  MoveTopRowScope(const MoveTopRowScope&) = delete;
  MoveTopRowScope& operator=(const MoveTopRowScope&) = delete;

 private:
  ChannelTableView* table_;
};

}  // namespace

ChannelClipboard::ChannelClipboard(ChannelStore& store, tq::Habits& habits, ChannelsHost& host,
                                   ChannelEditDialogs& dialogs, std::string habitFile)
    : store_(store), habits_(habits), host_(host), dialogs_(dialogs), habitFile_(std::move(habitFile)) {}

// The channel-edit menu's entries are this key plus the command code.
inline constexpr int kKeyCommandMenu = 10800;
// The question before an insert pushes the last channel of a group out, and
// the status line after it.
inline constexpr int kKeyPushOutQuestion = 28020;
inline constexpr int kKeyPushOutGoOn = 28021;
inline constexpr int kKeyPushedOut = 28022;

void ChannelClipboard::Run(int code) {
  if (code < kCmdCut || code > kCmdHabits) return;
  const int g = store_.Position().editGroup;
  const int m = store_.Position().row;
  // One command is one undo step, named after its menu entry and the channel
  // at the position ("Paste channel 5").
  ChannelStore::ActionScope action(store_);
  // What an earlier command told the status line is old news now.
  if (code != kCmdCopy && code != kCmdHabits) host_.ShowStatusText({});
  {
    MoveTopRowScope scope(store_);
    switch (code) {
      case kCmdCut: Cut(g, m); break;
      case kCmdCopy: Copy(g, m); break;
      case kCmdPaste: Paste(g, m); break;
      case kCmdInsert: Insert(g, m); break;
      case kCmdDelete: Delete(g, m); break;
      case kCmdMoveUp: Move(g, m, true); break;
      case kCmdMoveDown: Move(g, m, false); break;
      case kCmdHabits: Habits(); break;
      default: break;
    }
    if (code != kCmdCopy && code != kCmdHabits) store_.FixChannelRefs();
  }
  store_.MarkUserAction(UndoStepName{kKeyCommandMenu + code, ChannelNumber(g, m), {}});
  // Cut, copy and paste follow the channel and the clipboard now at the position.
  const ChannelPosition& p = store_.Position();
  host_.EnableChannelCommands(ChannelNumber(p.editGroup, p.row));
}

void ChannelClipboard::Copy(int g, int m) {
  const int index = store_.FindChannel(ChannelNumber(g, m));
  if (index < 0) return;  // an empty position leaves the clipboard as it was
  record_ = store_.Image().Channels[index];
  full_ = true;
}

void ChannelClipboard::Cut(int g, int m) {
  Copy(g, m);
  Delete(g, m);
}

void ChannelClipboard::Delete(int g, int m) {
  if (m < 1 || m > kMembersPerGroup) return;
  if (!habits_.deleteConfirmOff) {
    ConfirmDialogPage page(store_.GetUi(), habits_, habitFile_, ConfirmMode::Delete);
    dialogs_.ShowConfirm(page);
  }
  const int n = ChannelNumber(g, m);
  store_.RemoveChannelNo(n);
  RefreshChannel(n);
  if (!habits_.deleteClosesGap) return;
  RadioImage& img = store_.Image();
  const int live = LiveChannelCount(img);
  for (int i = 0; i < live; ++i) {
    ChannelRecord& c = img.Channels[i];
    const int k = MemberOf(c.ChNo);
    if (InGroup(c, g) && k > m && k <= kMembersPerGroup) c.ChNo = static_cast<Integer>(c.ChNo - 1);
  }
  RefreshAll();
}

void ChannelClipboard::OpenSlot(int g, int m) {
  RadioImage& img = store_.Image();
  // Each live entry is looked at once; removing the member-16 channel lets
  // the next entry move into its place without being skipped.
  int i = 0;
  while (i < LiveChannelCount(img)) {
    ChannelRecord& c = img.Channels[i];
    const int k = MemberOf(c.ChNo);
    if (InGroup(c, g) && k == kMembersPerGroup) {
      store_.RemoveChannelAt(i);
      continue;
    }
    if (InGroup(c, g) && k >= m && k < kMembersPerGroup) c.ChNo = static_cast<Integer>(c.ChNo + 1);
    ++i;
  }
  RefreshAll();
}

bool ChannelClipboard::MayPushOut(int g, std::string* lost) {
  const int last = ChannelNumber(g, kMembersPerGroup);
  const int index = store_.FindChannel(last);
  if (index < 0) return true;
  const Ui& ui = store_.GetUi();
  // "Group 2 — Channel 16, 435.12500 MHz"
  std::string name = ChannelPlaceText(ui.texts, last);
  const std::string fre = GetShowFre(store_.Image().Channels[index].RxFre.View(), FreContext{store_.Doc().band, nullptr});
  if (!fre.empty()) name += ", " + fre + " MHz";
  const std::string question = ui.Text(kKeyPushOutQuestion) + "\n" + name + "\n" + ui.Text(kKeyPushOutGoOn);
  if (ui.ShowText(question, Buttons::YesCancel, Icon::Exclamation, kKeyPushOutQuestion) != Answer::Yes) return false;
  *lost = ui.Text(kKeyPushedOut) + " " + name;
  return true;
}

void ChannelClipboard::InsertAt(int g, int m, const std::string& lost) {
  OpenSlot(g, m);
  const int n = ChannelNumber(g, m);
  store_.RemoveChannelNo(n);  // after the slot is open there is none
  RefreshChannel(n);
  if (!lost.empty()) host_.ShowStatusText(lost);
}

void ChannelClipboard::Insert(int g, int m) {
  if (m < 1 || m > kMembersPerGroup) return;
  std::string lost;
  if (!MayPushOut(g, &lost)) return;
  InsertAt(g, m, lost);
}

void ChannelClipboard::Paste(int g, int m) {
  if (!full_ || m < 1 || m > kMembersPerGroup) return;
  if (!habits_.pasteConfirmOff) {
    ConfirmDialogPage page(store_.GetUi(), habits_, habitFile_, ConfirmMode::Paste);
    dialogs_.ShowConfirm(page);
    if (!page.Proceeds()) return;  // Cancel: nothing pasted
  }
  if (habits_.pasteInserts) {
    // A paste that would push a channel out is cancelled as a whole.
    std::string lost;
    if (!MayPushOut(g, &lost)) return;
    InsertAt(g, m, lost);
  }

  const int n = ChannelNumber(g, m);
  RadioImage& img = store_.Image();
  if (record_.Reserved != 0) {
    store_.RemoveChannelNo(n);
  } else {
    ChannelRecord pasted = record_;
    pasted.ChNo = static_cast<Integer>(n);
    const int index = store_.FindChannel(n);
    if (index >= 0) {
      img.Channels[index] = pasted;
    } else {
      const int live = LiveChannelCount(img);
      if (live < kMaxChannels) {
        img.Channels[live] = pasted;
        img.ChannelCount = static_cast<Integer>(live + 1);
      }
    }
  }
  RefreshChannel(n);
}

void ChannelClipboard::Move(int g, int m, bool up) {
  if (m < 1 || m > kMembersPerGroup) return;
  int t = up ? m - 1 : m + 1;
  if (t < 1) t = kMembersPerGroup;
  if (t > kMembersPerGroup) t = 1;
  RadioImage& img = store_.Image();
  const int live = LiveChannelCount(img);
  for (int i = 0; i < live; ++i) {
    ChannelRecord& c = img.Channels[i];
    if (!InGroup(c, g)) continue;
    const int k = MemberOf(c.ChNo);
    if (k == m) c.ChNo = static_cast<Integer>(ChannelNumber(g, t));
    else if (k == t) c.ChNo = static_cast<Integer>(ChannelNumber(g, m));
  }
  RefreshChannel(ChannelNumber(g, m));
  RefreshChannel(ChannelNumber(g, t));
  if (ChannelTableView* table = store_.Table()) table->MoveToRow(t);
}

void ChannelClipboard::Habits() {
  const bool before = habits_.offsetDisplay;
  HabitsDialogPage page(store_.GetUi(), habits_, habitFile_);
  dialogs_.ShowHabits(page);
  const bool now = habits_.offsetDisplay;
  if (now == before) return;
  if (ChannelTableView* table = store_.Table()) table->ReShowAllTxFre(now);
  if (ChannelEditorView* editor = store_.Editor()) editor->ReShowEditTxFre(now);
}

void ChannelClipboard::RefreshChannel(int channel) {
  if (ChannelTableView* table = store_.Table()) table->reShowGrid(channel);
  ChannelEditorView* editor = store_.Editor();
  if (editor && editor->ShownChannel() != 0 && MemberOf(editor->ShownChannel()) == MemberOf(channel))
    editor->SetGridEditData(false);
}

}  // namespace tq
