#include "cli/Session.h"

#include "app/core/SettingsFileNotice.h"
#include "model/DataFile.h"
#include "model/VersionTable.h"

namespace tq::cli {

Session::Session(const Options& options, const std::string& executablePath, Console& console)
    : options(options),
      console(console),
      questions(console, AnswerPolicy{options.yes, options.retries, options.quiet}),
      core(executablePath, processes, system, questions),
      files(core.document, core.ui(), core.versions.Table(), handOver, core.ProgramFolder(), dialogs, views) {
  // The version manager's start step, as the programs run it: the image
  // carries this version's tag, and the version table is read.
  core.document.working.FormatTag = kOwnVersion;
  core.versions.Load();
  core.SetLanguage(ChosenLanguage(options) == Language::Chinese ? kChinese : kEnglish);
  questions.SetTexts(&core.texts);
  if (FileSize(core.LanguageFilePath()) < 0)
    console.Err("tq318: warning: the language file " + core.LanguageFilePath() + " is missing\n");
  // A damaged settings file is set aside as the programs do it; one line says so.
  const std::string notice = SettingsFileNotice(ini::CheckSettingsFile(core.MySetupPath()), core.texts, " ");
  if (!notice.empty()) console.Err("tq318: warning: " + notice + "\n");
}

}  // namespace tq::cli
