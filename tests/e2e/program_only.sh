#!/usr/bin/env bash
# What `make run` needs and nothing more: its package group holds no test,
# web or browser package, not even among what apt would pull in for it on a
# minimal Debian (when apt's package lists are there); `make run` asks for
# that group alone; and the release preset, in a fresh tree, configures
# without looking for GoogleTest or Benchmark and builds the program and the
# converter, which run a whole pass.
# Usage: bash program_only.sh PROGRAM (unused: the tree is built afresh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Packages of the tests, the web build and the browser: none is wanted by the
# program's build (python3 is, by glib's tools, so it is not among them).
unwanted='^(libgtest-dev|googletest|libgmock-dev|libbenchmark-dev|clang(-[0-9]+)?|libclang-rt-[0-9]+-dev|llvm(-[0-9]+)?|emscripten|binaryen|nodejs|npm|node-.*|chromium(-.*)?|xvfb|xauth|xdotool|imagemagick|imagemagick-.*|x11-xkb-utils|lintian|mandoc|poppler-utils|desktop-file-utils)$'

# 1. The group as listed.
mapfile -t run_group < <("$root/scripts/install-deps" --list run)
[ ${#run_group[@]} -gt 5 ] || fail "the run group is nearly empty: ${run_group[*]}"
bad=$(printf '%s\n' "${run_group[@]}" | grep -E "$unwanted" || true)
[ -z "$bad" ] || fail "make run's packages include ${bad//$'\n'/ }"
for needed in g++ cmake libsdl2-dev libpng-dev libfontconfig-dev zlib1g-dev fonts-dejavu-core console-setup-linux; do
  printf '%s\n' "${run_group[@]}" | grep -qx -- "$needed" || fail "make run's packages lack $needed"
done
# The full list still holds the tests' tools.
check_group=$("$root/scripts/install-deps" --list check)
for needed in libgtest-dev libbenchmark-dev libgif-dev emscripten chromium lintian; do
  grep -qx -- "$needed" <<<"$check_group" || fail "make check's packages lack $needed"
done

# 2. `make run` installs that group and no other.
commands=$(make -n -C "$root" run)
groups=$(sed -n 's#.*scripts/install-deps \(.*\)$#\1#p' <<<"$commands")
[ "$groups" = run ] || fail "make run calls install-deps with '$groups'"

# 3. What apt would install for the group on a minimal Debian (debootstrap's
# minbase), as install-deps plans it (when apt's package lists are there).
if command -v apt-get >/dev/null && [ -n "$(ls /var/lib/apt/lists/*_Packages* 2>/dev/null)" ]; then
  "$root/scripts/install-deps" --plan --bare run >"$work/plan" || fail "install-deps cannot plan the run group"
  awk 'NR > 1 && !/ packages: /' "$work/plan" | tr -s ' ' '\n' | sed '/^$/d' | sort -u >"$work/pulled"
  [ "$(wc -l <"$work/pulled")" -gt 20 ] || fail "apt would install only $(wc -l <"$work/pulled") packages"
  for needed in "${run_group[@]}"; do
    grep -qx -- "$needed" "$work/pulled" || fail "the plan for a minimal Debian lacks $needed: $(cat "$work/plan")"
  done
  grep -qE '^  [0-9]+ packages: [0-9.]+ [MG]iB to download, [0-9.]+ [MG]iB once installed$' "$work/plan" ||
    fail "the plan gives no sizes: $(tail -n 1 "$work/plan")"
  bad=$(grep -E "$unwanted" "$work/pulled" || true)
  [ -z "$bad" ] || fail "make run's packages pull in ${bad//$'\n'/ }"
  echo "make run's group: ${#run_group[@]} packages named; on a minimal base:$(tail -n 1 "$work/plan")"
else
  echo "note: no apt package lists; the group's dependencies were not resolved"
fi

# 4. The release preset in a fresh tree: no look for the test libraries.
cmake --preset release -S "$root" -B "$work/build" --debug-find-pkg=GTest,benchmark \
  >"$work/configure.log" 2>&1 || fail "configure failed: $(tail -n 20 "$work/configure.log")"
looked=$(grep -E 'find_package|GTest_DIR|benchmark_DIR' "$work/configure.log" || true)
[ -z "$looked" ] || fail "configuring looked for the test libraries: $looked"
cached=$(grep -iE '^(GTest|GTEST|benchmark)[A-Za-z_]*:' "$work/build/CMakeCache.txt" || true)
[ -z "$cached" ] || fail "the cache holds test library entries: $cached"
grep -qx 'SC_TESTS:BOOL=OFF' "$work/build/CMakeCache.txt" || fail "the release preset turns the tests on"
cmake --build "$work/build" -j "$(nproc)" --target slidercrank slidercrank-printout >"$work/build.log" 2>&1 ||
  fail "the program does not build: $(tail -n 20 "$work/build.log")"
! grep -q 'warning:' "$work/build.log" || fail "the build warns: $(grep 'warning:' "$work/build.log" | head -n 5)"

# The programs so built: a whole pass, and its printout converted.
keys=$'\n1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n1\n0.5\n0.1\n\n\n\x1b'
set +e
printf '%s' "$keys" | (cd "$work" && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER=lpt "$work/build/slidercrank" >out 2>err)
status=$?
set -e
[ "$status" -eq 1 ] || fail "the pass ended with status $status: $(cat "$work/err")"
"$work/build/slidercrank-printout" --text "$work/lpt.txt" "$work/lpt" || fail "the converter failed"
[ "$(grep -c '^t=' "$work/lpt.txt")" -eq 5 ] || fail "the converted printout has not its five blocks"
echo "PASS: make run's packages hold no test, web or browser package; the program builds without the test libraries"
