#!/usr/bin/env bash
# Compares what two built trees produce, byte for byte: run before and after a
# change of the core to show that files, radio memory and the command-line
# tool's output stayed the same.
#
# Usage: tools/compare-outputs.sh BEFORE_DIST AFTER_DIST [OUT_DIR]
#   BEFORE_DIST, AFTER_DIST  two build/dist folders (Version.ini, language/,
#                V200/tq318, V200/radiosim, V200/Init/, sample/make_sample_radio)
#   OUT_DIR      where both runs and their results are kept (default: a new
#                temporary folder, printed at the end)
#
# Both trees get the same inputs: the default data files (V200/Init/*.dat)
# and the sample radio's memory of BEFORE_DIST. Each tree's own default data
# files and sample radio are compared as results too. For every input data
# file, and for a copy changed with 'set' and 'edit':
#   show, show --json, show --offset, show --lang zh, set --list of every
#   setting that show prints, export (CSV), print (PDF text through
#   pdftotext: channel table and --details, English and Chinese), and on the
#   simulated radio write, verify and read back, with the radio's whole
#   memory dumped when it stops.
# And: 'new' for both models and every band code (with --initialise for
# band 0), a read of the sample radio (with the radio information block) and
# that read written back to a radio.
#
# Every command's standard output, standard error and exit status is a
# result. The print report carries the date and time of printing and the
# tools take no fixed date, so "YYYY-MM-DD hh:mm:ss" is replaced by
# "<DATE> <TIME>" in the PDF texts; the serial device of the simulated radio
# is replaced by "<DEV>"; in the backup a write names, the side's folder is
# replaced by "<SIDE>" and the time in its name by "<DATE>_<TIME>". Nothing
# else is filtered.
#
# Prints every difference and exits 1 when there is one, 0 when both trees
# gave the same results, 2 when it could not run.
set -uo pipefail

