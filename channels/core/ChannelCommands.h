#pragma once
// The channel-edit commands on whole channels at the channel table's
// position (editing group g, current row m, channel g * 16 + m): cut, copy,
// paste, insert, delete, move up, move down and the habits dialog. The main
// window commits pending edits, stores the command code and starts its 20 ms
// timer; the timer's tick calls Run. The clipboard lives for the program's
// run, across New, Open and read transfers.
#include <string>

#include "ChannelEditDialogs.h"
#include "ChannelStore.h"
#include "ChannelViews.h"
#include "Habits.h"

namespace tq {

// Command codes, as the main window stores them.
enum ChannelCommandCode {
  kCmdCut = 1,
  kCmdCopy = 2,
  kCmdPaste = 3,
  kCmdInsert = 4,
  kCmdDelete = 5,
  kCmdMoveUp = 6,
  kCmdMoveDown = 7,
  kCmdHabits = 8,
};

class ChannelClipboard {
 public:
  ChannelClipboard(ChannelStore& store, Habits& habits, ChannelsHost& host, ChannelEditDialogs& dialogs,
                   std::string habitFile);

  // Start-up: the clipboard-full flag is cleared when the habits are read.
  void Clear() { full_ = false; }
  bool Full() const { return full_; }
  const ChannelRecord& Record() const { return record_; }

  // Runs command code 1..8 at the table's position. CodeMoveTopRow is true
  // while it runs; the commands that change the set of channels repair the
  // channel references afterwards.
  void Run(int code);

  // The commands themselves at group index g (0..7) and member m (1..16).
  void Copy(int g, int m);
  void Cut(int g, int m);
  void Delete(int g, int m);
  // Insert and paste-with-insert push the channel at member 16 out of the
  // group: the user is asked first (Yes/Cancel) and Cancel changes nothing;
  // after Yes the status line names the channel that was deleted.
  void Insert(int g, int m);
  void Paste(int g, int m);
  void Move(int g, int m, bool up);
  void Habits();

 private:
  void OpenSlot(int g, int m);       // steps 1 and 2 of insert
  // Whether opening a slot in group g may go on: true when no channel sits at
  // member 16, or the user lets it go. *lost names it for the status line.
  bool MayPushOut(int g, std::string* lost);
  // Insert steps 1 to 3, once the user agreed.
  void InsertAt(int g, int m, const std::string& lost);
  void RefreshChannel(int channel);  // the table's row and the editor on member m
  void RefreshAll() { store_.RefreshAll(); }

  ChannelStore& store_;
  tq::Habits& habits_;
  ChannelsHost& host_;
  ChannelEditDialogs& dialogs_;
  std::string habitFile_;
  ChannelRecord record_;
  bool full_ = false;
};

}  // namespace tq
