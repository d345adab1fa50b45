#!/usr/bin/env bash
# What `make run` adds to the program: it builds the printout converter with
# it, and after a run that printed, scripts/run names the file the printout
# went to and the one command that makes a PDF of it, which works; after a
# run that printed nothing it says nothing of a printout. The program's own
# output stays as it is.
# Usage: bash make_run.sh PROGRAM (the converter beside it)
set -euo pipefail
program=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

targets=$(make -n -C "$root" run | sed -n 's/^cmake --build .*--target //p')
[ "$targets" = "slidercrank slidercrank-printout" ] || fail "make run builds '$targets'"

# run DIR KEYS [VAR=VALUE...]: scripts/run in DIR, its output in DIR/out.
run() {
  local dir=$1 keys=$2
  shift 2
  mkdir -p "$dir"
  (cd "$dir" && printf '%b' "$keys" | env SLIDERCRANK_VIDEO=headless "$@" "$root/scripts/run" "$program" >out 2>err) ||
    fail "scripts/run failed: $(cat "$dir/err")"
}
values='1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n1\n0.5\n0.1\n'

# A pass that prints, twice into one file: the note names it; its command,
# run as printed, makes a PDF of both reports.
run "$work/print" "\n$values\n\n\x1b"
run "$work/print" "\n$values\n\n\x1b"
tail -n 3 "$work/print/out" >"$work/note"
expected="slidercrank ended with status 1 (Esc at the final question, or no graphics display)
The printout went to LPT1.PRN (each run adds to it). As a PDF:
  $(printf '%q' "$(dirname "$program")/slidercrank-printout") --pdf report.pdf LPT1.PRN"
[ "$(cat "$work/note")" = "$expected" ] || fail "the end of make run: $(cat "$work/note")"
command=$(tail -n 1 "$work/note")
(cd "$work/print" && eval "$command") || fail "the note's command failed: $command"
[ "$(head -c 5 "$work/print/report.pdf")" = "%PDF-" ] || fail "the note's command made no PDF"
[ "$(grep -c '^t=' "$work/print/LPT1.PRN")" -eq 10 ] || fail "the printout has not the two reports"

# The program's own output is the same without scripts/run.
(cd "$work/print" && printf '%b' "\n$values\n\n\x1b" | SLIDERCRANK_VIDEO=headless "$program" >plain 2>&1) || true
head -n -3 "$work/print/out" | cmp - "$work/print/plain" || fail "scripts/run changed the program's output"

# Another printer file; and a pass that declines the printout.
run "$work/other" "\n$values\n\n\x1b" SLIDERCRANK_PRINTER=other.prn
grep -qx 'The printout went to other.prn (each run adds to it). As a PDF:' "$work/other/out" ||
  fail "the note does not follow SLIDERCRANK_PRINTER: $(cat "$work/other/out")"
# (The keys end at the dialog that follows: Ctrl-Break, status 255.)
run "$work/declined" "\n$values\n\x1b"
! grep -q 'printout' "$work/declined/out" || fail "a run without a printout: $(cat "$work/declined/out")"
grep -q '^slidercrank ended with status 255 ' "$work/declined/out" || fail "the declined run: $(cat "$work/declined/out")"
echo "PASS: make run builds the converter; after a printout it names the file and the PDF command"
