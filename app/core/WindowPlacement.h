#pragma once
// The main window's placement in the per-user settings store: application
// name = the application title (text 12000), section "Settings", keys
// MainLeft, MainTop, MainWidth, MainHeight, in twips (1/1440 inch).
#include <optional>
#include <string>

#include "platform/core/Twips.h"

namespace tq {

struct WindowPlacement {
  int left = 1000;
  int top = 1000;
  int width = 12500;
  int height = 9500;
  bool operator==(const WindowPlacement&) const = default;
};

class PlacementStore {
 public:
  virtual ~PlacementStore() = default;
  virtual std::optional<int> Read(const std::string& appName, const std::string& section,
                                  const std::string& key) const = 0;
  virtual void Write(const std::string& appName, const std::string& section,
                     const std::string& key, int value) = 0;
};

inline constexpr const char* kPlacementSection = "Settings";

// The stored placement; every missing value takes its default.
WindowPlacement LoadPlacement(const PlacementStore& store, const std::string& appName);
// Nothing is stored while the window is minimised.
void SavePlacement(PlacementStore& store, const std::string& appName,
                   const WindowPlacement& placement, bool minimised);

}  // namespace tq
