#!/usr/bin/env bash
# The program in its window on a virtual X server: the whole dialog typed
# with xdotool, Enter at the print question, Esc at the final question. The
# printout, the output and the exit status must equal those of a headless run
# of the same keys, and the window at the print question must show, scaled,
# the very pixels of the headless snapshot of that moment. The peak resident
# size of the program while it animated must stay under 64 MiB.
# Usage: bash window_xvfb.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/xvfb.sh
source "$(dirname "$0")/lib/xvfb.sh"
require_tools Xvfb xdotool import convert compare xwininfo

start_xvfb

values=(1 2 0.2 0.5 -0.2 1.5 0.1 1 0.5 0.1)

# The headless run: Enter at the title, the ten values, Enter at the
# confirmation and at the print question, Esc at the final question.
mkdir "$work/headless"
keys=$'\r'
for v in "${values[@]}"; do keys+="$v"$'\r'; done
keys+=$'\r\r\x1b'
set +e
printf '%s' "$keys" | (cd "$work/headless" && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=lpt \
  SLIDERCRANK_SNAPSHOTS=shots timeout 30 "$program" >out 2>err)
headless_status=$?
set -e
[ "$headless_status" -eq 1 ] || fail "headless run ended with $headless_status"
# The print question is the last graphics snapshot.
shots=("$work/headless/shots/"*.png)
question=${shots[-1]##*/}
[ -n "$question" ] || fail "no graphics snapshot in the headless run"

# The same keys in the window.
mkdir "$work/window"
(cd "$work/window" && exec env SLIDERCRANK_VIDEO=window SLIDERCRANK_PRINTER=lpt SLIDERCRANK_SNAPSHOTS=shots \
  "$program" >out 2>err) &
program_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^slidercrank$' | head -n1) || true
[ -n "$window" ] || fail "no window appeared: $(cat "$work/window/err")"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 1280x960 ] || fail "the window is $size, not twice 640x480"
timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"

xdotool key Return
for v in "${values[@]}"; do
  xdotool type -- "$v"
  xdotool key Return
done
xdotool key Return

wait_for 30 test -e "$work/window/shots/$question" || fail "the print question never came"
peak_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$program_pid/status")
echo "peak resident size after the animation: $peak_kib KiB"
# A build with the address sanitizer keeps shadow memory of its own.
if ! grep -qa __asan_init "$program"; then
  [ "$peak_kib" -lt 65536 ] || fail "peak resident size $peak_kib KiB is not under 64 MiB"
fi

# The window, sampled at the middle of each scaled pixel, against the
# snapshot: the whole picture, which holds every decisive region (the
# question's text, the mechanism and the value strip).
matches() {
  import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -sample 640x350\! "$work/small.png"
  differing=$(compare -metric AE "$work/small.png" "$work/headless/shots/$question" null: 2>&1) || true
  [ "$differing" = 0 ]
}
if ! wait_for 5 matches; then
  cp "$work/shot.png" /tmp/window_xvfb_shot.png 2>/dev/null || true
  fail "the window at the print question differs from the snapshot in $differing pixels" \
    "(screenshot kept as /tmp/window_xvfb_shot.png)"
fi

xdotool key Return
xdotool key Escape
wait_for 30 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "the program did not end"
set +e
wait "$program_pid"
window_status=$?
set -e
program_pid=

[ "$window_status" -eq 1 ] || fail "window run ended with $window_status: $(cat "$work/window/err")"
cmp -s "$work/headless/lpt" "$work/window/lpt" || fail "the printouts differ"
[ -s "$work/window/lpt" ] || fail "nothing was printed"
cmp -s "$work/headless/out" "$work/window/out" || fail "the standard outputs differ"
echo "PASS: window run matches the headless run"
