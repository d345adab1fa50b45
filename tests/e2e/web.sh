#!/usr/bin/env bash
# The web page (build-web/, from `make web`) in Debian's headless Chromium,
# served from a local static server, against headless runs of the desktop
# program with the same keys: a whole pass must print the same bytes, show at
# the print question the very pixels of the headless snapshot of that moment
# and end with status 1; a malformed number must end it with 106 and leave
# the report on the text screen. Skipped (77) when there is no web build.
# Usage: bash web.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web="$root/build-web"
if [ ! -f "$web/slidercrank.wasm" ] || [ ! -f "$web/index.html" ]; then
  echo "SKIP: no web build in $web (make web)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in node chromium python3 convert pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null) || fail "npm ci in tests/web failed"
fi

# The download's budgets: the program (the page, its script and its wasm) at
# most 256 KiB; the page's own files (all but those three) of one visit at
# most 100 KB: the words of one language (words-CODE.js, the heaviest one
# counted) with everything else, as a visit loads another language's only
# when the Language control chooses it (the service worker fetches them all
# for offline use); the words of one language at most 40 KB of them;
# everything at most 1 MiB. Judged after the browser's test, which runs
# either way.
bytes() { cat "$@" | wc -c; }
program_bytes=$(bytes "$web/index.html" "$web/slidercrank.js" "$web/slidercrank.wasm")
words_bytes=0
for words in "$web"/words-*.js; do
  [ "$(bytes "$words")" -le "$words_bytes" ] || words_bytes=$(bytes "$words")
done
common_bytes=$(bytes "$web"/{language.js,module.js,page.js,plots.js,page.css,sw.js,manifest.webmanifest,icon-192.webp,icon-512.webp,icon-maskable.webp,exercise.js,exercise_link.js,exercise.css,qr.js})
visit_bytes=$((common_bytes + words_bytes))
own_bytes=$((common_bytes + $(bytes "$web"/words-*.js)))
echo "the page's own files: $visit_bytes bytes for a visit in its heaviest language, $own_bytes in all"
over=()
[ "$program_bytes" -le 262144 ] || over+=("the program's download is $program_bytes bytes, over 256 KiB")
[ "$words_bytes" -le 40000 ] || over+=("the page's words of one language are $words_bytes bytes, over 40 KB")
[ "$visit_bytes" -le 100000 ] || over+=("the page's own files of a visit are $visit_bytes bytes, over 100 KB")
[ "$(bytes "$web/slidercrank.html")" -le 1048576 ] || over+=("slidercrank.html is over 1 MiB")
[ $((program_bytes + own_bytes)) -le 1048576 ] || over+=("the page's download is over 1 MiB")

values=(1 2 0.2 0.5 -0.2 1.5 0.1 1 0.5 0.1)

# Headless run of a key string in the folder $1, with the settings that
# follow; its status goes to $1/status. In English, as the page is for a
# browser whose first language is not Russian, unless a setting says else.
headless() {
  mkdir -p "$1"
  local dir=$1 keys=$2
  shift 2
  set +e
  printf '%s' "$keys" | (cd "$dir" && env SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=lpt SLIDERCRANK_SNAPSHOTS=shots \
    SLIDERCRANK_TRACE=trace SLIDERCRANK_LANGUAGE=en "$@" timeout 30 "$program" >out 2>err)
  echo $? >"$dir/status"
  set -e
}

