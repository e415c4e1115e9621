#include "WindowPlacement.h"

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

void SavePlacement(PlacementStore& store, const std::string& appName,
                   const WindowPlacement& placement, bool minimised) {
  if (minimised) return;
  store.Write(appName, kPlacementSection, "MainLeft", placement.left);
  store.Write(appName, kPlacementSection, "MainTop", placement.top);
  store.Write(appName, kPlacementSection, "MainWidth", placement.width);
  store.Write(appName, kPlacementSection, "MainHeight", placement.height);
}

}  // namespace tq
