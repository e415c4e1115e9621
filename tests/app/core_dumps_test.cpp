// Core dumps are off in every program unless the user asks for them.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/CoreDumps.h"

namespace tq {
namespace {

// Runs SwitchOffCoreDumps in a child (the test process keeps its own limits)
// with the variable set to `wanted` (nullptr: unset), starting from a core
// limit that allows dumps. The child's exit code: 1 dumps possible, 0 not.
int DumpsPossibleAfterSwitch(const char* wanted) {
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit allow{};
    ::getrlimit(RLIMIT_CORE, &allow);
    allow.rlim_cur = allow.rlim_max;
    ::setrlimit(RLIMIT_CORE, &allow);
    if (wanted) ::setenv(kCoreDumpsVariable, wanted, 1);
    else ::unsetenv(kCoreDumpsVariable);
    SwitchOffCoreDumps();
    rlimit now{};
    ::getrlimit(RLIMIT_CORE, &now);
    ::_exit(now.rlim_cur != 0 && ::prctl(PR_GET_DUMPABLE) == 1 ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CoreDumps, AreOffUnlessTheVariableAsksForThem) {
  EXPECT_EQ(DumpsPossibleAfterSwitch(nullptr), 0);
  EXPECT_EQ(DumpsPossibleAfterSwitch("0"), 0);
  EXPECT_EQ(DumpsPossibleAfterSwitch(""), 0);
  rlimit limit{};
  ::getrlimit(RLIMIT_CORE, &limit);
  if (limit.rlim_max == 0) GTEST_SKIP() << "core dumps are not allowed here at all";
  EXPECT_EQ(DumpsPossibleAfterSwitch("1"), 1);
}

}  // namespace
}  // namespace tq
