#!/usr/bin/env bash
# The web page's printer panel as a printout of 2,500 blocks arrives, at a
# 4x CPU throttle (a cheap phone) in headless Chromium: how long after the
# last block the panel and the plots show it all, and the longest
# main-thread task meanwhile (tests/web/web_test.mjs --bench). With a second
# web build folder, the same for it, for a before and after.
# Usage: bench/web_printout.sh [BUILD_WEB [OTHER_BUILD_WEB]] (default build-web;
#        THROTTLE=N for another rate, RUNS=N for more runs of each)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
webs=("$(realpath "${1:-$here/build-web}")")
[ $# -ge 2 ] && webs+=("$(realpath "$2")")
program=$here/build/slidercrank
[ -x "$program" ] || { echo "no $program (make build)" >&2; exit 1; }
[ -d "$here/tests/web/node_modules/playwright-core" ] || (cd "$here/tests/web" && npm ci --no-audit --no-fund >/dev/null)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 2,500 blocks: dt = 0.01 up to t = 25.
values=(1 2 0.2 0.5 -0.2 1.5 0.01 0.5 25 0.01)
keys=$'\r'
for v in "${values[@]}"; do keys+="$v"$'\r'; done
printf '%s' "$keys"$'\r\r\x1b' | SLIDERCRANK_VIDEO=headless SLIDERCRANK_LANGUAGE=en SLIDERCRANK_PRINTER="$work/lpt" "$program" >/dev/null ||
  [ $? -eq 1 ] || { echo "the headless run failed" >&2; exit 1; }

cd "$here/tests/web"
for ((run = 1; run <= ${RUNS:-1}; ++run)); do
  for web in "${webs[@]}"; do
    echo "$web:"
    node web_test.mjs --web "$web" --fonts "$web/generated/font8x14.cpp" --bench "${values[*]}" --bench-printout "$work/lpt" --throttle "${THROTTLE:-4}"
  done
done
