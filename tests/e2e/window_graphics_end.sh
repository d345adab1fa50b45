#!/usr/bin/env bash
# The end of the program in its window while the graphics screen is shown, on
# a virtual X server:
# - a fault in the middle of the animation (G = 1e8 drives C off every
#   pixel range) and Ctrl+C at the print question both leave the window with
#   the page on screen and the report drawn on it: the window shows exactly
#   the last frame that the program recorded (SLIDERCRANK_FRAMES), and its
#   title says that the program has ended;
# - a stop signal in that ended state ends the program at once, with the
#   status it already has;
# - SIGTERM during a long run that shows no frame (E = 0: every step is
#   skipped) ends it within a second with 255 and a complete trace.
# Usage: bash window_graphics_end.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/xvfb.sh
source "$(dirname "$0")/lib/xvfb.sh"
require_tools Xvfb xdotool import convert compare

start_xvfb

# Starts the program in its window in a fresh folder $1; sets program_pid
# and window.
start_program() {
  mkdir "$work/$1"
  (cd "$work/$1" && exec env SLIDERCRANK_VIDEO=window SLIDERCRANK_PRINTER=lpt SLIDERCRANK_FRAMES=frames \
    SLIDERCRANK_TRACE=trace "$program" >out 2>err) &
  program_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^slidercrank$' | head -n1) || true
  [ -n "$window" ] || fail "no window appeared: $(cat "$work/$1/err")"
  timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}

# Types Enter at the title and the ten values, each with Enter.
type_values() {
  xdotool key Return
  for v in "$@"; do
    xdotool type -- "$v"
    xdotool key Return
  done
}

# Waits up to $1 seconds for the process to end; sets status, and took: the
# milliseconds since $signalled (a time in ms from now_ms) when it is set.
now_ms() { date +%s%3N; }
wait_end() {
  wait_for $(($1 + 1)) bash -c "! kill -0 $program_pid 2>/dev/null" || fail "$2: the program did not end"
  took=$(($(now_ms) - ${signalled:-$(now_ms)}))
  signalled=
  set +e
  wait "$program_pid"
  status=$?
  set -e
  program_pid=
}

# The window shows the last recorded frame, pixel for pixel (sampled at the
# middle of each scaled pixel).
shows_last_frame() {
  local dir=$1 last
  frames=("$dir/frames/"*)
  last=${frames[-1]##*/}
  [ -n "$last" ] || return 1
  import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -sample 640x350\! "$work/small.png"
  differing=$(compare -metric AE "$work/small.png" "$dir/frames/$last" null: 2>&1) || true
  [ "$differing" = 0 ]
}

# The last frame holds the report: white glyphs on row 17 of the cells
# (pixel rows 224 to 237), where the dialog left the cursor.
report_in_last_frame() {
  local dir=$1 last white
  frames=("$dir/frames/"*)
  last=${frames[-1]##*/}
  white=$(convert "$dir/frames/$last" -crop 640x14+0+224 +repage -fill black +opaque white -fill white -opaque white \
    -format '%[fx:mean*w*h]' info:)
  [ "${white%.*}" -gt 20 ]
}

check_ended_window() {
  local what=$1 dir=$2 code=$3
  report_in_last_frame "$dir" || fail "$what: the last frame does not show the report"
  ended() { xdotool getwindowname "$window" 2>/dev/null | grep -q "ended, status $code"; }
  wait_for 10 ended || fail "$what: the title does not say the program ended: $(xdotool getwindowname "$window")"
  if ! wait_for 5 shows_last_frame "$dir"; then
    cp "$work/shot.png" "/tmp/window_graphics_end_$code.png" 2>/dev/null || true
    fail "$what: the window differs from the last frame in $differing pixels" \
      "(screenshot kept as /tmp/window_graphics_end_$code.png)"
  fi
}

# A fault in the middle of the run; a key closes the ended window.
start_program fault
type_values 1 2 0.2 0.5 -0.2 1.5 1e8 1 0.5 0.1
xdotool key Return
wait_for 30 grep -q '^Runtime error 207' "$work/fault/out" || fail "no fault report: $(cat "$work/fault/out")"
check_ended_window "fault" "$work/fault" 207
[ "$(find "$work/fault/frames" -mindepth 1 -maxdepth 1 | wc -l)" -gt 1 ] || fail "the fault came before the frames"
xdotool key space
wait_end 5 "fault"
[ "$status" -eq 207 ] || fail "fault: exit status $status, not 207"
echo "ok: a fault during the animation shows on the page on screen"

# Ctrl+C at the print question; then SIGTERM in the ended state.
start_program break
type_values 1 2 0.2 0.5 -0.2 1.5 0.1 1 0.5 0.1
xdotool key Return
# t = 0.5 by 0.1 / 4: 20 frames, then the question waits.
wait_for 30 test -e "$work/break/frames/frame-00020.png" || fail "the animation did not run"
sleep 1
xdotool key ctrl+c
check_ended_window "Ctrl+C" "$work/break" 255
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "the program did not wait with the report on screen"
signalled=$(now_ms)
kill -TERM "$program_pid"
wait_end 1 "SIGTERM in the ended state"
[ "$took" -le 1000 ] || fail "SIGTERM in the ended state: the program took $took ms to end"
[ "$status" -eq 255 ] || fail "ended state: exit status $status, not 255"
echo "ok: ^C shows on the page; a signal ends the ended window at once"

# SIGTERM while a long run shows nothing (E = 0, t up to 1e6).
start_program quiet
type_values 1 2 0.2 0.5 -0.2 1.5 0.1 0 1000000 0.1
xdotool key Return
sleep 1.5
kill -0 "$program_pid" 2>/dev/null || fail "the quiet run ended by itself"
signalled=$(now_ms)
kill -TERM "$program_pid"
wait_end 1 "SIGTERM during a run without frames"
[ "$took" -le 1000 ] || fail "SIGTERM during a run without frames: the program took $took ms to end"
[ "$status" -eq 255 ] || fail "quiet run: exit status $status, not 255"
[ "$(tail -n 1 "$work/quiet/trace" | cut -d' ' -f2-)" = "exit 255" ] || fail "trace ends with: $(tail -n 1 "$work/quiet/trace")"
echo "PASS: reports show on the graphics screen; every stop is honoured at once"
