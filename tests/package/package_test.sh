#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from the finished
# build, unpacked with dpkg-deb -x into a temporary folder, and run from there
# with HOME in a temporary folder. The programs must work from the unpacked
# tree, keep their settings in the user's folder and leave the tree untouched.
# Usage: package_test.sh <build folder>
set -euo pipefail
build=$1

for tool in dpkg-deb dpkg-shlibdeps cpack; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is missing, so the Debian package cannot be built and unpacked here"
    exit 77
  fi
done

tmp=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# The package: made from what the build installs, without building again.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  fail "cpack could not make the package"
fi
deb=$(ls "$tmp"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libqt6serialport6 qt6-translations-l10n; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root
for f in usr/bin/tq318 usr/bin/TQ_318 \
         usr/lib/tq318/Version.ini usr/lib/tq318/language/mysetup.ini usr/lib/tq318/PerUserSettings \
         usr/lib/tq318/V200/TQ_318 usr/lib/tq318/V200/tq318 usr/lib/tq318/V200/tq318-run usr/lib/tq318/V200/tq318-print \
         usr/lib/tq318/V200/language/english.ini usr/lib/tq318/V200/language/chinese.ini \
         usr/lib/tq318/V200/Init/MV734_0.dat usr/lib/tq318/V200/Init/MV734G_0.dat \
         usr/lib/tq318/V200/StartE.jpg usr/lib/tq318/V200/StartC.jpg usr/lib/tq318/V200/PIC/BK_1.jpg \
         usr/share/applications/tq318.desktop usr/share/icons/hicolor/48x48/apps/tq318.png \
         usr/share/icons/hicolor/256x256/apps/tq318.png \
         usr/share/man/man1/tq318.1.gz usr/share/bash-completion/completions/tq318; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done

snapshot() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
before=$(snapshot)

export HOME=$tmp/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"
user=$HOME/.config/tq318

"$root/usr/bin/tq318" --version | grep -q '^tq318 ' || fail "tq318 --version"
"$root/usr/bin/tq318" new --model MV734G --band 0 -o "$tmp/new.dat" -q || fail "tq318 new"
[ "$(stat -c %s "$tmp/new.dat")" = 8597 ] || fail "tq318 new wrote no data file"
# print runs the report program installed beside tq318; the commands (tq318-run)
# need no GUI library, and tq318 itself no Qt library at all.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/tq318" print "$tmp/new.dat" -o "$tmp/new.pdf" -q || fail "tq318 print"
[ "$(head -c 4 "$tmp/new.pdf")" = "%PDF" ] || fail "tq318 print wrote no PDF file"
# (The list is taken whole first: grep -q would stop reading early, and pipefail
# would count the loader's broken pipe as a failure.)
libraries=$(LD_TRACE_LOADED_OBJECTS=1 "$root/usr/lib/tq318/V200/tq318-run")
grep -q libQt6Core <<<"$libraries" || fail "the loader lists no libraries of tq318-run"
if grep -q libQt6Gui <<<"$libraries"; then fail "tq318-run needs the GUI library"; fi
libraries=$(LD_TRACE_LOADED_OBJECTS=1 "$root/usr/bin/tq318")
grep -q libc.so <<<"$libraries" || fail "the loader lists no libraries of tq318"
if grep -q libQt6 <<<"$libraries"; then fail "tq318 needs a Qt library"; fi

# TQ_318 writes mysetup.ini during its start-up: the write goes to the user's copy.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/TQ_318" >"$tmp/TQ_318.log" 2>&1 &
pid=$!
for _ in $(seq 200); do
  grep -qs '^IsFirstRun=0' "$user/language/mysetup.ini" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
grep -q '^IsFirstRun=0' "$user/language/mysetup.ini" ||
  { cat "$tmp/TQ_318.log"; fail "TQ_318 kept no settings in $user/language/mysetup.ini"; }
grep -q '^comPort=1' "$user/language/mysetup.ini" || fail "the user's copy does not start from the shipped settings"

after=$(snapshot)
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") || true
  fail "running the programs changed the installed tree"
fi

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
  grep -q '^Name\[zh_CN\]=' "$root/usr/share/applications/tq318.desktop" || fail "no Chinese name in the menu entry"
else
  echo "desktop-file-validate is not installed: the menu entries are not validated"
fi

man=$(gzip -dc "$root/usr/share/man/man1/tq318.1.gz")
grep -q '^\.TH TQ318 1' <<<"$man" || fail "the manual page has no title line"
grep -q '^\.SS tq318 read' <<<"$man" || fail "the manual page lacks the read command"

completion=$root/usr/share/bash-completion/completions/tq318
bash -n "$completion" || fail "the completion script does not parse"
complete_words() {
  # shellcheck disable=SC1090
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tq318; echo "${COMPREPLY[*]}"' \
    _ "$completion" "$@"
}
[[ " $(complete_words tq318 re) " == *" read "* ]] || fail "completion of a command word"
[[ " $(complete_words tq318 write x.dat --po) " == *" --port "* ]] || fail "completion of an option"
[[ " $(complete_words tq318 read --lang '') " == " en zh " ]] || fail "completion of an option's value"

echo "PASS: $(basename "$deb"), Depends: $depends"
