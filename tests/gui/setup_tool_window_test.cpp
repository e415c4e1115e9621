// TQ_318SetO's window offscreen: captions in both languages, the input rules
// of its boxes, the "*" of a protected password, the protection dialog, and
// a read from radiosim through the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "GuiFixture.h"
#include "setuptool/qt/FrmProtectPassWord.h"
#include "setuptool/qt/SetupProgram.h"
#include "support/FixedSystem.h"
#include "support/TempDir.h"

namespace tq::setup {
namespace {

using tq::gui::testing::DialogAnswer;
using tq::gui::testing::Settle;
using tq::gui::testing::WaitFor;

// Port list double that always offers the same three system ports; the window is expected to show
// the first one as "COM1" and the last one by its device path "/dev/ttyUSB0".
class Ports : public PortList {
 public:
  std::vector<SystemPort> ListSystemPorts() const override {
    return {{"ttyS0", "/dev/ttyS0", 1}, {"ttyS2", "/dev/ttyS2", 3}, {"ttyUSB0", "/dev/ttyUSB0", 0}};
  }
};

// Builds one SetupProgram around a temporary program directory, a fixed locale and the fixed port
// list, then shows its window. Members are destroyed in reverse order, so `program` goes first and
// never outlives the `locale` and `ports` it was handed pointers to.
struct SetupWindowRig {
  fakes::TempDir dir;
  fakes::FixedSystem locale;
  Ports ports;
  std::unique_ptr<SetupProgram> program;
  // mainSetup: the programming software's mysetup.ini text, when the test gives one.
  explicit SetupWindowRig(bool chinese, const std::string& device = {}, const std::string& mainSetup = {})
      : locale(chinese) {
    // Every test gets its own program directory, so no settings carry over from one rig to the
    // next.
    SetupProgramOptions o;
    o.programDir = dir.Path().string();
    o.textDir = TQ_PROGRAM_DIR;
    // The main setup file is written and its path set only when the test supplies text; otherwise
    // `mainSetupPath` keeps its default.
    if (!mainSetup.empty()) {
      o.mainSetupPath = dir / "main_mysetup.ini";
      // The temporary stream is flushed and closed at the end of this statement, so the file is
      // complete before SetupProgram reads it.
      std::ofstream(o.mainSetupPath) << mainSetup;
    }
    o.portDevice = device;
    o.system = &locale;
    o.ports = &ports;
    // The options hold raw pointers into this rig, so the program must be built after `locale` and
    // `ports`, as the member order guarantees.
    program = std::make_unique<SetupProgram>(o);
    program->Window().show();
    // Settle runs after show() so that the tests below look at a window that has finished
    // appearing.
    Settle();
  }
  FrmMain& W() { return program->Window(); }
  template <class T>
  T* Find(const char* name) {
    // Finds a child with this object name anywhere under the main window; the result is null if
    // the name or type does not match. The tests dereference it directly, so a renamed widget
    // crashes the test instead of failing it.
    return W().findChild<T*>(name);
  }
};

TEST(SetupToolWindow, CaptionsInBothLanguages) {
  // One row per language, each with the caption expected for four widgets.
  const struct {
    bool chinese;
    const char* read;
    const char* mulWrite;
    const char* frame;
    const char* stun;
  } cases[] = {{false, "&Read", "&MulWrite", "Radio Setting", "Stun"},
               {true, "读出(&R)", "写入多台(&M)", "机器配置", "遥晕"}};
  for (const auto& c : cases) {
    // Each language gets a fresh rig, so the first case's window cannot leak into the second.
    SetupWindowRig rig(c.chinese);
    EXPECT_EQ(rig.Find<QPushButton>("CommandRead")->text(), QString::fromUtf8(c.read));
    EXPECT_EQ(rig.Find<QPushButton>("CommandMulWrite")->text(), QString::fromUtf8(c.mulWrite));
    EXPECT_EQ(rig.Find<QGroupBox>("FrameRadioSetting")->title(), QString::fromUtf8(c.frame));
    EXPECT_EQ(rig.Find<QCheckBox>("CheckStun")->text(), QString::fromUtf8(c.stun));
    auto* ports = rig.Find<QComboBox>("ComboComPort");
    // This is an ASSERT so that the itemText calls below never index past the end of the list.
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->itemText(0), "COM1");
    EXPECT_EQ(ports->itemText(2), "/dev/ttyUSB0");
    EXPECT_EQ(rig.Find<QComboBox>("ComboModel")->currentText(), "TQ-318");
    EXPECT_EQ(rig.Find<QComboBox>("ComboBand")->currentText(), "400 - 480 MHz");
    // Only the end of the default serial number is fixed; its leading part is not checked.
    EXPECT_TRUE(rig.Find<QLineEdit>("TextSerialNumber")->text().endsWith("00000001"));
    // Nothing read yet: the window does not show a radio, so Write waits.
    EXPECT_FALSE(rig.Find<QPushButton>("CommandWrite")->isEnabled());
    EXPECT_TRUE(rig.Find<QPushButton>("CommandRead")->isEnabled());
  }
}

// The language of the programming software, not the system's, decides.
TEST(SetupToolWindow, SpeaksTheLanguageOfTheProgrammingSoftware) {
  // The system locale given here is not Chinese, yet CurrentLanguage=2 in the programming
  // software's file switches the captions to Chinese.
  SetupWindowRig rig(false, {}, "[language]\nCurrentLanguage=2\n");
  EXPECT_EQ(rig.Find<QPushButton>("CommandRead")->text(), QString::fromUtf8("读出(&R)"));
  EXPECT_EQ(rig.Find<QCheckBox>("CheckScrambler")->text(), QString::fromUtf8("扰频"));
}

TEST(SetupToolWindow, SerialNumberTakesDigitsOnlyAndEnterMovesOn) {
  SetupWindowRig rig(false);
  auto* serial = rig.Find<QLineEdit>("TextSerialNumber");
  // The box is cleared first so that only the typed keys count.
  serial->clear();
  serial->setFocus();
  // Trace: from "12ab3-4" the letters and the minus sign are dropped, leaving "1234", and the
  // model holds the same text.
  QTest::keyClicks(serial, "12ab3-4");
  EXPECT_EQ(serial->text(), "1234");
  EXPECT_EQ(rig.program->Model().BoxText(Box::SerialNumber), "1234");
  // Return is expected to take focus off the serial box, as Tab would.
  QTest::keyClick(serial, Qt::Key_Return);
  Settle();
  EXPECT_FALSE(serial->hasFocus());
  auto* password = rig.Find<QLineEdit>("TextProgramPassword");
  password->setFocus();
  // Six digits are typed, but the password box keeps only the first four.
  QTest::keyClicks(password, "123456");
  EXPECT_EQ(password->text(), "1234");
}

// Tab follows the window as it reads, in both languages.
TEST(SetupToolWindow, TabFollowsTheLayout) {
  for (const bool chinese : {false, true}) {
    SetupWindowRig rig(chinese);
    const std::vector<std::string> expected = {
        "ComboModel",      "ComboBand",          "CheckDtmf",           "CheckScrambler",
        "CheckStun",       "CheckKill",          "CheckFactory",        "TextAreaCode",
        "TextSerialNumber", "TextProducedDate",  "TextMaintainedDate",  "TextVersion",
        "TextManufactureCode", "TextUserCode",   "TextProgramPassword", "TextMaintainedDescription",
        "TextDealerCode",  "TextStockDate",      "TextSellDate",        "TextSeller",
        "ComboComPort",    "TextRadioCount",     "TextRadioNo",         "CommandRead",
        "CommandWrite",    "CommandProtect",     "CommandMulWrite",     "CommandExit"};
    // Collects the expected names in the order the focus chain reaches them. Each name is taken
    // only the first time it appears, and widgets not in the list, such as labels, are skipped.
    std::vector<std::string> chain;
    QWidget* w = rig.Find<QComboBox>("ComboModel");
    // The focus chain is circular, so the loop is capped at 200 steps and also stops once every
    // expected name has been seen.
    for (int i = 0; i < 200 && chain.size() < expected.size(); ++i, w = w->nextInFocusChain()) {
      const std::string name = w->objectName().toStdString();
      if (std::find(expected.begin(), expected.end(), name) != expected.end() &&
          std::find(chain.begin(), chain.end(), name) == chain.end())
        chain.push_back(name);
    }
    // Streaming `chinese` shows which language failed.
    EXPECT_EQ(chain, expected) << chinese;
    // Tab itself walks it: from the last check to the first box.
    auto* factory = rig.Find<QCheckBox>("CheckFactory");
    // The real Tab key is then checked at one point in the chain, from CheckFactory to
    // TextAreaCode.
    factory->setFocus();
    QTest::keyClick(factory, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), rig.Find<QLineEdit>("TextAreaCode"));
  }
}

