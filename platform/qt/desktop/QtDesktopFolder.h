#pragma once
// A folder shown in the user's file manager.
#include <string>

namespace tq {

// Asks the desktop to show the folder; false when it could not.
bool ShowFolderOnDesktop(const std::string& folder);

}  // namespace tq
