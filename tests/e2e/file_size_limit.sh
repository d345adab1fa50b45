#!/usr/bin/env bash
# A file-size limit (ulimit -f) is a failed write, never the end of the
# process by SIGXFSZ: the printer is out of paper (fault 159) with the bytes
# before the limit kept; the trace and the frames end the program with status
# 2 and a message naming the file.
# Usage: bash file_size_limit.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"

run "$work/whole" SLIDERCRANK_PRINTER=lpt <<<"$long_pass"
[ "$status" -eq 1 ] || fail "the whole pass ended with $status"
whole=$work/whole/lpt
[ "$(stat -c %s "$whole")" -gt 100000 ] || fail "the printout is too short for the test"

limit=16  # blocks of 1024 bytes (bash)
(ulimit -f $limit; run "$work/printer" SLIDERCRANK_PRINTER=lpt <<<"$long_pass"
 [ "$status" -eq 159 ] || fail "printer past the size limit: status $status (153 is death by SIGXFSZ)"
 [[ "$out" =~ ^Runtime\ error\ 159\ at\ [0-9A-F]{4}:[0-9A-F]{4}\.$'\r'$ ]] || fail "report: $out")
size=$(stat -c %s "$work/printer/lpt")
[ "$size" -eq $((limit * 1024)) ] || fail "printer file holds $size bytes, not the $((limit * 1024)) up to the limit"
cmp -s -n "$size" "$work/printer/lpt" "$whole" || fail "the bytes before the limit differ from the printout"

(ulimit -f $limit; run "$work/trace" SLIDERCRANK_PRINTER=lpt SLIDERCRANK_TRACE=trace <<<"$long_pass"
 [ "$status" -eq 2 ] || fail "trace past the size limit: status $status"
 expect_one_line_naming trace
 [ -z "$out" ] || fail "unexpected output: $out")

(ulimit -f 2; run "$work/frames" SLIDERCRANK_PRINTER=lpt SLIDERCRANK_FRAMES=frames <<<"$long_pass"
 [ "$status" -eq 2 ] || fail "frames past the size limit: status $status"
 expect_one_line_naming "frames/frame-"
 [[ "$err" != *libpng* ]] || fail "libpng's own message leaked: $err")
echo "ok"
