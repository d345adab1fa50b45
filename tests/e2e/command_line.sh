#!/usr/bin/env bash
# --help, --version and unknown arguments: their texts, streams and statuses;
# --desktop runs the program in the documents folder, so the printout lands there.
# Usage: bash command_line.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -nE 's/^project\(slidercrank VERSION ([0-9.]+).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

# Runs the program with the given arguments; sets status, out and err.
run() {
  set +e
  "$program" "$@" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  set -e
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

run --help
[ "$status" -eq 0 ] || fail "--help: status $status"
[ -z "$err" ] || fail "--help wrote on standard error: $err"
grep -q '^Usage: slidercrank ' <<<"$out" || fail "--help: no usage line"
for setting in VIDEO PRINTER TRACE SNAPSHOTS FRAMES SCALE FULLSCREEN PACE GIF CSV VECTORS PATHS; do
  grep -q "^  SLIDERCRANK_$setting=" <<<"$out" || fail "--help does not list SLIDERCRANK_$setting"
done
for status_text in "Exit status: 1 after Esc" "255 after" "106 malformed"; do
  grep -q "$status_text" <<<"$out" || fail "--help does not explain '$status_text'"
done
awk 'length > 80 { exit 1 }' "$work/out" || fail "--help has lines longer than 80 columns"

run --version
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$out" = "slidercrank $version" ] || fail "--version printed '$out', not 'slidercrank $version'"

for args in "--bogus" "-h" "extra" "--desktop --nope"; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" -eq 2 ] || fail "'$args': status $status, not 2"
  [ -z "$out" ] || fail "'$args' wrote on standard output: $out"
  grep -q "^slidercrank: unknown argument '" <<<"$err" || fail "'$args': no message naming the argument: $err"
  grep -q '^Usage: slidercrank ' <<<"$err" || fail "'$args': no usage on standard error"
done

# --desktop: the documents folder of user-dirs.dirs, else the home folder.
keys=$'\n1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n1\n0.5\n0.1\n\n\n\x1b'
home="$work/home"
mkdir -p "$home/.config" "$home/Dokumente" "$work/elsewhere"
cat >"$home/.config/user-dirs.dirs" <<'EOF'
XDG_DOCUMENTS_DIR="$HOME/Dokumente"
EOF
desktop_pass() {
  set +e
  (cd "$work/elsewhere" && printf '%s' "$keys" |
    env -u XDG_CONFIG_HOME -u SLIDERCRANK_PRINTER HOME="$home" SLIDERCRANK_VIDEO=headless "$program" --desktop \
      >"$work/out" 2>"$work/err")
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "--desktop pass: status $status: $(cat "$work/err")"
}
desktop_pass
[ -s "$home/Dokumente/LPT1.PRN" ] || fail "--desktop: no printout in the documents folder"
[ ! -e "$work/elsewhere/LPT1.PRN" ] || fail "--desktop: a printout in the starting folder"
rm -rf "$home/Dokumente"
desktop_pass
[ -s "$home/LPT1.PRN" ] || fail "--desktop without a documents folder: no printout in the home folder"

# The settings are listed once, in the program: the manual page and the README
# name exactly the settings that --help lists.
root=$(cd "$(dirname "$0")/../.." && pwd)
names() { grep -oE 'SLIDERCRANK_[A-Z]+' | sort -u | tr '\n' ' '; }
listed=$("$program" --help | names)
[ "$(echo "$listed" | wc -w)" -ge 10 ] || fail "--help lists too few settings: $listed"
for doc in "$root/docs/slidercrank.1" "$root/README.md"; do
  documented=$(names <"$doc")
  [ "$documented" = "$listed" ] || fail "$(basename "$doc") names $documented; --help lists $listed"
done

echo "PASS: --help, --version, unknown arguments and --desktop; the settings documented as listed"
