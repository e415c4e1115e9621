// tq318: the name users type. It answers `tq318 --version` itself and hands
// every other command line, unchanged, to tq318-run beside it, in the same
// process (exec): the commands need Qt's core and serial-port libraries, and
// loading and relocating them costs several times what --version does. This
// program links no Qt, no C++ library and nothing of ours but the version
// text.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "cli/VersionText.h"

namespace {

// This program's folder and the commands program in it, from the kernel's
// own link to this program: never from PATH or argv[0], so nothing outside
// can choose what is run. False when the name does not fit.
bool CommandsProgram(char (&path)[PATH_MAX]) {
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return false;
  const std::size_t folder = static_cast<std::size_t>(slash - path) + 1;
  const std::size_t name = std::strlen(tq::cli::kCommandsProgram);
  if (folder + name + 1 > sizeof path) return false;
  std::memcpy(path + folder, tq::cli::kCommandsProgram, name + 1);
  return true;
}

bool IsVersion(const char* a) { return std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && IsVersion(argv[1])) {
    const bool written = std::fputs(tq::cli::kVersionTextStart, stdout) >= 0 && std::fputs(tq::kOwnVersionShown, stdout) >= 0 &&
                         std::fputs(tq::cli::kVersionTextEnd, stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
  }
  char program[PATH_MAX];
  if (!CommandsProgram(program)) {
    std::fputs("tq318: cannot find the folder of this program\n", stderr);
    return 2;
  }
  execv(program, argv);
  std::fprintf(stderr, "tq318: cannot start %s: %s\n", program, std::strerror(errno));
  return 2;
}
