#!/usr/bin/env bash
# Where outputs may write. A dangling link into /dev makes no file there:
# the printer reports its device missing (152), the CSV and the trace are
# malformed settings (2). Two outputs that would write one file are a
# malformed setting, with nothing created; output folders may be shared,
# since their files' names never collide. A link planted in an output folder
# at a name the run writes is never followed: the run ends with status 2 and
# a message naming it, the file it points to untouched.
# Usage: bash output_paths.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"

# A dangling link to a name in /dev, for each of the three file outputs.
probe=/dev/sc-probe-$$
cleanup_steps+=("rm -f '$probe'")
for setting in PRINTER CSV TRACE; do
  dir=$work/dev-$setting
  mkdir -p "$dir"
  ln -s "$probe" "$dir/link"
  extra=()
  [ "$setting" = PRINTER ] || extra=(SLIDERCRANK_PRINTER=lpt)
  run "$dir" "SLIDERCRANK_$setting=link" "${extra[@]}" <<<"$short_pass"
  [ ! -e "$probe" ] || fail "SLIDERCRANK_$setting through a link made $probe"
  if [ "$setting" = PRINTER ]; then
    [ "$status" -eq 152 ] || fail "printer through a dangling link: status $status, not 152"
  else
    [ "$status" -eq 2 ] || fail "$setting through a dangling link: status $status, not 2"
    expect_one_line_naming link
  fi
done

# Pairs of outputs: the settings (in a fresh folder holding an existing file
# f, a link l to f, and a folder d) and the status they must give.
cases=(
  "2|SLIDERCRANK_CSV=f SLIDERCRANK_TRACE=f"
  "2|SLIDERCRANK_CSV=new SLIDERCRANK_TRACE=new"
  "2|SLIDERCRANK_TRACE=p SLIDERCRANK_PRINTER=p"
  "2|SLIDERCRANK_CSV=p SLIDERCRANK_PRINTER=p"
  "2|SLIDERCRANK_TRACE=LPT1.PRN"
  "2|SLIDERCRANK_CSV=l SLIDERCRANK_TRACE=f"
  "2|SLIDERCRANK_CSV=./f SLIDERCRANK_PRINTER=d/../f"
  "2|SLIDERCRANK_SNAPSHOTS=d SLIDERCRANK_TRACE=d/0001.png"
  "2|SLIDERCRANK_FRAMES=d SLIDERCRANK_CSV=d/frame-00001.png"
  "2|SLIDERCRANK_GIF=m SLIDERCRANK_TRACE=m/animation-001.gif"
  "2|SLIDERCRANK_FRAMES=m SLIDERCRANK_TRACE=m"
  "1|SLIDERCRANK_SNAPSHOTS=m SLIDERCRANK_FRAMES=m SLIDERCRANK_GIF=m"
  "1|SLIDERCRANK_SNAPSHOTS=d SLIDERCRANK_TRACE=d/trace"
  "1|SLIDERCRANK_PRINTER=/dev/null SLIDERCRANK_CSV=/dev/null SLIDERCRANK_TRACE=/dev/null"
)
n=0
for c in "${cases[@]}"; do
  want=${c%%|*}
  read -r -a settings <<<"${c#*|}"
  dir=$work/pair-$((n += 1))
  mkdir -p "$dir/d"
  echo kept >"$dir/f"
  ln -s f "$dir/l"
  before=$(cd "$dir" && find . | sort)
  printers=()
  [[ "${c#*|}" == *SLIDERCRANK_PRINTER=* ]] || [[ "${c#*|}" == *LPT1.PRN* ]] || printers=(SLIDERCRANK_PRINTER=lpt)
  run "$dir" "${settings[@]}" "${printers[@]}" <<<"$short_pass"
  [ "$status" -eq "$want" ] || fail "${c#*|}: status $status, not $want: $err"
  if [ "$want" -eq 2 ]; then
    expect_one_line_naming SLIDERCRANK_
    [ "$(cd "$dir" && find . | sort)" = "$before" ] || fail "${c#*|}: something was created"
    [ "$(cat "$dir/f")" = kept ] || fail "${c#*|}: f was written"
  fi
done
{ [ -e "$work/pair-12/m/animation-001.gif" ] && [ -e "$work/pair-12/m/0002.txt" ] &&
  [ -e "$work/pair-12/m/frame-00001.png" ]; } || fail "a shared folder lacks one output's files: $(ls "$work/pair-12/m")"

# Links planted in an output folder: a symbolic link (also a dangling one) or
# a hard link to a file elsewhere, at a name that the run writes.
cases=(
  "FRAMES|frame-00003.png|ln -s ../victim"
  "FRAMES|frame-00003.png|ln -s ../no-such-file"
  "FRAMES|frame-00003.png|ln ../victim"
  "SNAPSHOTS|0002.txt|ln -s ../victim"
  "GIF|animation-001.gif|ln -s ../victim"
)
for c in "${cases[@]}"; do
  IFS='|' read -r setting name plant <<<"$c"
  dir=$work/planted-$((n += 1))
  mkdir -p "$dir/out"
  echo kept >"$dir/victim"
  (cd "$dir/out" && $plant "$name")
  run "$dir" "SLIDERCRANK_$setting=out" SLIDERCRANK_PRINTER=lpt <<<"$short_pass"
  [ "$status" -eq 2 ] || fail "$c: status $status, not 2: $err"
  expect_one_line_naming "out/$name"
  [ "$(cat "$dir/victim")" = kept ] || fail "$c: the link's target was written"
  [ ! -e "$dir/no-such-file" ] || fail "$c: the dangling link's target was made"
done
# A regular file of an earlier run at that name is written over.
dir=$work/planted-file
mkdir -p "$dir/out"
echo old >"$dir/out/frame-00003.png"
run "$dir" SLIDERCRANK_FRAMES=out SLIDERCRANK_PRINTER=lpt <<<"$short_pass"
[ "$status" -eq 1 ] || fail "a frame of an earlier run in the folder: status $status: $err"
[ "$(head -c 4 "$dir/out/frame-00003.png" | tail -c 3)" = PNG ] || fail "an earlier run's frame was not written over"
echo "PASS: nothing made among the devices; no two outputs on one file; shared folders; planted links refused"
