#include "AppCore.h"

#include <cctype>

#include "PortSettingsFile.h"
#include "SettingsFileNotice.h"
#include "platform/core/IniFile.h"
#include "platform/core/PreferenceFiles.h"

namespace tq {
namespace {

constexpr const char* kSection = "language";

// A Boolean setting: "0" or "False" is false, another number or "True" is true.
bool ReadBool(const std::string& path, const char* key, bool defaultValue) {
  std::string v = ini::Read(path, kSection, key);
  for (auto& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "true") return true;
  if (v == "false") return false;
  const int n = ini::ReadInt(path, kSection, key, defaultValue ? 1 : 0);
  return n != 0;
}

}  // namespace

AppCore::AppCore(std::string executablePath, ProcessControl& process, SystemFacilities& system,
                 MessageSink& messages)
    : versions(std::move(executablePath), process),
      system_(system),
      messages_(messages),
      ui_{texts, messages} {
  versions.SetUi(&ui_);
}

std::string AppCore::MySetupPath() const {
  return PreferenceFilePath(JoinPath(JoinPath(RootFolder(), "language"), "mysetup.ini"));
}

std::string AppCore::SettingFilePath() const { return PreferenceFilePath(JoinPath(ProgramFolder(), "Setting.ini")); }

std::string AppCore::LanguageFilePath() const {
  return JoinPath(JoinPath(ProgramFolder(), "language"), settings.languageFile);
}

void AppCore::SetLanguage(int languageNumber) {
  settings.languageNumber = languageNumber;
  settings.languageFile = LanguageFileFor(languageNumber);
  texts.SetFile(LanguageFilePath());
}

void AppCore::Start(StartupHooks& hooks) {
  // 1. Version manager start step.
  Step("version manager");
  document.working.FormatTag = kOwnVersion;
  versions.Load();

  // 2. Help is not offered.
  Step("help");
  settings.help = false;

  // 3. Default language from the system locale; initial model and band.
  Step("default language");
  SetLanguage(system_.SystemLocaleIsChinese() ? kChinese : kEnglish);
  document.modelName = kInitialModel;
  document.SetBandText(kInitialBand);

  // 4. The decimal separator is "." while the program runs.
  Step("decimal separator");
  settings.savedDecimalSeparator = system_.UserDecimalSeparator();
  if (settings.savedDecimalSeparator != '.') system_.SetUserDecimalSeparator('.');

  // 5. Operating-system check.
  Step("operating system");
  OsVersion os;
  if (!system_.QueryOsVersion(os)) {
    ui_.ShowText(kUnknownOsMessage);
    settings.modernSystem = false;
  } else {
    settings.modernSystem = os.platformId == 2 && os.major == 6 && os.minor == 0;
  }

  // 6. The user settings file. A damaged one is set aside first (the user is
  // told once), so that its junk is never read or added to; the path is then
  // taken again, which in an installed tree starts the fresh file from the
  // shipped defaults.
  Step("read settings");
  CheckAndTellSettingsFile(MySetupPath(), ui_);
  const std::string setup = MySetupPath();
  settings.port.comPort = 1;
  settings.firstRun = ReadBool(setup, "IsFirstRun", true);
  settings.port = ReadPortSettings(setup);
  settings.lock = ini::ReadInt(setup, kSection, "Lock", 0);
  settings.factory = ini::ReadInt(setup, kSection, "Factory", 0);

  // 7. First run keeps the language of the locale; later runs take the stored one.
  Step("language");
  if (settings.firstRun) {
    ini::Write(setup, kSection, "IsFirstRun", "0");
  } else {
    const int stored = ini::ReadInt(setup, kSection, "CurrentLanguage", settings.languageNumber);
    if (stored == kEnglish || stored == kChinese) {
      SetLanguage(stored);
    } else {
      settings.languageNumber = stored;  // the file of step 3 stays
    }
  }

  // 8. Port and language are written back.
  Step("write settings");
  ini::Write(setup, kSection, "comPort", std::to_string(settings.port.comPort));
  ini::Write(setup, kSection, "CurrentLanguage", std::to_string(settings.languageNumber));

  // 9. New document.
  Step("new document");
  hooks.NewDocument();

  // 10. Start screen.
  Step("start screen");
  hooks.ShowStartScreen();

  // 11. Application title.
  Step("application title");
  hooks.SetApplicationTitle(texts.Text(12000));

  // 12. Factory test marker and batch-edit settings.
  Step("test mode");
  hooks.CheckTestMode();
  hooks.LoadBatchSettings();

  // 13. Remembered radio option bits.
  Step("option bits");
  settings.rememberedOptionBits = ReadSettingFile(SettingFilePath());

  // 14. Channel-editing habits.
  Step("habits");
  hooks.LoadHabits();
}

bool AppCore::Exit(ExitHooks& hooks) {
  if (!hooks.IsMinimised()) hooks.SaveWindowPlacement();
  if (hooks.DocumentChanged()) {
    const Answer a = ui_.Show(9006, Buttons::YesNoCancel, Icon::Exclamation);
    if (a == Answer::Cancel) return false;
    // A save that did not happen must not lose the document: keep running.
    if (a == Answer::Yes && !hooks.SaveDocument()) return false;
  }
  hooks.ClosePort();
  WriteSettingFile(SettingFilePath(), settings.rememberedOptionBits);
  if (settings.savedDecimalSeparator != '.') system_.SetUserDecimalSeparator(settings.savedDecimalSeparator);
  return true;
}

}  // namespace tq
