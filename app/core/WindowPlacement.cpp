/*
 * Loads and saves the main window's four placement values through any PlacementStore, and fits a
 * pixel rectangle into the screen's available area. IniPlacementStore ignores the application name
 * and keeps every value in its one file. Values it cannot read come back empty, so LoadPlacement
 * falls back to the struct defaults for each one separately.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/IniFile.h"

namespace tq {

WindowPlacement LoadPlacement(const PlacementStore& store, const std::string& appName) {
  WindowPlacement p;
  p.left = store.Read(appName, kPlacementSection, "MainLeft").value_or(p.left);
  p.top = store.Read(appName, kPlacementSection, "MainTop").value_or(p.top);
  p.width = store.Read(appName, kPlacementSection, "MainWidth").value_or(p.width);
  p.height = store.Read(appName, kPlacementSection, "MainHeight").value_or(p.height);
  return p;
}

bool HasStoredPlacement(const PlacementStore& store, const std::string& appName) {
  for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
    if (store.Read(appName, kPlacementSection, key)) return true;
  return false;
}

ScreenRect GrowToShow(ScreenRect w, int lackWidth, int lackHeight, const ScreenRect& available) {
  // Negative lacks count as zero. Width and height are capped first, so right minus width never
  // falls left of the area. For example, available {0,0,1920,1040} and window {1800,100,400,300}
  // give left = max(0, min(1800, 1520)) = 1520.
  w.width = std::min(w.width + std::max(lackWidth, 0), available.width);
  w.height = std::min(w.height + std::max(lackHeight, 0), available.height);
  const int right = available.left + available.width;
  const int bottom = available.top + available.height;
  w.left = std::max(available.left, std::min(w.left, right - w.width));
  w.top = std::max(available.top, std::min(w.top, bottom - w.height));
  return w;
}

std::optional<int> IniPlacementStore::Read(const std::string&, const std::string& section,
                                           const std::string& key) const {
  const std::string text = ini::Read(path_, section, key);
  if (text.empty()) return std::nullopt;
  // A value that is not a whole number counts as missing.
  std::size_t used = 0;
  try {
    const int value = std::stoi(text, &used);
    // Trailing text such as "12abc" stops stoi after two characters, so the value counts as
    // missing. Out-of-range or non-numeric text throws and is caught below.
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void IniPlacementStore::Write(const std::string&, const std::string& section, const std::string& key, int value) {
  ini::Write(path_, section, key, std::to_string(value));
}

void SavePlacement(PlacementStore& store, const std::string& appName,
                   const WindowPlacement& placement, bool minimised) {
  // When the window is minimised, the values stored earlier stay as they were.
  if (minimised) return;
  store.Write(appName, kPlacementSection, "MainLeft", placement.left);
  store.Write(appName, kPlacementSection, "MainTop", placement.top);
  store.Write(appName, kPlacementSection, "MainWidth", placement.width);
  store.Write(appName, kPlacementSection, "MainHeight", placement.height);
}

}  // namespace tq