TEST(SetupToolWindow, MulWriteButtonTurnsIntoStop) {
  // The device path does not exist, so opening the port is expected to fail.
  SetupWindowRig rig(false, "/nonexistent/radio");
  // Accepts the message box that reports the failed open, so the modal box does not block the
  // test.
  DialogAnswer closeMessage("SetupMessage", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
  // The count of 3 is given both to the box and to the model.
  rig.Find<QLineEdit>("TextRadioCount")->setText("3");
  rig.program->Model().SetRadioCountText("3");
  rig.Find<QPushButton>("CommandMulWrite")->click();
  ASSERT_TRUE(WaitFor([&] { return closeMessage.Done(); }));  // the port cannot be opened
  Settle();
  // After the failed open the multi-write run is still on: the button offers Stop and Read stays
  // disabled.
  EXPECT_EQ(rig.Find<QPushButton>("CommandMulWrite")->text(), "Stop &MulWrite");
  EXPECT_FALSE(rig.Find<QPushButton>("CommandRead")->isEnabled());
  // The second click ends the run and gives back the normal caption and the Read button.
  rig.Find<QPushButton>("CommandMulWrite")->click();
  Settle();
  EXPECT_EQ(rig.Find<QPushButton>("CommandMulWrite")->text(), "&MulWrite");
  EXPECT_TRUE(rig.Find<QPushButton>("CommandRead")->isEnabled());
}

TEST(SetupToolWindow, ProtectionDialogRefusesQuestionMarksAndStores) {
  fakes::TempDir dir;
  ProtectMemory memory;
  // With `true` and an empty question, the dialog lets the user set both a question and an answer.
  // The `false` mode below only shows the radio's question.
  ProtectDialogModel model(memory, true, "");
  const SetupTexts chinese(TQ_PROGRAM_DIR, kChinese);
  // The dialog is built with no parent and with Chinese texts, which the window title then
  // confirms.
  FrmProtectPassWord dialog(nullptr, model, chinese);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("密码保护"));
  auto* question = dialog.findChild<QLineEdit*>("TextQuestion");
  auto* answer = dialog.findChild<QLineEdit*>("TextAnswer");
  dialog.show();
  // Trace: "Pet?name" loses its question mark and becomes "Petname"; "a b?c" loses the space and
  // the question mark and becomes "abc".
  QTest::keyClicks(question, "Pet?name");
  QTest::keyClicks(answer, "a b?c");
  EXPECT_EQ(question->text(), "Petname");
  EXPECT_EQ(answer->text(), "abc");
  // OK is expected to confirm the model and store both texts in `memory`, which can then check a
  // given answer with Matches.
  dialog.findChild<QPushButton*>("CommandOK")->click();
  EXPECT_TRUE(model.Confirmed());
  EXPECT_EQ(memory.Question(), "Petname");
  EXPECT_TRUE(memory.Matches("abc"));
  EXPECT_FALSE(question->isReadOnly());

  // Answering the radio's question: shown, not edited.
  ProtectDialogModel answerMode(memory, false, "Radio question");
  FrmProtectPassWord answering(nullptr, answerMode, chinese);
  auto* shown = answering.findChild<QLineEdit*>("TextQuestion");
  EXPECT_TRUE(shown->isReadOnly());
  EXPECT_EQ(shown->text(), "Radio question");
}