# The keys of a whole pass of the values given: Enter at the title, the ten
# values, Enter at the confirmation and at the print question, Esc at the
# final question.
pass_keys() {
  local k=$'\r'
  for v in "$@"; do k+="$v"$'\r'; done
  printf '%s' "$k"$'\r\r\x1b'
}
keys=$(pass_keys "${values[@]}")
headless "$work/pass" "$keys"
[ "$(cat "$work/pass/status")" = 1 ] || fail "headless pass ended with $(cat "$work/pass/status")"
shots=("$work/pass/shots/"*.png)
question=${shots[-1]##*/}
[ -e "$work/pass/shots/$question" ] || fail "no graphics snapshot in the headless pass"
convert "$work/pass/shots/$question" -depth 8 "rgb:$work/question.rgb"
# The same in Russian, for a browser whose first language is Russian.
headless "$work/pass-ru" "$keys" SLIDERCRANK_LANGUAGE=ru
[ "$(cat "$work/pass-ru/status")" = 1 ] || fail "headless Russian pass ended with $(cat "$work/pass-ru/status")"
convert "$work/pass-ru/shots/$question" -depth 8 "rgb:$work/question-ru.rgb"

# The same pass with the overlay on, and at 4 frames a second: how long the
# animation takes from the confirmation to the print question.
headless "$work/overlay" "$keys" SLIDERCRANK_VECTORS=both SLIDERCRANK_PATHS=on
[ "$(cat "$work/overlay/status")" = 1 ] || fail "headless pass with the overlay ended with $(cat "$work/overlay/status")"
shots=("$work/overlay/shots/"*.png)
overlay=${shots[-1]##*/}
convert "$work/overlay/shots/$overlay" -depth 8 "rgb:$work/overlay.rgb"
headless "$work/paced" "$keys" SLIDERCRANK_PACE=4
# The trace: the title's surface, then the animation's (opened after the
# confirming key), held until the key read at the print question.
paced_ms=$(awk '$2 == "graph" && $3 == "open" && ++n == 2 { open = $1 }
                $2 == "key" && open != "" { print $1 - open; exit }' "$work/paced/trace")
[ -n "$paced_ms" ] || fail "no animation in the paced headless run's trace"

# The guide's example: a longer motion and report.
long=(1 2 0.2 0.5 -0.2 1.5 0.1 2 1.5 0.02)
headless "$work/long" "$(pass_keys "${long[@]}")"
[ "$(cat "$work/long/status")" = 1 ] || fail "headless run of the long example ended with $(cat "$work/long/status")"

# A printout of 10^4 blocks.
huge=(0.1 2 0.2 0.5 -0.2 1 0.0000001 0.0001 1000 0.1)
headless "$work/huge" "$(pass_keys "${huge[@]}")"
[ "$(cat "$work/huge/status")" = 1 ] || fail "headless run of 10^4 blocks ended with $(cat "$work/huge/status")"

# A malformed first value.
headless "$work/fault" $'\r1,5\r'
[ "$(cat "$work/fault/status")" = 106 ] || fail "headless fault run ended with $(cat "$work/fault/status")"
shots=("$work/fault/shots/"*.txt)
dialog=${shots[-1]##*/}

# The program's own verdicts on texts that a link may give, for the page's
# checks to agree with: each number text typed as G (no rule tests it) in a
# whole set, then Esc at the confirmation: 106 refuses it, the end of the
# input (255) after the dialog has taken it. Each pace as SLIDERCRANK_PACE:
# status 2 and its message refuse it.
verdicts="$work/verdicts.tsv"
: >"$verdicts"
for v in '1E99' '1 x' '  0.5  ' '1e38' '1.7e38' '1.71e38' '.5' '5.' '-.5e-3' '1E' '0x10' '1e-45' '+2' "\$10"; do
  keys=$'\r'
  for i in "${!values[@]}"; do
    if [ "$i" = 6 ]; then keys+="$v"$'\r'; else keys+="${values[$i]}"$'\r'; fi
  done
  headless "$work/verdict" "$keys"$'\x1b'
  printf 'G\t%s\t%s\t\n' "$v" "$(cat "$work/verdict/status")" >>"$verdicts"
done
for v in refresh realtime 25 1000 1001 0.00001 0.0000116 0.000011 1e3 '+25' ' 25' '25.' '.5' fast ''; do
  set +e
  why=$(env SLIDERCRANK_VIDEO=headless SLIDERCRANK_PACE="$v" SLIDERCRANK_PRINTER=/dev/null timeout 10 "$program" \
        </dev/null 2>&1 >/dev/null)
  status=$?
  set -e
  printf 'pace\t%s\t%s\t%s\n' "$v" "$status" "${why#*\": }" >>"$verdicts"
done

cd "$root/tests/web"
node web_test.mjs --web "$web" --fonts "$web/generated/font8x14.cpp" \
  --values "${values[*]}" --printout "$work/pass/lpt" --question "$work/question.rgb" \
  --printout-ru "$work/pass-ru/lpt" --question-ru "$work/question-ru.rgb" \
  --long-values "${long[*]}" --long-printout "$work/long/lpt" \
  --huge-values "${huge[*]}" --huge-printout "$work/huge/lpt" \
  --overlay-question "$work/overlay.rgb" --paced-ms "$paced_ms" \
  --dialog "$work/fault/shots/$dialog" --typed '1,5' --verdicts "$verdicts" ${WEB_TEST_SHOTS:+--shots "$WEB_TEST_SHOTS"}
[ ${#over[@]} -eq 0 ] || fail "$(IFS=';'; echo "${over[*]}")"
