// Start-up and exit steps of the programming software, in their fixed order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/core/AppCore.h"
#include "platform/core/IniFile.h"
#include "support/FakeProcess.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using fakes::FakeMessages;
using fakes::FakeProcess;
using fakes::TempDir;

// Stands in for the system's locale, decimal separator and version query. Each separator set is
// recorded, so a test can tell whether start-up or exit changed the separator at all.
// QueryOsVersion always fills in a version, and `osOk` alone decides whether the query reports
// success.
class FakeSystem : public SystemFacilities {
 public:
  bool chinese = false;
  char separator = '.';
  std::vector<char> setCalls;
  bool osOk = true;

  bool SystemLocaleIsChinese() const override { return chinese; }
  char UserDecimalSeparator() const override { return separator; }
  void SetUserDecimalSeparator(char s) override {
    separator = s;
    setCalls.push_back(s);
  }
  bool QueryOsVersion(OsVersion& v) const override {
    v = {2, 10, 0};
    return osOk;
  }
};

// Adds each hook call to a trace owned by the test. The title is stored instead of traced, so the
// tests check it on its own.
struct RecordingHooks : StartupHooks {
  std::vector<std::string>* trace;
  std::string title;
  explicit RecordingHooks(std::vector<std::string>* t) : trace(t) {}
  void NewDocument() override { trace->push_back("hook: new document"); }
  void ShowStartScreen() override { trace->push_back("hook: start screen"); }
  void SetApplicationTitle(const std::string& t) override { title = t; }
  void CheckTestMode() override { trace->push_back("hook: test mode"); }
  void LoadBatchSettings() override { trace->push_back("hook: batch settings"); }
  void LoadHabits() override { trace->push_back("hook: habits"); }
};

// An installed tree in a temporary folder: <root>/language/mysetup.ini and <root>/V200/.
struct Installation {
  TempDir dir;
  FakeSystem system;
  FakeProcess process;
  FakeMessages messages;

  std::string Root() const { return dir.Path().string(); }
  std::string MySetup() const { return dir / "language/mysetup.ini"; }

  // Writes the settings file and both language files. The `12000` key under `[Main]` is the text
  // that becomes the application title.
  explicit Installation(const std::string& mysetup) {
    dir.Write("language/mysetup.ini", mysetup);
    dir.Write("V200/language/english.ini", "[Main]\n12000=TQ-318 Programming Software\n");
    dir.Write("V200/language/chinese.ini", "[Main]\n12000=TQ-318 写频软件\n");
  }
  // The program path dir/V200/TQ_318 puts the language files in V200/language. The hooks object
  // lives only for the duration of Start, so its title is copied out before it goes. The app is
  // returned so a test can read its trace and settings and call Exit.
  std::unique_ptr<AppCore> Start(std::vector<std::string>& hookTrace) {
    auto app = std::make_unique<AppCore>(dir / "V200/TQ_318", process, system, messages);
    RecordingHooks hooks(&hookTrace);
    app->Start(hooks);
    title = hooks.title;
    return app;
  }
  std::string title;
};

// First-run settings with no CurrentLanguage key, so the language comes from the system locale.
const char* kFirstRun = "[language]\nIsFirstRun=1\ncomPort=1\nHandshaking=0\nStopBit=1\nLock=0\nFactory=0\n";

TEST(Startup, StepsRunInTheirFixedOrder) {
  Installation inst(kFirstRun);
  std::vector<std::string> hooks;
  auto app = inst.Start(hooks);
  const std::vector<std::string> expected = {
      "version manager", "help", "default language", "decimal separator", "operating system",
      "read settings", "language", "write settings", "new document", "start screen",
      "application title", "test mode", "option bits", "habits"};
  // Start-up's own steps in their fixed order; the hooks are called between them, as the next list
  // shows.
  EXPECT_EQ(app->Trace(), expected);
  const std::vector<std::string> expectedHooks = {"hook: new document", "hook: start screen",
                                                  "hook: test mode", "hook: batch settings",
                                                  "hook: habits"};
  EXPECT_EQ(hooks, expectedHooks);
  EXPECT_EQ(inst.title, "TQ-318 Programming Software");
  // With no document loaded, the new document gets format tag V200, model MV734G and band 400 to
  // 480 MHz.
  EXPECT_EQ(app->document.working.FormatTag.Raw(), "V200");
  EXPECT_EQ(app->document.modelName, "MV734G");
  EXPECT_EQ(app->document.bandText, "400 - 480 MHz");
  EXPECT_EQ(app->document.band.lower, 400);
  EXPECT_EQ(app->document.band.upper, 480);
  EXPECT_FALSE(app->settings.help);
  EXPECT_TRUE(inst.messages.shown.empty());
}

