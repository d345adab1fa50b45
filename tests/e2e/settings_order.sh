#!/usr/bin/env bash
# Every setting is checked before anything is created: with one malformed
# setting among good ones no folder, trace or printer file appears, whatever
# the order of the settings. Values echoed in the message have their control
# characters escaped.
# Usage: bash settings_order.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"

good=(SLIDERCRANK_SNAPSHOTS=snaps SLIDERCRANK_FRAMES=frames SLIDERCRANK_TRACE=trace SLIDERCRANK_PRINTER=lpt)
bad=(SLIDERCRANK_TRACE=/nonexistent/t SLIDERCRANK_SNAPSHOTS=/nonexistent/s SLIDERCRANK_FRAMES=/proc/self
     SLIDERCRANK_VIDEO=vga SLIDERCRANK_PRINTER= SLIDERCRANK_VECTORS=arrows SLIDERCRANK_PATHS=yes SLIDERCRANK_LANGUAGE=de
     SLIDERCRANK_VECTORS=)
for b in "${bad[@]}"; do
  name=${b%%=*}
  settings=()
  for g in "${good[@]}"; do [ "${g%%=*}" = "$name" ] || settings+=("$g"); done
  dir=$work/${name}
  run "$dir" "${settings[@]}" "$b" <<<"$short_pass"
  [ "$status" -eq 2 ] || fail "$b: status $status"
  expect_one_line_naming "$name"
  [ -z "$(ls -A "$dir")" ] || fail "$b: left behind: $(ls -A "$dir")"
done

# A malformed setting after an output folder, in both orders of the environment.
run "$work/pair1" SLIDERCRANK_SNAPSHOTS=snaps SLIDERCRANK_TRACE=/nonexistent/t <<<"$short_pass"
{ [ "$status" -eq 2 ] && [ ! -e "$work/pair1/snaps" ]; } || fail "snaps left behind ($status)"
run "$work/pair2" SLIDERCRANK_TRACE=/nonexistent/t SLIDERCRANK_SNAPSHOTS=snaps <<<"$short_pass"
{ [ "$status" -eq 2 ] && [ ! -e "$work/pair2/snaps" ]; } || fail "snaps left behind ($status)"

# Control characters of a value are written escaped, never as such.
run "$work/escape" SLIDERCRANK_VIDEO=$'\e[31mred\a\x7f\\' <<<""
[ "$status" -eq 2 ] || fail "escaped value: status $status"
[[ "$err" == *"\\x1b[31mred\\x07\\x7f\\\\"* ]] || fail "value not escaped as expected: $err"
printf '%s' "$err" | LC_ALL=C grep -q $'[\x01-\x1f\x7f]' && fail "control characters in the message"
run "$work/escape-path" SLIDERCRANK_SNAPSHOTS=$'/nonexistent/\e]0;title\a' <<<""
[ "$status" -eq 2 ] || fail "escaped path: status $status"
[[ "$err" == *'/nonexistent/\x1b]0;title\x07'* ]] || fail "path not escaped: $err"
# UTF-8 text stays as it is.
run "$work/cyrillic" SLIDERCRANK_VIDEO=окно <<<""
[[ "$err" == *'"окно"'* ]] || fail "UTF-8 value changed: $err"
echo "ok"
