# Shared by run.sh and test.sh: install what a fresh Debian machine lacks,
# then configure and build into ./build.
set -euo pipefail

TQ_PACKAGES=(
  cmake g++ make pkg-config
  # the build tool: schedules the whole build (and the fuzz project) as one
  # graph and keeps per-step times in build/.ninja_log
  ninja-build
  # the linker: the test programs and the Qt programs carry debug info, and
  # the default linker spends a large share of a fresh build linking them
  lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev libgl-dev
  # Qt's own texts (file dialogs) in Chinese
  qt6-translations-l10n
  # the configuration as text (YAML)
  libyaml-cpp-dev
  fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth
  clang libclang-rt-14-dev
  # the Debian package (CPack, dpkg-shlibdeps) and its test
  dpkg-dev file desktop-file-utils
  # the print report's PDF read back in the tests
  poppler-utils
  # a real save killed at each of its renames (tests/cli/file_safety_test.cpp)
  strace
)

tq_install_missing() {
  local missing=()
  for p in "${TQ_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq >/dev/null
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

tq_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  # A fresh build directory uses Ninja; one made earlier keeps its generator
  # (CMake refuses to switch it).
  local generator=(-G Ninja)
  [ -f build/CMakeCache.txt ] && generator=()
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs"
}
