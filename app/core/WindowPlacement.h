#pragma once
// The main window's placement in the per-user settings store: application
// name = the application title (text 12000), section "Settings", keys
// MainLeft, MainTop, MainWidth, MainHeight, in twips (1/1440 inch).
#include <optional>
#include <string>
#include <utility>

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
// The program's own placement file, in the program folder beside
// "Setting.ini" (a per-user copy for an installed tree, PreferenceFiles.h).
inline constexpr const char* kPlacementFileName = "Placement.ini";

// The placement in that file: section "Settings", the keys as above. It
// serves both languages (the application title differs, the window does not).
class IniPlacementStore : public PlacementStore {
 public:
  explicit IniPlacementStore(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  std::optional<int> Read(const std::string& appName, const std::string& section,
                          const std::string& key) const override;
  void Write(const std::string& appName, const std::string& section, const std::string& key,
             int value) override;

 private:
  std::string path_;
};

// The stored placement; every missing value takes its default.
WindowPlacement LoadPlacement(const PlacementStore& store, const std::string& appName);
// Whether the user's own placement is stored (then it wins over any default).
bool HasStoredPlacement(const PlacementStore& store, const std::string& appName);

// A rectangle on the screen, in pixels.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The first placement of a window whose work area lacks lackWidth and
// lackHeight pixels to show its first child window whole: grown by that,
// then kept inside the screen's available area (shrunk to it if need be,
// and moved so that no edge is off the screen).
ScreenRect GrowToShow(ScreenRect window, int lackWidth, int lackHeight, const ScreenRect& available);

// A stored placement on this screen: moved and, where it must be, shrunk so
// that the whole window (title bar and edges) lies in the available area.
inline ScreenRect KeepOnScreen(const ScreenRect& window, const ScreenRect& available) {
  return GrowToShow(window, 0, 0, available);
}

// Nothing is stored while the window is minimised.
void SavePlacement(PlacementStore& store, const std::string& appName,
                   const WindowPlacement& placement, bool minimised);

}  // namespace tq