TEST(SetupToolWindow, ReadFromRadiosimMasksAnUnknownProtectedPassword) {
  QProcess sim;
  // Starts the radio simulator with programming password 1234.
  sim.start(QString(TQ_PROGRAM_DIR) + "/radiosim", {"--password", "1234"});
  ASSERT_TRUE(sim.waitForStarted(10000));
  // The simulator's first output line is read as the device path of its port.
  ASSERT_TRUE(WaitFor([&] { return sim.canReadLine(); }));
  const std::string device = sim.readLine().trimmed().toStdString();
  // The pseudo-terminal's number stays taken until the windows are gone
  // (Qt removes a port's lock file only after it closed the device).
  struct Hold {
    int fd;
    ~Hold() {
      // A failed open yields -1, so nothing is closed in that case.
      if (fd >= 0) ::close(fd);
    }
  } hold{::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
  // The radio also carries a protection answer the PC does not know: it is
  // written by a first tool run, then a fresh configuration reads it.
  {
    // The first rig has its own temporary directory, so the answer it writes is not known to the
    // rig built later.
    SetupWindowRig first(false, device);
    // Answers the protection dialog with question "Q" and answer "secret", then presses OK.
    DialogAnswer protect("FrmProtectPassWord", [](QWidget* w) {
      w->findChild<QLineEdit*>("TextQuestion")->setText("Q");
      w->findChild<QLineEdit*>("TextAnswer")->setText("secret");
      QTest::keyClick(w->findChild<QLineEdit*>("TextAnswer"), Qt::Key_End);
      static_cast<FrmProtectPassWord*>(w)->findChild<QPushButton*>("CommandOK")->click();
    });
    DialogAnswer done("SetupMessage", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    // The read is started through the model, not the button; the message box accepted below marks
    // its end.
    first.program->Model().Read();
    ASSERT_TRUE(WaitFor([&] { return done.Done(); }));
    DialogAnswer written("SetupMessage", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    // Writing is what brings up the protection dialog, which `protect.Done()` confirms afterwards.
    first.Find<QPushButton>("CommandWrite")->click();
    ASSERT_TRUE(WaitFor([&] { return written.Done(); }));
    EXPECT_TRUE(protect.Done());
  }
  // A fresh window reads the same radio: it sees the protected password but has never known the
  // answer.
  SetupWindowRig rig(false, device);
  DialogAnswer done("SetupMessage", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
  rig.Find<QPushButton>("CommandRead")->click();
  ASSERT_TRUE(WaitFor([&] { return done.Done(); }));
  Settle();
  auto* password = rig.Find<QLineEdit>("TextProgramPassword");
  // The box holds the real password, but displayText shows only asterisks, so it cannot be read on
  // screen.
  EXPECT_EQ(password->text(), "1234");
  EXPECT_EQ(password->displayText(), "****");
  EXPECT_TRUE(rig.Find<QPushButton>("CommandProtect")->isEnabled());
  EXPECT_TRUE(rig.Find<QPushButton>("CommandWrite")->isEnabled());
  // A wrong answer at Protect says so; the password stays hidden.
  DialogAnswer wrong("FrmProtectPassWord", [](QWidget* w) {
    // When answering, the radio's question "Q" is shown read-only.
    EXPECT_TRUE(w->findChild<QLineEdit*>("TextQuestion")->isReadOnly());
    EXPECT_EQ(w->findChild<QLineEdit*>("TextQuestion")->text(), "Q");
    w->findChild<QLineEdit*>("TextAnswer")->setText("wrong");
    w->findChild<QPushButton*>("CommandOK")->click();
  });
  QString said;
  DialogAnswer error("SetupMessage", [&](QWidget* w) {
    said = static_cast<QMessageBox*>(w)->text();
    static_cast<QDialog*>(w)->accept();
  });
  // Clicking Protect with a wrong answer is expected to end in exactly this error message.
  rig.Find<QPushButton>("CommandProtect")->click();
  ASSERT_TRUE(WaitFor([&] { return error.Done(); }));
  EXPECT_TRUE(wrong.Done());
  EXPECT_EQ(said, "Wrong answer to the protection question!");
  Settle();
  EXPECT_EQ(password->displayText(), "****");
  // The next Protect does not offer the wrong answer again.
  QString offered = "?";
  DialogAnswer again("FrmProtectPassWord", [&](QWidget* w) {
    offered = w->findChild<QLineEdit*>("TextAnswer")->text();
    w->findChild<QPushButton*>("CommandCancel")->click();
  });
  rig.Find<QPushButton>("CommandProtect")->click();
  ASSERT_TRUE(WaitFor([&] { return again.Done(); }));
  EXPECT_EQ(offered, "");
  // Write asks no new question and answer: the radio keeps its own, and the
  // window says why.
  int protectDialogs = 0;
  DialogAnswer noQuestion("FrmProtectPassWord", [&](QWidget* w) {
    ++protectDialogs;
    w->findChild<QPushButton*>("CommandCancel")->click();
  });
  QString complete;
  DialogAnswer writeDone("SetupMessage", [&](QWidget* w) {
    complete = static_cast<QMessageBox*>(w)->text();
    static_cast<QDialog*>(w)->accept();
  });
  rig.Find<QPushButton>("CommandWrite")->click();
  ASSERT_TRUE(WaitFor([&] { return writeDone.Done(); }));
  EXPECT_EQ(protectDialogs, 0);
  // The completion text must both begin with the standard message and say that the protection was
  // written back unchanged.
  EXPECT_TRUE(complete.startsWith("Write Complete!")) << complete.toStdString();
  EXPECT_TRUE(complete.contains("written back unchanged")) << complete.toStdString();
  Settle();
  EXPECT_EQ(password->displayText(), "****");
  // The model still holds the radio's question "Q" after the write.
  EXPECT_EQ(rig.program->Model().RadioQuestion(), "Q");
  // The simulator is stopped before `hold` closes the device at the end of the scope.
  sim.terminate();
  sim.waitForFinished(10000);
}

// A damaged mysetup.ini is set aside before the tool reads it; once the
// window is up the user is told, once, which file and where it went.
TEST(SetupToolWindow, DamagedSettingsFileIsSetAsideAndTheUserToldOnce) {
  fakes::TempDir dir;
  // The settings file has a readable section followed by damaged content.
  const std::string config = dir.Write("mysetup.ini", "[language]\ncomPort=3\n\x89PNG\r\n\x1a\n");
  fakes::FixedSystem locale(false);
  Ports ports;
  SetupProgramOptions o;
  o.programDir = dir.Path().string();
  o.textDir = TQ_PROGRAM_DIR;
  // The main setup path points to a file that is never written.
  o.mainSetupPath = dir / "main_mysetup.ini";
  o.system = &locale;
  o.ports = &ports;
  QString text;
  int boxes = 0;
  // Counts every message box and keeps the last text, so the test can check the user is told
  // exactly once.
  DialogAnswer answer("SetupMessage", [&](QWidget* w) {
    text = static_cast<QMessageBox*>(w)->text();
    ++boxes;
    static_cast<QDialog*>(w)->accept();
  });
  // The program is built after the DialogAnswer is set up, so the message shown on start-up is
  // caught.
  SetupProgram program(o);
  program.Window().show();
  ASSERT_TRUE(WaitFor([&] { return answer.Done(); }));
  Settle();
  EXPECT_EQ(boxes, 1);
  // The message must name the path the damaged file was moved to: the original path with
  // ".damaged" appended.
  EXPECT_TRUE(text.contains(QString::fromStdString(config + ".damaged"))) << text.toStdString();
  EXPECT_TRUE(std::filesystem::exists(config + ".damaged"));
  // The tool still comes up, in English, with this non-Chinese locale.
  EXPECT_EQ(program.Model().Language(), kEnglish);
}

}  // namespace
}  // namespace tq::setup
