# shellcheck shell=bash
# Shared by the window tests: a work folder, clean-up, and a virtual X server.
# Source it after `set -euo pipefail`; then call require_tools and start_xvfb.

# shellcheck source=tests/e2e/lib/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
  done
}

# A virtual X server on a free display, for SDL's X11 driver; silent audio.
# The server keeps its keyboard layout when its last client leaves
# (-noreset), so setxkbmap lasts.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  unset WAYLAND_DISPLAY SDL_RENDER_DRIVER
}
