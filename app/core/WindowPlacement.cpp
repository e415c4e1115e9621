#include "WindowPlacement.h"

#include <algorithm>
#include <cmath>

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
  w.width = std::min(w.width + std::max(lackWidth, 0), available.width);
  w.height = std::min(w.height + std::max(lackHeight, 0), available.height);
  const int right = available.left + available.width;
  const int bottom = available.top + available.height;
  w.left = std::max(available.left, std::min(w.left, right - w.width));
  w.top = std::max(available.top, std::min(w.top, bottom - w.height));
  return w;
}

void SavePlacement(PlacementStore& store, const std::string& appName,
                   const WindowPlacement& placement, bool minimised) {
  if (minimised) return;
  store.Write(appName, kPlacementSection, "MainLeft", placement.left);
  store.Write(appName, kPlacementSection, "MainTop", placement.top);
  store.Write(appName, kPlacementSection, "MainWidth", placement.width);
  store.Write(appName, kPlacementSection, "MainHeight", placement.height);
}

}  // namespace tq
