#pragma once
// The common file dialogs as a test answers them: each call is recorded
// ("open <filter>", "save <start name> <filter>") and answered with the
// name the test set, or as cancelled.
#include <optional>
#include <string>
#include <vector>

#include "app/core/FileCommands.h"

namespace tq::fakes {

class FakeFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> openAnswer, saveAnswer;
  std::vector<std::string> calls;
  std::optional<std::string> ChooseOpenFile(const std::string& filter) override {
    calls.push_back("open " + filter);
    return openAnswer;
  }
  std::optional<std::string> ChooseSaveFile(const std::string& current, const std::string& filter) override {
    calls.push_back("save " + current + " " + filter);
    return saveAnswer;
  }
};

}  // namespace tq::fakes
