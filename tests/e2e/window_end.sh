#!/usr/bin/env bash
# The end of the program in its window on a virtual X server.
# A malformed number ("0,5") ends the program with fault 106, but the window
# stays open with the report on its screen: its text equals the headless
# screen of the same moment (the snapshot at that line read, the echo of the
# typed run and the report under it), its title says that the program has
# ended, and the process waits; a key then ends it with status 106.
# Under the Russian layout (set on the X server) the keypad's decimal key,
# which that layout makes a comma, types a point: "0", decimal, "5" reads as
# 0.5 and the dialog goes on.
# Usage: bash window_end.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
render="$(dirname "$program")/text_screen_png"
# shellcheck source=tests/e2e/lib/xvfb.sh
source "$(dirname "$0")/lib/xvfb.sh"
require_tools Xvfb xdotool import convert compare setxkbmap
[ -x "$render" ] || fail "$render is missing (it is built with the program)"

start_xvfb

# The headless run: Enter at the title, 1 for OA, "0,5" for AB.
mkdir "$work/headless"
set +e
printf '\r1\r0,5\r' | (cd "$work/headless" && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=lpt \
  SLIDERCRANK_SNAPSHOTS=shots timeout 30 "$program" >out 2>err)
headless_status=$?
set -e
[ "$headless_status" -eq 106 ] || fail "headless run ended with $headless_status, not 106"
report=$(tr -d '\r' <"$work/headless/out")
[[ "$report" == "Runtime error 106 at "* ]] || fail "no report in the headless output: $report"
# The screen at the line read that got "0,5", with the echo of the run on
# the prompt's row and the report on the row below.
shots=("$work/headless/shots/"*.txt)
last=${shots[-1]##*/}
awk -v report="$report" '
  { line[NR] = $0; if ($0 != "") prompt = NR }
  END {
    for (i = 1; i <= NR; i++) {
      if (i == prompt) print line[i] "0,5"
      else if (i == prompt + 1) print report
      else print line[i]
    }
  }' "$work/headless/shots/$last" >"$work/expected.txt"
"$render" "$work/expected.txt" "$work/expected.png" || fail "cannot draw the expected screen"

# Starts the program in its window in a fresh folder $1; sets program_pid
# and window.
start_program() {
  mkdir "$work/$1"
  (cd "$work/$1" && exec env SLIDERCRANK_VIDEO=window SLIDERCRANK_PRINTER=lpt SLIDERCRANK_SNAPSHOTS=shots \
    "$program" >out 2>err) &
  program_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^slidercrank$' | head -n1) || true
  [ -n "$window" ] || fail "no window appeared: $(cat "$work/$1/err")"
  timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}

start_program fault
xdotool key Return
xdotool type -- 1
xdotool key Return
xdotool type -- 0,5
xdotool key Return
wait_for 30 grep -q '^Runtime error 106' "$work/fault/out" || fail "no report on the standard output"
ended() { xdotool getwindowname "$window" 2>/dev/null | grep -q 'ended, status 106'; }
wait_for 5 ended || fail "the title does not say the program ended: $(xdotool getwindowname "$window")"

# The window's text screen, sampled at the middle of each scaled pixel, all
# colours but black taken as white.
matches() {
  import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -sample 640x350\! -fill white +opaque black "$work/small.png"
  differing=$(compare -metric AE "$work/small.png" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ]
}
if ! wait_for 5 matches; then
  cp "$work/shot.png" /tmp/window_end_shot.png 2>/dev/null || true
  fail "the ended window differs from the headless screen in $differing pixels" \
    "(screenshot kept as /tmp/window_end_shot.png)"
fi
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program did not wait with the report on screen"
xdotool key space
wait_for 5 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "a key did not close the ended window"
set +e
wait "$program_pid"
status=$?
set -e
program_pid=
[ "$status" -eq 106 ] || fail "exit status $status, not 106"
cmp -s "$work/headless/out" "$work/fault/out" || fail "the standard outputs differ"
echo "ok: the report stays readable, a key ends with 106"

# The keypad's decimal key under the Russian layout.
setxkbmap ru
setxkbmap -query | grep -q '^layout: *ru$' || fail "the Russian layout could not be set"
start_program keypad
xdotool key Return
xdotool key Num_Lock  # on: the key is the decimal key, not Del
xdotool key 0 KP_Delete 5 Return
# The dialog goes on: the next line read shows OA=0.5 above its prompt.
read_on() { grep -qx 'Длину стержня OA, OA=0\.5' "$work/keypad/shots"/*.txt 2>/dev/null; }
if ! wait_for 15 read_on; then
  fail "the keypad's decimal key did not give 0.5: $(cat "$work/keypad/out")" \
    "$(grep -h 'OA=' "$work/keypad/shots"/*.txt 2>/dev/null | tail -n1)"
fi
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after 0.5: $(cat "$work/keypad/out")"
[ ! -s "$work/keypad/out" ] || fail "unexpected output: $(cat "$work/keypad/out")"
echo "PASS: the ended window stays readable; the keypad's decimal key types a point"
