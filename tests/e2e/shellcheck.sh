#!/usr/bin/env bash
# The shell scripts of the tree (every file that starts with a shell's #!
# line, and the test libraries that say their shell) pass the checks of
# ShellCheck, which follows the files they source. Skipped without it.
# Usage: bash shellcheck.sh PROGRAM (unused: the scripts are checked)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v shellcheck >/dev/null; then
  echo "SKIP: shellcheck is not installed (scripts/install-deps installs it)"
  exit 77
fi
cd "$root"

scripts=()
while IFS= read -r -d '' file; do
  head -n1 "$file" | grep -qE '^(#!.*[/ ](ba|da)?sh$|# shellcheck shell=)' && scripts+=("${file#./}")
done < <(find . \( -name 'build*' -o -name node_modules -o -name .git \) -prune -o -type f -print0 | sort -z)
for known in scripts/install-deps scripts/run .ci/run tests/e2e/lib/headless.sh tests/e2e/shellcheck.sh; do
  printf '%s\n' "${scripts[@]}" | grep -qx -- "$known" || { echo "FAIL: $known is not among the scripts found"; exit 1; }
done

if ! shellcheck -x "${scripts[@]}" >"${TMPDIR:-/tmp}/shellcheck.$$" 2>&1; then
  cat "${TMPDIR:-/tmp}/shellcheck.$$"
  rm -f "${TMPDIR:-/tmp}/shellcheck.$$"
  echo "FAIL: shellcheck finds fault with the scripts above"
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/shellcheck.$$"
echo "PASS: ${#scripts[@]} shell scripts clean under shellcheck $(shellcheck --version | sed -n 's/^version: //p')"
