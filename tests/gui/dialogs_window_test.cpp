// The main window's dialogs as the user meets them: model information,
// communication port, password and about.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "GuiFixture.h"
#include "app/gui/FrmSetComm.h"
#include "platform/core/IniFile.h"
#include "support/FakePortList.h"

namespace tq::gui {
namespace {

using fakes::FakePorts;
using testing::DialogAnswer;
using testing::StartedProgram;
using testing::WaitFor;

TEST(DialogsWindow, ModelInformationReplacesTheDocumentAfterTheWarning) {
  StartedProgram p;
  p.OpenMainWindow();
  FrmMain& main = p.Main();
  DialogAnswer choose("FrmModelInfo", [](QWidget* dialog) {
    auto* models = dialog->findChild<QComboBox*>("ComboModel");
    EXPECT_EQ(models->currentText(), "TQ-318");
    EXPECT_EQ(dialog->findChild<QComboBox*>("ComboBand")->currentText(), "400 - 480 MHz");
    models->setCurrentIndex(1);
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  // The change of model raises warning 9016 as a modal message. Ok is queued before the menu is
  // triggered so that the warning is answered and the document is replaced.
  p.messages.answers = {Answer::Ok};
  main.MenuAction("mnuModelInfo")->trigger();
  ASSERT_TRUE(choose.Done());
  ASSERT_EQ(p.messages.Keys(), (std::vector<int>{9016}));
  EXPECT_EQ(p.messages.shown[0].title, p.App().texts.Text(9019));
  EXPECT_EQ(p.App().document.modelName, "MV734");
  // The new document comes with the new-document timer and shows in the caption.
  EXPECT_TRUE(WaitFor([&] {
    return main.windowTitle() == "TQ-318 Programming Software[TQ-318G:400 - 480 MHz][File:new.dat]";
  }));
  EXPECT_EQ(p.App().document.working.Model.ModelName.Trimmed(), "MV734");
  EXPECT_EQ(main.StatusModelText(), "TQ-318G[400 - 480 MHz]");
  EXPECT_EQ(main.Tree()->topLevelItem(0)->text(0), "TQ-318G");
  EXPECT_TRUE(WaitFor([&] { return main.Page(kChannelPageName) != nullptr; }));
}

TEST(DialogsWindow, ModelInformationWithoutChangeSaysNothing) {
  StartedProgram p;
  p.OpenMainWindow();
  DialogAnswer ok("FrmModelInfo", [](QWidget* dialog) { dialog->findChild<QPushButton*>("CommandOK")->click(); });
  p.Main().MenuAction("mnuModelInfo")->trigger();
  EXPECT_TRUE(ok.Done());
  EXPECT_TRUE(p.messages.shown.empty());
  // OK on the unchanged dialog shows no warning, and the model name keeps its start value
  // "MV734G".
  EXPECT_EQ(p.App().document.modelName, "MV734G");
}

TEST(DialogsWindow, PortDialogOffersListedPortsAndFollowsTheSystem) {
  StartedProgram p;
  FakePorts ports;
  ports.ports = {{"ttyS0", "/dev/ttyS0", 1}, {"ttyS3", "/dev/ttyS3", 4}, {"ttyUSB0", "/dev/ttyUSB0", 0}};
  // The dialog is built directly with a fake port list. Only entries with a number above zero
  // enable a radio button: ttyS0 enables 1 and ttyS3 enables 4. The device box lists all three
  // paths, ttyUSB0 included.
  FrmSetComm dialog(nullptr, p.App(), ports);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(dialog.PortButton(n)->isEnabled(), n == 1 || n == 4) << n;
  EXPECT_TRUE(dialog.PortButton(1)->isChecked());
  EXPECT_EQ(dialog.PortButton(7)->text(), "COM7");
  EXPECT_EQ(dialog.DeviceBox()->count(), 3);
  EXPECT_EQ(dialog.DeviceBox()->itemText(2), "/dev/ttyUSB0");

  ports.ports.push_back({"ttyS5", "/dev/ttyS5", 6});  // plugged in while open
  // The timer slot is called by hand to reread the list, so the port added since is picked up at
  // once.
  dialog.ReCommTimer_Timer();
  EXPECT_TRUE(dialog.PortButton(6)->isEnabled());
  EXPECT_EQ(dialog.DeviceBox()->count(), 4);

  dialog.PortButton(4)->click();
  dialog.HandshakingBox()->setCurrentIndex(2);
  dialog.StopBitBox()->setCurrentIndex(1);
  dialog.findChild<QPushButton*>("CommandOK")->click();
  // The stop bit is saved as its index plus one (index 1 gives "2"), while handshaking is saved as
  // its index (2 gives "2"). All three values go under the [language] section.
  EXPECT_EQ(p.App().settings.port.comPort, 4);
  EXPECT_EQ(ini::Read(p.inst.MySetup(), "language", "comPort"), "4");
  EXPECT_EQ(ini::Read(p.inst.MySetup(), "language", "Handshaking"), "2");
  EXPECT_EQ(ini::Read(p.inst.MySetup(), "language", "StopBit"), "2");
}

TEST(DialogsWindow, ADevicePathFromThePortDialogIsUsedAndShown) {
  StartedProgram p;
  p.OpenMainWindow();
  DialogAnswer device("FrmSetComm", [](QWidget* dialog) {
    dialog->findChild<QRadioButton*>("OptionDevice")->click();
    auto* box = dialog->findChild<QComboBox*>("ComboDevice");
    // The choice of device path must reach the settings, the ini key comDevice, the link's
    // settings and the status bar.
    box->setEditText("/dev/pts/77");
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  p.Main().ButtonAction("CommSet")->trigger();
  ASSERT_TRUE(device.Done());
  EXPECT_EQ(p.App().settings.port.devicePath, "/dev/pts/77");
  EXPECT_EQ(ini::Read(p.inst.MySetup(), "language", "comDevice"), "/dev/pts/77");
  EXPECT_EQ(p.program->Link().Settings().devicePath, "/dev/pts/77");
  EXPECT_EQ(p.Main().StatusPortText(), "/dev/pts/77");

  // Cancel keeps what was chosen.
  DialogAnswer cancel("FrmSetComm", [](QWidget* dialog) {
    dialog->findChild<QRadioButton*>("OptionCom3")->click();
    // Clicking COM3 and then Cancel must leave both the device path and port 1 as they were.
    dialog->findChild<QPushButton*>("CommandCancel")->click();
  });
  p.Main().MenuAction("mnuCommPort")->trigger();
  ASSERT_TRUE(cancel.Done());
  EXPECT_EQ(p.App().settings.port.devicePath, "/dev/pts/77");
  EXPECT_EQ(p.App().settings.port.comPort, 1);
}

TEST(DialogsWindow, PasswordCommandSetsThePasswordForTheNextTransfer) {
  StartedProgram p;
  p.OpenMainWindow();
  DialogAnswer set("FrmPassWord", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Password");
    // The trailing blank typed here is dropped, so the link keeps "Zx9".
    dialog->findChild<QLineEdit*>("Text1")->setText("Zx9 ");
    dialog->findChild<QPushButton*>("CommandOK")->click();
  });
  p.Main().MenuAction("mnuPassword")->trigger();
  ASSERT_TRUE(set.Done());
  EXPECT_EQ(p.program->Link().Password().RadioPassword, "Zx9");
  // Opened again, it shows the password given.
  DialogAnswer look("FrmPassWord", [](QWidget* dialog) {
    EXPECT_EQ(dialog->findChild<QLineEdit*>("Text1")->text(), "Zx9");
    dialog->findChild<QPushButton*>("CommandCancel")->click();
  });
  p.Main().MenuAction("mnuPassword")->trigger();
  EXPECT_TRUE(look.Done());
  EXPECT_EQ(p.program->Link().Password().RadioPassword, "Zx9");
}

TEST(DialogsWindow, AboutShowsTheTextsOfTheCurrentLanguage) {
  StartedProgram p;
  p.OpenMainWindow();
  QString caption;
  QString version;
  DialogAnswer about("frmAbout", [&](QWidget* dialog) {
    // The callback copies the texts into the captured strings before it clicks OK, so they can be
    // checked after the dialog is gone.
    caption = dialog->windowTitle();
    version = dialog->findChild<QLabel*>("lblVersion")->text();
    dialog->findChild<QPushButton*>("cmdOK")->click();
  });
  p.Main().ButtonAction("About")->trigger();
  ASSERT_TRUE(about.Done());
  EXPECT_EQ(caption, "About");
  EXPECT_EQ(version, "Version V2.00");
}

}  // namespace
}  // namespace tq::gui
