#pragma once
// The per-user configuration folder of the programs: the platform's
// configuration location ("~/.config", or $XDG_CONFIG_HOME) followed by
// "tq318", shared by TQ_318, TQ_318SetO and tq318.
#include <string>

#include "platform/core/ConfigLocation.h"

namespace tq {

std::string UserConfigFolder();
// Makes it the folder of the preference files (PreferenceFiles.h); called
// once by each program after its Qt application object exists.
void UsePerUserPreferenceFolder();

// Every settings file Qt itself writes for this process in the user's scope
// (the file dialogs' "QtProject.conf", and any QSettings without a file of
// its own) goes to this folder instead of the user's configuration folder.
void KeepQtSettingsIn(const std::string& folder);

}  // namespace tq
