#pragma once
// Records the programs the version manager would start, and whether it would
// end this process.
#include <string>
#include <vector>

#include "app/core/VersionManager.h"

namespace tq::fakes {

class FakeProcess : public ProcessControl {
 public:
  std::vector<std::string> started;
  bool ended = false;
  bool startWorks = true;

  bool Start(const std::string& path) override {
    started.push_back(path);
    return startWorks;
  }
  void EndNow() override { ended = true; }
};

}  // namespace tq::fakes
