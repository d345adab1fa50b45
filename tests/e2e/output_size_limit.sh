#!/usr/bin/env bash
# A GIF or CSV file that reaches the file size limit (EFBIG: the program
# ignores SIGXFSZ) ends the program like any other write failure: a message naming
# the file on standard error and status 2.
# Usage: bash output_size_limit.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Title, the dialog, Enter at the print question, Esc at the final question.
keys=$'\n1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n1\n0.5\n0.1\n\n\r\x1b'

# Runs the program headless under a 1 KiB file size limit with one setting;
# sets status and err.
run_limited() {
  local setting=$1
  set +e
  (
    ulimit -f 1
    cd "$work"
    printf '%s' "$keys" | env SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=/dev/null "$setting" "$program" \
      >"$work/out" 2>"$work/err"
  )
  status=$?
  set -e
  err=$(cat "$work/err")
}

run_limited SLIDERCRANK_GIF="$work/gif"
[ "$status" -eq 2 ] || fail "GIF: status $status, expected 2 ($err)"
[ "$err" = "slidercrank: cannot write $work/gif/animation-001.gif: File too large" ] || fail "GIF: message '$err'"
[ "$(stat -c %s "$work/gif/animation-001.gif")" -eq 1024 ] || fail "GIF: not cut at the limit"

run_limited SLIDERCRANK_CSV="$work/data.csv"
[ "$status" -eq 2 ] || fail "CSV: status $status, expected 2 ($err)"
[ "$err" = "slidercrank: cannot write $work/data.csv: File too large" ] || fail "CSV: message '$err'"
[ ! -s "$work/out" ] || fail "CSV: standard output '$(cat "$work/out")'"

# Without the limit the same runs succeed (status 1 after Esc at the end).
status=0
printf '%s' "$keys" | (cd "$work" && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=/dev/null \
  SLIDERCRANK_GIF="$work/gif2" SLIDERCRANK_CSV="$work/data2.csv" "$program" >/dev/null 2>"$work/err") || status=$?
[ "$status" -eq 1 ] || fail "unlimited: status $status ($(cat "$work/err"))"
{ [ -s "$work/gif2/animation-001.gif" ] && [ -s "$work/data2.csv" ]; } || fail "unlimited: files missing"
echo PASS
