#!/usr/bin/env bash
# The README's first steps hold: its example values (the table of the ten
# values) animate for the time it states at the default pace and with
# SLIDERCRANK_PACE=realtime, with the frame count, printout length and crank
# turns it gives, every point on the screen, and a GIF that lasts as long
# with no frame that players stretch; its picture is the frame it names; and
# with no display the program's hint names the ways that work and the README
# section it points to exists.
# Usage: bash readme_example.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
readme="$root/README.md"
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"

# The Example column of the table of the ten values.
mapfile -t values < <(sed -n '/^### The ten values/,/^### /p' "$readme" |
  sed -nE 's/^\| ([0-9]+) \|.*\| *([^|]*[^ |]) *\|$/\1 \2/p' | sort -n | cut -d' ' -f2)
[ ${#values[@]} -eq 10 ] || fail "the README's table gives ${#values[@]} example values, not 10"
keys=$'\n'
for v in "${values[@]}"; do keys+="$v"$'\n'; done
keys+=$'\n\n\x1b'  # confirm, print, end

# The animation in a trace: milliseconds from its surface opening (the second,
# after the title's) to the beep at its end, and the pages shown meanwhile.
animation() {
  awk '/ graph open$/ { opens++; if (opens == 2) start = $1; next }
       opens == 2 && / show / { shows++ }
       opens == 2 && / tone / { print $1 - start, shows; exit }' "$1"
}

run "$work/refresh" SLIDERCRANK_PACE=refresh SLIDERCRANK_TRACE=trace SLIDERCRANK_FRAMES=frames \
  SLIDERCRANK_PRINTER=lpt SLIDERCRANK_CSV=data.csv SLIDERCRANK_GIF=gif < <(printf '%s' "$keys")
[ "$status" -eq 1 ] || fail "the example's pass ended with status $status: $err"
read -r ms frames < <(animation "$work/refresh/trace")
[ "$frames" -eq "$(find "$work/refresh/frames" -mindepth 1 -maxdepth 1 | wc -l)" ] || fail "the trace's pages are not the frames written"
run "$work/realtime" SLIDERCRANK_PACE=realtime SLIDERCRANK_TRACE=trace SLIDERCRANK_PRINTER=/dev/null \
  < <(printf '%s' "$keys")
[ "$status" -eq 1 ] || fail "the realtime pass ended with status $status: $err"
read -r realtime_ms realtime_frames < <(animation "$work/realtime/trace")
[ "$realtime_frames" -eq "$frames" ] || fail "realtime shows $realtime_frames frames, refresh $frames"
blocks=$(grep -c '^t=' "$work/refresh/lpt")

seconds=$(awk -v ms="$ms" 'BEGIN { printf "%.1f", ms / 1000 }')
realtime_seconds=$(awk -v ms="$realtime_ms" 'BEGIN { printf "%.1f", ms / 1000 }')
echo "example: ${values[*]}"
echo "animation: $frames frames, $seconds s at the default pace ($ms ms), $realtime_seconds s realtime ($realtime_ms ms); printout: $blocks blocks"

# The README's sentence, its lines joined.
text=$(tr '\n' ' ' <"$readme" | tr -s ' ')
claim="the animation shows $frames frames and lasts $seconds s at the default pace ($realtime_seconds s with \`SLIDERCRANK_PACE=realtime\`"
grep -qF -- "$claim" <<<"$text" || fail "the README does not say: $claim"
grep -qF -- "the printout has $blocks blocks" <<<"$text" || fail "the README does not say: the printout has $blocks blocks"
awk -v s="$seconds" 'BEGIN { exit !(s >= 3) }' || fail "the example is over in $seconds s"

# The example's GIF, read by another decoder (Pillow): no frame shorter than
# 2/100 s, which players stretch, and as long as the animation.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
gif=$("$python" - "$work/refresh/gif/animation-001.gif" <<'EOF' 2>&1
import sys
from PIL import Image
image = Image.open(sys.argv[1])
delays = []
try:
    while True:
        delays.append(image.info["duration"])
        image.seek(image.tell() + 1)
except EOFError:
    pass
print(len(delays), min(delays), sum(delays))
EOF
) || fail "Pillow (python3-pil) cannot read the example's GIF: $gif"
read -r gif_frames gif_shortest gif_ms <<<"$gif"
echo "GIF: $gif_frames frames, the shortest $gif_shortest ms, $gif_ms ms in all"
[ "$gif_shortest" -ge 20 ] || fail "the example's GIF has a frame of $gif_shortest ms"
{ [ $((gif_ms - ms)) -le 10 ] && [ $((ms - gif_ms)) -le 10 ]; } || fail "the example's GIF lasts $gif_ms ms, its animation $ms ms"

# The example's CSV read with Python's csv as the README shows it: the
# dialect guessed from the first 1,024 bytes, the names as text, every other
# cell a float; and each number written as a float is (a point or an
# exponent), so that other readers type every column but `report` as one.
# shellcheck disable=SC2016 # the fences are backquotes, not commands
reader=$(awk '/^```python$/ { block = ""; inside = 1; next }
              /^```$/ { if (inside && block ~ /csv.Sniffer/) print block; inside = 0; next }
              inside { block = block $0 "\n" }' "$readme")
[ -n "$reader" ] || fail "the README shows no Python csv reader"
csv_check=$(cd "$work/refresh" && "$python" - <<EOF 2>&1
$(printf '%b' "$reader")
assert dialect.delimiter == "," and dialect.quotechar == '"', (dialect.delimiter, dialect.quotechar)
assert all(isinstance(name, str) for name in header) and header[:3] == ["report", "OA", "AB"], header[:3]
assert all(isinstance(cell, float) for row in values for cell in row)
print(len(values), int(values[0][0]), int(values[-1][0]))
EOF
) || fail "the README's csv reader fails on the example: $csv_check"
[ "$csv_check" = "$blocks 1 1" ] || fail "the README's csv reader read: $csv_check (the printout has $blocks blocks)"
echo "CSV: $blocks rows of floats, read as the README shows"
bad=$(tail -n +2 "$work/refresh/data.csv" | tr ',' '\n' | grep -vc '[.e]') || true
[ "$bad" -eq "$blocks" ] || fail "$((bad - blocks)) cells beside the report numbers are not written as floats"

# The CSV's rows (every report step): the crank's turns, and A, B with its
# wheel, M and C in pixels inside the 640x350 screen (O at 320,175,
# 100 pixels a unit, the title above y 22 and the value strip below y 338).
turns=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); c[$i] = i }; next }
  { fi1o = $c["fi1o"]; fi1 = $c["fi1"] } END { printf "%.1f", (fi1 - fi1o) / 6.283185307 }' "$work/refresh/data.csv")
case $turns in 2.[5-9]) ;; *) fail "the crank turns $turns times, not two and a half" ;; esac
grep -qF -- "the crank turns from rest for two and a half turns" <<<"$text" || fail "the README's turns are not $turns"
outside=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); c[$i] = i }; next }
  {
    OA = $c["OA"]; AB = $c["AB"]; R = $c["R"]; fi1 = $c["fi1"]; fi2 = $c["fi2"]
    Xm = $c["Xm"]; Ym = $c["Ym"]; Src = $c["Src"]
    xa = OA * cos(fi1); ya = OA * sin(fi1); xb = xa + AB * cos(fi2); yb = ya + AB * sin(fi2)
    xc = xa + Src * cos(fi2); yc = ya + Src * sin(fi2)
    n = split(xa " " ya " " xb - R " " yb - R " " xb + R " " yb + R " " Xm " " Ym " " xc " " yc, p, " ")
    for (i = 1; i < n; i += 2) {
      px = 320 + 100 * p[i]; py = 175 - 100 * p[i + 1]
      if (px < 4 || px > 635 || py < 22 || py > 336) { print "t=" $c["t"] ": " px "," py; exit }
    }
  }' "$work/refresh/data.csv")
[ -z "$outside" ] || fail "the example leaves the screen: $outside"

# The README's frame is the one it names, pixel for pixel.
named=$(sed -nE 's#^cp frames/(frame-[0-9]+\.png) docs/example-frame\.png$#\1#p' "$readme")
{ [ -n "$named" ] && [ -f "$work/refresh/frames/$named" ]; } || fail "the README names no frame of the example ('$named')"
if command -v convert >/dev/null; then
  [ "$(convert "$root/docs/example-frame.png" rgb:- | md5sum)" = "$(convert "$work/refresh/frames/$named" rgb:- | md5sum)" ] ||
    fail "docs/example-frame.png is not $named of the example"
else
  cmp -s "$root/docs/example-frame.png" "$work/refresh/frames/$named" || fail "docs/example-frame.png is not $named"
fi

# No display: the hint names what a person can do, and the README's section.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" </dev/null >"$work/nodisplay.out" 2>"$work/nodisplay.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "with no display the program ended with status $status"
grep -q 'BGI Error: Graphics not initialized' "$work/nodisplay.out" || fail "no BGI error without a display"
for word in 'desktop' 'ssh -X' 'make web' 'http.server' 'xvfb-run' 'Scripted runs'; do
  grep -qF -- "$word" "$work/nodisplay.err" || fail "the no-display hint does not mention '$word': $(cat "$work/nodisplay.err")"
done
grep -q '^### Scripted runs' "$readme" || fail "the README has no section 'Scripted runs'"
echo "PASS: the README's example and its figures, its frame, and the no-display hint"
