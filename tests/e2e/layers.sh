#!/usr/bin/env bash
# The layers of src/: the include graph has no circle, nothing outside the
# platform layer includes a display backend's header, and the layers above
# the platform include only the layers below them.
# Usage: bash layers.sh PROGRAM (unused: the sources are checked)
set -euo pipefail
src=$(cd "$(dirname "$0")/../../src" && pwd)
cd "$src"

fail() { echo "layers: $*" >&2; exit 1; }

# Edges "includer included" between the files of src/ (a .cpp counts as its
# header, so a circle through an implementation is found too).
edges=$(grep -rHo --include='*.h' --include='*.cpp' '^#include "[a-z_]*/[a-z_/0-9]*\.h"' . |
  sed -E 's#^\./##; s#\.cpp:#.h:#; s#:\#include "# #; s#"$##' | awk '$1 != $2')
loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null || true)
[ -z "$loops" ] || fail "the include graph has a circle: $(echo $loops | head -c 400)"

outside=$(grep -rln '#include "platform/backends/' --include='*.h' --include='*.cpp' . | grep -v '^\./platform/' || true)
[ -z "$outside" ] || fail "backend headers included outside platform/: $outside"

# Allowed includes by layer: flow -> display, report -> kinematics -> platform.
check_layer() {  # folder, allowed folders
  local dir=$1; shift
  local allowed=(-e "$dir") bad
  for a in "$@"; do allowed+=(-e "$a"); done
  bad=$(grep -rhoE '^#include "[a-z_]+/' "$dir" | sed -E 's/^#include "//; s#/$##' | sort -u |
    { grep -vxF "${allowed[@]}" || true; })
  [ -z "$bad" ] || fail "$dir includes $bad"
}
check_layer kinematics platform
check_layer report kinematics platform
check_layer display report kinematics platform
check_layer flow display report kinematics platform
check_layer platform
echo "layers: no include circle, backends hidden, layers in order"