usage() {
  sed -n '2,/^$/p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}
if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; fi
for tool in pdftotext cmp diff od; do
  command -v "$tool" >/dev/null || { echo "compare-outputs: '$tool' is needed (pdftotext: package poppler-utils)" >&2; exit 2; }
done

BEFORE=$(cd "$1" 2>/dev/null && pwd) || { echo "compare-outputs: no folder $1" >&2; exit 2; }
AFTER=$(cd "$2" 2>/dev/null && pwd) || { echo "compare-outputs: no folder $2" >&2; exit 2; }
if [ $# -eq 3 ]; then
  mkdir -p "$3" || exit 2
  OUT=$(cd "$3" && pwd)
else
  OUT=$(mktemp -d "${TMPDIR:-/tmp}/compare-outputs.XXXXXX")
fi

for dist in "$BEFORE" "$AFTER"; do
  for f in Version.ini language/mysetup.ini V200/tq318 V200/radiosim V200/language sample/make_sample_radio; do
    [ -e "$dist/$f" ] || { echo "compare-outputs: $dist has no $f (is it a built build/dist?)" >&2; exit 2; }
  done
  ls "$dist"/V200/Init/*.dat >/dev/null 2>&1 || { echo "compare-outputs: $dist has no V200/Init/*.dat" >&2; exit 2; }
done

# The one simulated radio that may be running; stopped by its id on exit.
SIM_PID=""
stop_sim() {
  if [ -n "$SIM_PID" ]; then
    kill -TERM "$SIM_PID" 2>/dev/null
    wait "$SIM_PID" 2>/dev/null
    SIM_PID=""
  fi
}
trap stop_sim EXIT
trap 'exit 2' INT TERM

# --- One tree --------------------------------------------------------------------

# The tree's programs are run from a copy, so that nothing they write can
# touch the tree itself, and with their own home and runtime folders.
stage() {
  local dist=$1 side=$2
  local base="$OUT/$side"
  rm -rf "$base"
  mkdir -p "$base/tree/V200" "$base/home" "$base/runtime" "$base/results" "$base/work"
  chmod 700 "$base/runtime"
  cp "$dist/Version.ini" "$base/tree/"
  cp -r "$dist/language" "$base/tree/"
  cp -r "$dist/V200/Init" "$dist/V200/language" "$dist/V200/tq318" "$dist/V200/radiosim" "$base/tree/V200/"
  # tq318 hands its commands to tq318-run beside it, and print to the report
  # program, where a tree has them.
  for helper in tq318-run tq318-print; do
    [ -e "$dist/V200/$helper" ] && cp "$dist/V200/$helper" "$base/tree/V200/"
  done
  [ -d "$dist/V200/PIC" ] && cp -r "$dist/V200/PIC" "$base/tree/V200/"
  cp "$dist/sample/make_sample_radio" "$base/tree/"
}

# Runs a command in the work folder with the side's environment; keeps its
# output, error output and exit status as results NAME.out, NAME.err, NAME.rc.
run() {
  local name=$1
  shift
  (
    cd "$WORK" || exit 2
    env HOME="$SIDE_BASE/home" XDG_RUNTIME_DIR="$SIDE_BASE/runtime" XDG_CONFIG_HOME="$SIDE_BASE/home/.config" \
      LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@" \
      >"$RESULTS/$name.out" 2>"$RESULTS/$name.err" </dev/null
    echo $? >"$RESULTS/$name.rc"
  )
  if [ -n "${SIM_DEVICE:-}" ]; then
    sed -i "s|$SIM_DEVICE|<DEV>|g" "$RESULTS/$name.out" "$RESULTS/$name.err"
  fi
  # A write keeps the radio's data as a backup named after the time, in the
  # side's own tree.
  sed -i -E -e "s|$SIDE_BASE/|<SIDE>/|g" \
    -e 's/_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{6}([.-])/_<DATE>_<TIME>\1/g' "$RESULTS/$name.out" "$RESULTS/$name.err"
}

# Keeps a file the programs wrote as a result (missing: a ".missing" note).
keep() {
  local from=$1 name=$2
  if [ -f "$WORK/$from" ]; then
    cp "$WORK/$from" "$RESULTS/$name"
  else
    echo "not written" >"$RESULTS/$name.missing"
  fi
}

# The text of a PDF, with the date and time of printing taken out.
keep_pdf_text() {
  local from=$1 name=$2
  if [ -f "$WORK/$from" ]; then
    pdftotext -layout "$WORK/$from" - 2>&1 |
      sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}([[:space:]]+)[0-9]{2}:[0-9]{2}:[0-9]{2}/<DATE>\1<TIME>/g' >"$RESULTS/$name.txt"
  else
    echo "not written" >"$RESULTS/$name.missing"
  fi
}

# Starts the side's simulated radio on a pseudo-terminal from a memory image;
# its whole memory goes to DUMP (inside the work folder) when it stops.
start_sim() {
  local memory=$1 dump=$2
  shift 2
  local log="$SIDE_BASE/sim.out"
  : >"$log"
  "$SIDE_BASE/tree/V200/radiosim" --memory "$memory" --dump-on-exit "$WORK/$dump" "$@" >"$log" 2>"$SIDE_BASE/sim.err" &
  SIM_PID=$!
  SIM_DEVICE=""
  for _ in $(seq 1 100); do
    SIM_DEVICE=$(head -n 1 "$log" 2>/dev/null)
    [ -n "$SIM_DEVICE" ] && return 0
    sleep 0.1
  done
  echo "compare-outputs: the simulated radio of $SIDE did not start" >&2
  stop_sim
  return 1
}

# The radio's model and band code for a data file, from the "show" header of
# the BEFORE tree (the same for both sides): "--model M --band N".
radio_for() {
  local show=$1
  local model band
  model=$(sed -n 's/^Model .*(\(.*\))$/\1/p' "$show" | head -n 1)
  band=$(sed -n 's/^Frequency Band .*(\([0-9]*\))$/\1/p' "$show" | head -n 1)
  echo "--model ${model:-MV734G} --band ${band:-0}"
}

# write, verify and read back one data file on a radio that starts from the
# sample memory; the radio's memory is dumped when it stops.
radio_round() {
  local file=$1 tag=$2 radio=$3
  # shellcheck disable=SC2086
  start_sim "$INPUTS/sample-radio.bin" "radio/$tag.dump" $radio || return
  run "radio-$tag-write" "$TQ" write "$file" --port "$SIM_DEVICE" -y
  run "radio-$tag-verify" "$TQ" verify "$file" --port "$SIM_DEVICE" -y
  run "radio-$tag-read" "$TQ" read --port "$SIM_DEVICE" -o "radio/$tag-back.dat" --raw "radio/$tag-back.bin" -y
  stop_sim
  keep "radio/$tag.dump" "radio-$tag.dump"
  keep "radio/$tag-back.dat" "radio-$tag-back.dat"
  keep "radio/$tag-back.NVD" "radio-$tag-back.NVD"
  keep "radio/$tag-back.bin" "radio-$tag-back.bin"
  SIM_DEVICE=""
}

# Everything about one data file (relative to the work folder).
about_file() {
  local file=$1 tag=$2
  run "show-$tag" "$TQ" show "$file"
  run "show-json-$tag" "$TQ" show "$file" --json
  run "show-offset-$tag" "$TQ" show "$file" --offset
  run "show-zh-$tag" "$TQ" show "$file" --lang zh
  run "export-$tag" "$TQ" export "$file" -o "out/$tag.csv"
  keep "out/$tag.csv" "export-$tag.csv"
  run "print-$tag" "$TQ" print "$file" -o "out/$tag.pdf"
  keep_pdf_text "out/$tag.pdf" "print-$tag.pdf"
  run "print-details-$tag" "$TQ" print "$file" -o "out/$tag-details.pdf" --details
  keep_pdf_text "out/$tag-details.pdf" "print-details-$tag.pdf"
  run "print-zh-$tag" "$TQ" print "$file" -o "out/$tag-zh.pdf" --lang zh
  keep_pdf_text "out/$tag-zh.pdf" "print-zh-$tag.pdf"
}

run_side() {
  SIDE=$1
  local dist=$2
  SIDE_BASE="$OUT/$SIDE"
  stage "$dist" "$SIDE"
  RESULTS="$SIDE_BASE/results"
  WORK="$SIDE_BASE/work"
  TQ="$SIDE_BASE/tree/V200/tq318"
  SIM_DEVICE=""
  mkdir -p "$WORK/files" "$WORK/out" "$WORK/radio" "$WORK/new"
  echo "== $SIDE: $dist"

  # The tree's own default data files and sample radio.
  (cd "$SIDE_BASE/tree/V200/Init" && ls) >"$RESULTS/init-files.txt"
  for f in "$SIDE_BASE"/tree/V200/Init/*; do cp "$f" "$RESULTS/init-$(basename "$f")"; done
  run sample-radio-make "$SIDE_BASE/tree/make_sample_radio" "$SIDE_BASE/tree/V200" "$WORK/own-sample-radio.bin"
  keep own-sample-radio.bin sample-radio.bin

  # The same inputs for both trees.
  cp "$INPUTS"/*.dat "$INPUTS"/*.NVD "$WORK/files/" 2>/dev/null

  # New documents: both models, every band code.
  for model in MV734 MV734G; do
    for band in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 16 32 40; do
      run "new-${model}_$band" "$TQ" new --model "$model" --band "$band" -o "new/${model}_$band.dat"
      keep "new/${model}_$band.dat" "new-${model}_$band.dat"
      keep "new/${model}_$band.NVD" "new-${model}_$band.NVD"
    done
    run "new-${model}_0-initialise" "$TQ" new --model "$model" --band 0 --initialise -o "new/${model}_0i.dat"
    keep "new/${model}_0i.dat" "new-${model}_0-initialise.dat"
    keep "new/${model}_0i.NVD" "new-${model}_0-initialise.NVD"
  done

  for input in "$INPUTS"/*.dat; do
    local base
    base=$(basename "$input" .dat)
    about_file "files/$base.dat" "$base"

    # What 'set' offers for every setting that 'show' prints (the names as
    # the BEFORE tree prints them).
    while read -r name; do
      run "list-$base-$name" "$TQ" set "files/$base.dat" --list "$name"
    done <"$INPUTS/$base.names"

    # A changed copy: settings through their pages, channel items through the
    # channel table, and a value the page does not offer.
    cp "$WORK/files/$base.dat" "$WORK/files/$base-set.dat"
    [ -f "$WORK/files/$base.NVD" ] && cp "$WORK/files/$base.NVD" "$WORK/files/$base-set.NVD"
    run "set-$base" "$TQ" set "files/$base-set.dat" Settings.Features.TotTime=30 Settings.Features.VoxEnable=on \
      Settings.Features.VoxDelay=1.5 Settings.Features.VoxLevel=3 Settings.Dtmf.OwnId=1234567 \
      'Settings.MessageLines[0]=HELLO' 'Settings.MessageLines[3]=ABCDEFGHIJKLMNOP' ResetInhibit=on \
      'Settings.Dtmf.CodeTable[5]=12*#' Settings.Dtmf.Stun=a1b2c Settings.Dtmf.DtmfSpeed=150 \
      Settings.Scan.ScanMode=On SideRecord.Flag=Off
    run "set-refused-$base" "$TQ" set "files/$base-set.dat" Settings.Dtmf.FirstDigitTime=150
    run "edit-$base" "$TQ" edit "files/$base-set.dat" --channel 2 --item 1 --value 441.0125 --item 4 --value 200 \
      --item 11 --value 2
    run "edit-new-channel-$base" "$TQ" edit "files/$base-set.dat" --channel 17 --item 1 --value 446.00625 \
      --item 2 --value 451.00625 --item 6 --value 1
    run "edit-offset-$base" "$TQ" edit "files/$base-set.dat" --channel 3 --item 2 --value -5 --offset-display
    keep "files/$base-set.dat" "set-$base.dat"
    keep "files/$base-set.NVD" "set-$base.NVD"
    about_file "files/$base-set.dat" "$base-set"

    local radio
    radio=$(radio_for "$INPUTS/$base.show")
    radio_round "files/$base.dat" "$base" "$radio"
    radio_round "files/$base-set.dat" "$base-set" "$radio"
  done

  # The sample radio: its information block, a read, and that read written back.
  if start_sim "$INPUTS/sample-radio.bin" "radio/sample-read.dump"; then
    run radio-sample-info "$TQ" info --port "$SIM_DEVICE" -y
    run radio-sample-read "$TQ" read --port "$SIM_DEVICE" -o radio/sample.dat --raw radio/sample.bin -y
    stop_sim
    SIM_DEVICE=""
    keep radio/sample-read.dump radio-sample-read.dump
    keep radio/sample.dat radio-sample.dat
    keep radio/sample.NVD radio-sample.NVD
    keep radio/sample.bin radio-sample.bin
    if [ -f "$WORK/radio/sample.dat" ]; then
      about_file radio/sample.dat sample
      radio_round radio/sample.dat sample-back "--model MV734G --band 0"
    fi
  fi
}

# --- The inputs, from BEFORE_DIST ---------------------------------------------------

INPUTS="$OUT/inputs"
rm -rf "$INPUTS"
mkdir -p "$INPUTS"
cp "$BEFORE"/V200/Init/*.dat "$INPUTS/"
for f in "$BEFORE"/V200/Init/*.NVD; do [ -f "$f" ] && cp "$f" "$INPUTS/"; done
"$BEFORE/sample/make_sample_radio" "$BEFORE/V200" "$INPUTS/sample-radio.bin" >/dev/null ||
  { echo "compare-outputs: the sample radio of $BEFORE could not be made" >&2; exit 2; }
for input in "$INPUTS"/*.dat; do
  base=$(basename "$input" .dat)
  (cd "$INPUTS" && HOME="$OUT" XDG_RUNTIME_DIR="$OUT" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    "$BEFORE/V200/tq318" show "$base.dat" >"$base.show" 2>/dev/null) ||
    { echo "compare-outputs: $BEFORE cannot show $input" >&2; exit 2; }
  # Setting names as 'set' takes them: a DTMF code without .Length/.Code.
  sed -n -E 's/^((Settings\.|ResetInhibit)[^ ]*).*/\1/p' "$INPUTS/$base.show" |
    sed -E 's/\.(Length|Code)$//' | awk '!seen[$0]++' >"$INPUTS/$base.names"
  # The alarm switch is shown on the side record's line.
  grep -q '^SideRecord ' "$INPUTS/$base.show" && echo SideRecord.Flag >>"$INPUTS/$base.names"
done
chmod 700 "$OUT" 2>/dev/null

run_side before "$BEFORE"
run_side after "$AFTER"

# --- Comparison ----------------------------------------------------------------------

# Byte differences of two binary files: address, before, after (at most 20).
byte_differences() {
  cmp -l "$1" "$2" 2>/dev/null | head -n 20 |
    awk 'function oct(s,  v, i) { v = 0; for (i = 1; i <= length(s); i++) v = v * 8 + substr(s, i, 1); return v }
         { printf "    0x%04X: %02X -> %02X\n", $1 - 1, oct($2), oct($3) }'
  local sizes
  sizes="$(stat -c %s "$1") $(stat -c %s "$2")"
  [ "${sizes% *}" = "${sizes#* }" ] || echo "    sizes: ${sizes% *} -> ${sizes#* }"
}

differences=0
compared=0
while read -r name; do
  b="$OUT/before/results/$name"
  a="$OUT/after/results/$name"
  if [ ! -e "$b" ]; then
    echo "ONLY AFTER: $name"
    differences=$((differences + 1))
    continue
  fi
  if [ ! -e "$a" ]; then
    echo "ONLY BEFORE: $name"
    differences=$((differences + 1))
    continue
  fi
  compared=$((compared + 1))
  cmp -s "$b" "$a" && continue
  differences=$((differences + 1))
  echo "DIFFERS: $name"
  case "$name" in
    *.dat | *.NVD | *.bin | *.dump) byte_differences "$b" "$a" ;;
    *) diff -u --label "before/$name" --label "after/$name" "$b" "$a" | head -n 60 | sed 's/^/    /' ;;
  esac
done < <( (cd "$OUT/before/results" && ls; cd "$OUT/after/results" && ls) | sort -u)

echo "compare-outputs: $compared results compared, $differences differences (runs kept in $OUT)"
[ "$differences" -eq 0 ] || exit 1
exit 0
