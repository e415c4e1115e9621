/*
 * Works out the per-user configuration folder from $XDG_CONFIG_HOME and $HOME alone; CleanPath
 * normalises $HOME segment by segment.
 */
#include "ConfigLocation.h"

#include <cstdlib>
#include <vector>

namespace tq {

std::string CleanPath(const std::string& path) {
  if (path.empty()) return path;
  const bool absolute = path.front() == '/';
  std::vector<std::string> parts;
  std::string part;
  auto take = [&] {
    // Empty parts come from repeated, leading or trailing slashes and are dropped.
    if (part.empty() || part == ".") {
    } else if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part == ".." && absolute && parts.empty()) {
      // Above the root is the root.
    } else {
      parts.push_back(part);
    }
    part.clear();
  };
  for (const char c : path) {
    if (c == '/')
      take();
    else
      part += c;
  }
  take();
  // "/.." gives "/" and "a/.." gives ".".
  if (parts.empty()) return absolute ? "/" : ".";
  std::string cleaned;
  for (const std::string& segment : parts) {
    // The leading slash is written only for an absolute path.
    if (absolute || !cleaned.empty()) cleaned += '/';
    cleaned += segment;
  }
  return cleaned;
}

std::string ConfigLocationOfEnvironment() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // The variable is used as it stands, without cleaning.
  if (xdg != nullptr && *xdg != '\0') return xdg;
  const char* home = std::getenv("HOME");
  // Example: a HOME of "/home/u/" is cleaned to "/home/u".
  const std::string homePath = home != nullptr && *home != '\0' ? CleanPath(home) : "/";
  return homePath + "/.config";
}

std::string UserConfigFolderOfEnvironment() {
  return ConfigLocationOfEnvironment() + "/" + kUserFolderName;
}

}  // namespace tq
