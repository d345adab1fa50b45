#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program as closing the window does:
# "^C", status 255, the trace complete up to its `exit 255` line, and the
# printer's bytes so far kept. Sent while the program waits for a key, while
# its time march runs for long without a frame (E = 0) or with frames going
# into a GIF, and while it is blocked writing a long report to a printer
# FIFO that is read slowly (with and without the report's CSV rows, which
# all reach their file).
# Usage: bash stop_signals.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"

# expect_stopped DIR PID: the program ended within 5 s, as Ctrl-Break ends it.
expect_stopped() {
  local dir=$1 pid=$2
  wait_for 5 test -e "$dir/status" || fail "the program did not end after the signal"
  wait "$pid" 2>/dev/null || true
  [ "$(cat "$dir/status")" -eq 255 ] || fail "status $(cat "$dir/status") after the signal"
  [ "$(cat "$dir/out")" = $'^C\r' ] || fail "output: $(od -c "$dir/out" | head -3)"
  [ "$(tail -n 1 "$dir/trace" | cut -d' ' -f2-)" = "exit 255" ] || fail "trace ends with: $(tail -n 1 "$dir/trace")"
}

# start DIR KEYS-FIFO [VAR=VALUE...]: the program in DIR with keys from a FIFO
# that stays open; sets pid.
start() {
  local dir=$1 keys=$2
  shift 2
  mkdir -p "$dir"
  (cd "$dir"
   s=0
   env SLIDERCRANK_VIDEO=headless SLIDERCRANK_TRACE=trace "$@" "$program" <"$keys" >out 2>err || s=$?
   echo "$s" >status) &
  pid=$!
}

# At a key read: the title screen waits for Enter on a keyboard that types nothing.
for sig in TERM INT HUP; do
  dir=$work/key-$sig
  mkdir -p "$dir"
  mkfifo "$dir/keys"
  exec 9<>"$dir/keys"  # a writer that never writes: the read blocks
  start "$dir" "$dir/keys" SLIDERCRANK_PRINTER=lpt
  sleep 0.3
  prog=$(pgrep -P "$pid" -f "$program" || true)
  [ -n "$prog" ] || fail "the program is not running"
  kill -s "$sig" "$prog"
  expect_stopped "$dir" "$pid"
  exec 9>&-
done

# During long marches: one that skips every step and shows nothing, and one
# that draws a frame for every step into a GIF; and with the overlay, whose
# look over the run comes before the first frame: over a run that never
# shows one (E = 0, to t = 10^38), and over a long one; each ends within a
# second (the time taken is printed).
declare -A march_keys=(
  [quiet]=$(pass_keys 1 2 0.2 0.5 -0.2 1.5 0.1 0 100000000 0.1)
  [busy]=$(pass_keys 1 2 0.2 0.5 -0.2 1.5 0.1 1 1000000 0.1)
  [overlay_quiet]=$(pass_keys 1 2 0.2 0.5 -0.2 1.5 0.1 0 1e38 0.1)
  [overlay_long]=$(pass_keys 1 2 0.2 0.5 -0.2 1.5 0.1 0.5 1000000 0.01)
)
overlay=("SLIDERCRANK_VECTORS=both,centre" SLIDERCRANK_PATHS=on)
for run in quiet busy overlay_quiet overlay_long; do
  dir=$work/march-$run
  mkdir -p "$dir/gif"
  printf '%s' "${march_keys[$run]}" >"$dir/keys"
  extra=()
  [[ $run == overlay* ]] && extra=("${overlay[@]}")
  start "$dir" "$dir/keys" SLIDERCRANK_PRINTER=lpt SLIDERCRANK_GIF=gif "${extra[@]}"
  sleep 1
  prog=$(pgrep -P "$pid" -f "$program" || true)
  [ -n "$prog" ] || fail "$run march: the program is not running: $(cat "$dir/err")"
  sig=INT
  [[ $run == overlay* ]] && sig=TERM
  signalled=$(date +%s%3N)
  kill -s "$sig" "$prog"
  wait_for 3 test -e "$dir/status" || fail "$run march: the program did not end after SIG$sig"
  took=$(($(date +%s%3N) - signalled))
  [ "$took" -le 1000 ] || fail "$run march: the program took $took ms to end after SIG$sig"
  echo "$run march: ended $took ms after SIG$sig"
  expect_stopped "$dir" "$pid"
  if [ "$run" = busy ]; then
    gif=$dir/gif/animation-001.gif
    [ -s "$gif" ] || fail "busy march: no GIF"
    [ "$(tail -c 1 "$gif" | od -An -tx1 | tr -d ' ')" = 3b ] || fail "busy march: the GIF has no trailer"
  fi
done

