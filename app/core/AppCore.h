#pragma once
// The application object of the programming software: the process-wide
// settings, the language texts, the version manager and the one open
// document, with the start-up and exit steps in their fixed order. The steps
// that need windows or other parts of the program go through StartupHooks
// and ExitHooks, so every step and its order can be driven without a window.
#include <string>
#include <vector>

#include "AppSettings.h"
#include "LanguageTexts.h"
#include "VersionManager.h"
#include "model/Document.h"
#include "model/Ui.h"

namespace tq {

struct OsVersion {
  int platformId = 0;  // 2 = NT
  int major = 0;
  int minor = 0;
};

// Locale and system facilities. On Windows they change the user's decimal
// separator for the run; elsewhere the program formats with "." anyway and
// the facility changes nothing.
class SystemFacilities {
 public:
  virtual ~SystemFacilities() = default;
  virtual bool SystemLocaleIsChinese() const = 0;
  virtual char UserDecimalSeparator() const = 0;
  // Sets the user's decimal separator and tells every top-level window.
  virtual void SetUserDecimalSeparator(char separator) = 0;
  // False when the version cannot be queried.
  virtual bool QueryOsVersion(OsVersion& version) const = 0;
};

// Start-up steps that other parts of the program carry out.
class StartupHooks {
 public:
  virtual ~StartupHooks() = default;
  virtual void NewDocument() {}                         // step 9
  virtual void ShowStartScreen() {}                     // step 10
  virtual void SetApplicationTitle(const std::string&) {}  // step 11
  virtual void CheckTestMode() {}                       // step 12
  virtual void LoadBatchSettings() {}                   // step 12
  virtual void LoadHabits() {}                          // step 14
};

// Exit steps that the main window carries out.
class ExitHooks {
 public:
  virtual ~ExitHooks() = default;
  virtual bool IsMinimised() const { return false; }
  virtual void SaveWindowPlacement() {}
  virtual bool DocumentChanged() { return false; }
  // Saves the document (Save, or Save As for an untitled one); false when
  // it was not saved (an error, or the name dialog was cancelled).
  virtual bool SaveDocument() { return true; }
  virtual void ClosePort() {}
};

inline constexpr const char* kUnknownOsMessage = "未知操作系统";

class AppCore {
 public:
  AppCore(std::string executablePath, ProcessControl& process, SystemFacilities& system,
          MessageSink& messages);
  AppCore(const AppCore&) = delete;
  AppCore& operator=(const AppCore&) = delete;

  AppSettings settings;
  Document document;
  LanguageTexts texts;
  VersionManager versions;

  MessageSink& Messages() { return messages_; }
  const Ui& ui() const { return ui_; }

  const std::string& ProgramFolder() const { return versions.ProgramFolder(); }
  const std::string& RootFolder() const { return versions.RootFolder(); }
  std::string MySetupPath() const;      // <root>/language/mysetup.ini
  std::string SettingFilePath() const;  // <program>/Setting.ini
  std::string LanguageFilePath() const; // <program>/language/<language file>

  // Start-up steps 1 to 14.
  void Start(StartupHooks& hooks);

  // Exit steps; false when the user cancelled and the program keeps running.
  bool Exit(ExitHooks& hooks);

  // Changes the language number and file, as the language dialog's OK does.
  void SetLanguage(int languageNumber);

  // Names of the steps run so far, in order (for checking the sequence).
  const std::vector<std::string>& Trace() const { return trace_; }

 private:
  void Step(const char* name) { trace_.emplace_back(name); }

  SystemFacilities& system_;
  MessageSink& messages_;
  Ui ui_;
  std::vector<std::string> trace_;
};

}  // namespace tq
