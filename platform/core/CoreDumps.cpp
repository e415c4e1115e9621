/*
 * Sets the core size limit to zero and, on Linux, clears the dumpable flag, unless the variable is
 * exactly "1".
 */
#include "platform/core/CoreDumps.h"

#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cstdlib>
#include <cstring>

namespace tq {

bool SwitchOffCoreDumps() {
  const char* wanted = std::getenv(kCoreDumpsVariable);
  if (wanted != nullptr && std::strcmp(wanted, "1") == 0) return false;
  rlimit none{0, 0};
  bool off = ::setrlimit(RLIMIT_CORE, &none) == 0;
#ifdef __linux__
  // Both calls must succeed for the result to be true.
  off = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && off;
#endif
  return off;
}

}  // namespace tq