TEST(Startup, FirstRunOnAChineseSystemKeepsChineseAndWritesItBack) {
  Installation inst(kFirstRun);
  inst.system.chinese = true;
  std::vector<std::string> hooks;
  auto app = inst.Start(hooks);
  EXPECT_EQ(app->settings.languageNumber, 2);
  EXPECT_EQ(app->settings.languageFile, "chinese.ini");
  // The first run writes IsFirstRun=0 and the chosen language back, and keys it does not set, such
  // as comPort, keep their values.
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "IsFirstRun"), "0");
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "CurrentLanguage"), "2");
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "comPort"), "1");
  EXPECT_EQ(inst.title, "TQ-318 写频软件");
}

// After the first run, a stored 1 selects English even on a Chinese system and a stored 2 selects
// Chinese. Any other number is kept as the language number, but the file follows the locale. The
// stored number is written back unchanged.
TEST(Startup, StoredLanguageWinsAfterTheFirstRun) {
  struct Case {
    const char* stored;
    int number;
    const char* file;
  } cases[] = {
      {"1", 1, "english.ini"},   // English on a Chinese system
      {"2", 2, "chinese.ini"},
      {"7", 7, "chinese.ini"},   // another number keeps the locale's file
  };
  for (const auto& c : cases) {
    Installation inst(std::string("[language]\nIsFirstRun=0\ncomPort=3\nCurrentLanguage=") + c.stored + "\n");
    inst.system.chinese = true;
    std::vector<std::string> hooks;
    auto app = inst.Start(hooks);
    EXPECT_EQ(app->settings.languageNumber, c.number) << c.stored;
    EXPECT_EQ(app->settings.languageFile, c.file) << c.stored;
    EXPECT_EQ(app->settings.port.comPort, 3);
    EXPECT_EQ(ini::Read(inst.MySetup(), "language", "CurrentLanguage"), std::to_string(c.number));
  }
}

TEST(Startup, ReadsEveryPortAndModeSetting) {
  Installation inst("[language]\nIsFirstRun=0\ncomPort=4\nHandshaking=2\nStopBit=2\nLock=1\nFactory=1\n"
                    "CurrentLanguage=1\ncomDevice=/dev/ttyUSB0\n");
  std::vector<std::string> hooks;
  auto app = inst.Start(hooks);
  EXPECT_EQ(app->settings.port.comPort, 4);
  EXPECT_EQ(app->settings.port.handshaking, 2);
  EXPECT_EQ(app->settings.port.stopBit, 2);
  EXPECT_EQ(app->settings.lock, 1);
  EXPECT_EQ(app->settings.factory, 1);
  // comDevice becomes the port's device path, next to the numbered port.
  EXPECT_EQ(app->settings.port.devicePath, "/dev/ttyUSB0");
  EXPECT_FALSE(app->settings.firstRun);
}

TEST(Startup, MissingSettingsFileGivesSensibleDefaults) {
  // Written and then removed, so start-up finds no settings file at all.
  Installation inst("");
  std::filesystem::remove(inst.MySetup());
  std::vector<std::string> hooks;
  auto app = inst.Start(hooks);
  EXPECT_EQ(app->settings.port.comPort, 1);
  EXPECT_EQ(app->settings.lock, 0);
  EXPECT_EQ(app->settings.factory, 0);
  EXPECT_EQ(app->settings.languageNumber, 1);
  // The file is created with what start-up writes back.
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "IsFirstRun"), "0");
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "CurrentLanguage"), "1");
}

