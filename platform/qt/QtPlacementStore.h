#pragma once
// The per-user settings store of the main window placement, on QSettings:
// one settings file per application name, values under "<section>/<key>".
#include "app/core/WindowPlacement.h"

namespace tq {

class QtPlacementStore : public PlacementStore {
 public:
  std::optional<int> Read(const std::string& appName, const std::string& section,
                          const std::string& key) const override;
  void Write(const std::string& appName, const std::string& section, const std::string& key,
             int value) override;
};

}  // namespace tq