# While an output waits for the reader of its FIFO at its opening: the CSV at
# the report's start, the trace at start-up.
dir=$work/fifo-csv
mkdir -p "$dir"
mkfifo "$dir/rows"
printf '%s' "$short_pass" >"$dir/keys"
start "$dir" "$dir/keys" SLIDERCRANK_PRINTER=lpt SLIDERCRANK_CSV=rows
sleep 1
prog=$(pgrep -P "$pid" -f "$program" || true)
[ -n "$prog" ] || fail "CSV FIFO: the program is not running: $(cat "$dir/err")"
kill -INT "$prog"
expect_stopped "$dir" "$pid"
dir=$work/fifo-trace
mkdir -p "$dir"
mkfifo "$dir/trace-fifo"
(cd "$dir" && s=0 && env SLIDERCRANK_VIDEO=headless SLIDERCRANK_TRACE=trace-fifo "$program" </dev/null >out 2>err || s=$?
 echo "$s" >status) &
pid=$!
sleep 1
prog=$(pgrep -P "$pid" -f "$program" || true)
[ -n "$prog" ] || fail "trace FIFO: the program is not running: $(cat "$dir/err")"
kill -INT "$prog"
wait_for 5 test -e "$dir/status" || fail "trace FIFO: the program did not end after the signal"
[ "$(cat "$dir/status")" -eq 255 ] || fail "trace FIFO: status $(cat "$dir/status"): $(cat "$dir/err")"
[ "$(cat "$dir/out")" = $'^C\r' ] || fail "trace FIFO: output $(od -c "$dir/out" | head -3)"

# blocks FILE: the printout's complete blocks (a dashed line and its five
# lines of values, each with its line end), and the t of the last one.
blocks() {
  awk 'BEGIN { line = sprintf("%70s", ""); gsub(/ /, "-", line); line = line "\r" }
       $0 == line { dash = NR; next }
       dash && NR == dash + 5 && /\r$/ { n++; last = t }
       dash && NR == dash + 1 { t = substr($1, 3) }
       END { print n + 0, last }' "$1"
}

# During a report to a FIFO read slowly: what the reader got, the bytes
# before the stop, is the start of the whole printout.
run "$work/whole" SLIDERCRANK_PRINTER=lpt <<<"$long_pass"
[ "$status" -eq 1 ] || fail "the whole pass ended with $status"

# stop_slow_report DIR BYTES [VAR=VALUE...]: the long pass with its printout
# to a FIFO whose reader takes BYTES, then nothing until the program, stopped
# by SIGTERM while it waits for the printer, has ended, then the rest; what
# the reader got is in DIR/got.
stop_slow_report() {
  local dir=$1 bytes=$2 reader
  shift 2
  mkdir -p "$dir"
  mkfifo "$dir/lpt"
  printf '%s' "$long_pass" >"$dir/keys"
  { head -c "$bytes" >"$dir/first"; wait_for 30 test -e "$dir/go"; cat >"$dir/rest"; } <"$dir/lpt" &
  reader=$!
  start "$dir" "$dir/keys" SLIDERCRANK_PRINTER=lpt "$@"
  wait_for 10 test -s "$dir/first" || fail "no printout reached the reader"
  sleep 0.5  # the pipe fills and the program waits for the printer
  prog=$(pgrep -P "$pid" -f "$program" || true)
  [ -n "$prog" ] || fail "the program is not running: $(cat "$dir/err")"
  kill -TERM "$prog"
  expect_stopped "$dir" "$pid"
  touch "$dir/go"
  wait "$reader"
  cat "$dir/first" "$dir/rest" >"$dir/got"
}

stop_slow_report "$work/report" 2000
got=$(stat -c %s "$work/report/got")
whole=$(stat -c %s "$work/whole/lpt")
{ [ "$got" -gt 2000 ] && [ "$got" -lt "$whole" ]; } || fail "the reader got $got of $whole bytes"
cmp -s -n "$got" "$work/report/got" "$work/whole/lpt" || fail "the bytes printed are not the start of the printout"

# The same with the report's rows going to a CSV file: every block printed in
# full has its row in the file, none lost with the rows gathered for the
# next write.
dir=$work/report-csv
stop_slow_report "$dir" 150000 SLIDERCRANK_CSV=rows.csv
read -r printed last_t < <(blocks "$dir/got")
rows=$(($(wc -l <"$dir/rows.csv") - 1))
[ "$printed" -gt 100 ] || fail "CSV: only $printed blocks printed before the stop"
[ "$rows" -eq "$printed" ] || fail "CSV: $rows rows for $printed blocks printed"
row_t=$(tail -n 1 "$dir/rows.csv" | awk -F, '{ printf "%.2f", $12 }')
[ "$row_t" = "$last_t" ] || fail "CSV: the last row is at t=$row_t, the last block at t=$last_t"
echo "ok"