// A damaged settings file is never read or added to: it is set aside, the
// user is told once which file and where it went, and a fresh file with the
// defaults and what start-up writes back takes its place. Something that is
// no file at all stays, and the user is told why settings are not saved.
TEST(Startup, DamagedSettingsFileIsSetAsideAndTheUserToldOnce) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
    bool setAside;
  };
  const Case cases[] = {
      {"junk after the keys", [](const std::string& f) {
         std::ofstream(f, std::ios::app) << "\x89PNG\r\n\x1a\n";
       }, true},
      {"5 MB", [](const std::string& f) { std::ofstream(f, std::ios::app) << std::string(5 << 20, 'x'); }, true},
      {"a folder", [](const std::string& f) {
         std::filesystem::remove(f);
         std::filesystem::create_directory(f);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installation inst("[language]\nIsFirstRun=0\ncomPort=4\nCurrentLanguage=1\n");
    // Gives the message keys 9038 to 9041 English texts, so the message can be compared word for
    // word.
    inst.dir.Write("V200/language/english.ini",
                   "[Msg]\n9038=Not a settings file:\n9039=Set aside as:\n9040=Not saved:\n9041=Not a file.\n"
                   "[Main]\n12000=TQ-318 Programming Software\n");
    c.damage(inst.MySetup());
    std::vector<std::string> hooks;
    auto app = inst.Start(hooks);
    ASSERT_EQ(inst.messages.shown.size(), 1u);
    const Message& m = inst.messages.shown[0];
    EXPECT_EQ(m.icon, Icon::Exclamation);
    // In all three cases the port number comes from the defaults, 1, and start-up runs through to
    // its last step.
    EXPECT_EQ(app->settings.port.comPort, 1);  // the defaults, not the damaged file's 4
    EXPECT_EQ(app->Trace().back(), "habits");
    if (c.setAside) {
      // The message names the file and the `.damaged` name it was moved to.
      EXPECT_EQ(m.text, "Not a settings file:\n" + inst.MySetup() + "\nSet aside as:\n" + inst.MySetup() + ".damaged");
      EXPECT_TRUE(std::filesystem::exists(inst.MySetup() + ".damaged"));
      // The fresh file holds the default port and the two keys start-up writes back, not the
      // damaged file's comPort=4.
      EXPECT_EQ(fakes::ReadAll(inst.MySetup()), "[language]\nIsFirstRun=0\ncomPort=1\nCurrentLanguage=1\n");
      // A later run finds a sound file and says nothing.
      inst.messages.Clear();
      // The returned app is dropped at once; only the messages from this second start matter.
      inst.Start(hooks);
      EXPECT_TRUE(inst.messages.shown.empty());
    } else {
      // A folder in the file's place is left alone, and the message says settings will not be
      // saved there.
      EXPECT_EQ(m.text, "Not saved:\n" + inst.MySetup() + "\nNot a file.");
      EXPECT_TRUE(std::filesystem::is_directory(inst.MySetup()));
    }
  }
}

TEST(Startup, UnknownOperatingSystemIsReportedAndStartUpGoesOn) {
  Installation inst(kFirstRun);
  inst.system.osOk = false;
  std::vector<std::string> hooks;
  auto app = inst.Start(hooks);
  ASSERT_EQ(inst.messages.shown.size(), 1u);
  // The message is this fixed text, not a text looked up in the language file. modernSystem stays
  // false and start-up still reaches its last step.
  EXPECT_EQ(inst.messages.shown[0].text, "未知操作系统");
  EXPECT_FALSE(app->settings.modernSystem);
  EXPECT_EQ(app->Trace().back(), "habits");
}

// A comma separator is set to a point during start-up and set back to the comma at exit. When it
// is already a point, SetUserDecimalSeparator is never called, neither at start-up nor at exit.
TEST(Startup, DecimalSeparatorIsForcedForTheRunAndRestoredAtExit) {
  Installation comma(kFirstRun);
  comma.system.separator = ',';
  std::vector<std::string> hooks;
  auto app = comma.Start(hooks);
  EXPECT_EQ(comma.system.separator, '.');
  ExitHooks exitHooks;
  EXPECT_TRUE(app->Exit(exitHooks));
  EXPECT_EQ(comma.system.separator, ',');

  Installation point(kFirstRun);
  auto app2 = point.Start(hooks);
  EXPECT_TRUE(app2->Exit(exitHooks));
  EXPECT_TRUE(point.system.setCalls.empty());
}

TEST(Startup, OptionBitsAreReadAtStartAndWrittenAtExit) {
  Installation inst(kFirstRun);
  // Four bytes in Setting.ini become the four remembered option bits, and Exit writes the changed
  // bits back over the same file.
  inst.dir.Write("V200/Setting.ini", std::string("\x01\x00\x01\x00", 4));
  std::vector<std::string> hooks;
  auto app = inst.Start(hooks);
  EXPECT_EQ(app->settings.rememberedOptionBits, (std::array<std::uint8_t, 4>{1, 0, 1, 0}));
  app->settings.rememberedOptionBits[1] = 1;
  ExitHooks exitHooks;
  ASSERT_TRUE(app->Exit(exitHooks));
  EXPECT_EQ(fakes::ReadAll(inst.dir / "V200/Setting.ini"), std::string("\x01\x01\x01\x00", 4));

  Installation shortFile(kFirstRun);
  shortFile.dir.Write("V200/Setting.ini", "\x01");
  auto app2 = shortFile.Start(hooks);
  // A file shorter than four bytes is not read in part: all four bits stay zero.
  EXPECT_EQ(app2->settings.rememberedOptionBits, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

// Counts each exit hook call; `saveWorks` chooses what SaveDocument reports.
struct ScriptedExit : ExitHooks {
  bool minimised = false, changed = false, saveWorks = true;
  int placements = 0, saves = 0, portCloses = 0;
  bool IsMinimised() const override { return minimised; }
  void SaveWindowPlacement() override { ++placements; }
  bool DocumentChanged() override { return changed; }
  bool SaveDocument() override {
    ++saves;
    return saveWorks;
  }
  void ClosePort() override { ++portCloses; }
};

// For a changed document, Exit asks once with message 9006 using Yes/No/Cancel and an exclamation
// icon. Yes saves, No closes without saving, and Cancel keeps running. A Yes whose save fails also
// keeps running, and the port is closed only when the program closes.
TEST(Exit, AsksToSaveAChangedDocumentAndHonoursEachAnswer) {
  struct Case {
    Answer answer;
    bool saveWorks;
    bool closes;
    int saves;
  } cases[] = {
      {Answer::Yes, true, true, 1},
      {Answer::No, true, true, 0},
      {Answer::Cancel, true, false, 0},
      {Answer::Yes, false, false, 1},  // a save that failed keeps the program running
  };
  for (const auto& c : cases) {
    Installation inst(kFirstRun);
    std::vector<std::string> hooks;
    auto app = inst.Start(hooks);
    ScriptedExit exit;
    exit.changed = true;
    exit.saveWorks = c.saveWorks;
    // The queued answer is what the fake message box returns to the question.
    inst.messages.answers = {c.answer};
    EXPECT_EQ(app->Exit(exit), c.closes);
    ASSERT_EQ(inst.messages.shown.size(), 1u);
    EXPECT_EQ(inst.messages.shown[0].key, 9006);
    EXPECT_EQ(inst.messages.shown[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(inst.messages.shown[0].icon, Icon::Exclamation);
    EXPECT_EQ(exit.saves, c.saves);
    EXPECT_EQ(exit.portCloses, c.closes ? 1 : 0);
  }
}

TEST(Exit, PlacementIsNotSavedWhileMinimised) {
  Installation inst(kFirstRun);
  std::vector<std::string> hooks;
  auto app = inst.Start(hooks);
  ScriptedExit minimised;
  minimised.minimised = true;
  // The same app exits twice here; while minimised, the window placement is not saved, and a
  // normal exit saves it once.
  EXPECT_TRUE(app->Exit(minimised));
  EXPECT_EQ(minimised.placements, 0);
  ScriptedExit normal;
  EXPECT_TRUE(app->Exit(normal));
  EXPECT_EQ(normal.placements, 1);
  EXPECT_TRUE(inst.messages.shown.empty());  // an unchanged document is not asked about
}

}  // namespace
}  // namespace tq
