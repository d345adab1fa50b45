#!/usr/bin/env bash
# slidercrank-printout and its output files: an output that is the input (by
# any name) or both outputs in one file is refused with status 2 and nothing
# written; an existing output is replaced only by a complete one and keeps its
# permissions; an output through a dangling link creates its target, as the
# program's outputs do; a refused input, a file-size limit or a stop signal
# in the middle of a PDF leaves the old file and no temporary one.
# Usage: bash printout_outputs.sh PROGRAM (slidercrank-printout is beside it)
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"
printout=$(dirname "$program")/slidercrank-printout
[ -x "$printout" ] || fail "no $printout"
umask 022

# A printout of 1000 blocks, from the program.
run "$work/gen" SLIDERCRANK_PRINTER=long.prn <<<"$long_pass"
[ "$status" -eq 1 ] || fail "slidercrank ended with $status"
long=$work/gen/long.prn

# Every file in folder $1, hidden ones too, with its contents' checksum.
listing() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k 2); }

# (1) Refusals: status 2, one line naming the clash, nothing written or changed.
dir=$work/same
mkdir -p "$dir/sub"
cp "$long" "$dir/in.prn"
ln -s in.prn "$dir/link.prn"
ln "$dir/in.prn" "$dir/hard.prn"
before=$(listing "$dir")
cases=(
  "is the input|--text in.prn in.prn"
  "is the input|--pdf in.prn in.prn"
  "is the input|--text sub/../in.prn in.prn"
  "is the input|--text link.prn in.prn"
  "is the input|--pdf hard.prn link.prn"
  "is the input|--text $dir/in.prn --pdf x.pdf in.prn"
  "are the same file|--text x.out --pdf x.out in.prn"
  "are the same file|--text x.out --pdf ./sub/../x.out in.prn"
  "is the input|--text in.prn - <in.prn"
  "standard output is the input|--text - in.prn >>in.prn"
)
for c in "${cases[@]}"; do
  expected=${c%%|*}
  args=${c#*|}
  set +e
  (cd "$dir" && eval "\"\$printout\" $args" 2>"$work/err")
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$args': status $status, not 2"
  { [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "$expected" "$work/err"; } || fail "'$args': $(cat "$work/err")"
  [ "$(listing "$dir")" = "$before" ] || fail "'$args' changed the folder: $(listing "$dir")"
done
# Devices take any number of writers.
"$printout" --text /dev/null --pdf /dev/null "$dir/in.prn" || fail "both outputs to /dev/null refused"

# (2) An existing output is replaced by the whole text and keeps its
# permissions; a new one gets those of a new file.
dir=$work/replace
mkdir -p "$dir"
echo old >"$dir/out.txt"
chmod 640 "$dir/out.txt"
"$printout" --text "$dir/out.txt" --pdf "$dir/out.pdf" "$long" || fail "the conversion failed"
cmp -s "$dir/out.txt" <(iconv -f CP866 -t UTF-8 "$long" | sed 's/\r$//') || fail "the replaced text is not the printout's"
[ "$(stat -c %a "$dir/out.txt")" = 640 ] || fail "the replaced text has mode $(stat -c %a "$dir/out.txt")"
[ "$(stat -c %a "$dir/out.pdf")" = 644 ] || fail "the new PDF has mode $(stat -c %a "$dir/out.pdf")"
[ "$(find "$dir" -mindepth 1 -maxdepth 1 | wc -l)" -eq 2 ] || fail "more than the two outputs: $(ls -A "$dir")"

# (3) Bytes that are not a printout after a long good start: status 2, the old
# outputs unchanged, no temporary file.
dir=$work/refused
mkdir -p "$dir"
{ cat "$long"; printf 'garbage\r\n'; } >"$work/bad.prn"
echo old >"$dir/out.txt"
echo old >"$dir/out.pdf"
before=$(listing "$dir")
status=0
"$printout" --text "$dir/out.txt" --pdf "$dir/out.pdf" "$work/bad.prn" 2>"$work/err" || status=$?
{ [ "$status" -eq 2 ] && grep -q 'not a printout' "$work/err"; } || fail "a bad end: status $status, $(cat "$work/err")"
[ "$(listing "$dir")" = "$before" ] || fail "a refused input changed the outputs: $(listing "$dir")"

# (4) Links: an output through a dangling link creates the link's target and
# leaves the link; one into the devices makes nothing there and is refused.
dir=$work/links
mkdir -p "$dir/real"
ln -s real/out.pdf "$dir/link.pdf"
ln -s real/out.txt "$dir/link.txt"
"$printout" --pdf "$dir/link.pdf" --text "$dir/link.txt" "$long" || fail "outputs through dangling links failed"
{ [ -L "$dir/link.pdf" ] && [ -L "$dir/link.txt" ]; } || fail "a dangling link was replaced: $(ls -l "$dir")"
{ pdfinfo "$dir/real/out.pdf" >/dev/null && cmp -s "$dir/real/out.txt" "$work/replace/out.txt"; } ||
  fail "the links' targets are not the outputs"
[ "$(find "$dir/real" -mindepth 1 -maxdepth 1 | wc -l)" -eq 2 ] || fail "more than the two targets: $(ls -A "$dir/real")"
probe=/dev/sc-printout-probe-$$
ln -s "$probe" "$dir/device.pdf"
status=0
"$printout" --pdf "$dir/device.pdf" "$long" 2>"$work/err" || status=$?
{ [ "$status" -eq 2 ] && [ "$(cat "$work/err")" = "slidercrank-printout: cannot write $dir/device.pdf: No such device" ]; } ||
  fail "a dangling link into /dev: status $status, $(cat "$work/err")"
[ ! -e "$probe" ] || { rm -f "$probe"; fail "a dangling link into /dev made $probe"; }

# (5) A file-size limit: status 2, one line naming the file that reached
# it, the old outputs kept and no temporary file (not death by SIGXFSZ).
dir=$work/limit
mkdir -p "$dir"
echo old >"$dir/out.txt"
echo old >"$dir/out.pdf"
before=$(listing "$dir")
for outputs in "--text $dir/out.txt" "--pdf $dir/out.pdf" "--text $dir/out.txt --pdf $dir/out.pdf"; do
  status=0
  # shellcheck disable=SC2086
  (ulimit -f 100 && "$printout" $outputs "$long" 2>"$work/err") || status=$?
  [ "$status" -eq 2 ] || fail "'$outputs' under ulimit -f 100: status $status, not 2 (153 is death by SIGXFSZ)"
  [[ "$(cat "$work/err")" =~ ^slidercrank-printout:\ cannot\ write\ $dir/out\.(txt|pdf):\ File\ too\ large$ ]] ||
    fail "'$outputs' under ulimit -f 100: $(cat "$work/err")"
  [ "$(listing "$dir")" = "$before" ] || fail "'$outputs' under ulimit -f 100 left $(ls -A "$dir")"
done

# (6) A stop signal in the middle of a PDF: the process ends by the signal,
# the old file stays, the temporary files are gone. 200 reports of 1000
# blocks take about a second.
for _ in $(seq 200); do cat "$long"; done >"$work/big.prn"
for sig in TERM HUP INT; do
  dir=$work/stop-$sig
  mkdir -p "$dir"
  echo old >"$dir/out.pdf"
  before=$(listing "$dir")
  # A job of its own, so that it does not inherit an ignored SIGINT.
  set -m
  "$printout" --pdf "$dir/out.pdf" --text "$dir/out.txt" "$work/big.prn" 2>"$work/err" &
  pid=$!
  set +m
  started() { compgen -G "$dir/.out.pdf.*" >/dev/null && [ -n "$(find "$dir" -name '.out.pdf.*' -size +100k)" ]; }
  wait_for 20 started || fail "$sig: no temporary PDF growing in $dir: $(ls -A "$dir")"
  kill -"$sig" "$pid"
  status=0
  wait "$pid" 2>/dev/null || status=$?
  [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || fail "$sig: status $status (finished before the signal?)"
  [ "$(listing "$dir")" = "$before" ] || fail "$sig: left $(ls -A "$dir")"
done
echo "PASS: slidercrank-printout: refused clashes, replaced outputs, nothing left by a failure or a signal"
