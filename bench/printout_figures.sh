#!/usr/bin/env bash
# Time and peak memory of slidercrank-printout --text and --pdf on printouts
# of about 10^3, 10^4 and 10^5 blocks (SIZES=10000 adds 10^6, 430 MB),
# printed by the program itself (headless). With a second build folder, the
# same runs of its converter are interleaved with these, for a before and
# after.
# Usage: [RUNS=5] [SIZES="10 100 1000"] bench/printout_figures.sh [BUILD [OTHER_BUILD]] (BUILD: build)
# Prints per size, output and build the minimum and median of RUNS runs.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
builds=("$(realpath "${1:-$here/build}")")
[ $# -ge 2 ] && builds+=("$(realpath "$2")")
runs=${RUNS:-5}
for b in "${builds[@]}"; do
  [ -x "$b/slidercrank-printout" ] || { echo "no $b/slidercrank-printout" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One report, E = 0.01 and dt = 0.01: tEnd 10, 100, 1000 give 1001, 10000 and
# 100001 blocks (385 kB to 43 MB), tEnd 10000 a million.
read -r -a sizes <<<"${SIZES:-10 100 1000}"
for end in "${sizes[@]}"; do
  printf '\n1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n0.01\n%s\n0.01\n\n\n\033' "$end" |
    (cd "$work" && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER="$work/$end.prn" "${builds[0]}/slidercrank" >/dev/null) ||
    [ $? -eq 1 ] || { echo "slidercrank failed for tEnd $end" >&2; exit 1; }
done

# Seconds and kB of one run, appended to $work/<size>-<output>-<build>.
measure() {
  local end=$1 output=$2 b=$3
  /usr/bin/time -f '%e %M' -o "$work/run" "${builds[$b]}/slidercrank-printout" "--$output" "$work/out" \
    "$work/$end.prn" 2>/dev/null
  cat "$work/run" >>"$work/$end-$output-$b"
}
for _ in $(seq "$runs"); do
  for end in "${sizes[@]}"; do
    for output in text pdf; do
      for b in "${!builds[@]}"; do measure "$end" "$output" "$b"; done
    done
  done
done

# min / median of a column of numbers.
minmed() { sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
printf '%-8s %-6s %-8s %-22s %s\n' blocks output build "time min / median (s)" "peak memory min / median (MB)"
for end in "${sizes[@]}"; do
  blocks=$(grep -c '^t=' "$work/$end.prn")
  for output in text pdf; do
    for b in "${!builds[@]}"; do
      f=$work/$end-$output-$b
      name=$([ "$b" -eq 0 ] && echo this || echo other)
      printf '%-8s %-6s %-8s %-22s %s\n' "$blocks" "$output" "$name" "$(cut -d' ' -f1 "$f" | minmed)" \
        "$(awk '{ printf "%.1f\n", $2 / 1024 }' "$f" | minmed)"
    done
  done
done
