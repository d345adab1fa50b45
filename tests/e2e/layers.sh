#!/usr/bin/env bash
# The layers of src/: the include graph has no circle; each layer includes
# only what lies below it (the kinematics nothing but the real type); the
# display backends and the outputs' own headers stay inside the platform;
# no backend includes the units that call it. Then the check is run on
# copies of src/ with one forbidden include injected each, and must fail on
# every one.
# Usage: bash layers.sh PROGRAM (unused: the sources are checked)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../src" && pwd)

# check DIR: 0 when the layers of the tree in DIR are in order; else the
# first breach on standard error.
check() (
  cd "$1"
  fail() { echo "layers: $*" >&2; exit 1; }

  # Edges "includer included" between the files of src/ (a .cpp counts as
  # its header, so a circle through an implementation is found too).
  edges=$(grep -rHo --include='*.h' --include='*.cpp' '^#include "[a-z_]*/[a-z_/0-9]*\.h"' . |
    sed -E 's#^\./##; s#\.cpp:#.h:#; s#:\#include "# #; s#"$##' | awk '$1 != $2')
  loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null || true)
  [ -z "$loops" ] || fail "the include graph has a circle: $(echo $loops | head -c 400)"

  # layer FOLDER PATTERN...: every include of the folder's files matches one
  # of the extended regular expressions.
  layer() {
    local dir=$1 bad
    shift
    local allowed=()
    for p in "$@"; do allowed+=(-e "^($p)\$"); done
    bad=$(grep -rhoE '^#include "[a-z_]+/[a-z_/0-9]*\.h"' "$dir" | sed -E 's/^#include "//; s/"$//' | sort -u |
      { grep -vE "${allowed[@]}" || true; })
    [ -z "$bad" ] || fail "$dir includes $(echo $bad)"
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
  layer web 'web/.*' 'flow/.*' 'printout/.*' 'texts/.*' "$platform"
  # A backend is called by the present core; it calls none of the units above
  # it.
  layer platform/backends 'platform/backends/.*' 'platform/(cp866|utf8|screen|settings|signals|raster)\.h'
  main=$(grep -hoE '^#include "[a-z_]+/[a-z_/0-9]*\.h"' main.cpp | sed -E 's/^#include "//; s/"$//' |
    { grep -vE '^(flow/.*|platform/signals\.h)$' || true; })
  [ -z "$main" ] || fail "main.cpp includes $main"
  exit 0
)

check "$src" || exit 1

# Each injected include must be caught.
injections=(
  'kinematics/linkage.cpp platform/outputs/gif.h'
  'kinematics/linkage.cpp platform/console.h'
  'report/report.cpp platform/outputs/trace.h'
  'texts/texts.cpp report/report.h'
  'display/scene.cpp platform/backends/backend.h'
  'flow/dialog.cpp platform/outputs/snapshot.h'
  'platform/backends/window.cpp platform/console.h'
  'platform/backends/headless.cpp platform/present.h'
  'platform/real.h platform/console.h'
)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for injection in "${injections[@]}"; do
  read -r file header <<<"$injection"
  rm -rf "$copy/src" && cp -r "$src" "$copy/src"
  printf '#include "%s"\n' "$header" >>"$copy/src/$file"
  if check "$copy/src" 2>"$copy/why"; then
    echo "layers: the check passes with $header included in $file" >&2
    exit 1
  fi
  echo "caught: $file including $header: $(cat "$copy/why")"
done
echo "layers: no include circle, each layer includes only what is below it; ${#injections[@]} injected breaches caught"
