#!/usr/bin/env bash
# The layers of src/, as written and as built.
# Written: every include of a file of src/ names it from src/ in quotes (not
# by a path relative to the includer, nor in angle brackets); the include
# graph has no circle; each layer includes only what lies below it (the
# kinematics nothing but the real type); the display backends and the
# outputs' own headers stay inside the platform; no backend includes the
# units that call it; the trace takes its clock from the backend, not from
# the present core. The check runs on copies of src/ with one forbidden
# include injected each, and must fail on every one.
# Built: each layer is a library that sees only the headers of the layers it
# may use and links only them (cmake/layers.cmake). A fresh build of a copy
# of the tree links every layer's check; then, one at a time, a forbidden
# include and a call across layers declared by hand are injected, and the
# build must fail on each, for that reason.
# Usage: bash layers.sh PROGRAM (unused: the sources are checked and built)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
src=$root/src

# check DIR: 0 when the layers of the tree in DIR are in order; else the
# first breach on standard error.
check() (
  cd "$1" || exit 1
  fail() { echo "layers: $*" >&2; exit 1; }

  # Every include as "FILE q PATH" (in quotes) or "FILE a PATH" (in angle
  # brackets), however spaced.
  includes=$(grep -rHE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' . |
    sed -E 's#^\./##; s#:[[:space:]]*\#[[:space:]]*include[[:space:]]*"([^"]*)".*# q \1#;
            s#:[[:space:]]*\#[[:space:]]*include[[:space:]]*<([^>]*)>.*# a \1#')

  # A file of src/ named by a path relative to the includer, or in angle
  # brackets, would pass the rules below unseen; the compiler finds it all
  # the same.
  while read -r file kind path; do
    dir=.
    [[ $file != */* ]] || dir=${file%/*}
    case $kind in
      a) [ ! -e "$path" ] || fail "$file includes <$path>: a file of src/ is included in quotes" ;;
      q)
        if [[ $path == /* || $path == ./* || $path == */./* || $path == ../* || $path == */../* ]] ||
          { [ "$dir" != . ] && [ -e "$dir/$path" ]; }; then
          fail "$file includes \"$path\" by a path relative to it; name it from src/"
        fi
        ;;
    esac
  done <<<"$includes"

  # The includes of files of src/ as "includer included".
  quoted=$(awk '$2 == "q" && $3 ~ /^[a-z_]+\/[a-z_\/0-9]*\.h$/ { print $1, $3 }' <<<"$includes")

  # Edges between the files (a .cpp counts as its header, so a circle
  # through an implementation is found too).
  edges=$(sed -E 's#\.cpp #.h #' <<<"$quoted" | awk '$1 != $2')
  loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null || true)
  [ -z "$loops" ] || fail "the include graph has a circle: $(tr '\n' ' ' <<<"$loops" | head -c 400)"

  # layer FOLDER PATTERN...: every include of the folder's files matches one
  # of the extended regular expressions.
  layer() {
    local dir=$1 bad
    shift
    local allowed=()
    for p in "$@"; do allowed+=(-e "^($p)\$"); done
    bad=$(awk -v dir="$dir/" 'index($1, dir) == 1 { print $2 }' <<<"$quoted" | sort -u |
      { grep -vE "${allowed[@]}" || true; })
    [ -z "$bad" ] || fail "$dir includes ${bad//$'\n'/ }"
  }
  # The program proper sees the platform through its top-level headers only.
  platform='platform/[a-z_0-9]+\.h'
  layer kinematics 'kinematics/.*' 'platform/real\.h'
  layer texts 'texts/.*' "$platform"
  layer report 'report/.*' 'texts/.*' 'kinematics/.*' "$platform"
  layer display 'display/.*' 'report/.*' 'texts/.*' 'kinematics/.*' "$platform"
  layer flow 'flow/.*' 'display/.*' 'report/.*' 'texts/.*' 'kinematics/.*' "$platform"
  layer printout 'printout/.*' 'report/.*' 'texts/.*' "$platform"
  layer platform 'platform/.*'
  # The web page's own units stand above the program, beside main.cpp.
  layer web 'web/.*' 'flow/.*' 'report/.*' 'kinematics/.*' 'printout/.*' 'texts/.*' "$platform"
  # A backend is called by the present core; it calls none of the units above
  # it.
  layer platform/backends 'platform/backends/.*' 'platform/(cp866|utf8|screen|settings|signals|raster|hold)\.h'
  # The outputs are called by the present core and the console; the trace's
  # clock is the backend's.
  layer platform/outputs 'platform/outputs/.*' 'platform/backends/backend\.h' \
    'platform/(cp866|utf8|screen|settings|exit|pace|raster|csv|write_fully|output_names|output_paths)\.h'
  main=$(awk '$1 == "main.cpp" { print $2 }' <<<"$quoted" | { grep -vE '^(flow/.*|platform/signals\.h)$' || true; })
  [ -z "$main" ] || fail "main.cpp includes $main"
  exit 0
)

check "$src" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each injected include must be caught.
injections=(
  'kinematics/linkage.cpp "platform/outputs/gif.h"'
  'kinematics/linkage.cpp "platform/console.h"'
  'kinematics/linkage.cpp "../platform/console.h"'
  'kinematics/point_c.h "./../platform/console.h"'
  'kinematics/linkage.cpp <platform/console.h>'
  'platform/graph.cpp "outputs/trace.h"'
  'platform/outputs/trace.cpp "platform/present.h"'
  'report/report.cpp "platform/outputs/trace.h"'
  'texts/texts.cpp "report/report.h"'
  'display/scene.cpp "platform/backends/backend.h"'
  'flow/dialog.cpp "platform/outputs/snapshot.h"'
  'platform/backends/window.cpp "platform/console.h"'
  'platform/backends/headless.cpp "platform/present.h"'
  'platform/real.h "platform/console.h"'
)
for injection in "${injections[@]}"; do
  read -r file header <<<"$injection"
  rm -rf "$work/src" && cp -r "$src" "$work/src"
  printf '#include %s\n' "$header" >>"$work/src/$file"
  if check "$work/src" 2>"$work/why"; then
    echo "layers: the check passes with $header included in $file" >&2
    exit 1
  fi
  echo "caught: $file including $header: $(cat "$work/why")"
done
echo "layers: includes named from src/, no include circle, each layer includes only what is below it;" \
  "${#injections[@]} injected breaches caught"

# --- as built ---------------------------------------------------------------------
tree=$work/tree
mkdir "$tree"
cp -r "$root/CMakeLists.txt" "$root/cmake" "$root/src" "$root/tools" "$root/docs" "$tree/"
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=Debug >"$work/configure.log" 2>&1 ||
  { echo "layers: the copy does not configure: $(tail -n 20 "$work/configure.log")" >&2; exit 1; }
jobs=$(($(nproc) < 4 ? $(nproc) : 4))
checks=(sc_real_links sc_kinematics_links sc_report_links sc_display_links sc_platform_links sc_printout_core_links)
cmake --build "$tree/build" -j "$jobs" --target "${checks[@]}" >"$work/build.log" 2>&1 ||
  { echo "layers: the untouched copy does not build: $(grep -m5 -E 'error|undefined' "$work/build.log")" >&2; exit 1; }

# FILE|TEXT|LINK CHECK|WHAT THE BUILD MUST SAY: TEXT appended to FILE fails
# the link check's build with that message.
breaches=(
  "kinematics/linkage.cpp|void Beep();\nvoid Breach() { Beep(); }|sc_kinematics_links|undefined reference to \`Beep()'"
  "platform/real.cpp|[[noreturn]] void ExitProgram(int);\nvoid Breach() { ExitProgram(1); }|sc_real_links|undefined reference to \`ExitProgram(int)'"
  "report/report.cpp|void ShowTitleScreen();\nvoid Breach() { ShowTitleScreen(); }|sc_report_links|undefined reference to \`ShowTitleScreen()'"
  "platform/console.cpp|void RunProgram();\nvoid Breach() { RunProgram(); }|sc_platform_links|undefined reference to \`RunProgram()'"
  "printout/text.cpp|void ClrScr();\nvoid Breach() { ClrScr(); }|sc_printout_core_links|undefined reference to \`ClrScr()'"
  "kinematics/linkage.cpp|#include \"platform/console.h\"|sc_kinematics_links|platform/console.h: No such file or directory"
  "report/report.cpp|#include \"display/scene.h\"|sc_report_links|display/scene.h: No such file or directory"
  "display/scene.cpp|#include \"platform/backends/backend.h\"|sc_display_links|platform/backends/backend.h: No such file or directory"
)
for breach in "${breaches[@]}"; do
  IFS='|' read -r file text target message <<<"$breach"
  cp "$tree/src/$file" "$work/original"
  printf '\n%b\n' "$text" >>"$tree/src/$file"
  if cmake --build "$tree/build" -j "$jobs" --target "$target" >"$work/breach.log" 2>&1; then
    echo "layers: $target builds with $(printf '%b' "$text" | tail -n1) in $file" >&2
    exit 1
  fi
  grep -qF -- "$message" "$work/breach.log" ||
    { echo "layers: $target fails, but not with \"$message\": $(grep -m5 -E 'error|undefined' "$work/breach.log")" >&2; exit 1; }
  echo "caught by the build: $(printf '%b' "$text" | tail -n1) in $file: $message"
  cp "$work/original" "$tree/src/$file"
done
echo "layers: every layer links alone with what it may use; ${#breaches[@]} injected breaches fail the build"
