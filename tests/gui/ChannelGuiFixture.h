#pragma once
// The channel windows over a document, with the real language texts, a fake
// main window and a message sink that records instead of showing.
#include <QApplication>
#include <string>

#include "app/core/LanguageTexts.h"
#include "channels/core/ChannelsContext.h"
#include "channels/qt/ChannelWindows.h"
#include "support/FakeUi.h"

namespace tq::testing_channels_gui {

// One application object for the test program, made on first use.
inline QApplication& App() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct GuiHost : ChannelsHost {
  std::vector<bool> showCHInfo;
  bool lock = false;
  int openEditor = 0;
  int lastEnabled = 0;
  void ShowCHInfo(bool show) override { showCHInfo.push_back(show); }
  void LoadTree() override {}
  bool LockMode() const override { return lock; }
  void OpenChannelEditor() override { ++openEditor; }
  void EnableChannelCommands(int channel) override { lastEnabled = channel; }
};

struct GuiWorld {
  GuiWorld() : texts(std::string(TQ_SOURCE_DIR) + "/dist/program/language/" + "english.ini") {
    App();
    doc.band = BandLimits{400, 480};
  }
  explicit GuiWorld(const std::string& languageFile)
      : texts(std::string(TQ_SOURCE_DIR) + "/dist/program/language/" + languageFile) {
    App();
    doc.band = BandLimits{400, 480};
  }
  LanguageTexts texts;
  fakes::FakeMessages messages;
  Ui ui{texts, messages};
  Document doc;
  Habits habits;
  ChannelStore store{doc, ui, habits};
  GuiHost host;
  ChannelsContext ctx{doc, ui, habits, store, host};

  const ChannelRecord* Channel(int n) const {
    const int i = FindChannel(doc.working, n);
    return i < 0 ? nullptr : &doc.working.Channels[i];
  }
};

}  // namespace tq::testing_channels_gui
