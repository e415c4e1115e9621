#pragma once
// The installed program in a temporary folder (copied from the build's
// ready-to-run tree), the program object started over it with scripted
// message boxes, and event-loop waits for the window tests.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/gui/FrmMain.h"
#include "app/gui/FrmStart.h"
#include "app/gui/Program.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq::gui::testing {

// Runs the event loop until the condition holds or the time is up; the
// condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return condition();
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Lets the event loop run what is already queued.
inline void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Acts on the next modal dialog of the given object name as soon as it is
// up (the program's dialogs run their own event loop, so the test answers
// from a timer of that loop).
class DialogAnswer : public QObject {
 public:
  DialogAnswer(QString objectName, std::function<void(QWidget*)> action)
      : name_(std::move(objectName)), action_(std::move(action)) {
    connect(&poll_, &QTimer::timeout, this, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr || w->objectName() != name_ || !w->isVisible()) return;
      poll_.stop();
      done_ = true;
      action_(w);
    });
    poll_.start(5);
  }
  bool Done() const { return done_; }

 private:
  QString name_;
  std::function<void(QWidget*)> action_;
  QTimer poll_;
  bool done_ = false;
};

inline constexpr const char* kEnglishSetup =
    "[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\nCurrentLanguage=1\n";

// The ready-to-run tree in a temporary folder.
struct Installation {
  fakes::TempDir dir;

  explicit Installation(const std::string& mysetup = kEnglishSetup) {
    namespace fs = std::filesystem;
    const fs::path from(TQ_DIST_ROOT);
    const fs::path to = dir.Path();
    fs::create_directories(to / "language");
    fs::create_directories(to / "V200");
    fs::copy_file(from / "Version.ini", to / "Version.ini");
    for (const char* sub : {"language", "Init", "PIC"})
      if (fs::exists(from / "V200" / sub))
        fs::copy(from / "V200" / sub, to / "V200" / sub, fs::copy_options::recursive);
    for (const char* pic : {"StartE.jpg", "StartC.jpg"})
      if (fs::exists(from / "V200" / pic)) fs::copy_file(from / "V200" / pic, to / "V200" / pic);
    dir.Write("language/mysetup.ini", mysetup);
  }
  std::string ProgramFolder() const { return dir / "V200"; }
  std::string Executable() const { return dir / "V200/TQ_318"; }
  std::string MySetup() const { return dir / "language/mysetup.ini"; }
  void WriteTestMarker() const { dir.Write("V200/TestData.ini", "HX858_8865_Wzztgsl_EvkflOfriVmi"); }
};

// A started program with scripted message boxes.
struct StartedProgram {
  Installation inst;
  fakes::FakeMessages messages;
  std::unique_ptr<Program> program;

  // fileDialogs: the file dialogs' answers; null: the real dialogs.
  explicit StartedProgram(const std::string& mysetup = kEnglishSetup, std::function<void(Installation&)> prepare = {},
                          const std::string& portDevice = {}, FileDialogs* fileDialogs = nullptr)
      : inst(mysetup) {
    if (prepare) prepare(inst);
    ProgramOptions options;
    options.executablePath = inst.Executable();
    options.portDevice = portDevice;
    options.messages = &messages;
    options.fileDialogs = fileDialogs;
    program = std::make_unique<Program>(options);
    program->Start();
  }
  ~StartedProgram() {
    program.reset();
    Settle();
  }

  // Clicks the start screen, which loads the main window.
  void OpenMainWindow() {
    if (FrmStart* s = program->StartScreen()) s->Elapsed();
    Settle();
  }
  FrmMain& Main() { return *program->MainWindow(); }
  AppCore& App() { return program->App(); }
};

}  // namespace tq::gui::testing
