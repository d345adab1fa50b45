#!/usr/bin/env bash
# Keys on standard input are strict UTF-8: an overlong form, a surrogate, a
# value above U+10FFFF, a stray continuation byte or a cut-off sequence each
# type one '?', and the byte after a cut-off sequence is a key of its own,
# even a line end or a Backspace. Seen in the trace's `line` events.
# Usage: bash broken_utf8_keys.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"

# keys_give KEYS LINE...: the lines read from KEYS after the title screen's.
keys_give() {
  local keys=$1
  shift
  local dir=$work/run$RANDOM
  run "$dir" SLIDERCRANK_PRINTER=lpt SLIDERCRANK_TRACE=trace < <(printf '%b' "$keys")
  local lines
  lines=$(grep -o ' line .*' "$dir/trace" | cut -c7- | tail -n +2 || true)
  local expected
  expected=$(printf '%s\n' "$@")
  [ "$lines" = "$expected" ] || fail "keys '$keys' gave the lines [$lines], expected [$expected]"
}

# A cut-off sequence, then Backspace: the '?' is taken back, the line is "5".
keys_give '\n\n5\xd0\x08\n' '' 5
# An overlong CR is no Enter.
keys_give '\n1\xc0\x8d2\n' '1?2'
# A cut-off sequence before the line end: the line end still ends the line.
keys_give '\n7\xd0\n' '7?'
# Surrogate, above U+10FFFF, stray continuation byte, a sequence cut by a
# new lead byte, then a whole letter.
keys_give '\n\xed\xa0\x80\xf4\x90\x80\x80\x80\xe2\xd0\x96\n' '????Ж'
[ "$status" -eq 106 ] || fail "'????Ж' is no number: status $status"
echo "ok"
