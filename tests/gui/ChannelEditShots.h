#pragma once
// Pictures of the channel-edit windows for the screenshot test: the table's
// right-click menu, the confirmation dialog in both modes, the habits
// dialog, and the batch channel settings dialog with each of its panes.
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "app/gui/FrmMain.h"
#include "app/gui/Program.h"
#include "channels/qt/ChannelEditDialogWindows.h"
#include "channels/qt/ChannelWindows.h"

namespace tq::gui::testing {

inline void ShotChannelEditWindows(Program& program, FrmMain& main, const QString& suffix,
                                   const std::function<void(QWidget*, const QString&)>& shot,
                                   const std::function<void(const QString&)>& shotScreen) {
  const Ui& ui = program.App().ui();
  main.CloseAll();
  program.Model().ShowPage(kChannelPageName);
  main.Cascade();
  QApplication::processEvents();
  // The menu is taken from the screen: nothing else may stand on it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &main && w->isVisible()) w->hide();
  if (auto* table = qobject_cast<ChannelTableWindow*>(main.Page(kChannelPageName))) {
    QTableWidget* grid = table->Grid();
    const QRect cell = grid->visualItemRect(grid->item(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    QApplication::processEvents();
    shotScreen("chedit_menu" + suffix);
    if (QMenu* menu = main.ChannelEditMenu()) menu->hide();
  }

  Habits habits;
  ConfirmDialogPage paste(ui, habits, std::string(), ConfirmMode::Paste);
  FrmCHEditConfirm pasteDialog(paste, &main);
  shot(&pasteDialog, "chedit_confirm_paste" + suffix);
  ConfirmDialogPage del(ui, habits, std::string(), ConfirmMode::Delete);
  FrmCHEditConfirm deleteDialog(del, &main);
  shot(&deleteDialog, "chedit_confirm_delete" + suffix);
  HabitsDialogPage habitsPage(ui, habits, std::string());
  FrmCHEditHabits habitsDialog(habitsPage, &main);
  shot(&habitsDialog, "chedit_habits" + suffix);

  BatchFlags flags;
  flags.SetAll(true);
  SeededToneRandom random(1);
  FrmCHBatch page(program.Store(), flags, std::string(), random);
  FrmCHBatchWindow batch(page, &main);
  shot(&batch, "batch_values" + suffix);
  batch.EditItemsButton()->click();
  shot(&batch, "batch_items" + suffix);
}

}  // namespace tq::gui::testing
