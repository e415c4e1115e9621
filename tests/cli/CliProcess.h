#pragma once
// Running the built programs as a user would: tq318 with its arguments, its
// output captured, its input from nowhere or from a pseudo-terminal that
// answers its questions; radiosim on a pseudo-terminal of its own.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/Document.h"

namespace tq::clitest {

std::string ToolPath();      // <program folder>/tq318
std::string RadiosimPath();  // <program folder>/radiosim

struct RunResult {
  int exitCode = -1;  // -1: killed (by a signal or by the watchdog)
  std::string out;
  std::string err;
};

struct RunOptions {
  // Variables set (or, with an empty value, removed) in the child's environment.
  std::map<std::string, std::string> env{};
  // When set, standard input is a pseudo-terminal; each pair waits until
  // standard error shows the first text, then types the second.
  bool terminal = false;
  std::vector<std::pair<std::string, std::string>> dialogue{};
  // Called with the tool's process id while it waits for each answer.
  std::function<void(int pid)> whileAsked{};
  // The program to run; empty: the built tq318.
  std::string tool{};
};

// Runs tq318 and waits for it. Without a terminal, standard input is /dev/null.
RunResult RunTool(const std::vector<std::string>& args, const RunOptions& options = {});

// A simulated radio; stopped (SIGTERM) and waited for by Stop or the destructor.
class Radiosim {
 public:
  explicit Radiosim(const std::vector<std::string>& args = {});
  ~Radiosim();
  Radiosim(const Radiosim&) = delete;
  Radiosim& operator=(const Radiosim&) = delete;

  bool Running() const { return pid_ > 0 && !device_.empty(); }
  const std::string& Device() const { return device_; }
  // Stops the radio; its --dump-on-exit file is complete afterwards.
  void Stop();

 private:
  int pid_ = -1;
  int outFd_ = -1;
  std::string device_;
};

// A data file as the program opens it; the test fails when it cannot be opened.
Document OpenSaved(const std::string& path);

// A copy of the built tree for tq318 in a folder of its own: <root>/Version.ini
// and <root>/V200 with tq318 and tq318-print, the language files and the
// default data (no language/mysetup.ini: the test writes its own). Returns
// the copied tool.
std::string CopyToolTree(const std::string& root);

}  // namespace tq::clitest
