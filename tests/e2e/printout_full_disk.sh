#!/usr/bin/env bash
# slidercrank-printout on a full disk (a tmpfs of 64 KiB): status 2, a message
# naming the file and "No space left on device", the file that was there
# before unchanged and nothing else left. Skipped (77) where no tmpfs can be
# mounted (not root, or no right to mount).
# Usage: bash printout_full_disk.sh PROGRAM (slidercrank-printout is beside it)
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"
printout=$(dirname "$program")/slidercrank-printout
[ -x "$printout" ] || fail "no $printout"

disk=$work/disk
mkdir -p "$disk"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  echo "SKIP: cannot mount a small tmpfs (needs root)"
  exit 77
fi
cleanup_steps+=("umount '$disk'")

# A printout of 1000 blocks (385 kB): text and PDF are both larger than the disk.
run "$work/gen" SLIDERCRANK_PRINTER=long.prn <<<"$long_pass"
[ "$status" -eq 1 ] || fail "slidercrank ended with $status"

echo old >"$disk/report.txt"
echo old >"$disk/report.pdf"
for option in --text --pdf; do
  out=$disk/report.txt
  [ "$option" = --text ] || out=$disk/report.pdf
  status=0
  "$printout" "$option" "$out" "$work/gen/long.prn" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$option on a full disk: status $status, not 2"
  [ "$(cat "$work/err")" = "slidercrank-printout: cannot write $out: No space left on device" ] ||
    fail "$option on a full disk: $(cat "$work/err")"
  [ "$(find "$disk" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ')" = "report.pdf report.txt " ] || fail "$option left $(ls -A "$disk")"
  [ "$(cat "$out")" = old ] || fail "$option changed the file that was there"
done
echo "PASS: slidercrank-printout: a full disk is named, nothing partial is left"
