#!/usr/bin/env bash
# Closing the window ends the program at once, as Ctrl-Break does: exit
# status 255 and "^C" on the standard output, both during a long animation
# (with the motion overlay too) and during the pauses of the title screen;
# so do SIGTERM and SIGHUP.
# Usage: bash window_close.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/xvfb.sh
source "$(dirname "$0")/lib/xvfb.sh"
require_tools Xvfb xdotool
compiler=${CXX:-c++}
command -v "$compiler" >/dev/null || fail "no C++ compiler for the close helper"

# Without a window manager nobody turns a click on the close button into
# WM_DELETE_WINDOW; this helper sends it the way a window manager does.
cat >"$work/close_window.cpp" <<'EOF'
#include <X11/Xlib.h>
#include <cstdlib>
int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr || argc != 2) return 2;
  Window w = std::strtoul(argv[1], nullptr, 0);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}
EOF
"$compiler" -o "$work/close_window" "$work/close_window.cpp" -lX11 || fail "cannot build the close helper"

start_xvfb

# Starts the program in its window, with the settings given; sets
# program_pid and window.
start_program() {
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && exec env SLIDERCRANK_VIDEO=window SLIDERCRANK_PRINTER=lpt SLIDERCRANK_FRAMES=frames "$@" \
    "$program" >out 2>err) &
  program_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^slidercrank$' | head -n1) || true
  [ -n "$window" ] || fail "no window appeared: $(cat "$work/run/err")"
}

# stop_and_check WHAT close|TERM|HUP: closes the window or sends the signal
# and checks that the program ends within a second with 255 and "^C" (the
# time taken is printed).
stop_and_check() {
  local what=$1 how=$2 stopped took
  stopped=$(date +%s%3N)
  if [ "$how" = close ]; then
    "$work/close_window" "$window" || fail "$what: cannot send the close request"
  else
    kill -s "$how" "$program_pid"
  fi
  while kill -0 "$program_pid" 2>/dev/null; do  # polled finely: the time is printed
    [ $(($(date +%s%3N) - stopped)) -lt 3000 ] || fail "$what: the program did not end"
    sleep 0.005
  done
  took=$(($(date +%s%3N) - stopped))
  set +e
  wait "$program_pid"
  local status=$?
  set -e
  program_pid=
  [ "$status" -eq 255 ] || fail "$what: exit status $status, not 255: $(cat "$work/run/err")"
  grep -q '\^C' "$work/run/out" || fail "$what: no ^C on the standard output"
  [ "$took" -le 1000 ] || fail "$what: the program took $took ms to end"
  echo "$what: ended $took ms after the $how"
}

# Types Enter at the title, the ten values and Enter at the confirmation.
type_values() {
  timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
  xdotool key Return
  local v
  for v in "$@"; do
    xdotool type -- "$v"
    xdotool key Return
  done
  xdotool key Return
}

# During the animation: with t up to 100 and a step of 0.1/4 it would run for
# about a minute.
start_program
type_values 1 2 0.2 0.5 -0.2 1.5 0.1 1 100 0.1
wait_for 30 test -e "$work/run/frames/frame-00010.png" || fail "the animation did not start"
stop_and_check "animation" close

# With the whole overlay: during its look over a run that never shows a
# frame (E = 0, to t = 10^38), and during the frames of a long run; closed,
# and by SIGTERM. Each ends within a second (the time taken is printed).
overlay=("SLIDERCRANK_VECTORS=both,centre" SLIDERCRANK_PATHS=on)
for how in close TERM; do
  start_program "${overlay[@]}"
  type_values 1 2 0.2 0.5 -0.2 1.5 0.1 0 1e38 0.1
  sleep 1
  kill -0 "$program_pid" 2>/dev/null || fail "overlay look: the program ended: $(cat "$work/run/err")"
  [ ! -e "$work/run/frames/frame-00001.png" ] || fail "overlay look: a frame was shown"
  stop_and_check "overlay look over the run" "$how"
  start_program "${overlay[@]}"
  type_values 1 2 0.2 0.5 -0.2 1.5 0.1 1 100 0.1
  wait_for 30 test -e "$work/run/frames/frame-00010.png" || fail "overlay frames: the animation did not start"
  stop_and_check "overlay frames" "$how"
done

# During the pauses of the title screen, before any key.
start_program
sleep 0.5
stop_and_check "title screen" close

# SIGTERM and SIGHUP end it the same way, while the window waits for a key.
for sig in TERM HUP; do
  start_program
  sleep 0.5
  stop_and_check "waiting for a key" "$sig"
done
echo "PASS: closing the window or a stop signal ends the program with 255"
