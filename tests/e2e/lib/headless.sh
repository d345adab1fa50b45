# shellcheck shell=bash
# Shared by the headless end-to-end tests: a fresh work folder removed at the
# end, `fail`, and the key streams of a pass. Source it after
# `set -euo pipefail` with the program's path in $program. The variables it
# sets (short_pass, long_pass; status, out and err after a run) are for the
# script that sources it.
# shellcheck disable=SC2034
: "${program:?is set to the path of the program before this file is sourced}"

# shellcheck source=tests/e2e/lib/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

work=$(mktemp -d)
cleanup_steps=()
cleanup() {
  local step
  for step in "${cleanup_steps[@]}"; do eval "$step" || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Enter at the title, the ten values, Enter at the confirmation and at the
# print question, Esc at the final question.
pass_keys() {
  local keys=$'\n' v
  for v in "$@"; do keys+="$v"$'\n'; done
  printf '%s' "$keys"$'\n\n\x1b'
}
short_pass=$(pass_keys 1 2 0.2 0.5 -0.2 1.5 0.1 1 0.5 0.1)
long_pass=$(pass_keys 1 2 0.2 0.5 -0.2 1.5 0.1 1 10 0.01)  # a printout of about 385 kB

# run DIR [VAR=VALUE...] < keys: runs the program headless in DIR (made when
# missing) with the settings given; sets status, out and err.
run() {
  local dir=$1
  shift
  mkdir -p "$dir"
  set +e
  (cd "$dir" && env SLIDERCRANK_VIDEO=headless "$@" timeout 60 "$program" >"$dir/.out" 2>"$dir/.err")
  status=$?
  set -e
  out=$(cat "$dir/.out")
  err=$(cat "$dir/.err")
  rm -f "$dir/.out" "$dir/.err"
}

# Fails unless the message is one line naming $1.
expect_one_line_naming() {
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "expected one line on standard error, got: $err"
  [[ "$err" == *"$1"* ]] || fail "the message does not name $1: $err"
}
