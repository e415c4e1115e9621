#include "PreferenceFiles.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace tq {
namespace {

namespace fs = std::filesystem;

std::string& Folder() {
  static std::string folder;
  return folder;
}

bool Writable(const fs::path& shipped) {
  const fs::path folder = shipped.has_parent_path() ? shipped.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK) != 0) return false;
  std::error_code ec;
  return !fs::exists(shipped, ec) || ::access(shipped.c_str(), W_OK) == 0;
}

bool Installed(const fs::path& shipped) {
  std::error_code ec;
  const fs::path root = shipped.parent_path().parent_path();
  return fs::exists(root / kPerUserSettingsMarker, ec) || !Writable(shipped);
}

// The shipped file as the user's starting copy: written under a temporary
// name and renamed, so a copy cut short never stands as the user's file.
bool CopyDefaults(const fs::path& shipped, const fs::path& user) {
  std::error_code ec;
  fs::create_directories(user.parent_path(), ec);
  if (ec) return false;
  if (!fs::is_regular_file(shipped, ec)) return true;  // nothing shipped: the program's defaults
  const fs::path temp = user.parent_path() / ("." + user.filename().string() + "." + std::to_string(::getpid()));
  if (!fs::copy_file(shipped, temp, fs::copy_options::overwrite_existing, ec)) return false;
  fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  fs::rename(temp, user, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

void SetUserPreferenceFolder(const std::string& folder) { Folder() = folder; }
const std::string& UserPreferenceFolder() { return Folder(); }

std::string PreferenceFilePath(const std::string& shipped) {
  if (Folder().empty() || shipped.empty()) return shipped;
  const fs::path path(shipped);
  if (!Installed(path)) return shipped;
  const fs::path user = fs::path(Folder()) / path.parent_path().filename() / path.filename();
  std::error_code ec;
  if (fs::exists(user, ec)) return user.string();
  // Without a user copy the shipped file still gives the defaults to read.
  return CopyDefaults(path, user) ? user.string() : shipped;
}

}  // namespace tq
