#!/usr/bin/env bash
# A headless session of every path of the main loop (a broken rule, Esc at the
# confirmation, a declined printout, two reports, working again, Esc at the
# end) gives the printout, trace, snapshots, frames and exit status recorded
# in tests/fixtures/golden, with the overlay settings unset and set to off and
# the language unset and set to ru; so does the last frame of a session ended
# by Ctrl+C at the print question. In English (SLIDERCRANK_LANGUAGE=en) it
# gives the printout and pictures of tests/fixtures/golden/english, with the
# same status and the same trace but for the lengths of the legend's lines.
# Usage: bash golden_pass.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
golden=$(cd "$(dirname "$0")/../fixtures/golden" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# pass FIXTURES [VAR=VALUE...]: the session in a fresh folder, checked against
# the printout and pictures in FIXTURES and the status and trace of the
# Russian session.
pass() {
  local fixtures=$1
  shift
  rm -rf "$work/pass" && mkdir "$work/pass" && cd "$work/pass"
  set +e
  env SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=printout SLIDERCRANK_TRACE=trace SLIDERCRANK_SNAPSHOTS=shots \
    SLIDERCRANK_FRAMES=frames "$@" timeout 60 "$program" <"$golden/keys" >stdout 2>stderr
  echo $? >status
  set -e

  cmp status "$golden/status"
  cmp printout "$fixtures/printout"
  if [ "$fixtures" = "$golden" ]; then
    cmp trace "$golden/trace"
  else
    cmp <(sed -E 's/ print [0-9]+$/ print/' trace) <(sed -E 's/ print [0-9]+$/ print/' "$golden/trace")
  fi
  [ ! -s stdout ] && [ ! -s stderr ]
  sha256sum --quiet -c "$fixtures/pictures.sha256"
  [ "$(find shots frames -name '*.png' -o -name '*.txt' -o -name '*.attr' | wc -l)" -eq "$(wc -l <"$fixtures/pictures.sha256")" ]
}
pass "$golden"
pass "$golden" SLIDERCRANK_VECTORS=off SLIDERCRANK_PATHS=off
pass "$golden" SLIDERCRANK_LANGUAGE=ru
pass "$golden/english" SLIDERCRANK_LANGUAGE=en

# Ctrl+C at the print question: "^C" drawn on the graphics screen, in the
# last frame.
mkdir "$work/break" && cd "$work/break"
set +e
SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=printout SLIDERCRANK_FRAMES=frames \
  timeout 60 "$program" <"$golden/break_keys" >stdout 2>stderr
status=$?
set -e
[ "$status" -eq 255 ] && [ "$(cat stdout)" = $'^C\r' ]
frames=(frames/*)
[ "${frames[-1]}" = frames/frame-00021.png ]
sha256sum --quiet -c "$golden/break_frame.sha256"
echo "golden session: same printout, trace, pictures and status (overlay unset and off, language unset and ru; English); the ^C frame"
