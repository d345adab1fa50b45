#!/usr/bin/env bash
# An output that a setting asks for and that cannot be written: status 2 and
# a one-line message naming it, at start-up where that can be seen (before
# the printer channel is opened), else at the first write that fails.
# Read-only and full file systems are mounted where the machine allows it
# (root with mount rights); a device that is always full, a folder that takes
# no files even from root and a file-size limit stand in everywhere.
# Usage: bash unwritable_outputs.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"

# expect_startup_refusal NAME VALUE: status 2 at once, nothing printed and no
# printer file, one line naming the setting.
expect_startup_refusal() {
  local dir=$work/run$RANDOM
  run "$dir" SLIDERCRANK_PRINTER=lpt "$1=$2" <<<"$short_pass"
  [ "$status" -eq 2 ] || fail "$1=$2: status $status"
  expect_one_line_naming "$1"
  [ -z "$out" ] || fail "$1=$2: output $out"
  [ ! -e "$dir/lpt" ] || fail "$1=$2: the printer channel was opened"
}

# A folder that exists but takes no files, even from root.
expect_startup_refusal SLIDERCRANK_SNAPSHOTS /proc/self
expect_startup_refusal SLIDERCRANK_FRAMES /proc/self
expect_startup_refusal SLIDERCRANK_TRACE /proc/self/no-such-file
expect_startup_refusal SLIDERCRANK_FRAMES /proc/self/new-folder

# A trace on a device that is always full: the first line already fails.
run "$work/full" SLIDERCRANK_PRINTER=lpt SLIDERCRANK_TRACE=/dev/full <<<"$short_pass"
[ "$status" -eq 2 ] || fail "trace on /dev/full: status $status"
expect_one_line_naming /dev/full

# Mounted file systems, where mounting is allowed.
mnt=$work/mnt
mkdir -p "$mnt/ro" "$mnt/ro-source" "$mnt/small"
if mount -t tmpfs -o size=64k tmpfs "$mnt/small" 2>/dev/null; then
  cleanup_steps+=("umount '$mnt/small'")
  # Room for a few frames, not for the animation: the frame that no longer
  # fits ends the program, and the frames before it are whole.
  run "$work/small" SLIDERCRANK_PRINTER=lpt SLIDERCRANK_FRAMES="$mnt/small/frames" <<<"$long_pass"
  [ "$status" -eq 2 ] || fail "frames on a full file system: status $status"
  expect_one_line_naming "$mnt/small/frames/frame-"
  [[ "$err" == *"No space left on device"* ]] || fail "frames: $err"
  [[ "$err" != *libpng* ]] || fail "libpng's own message leaked: $err"
  frames=$(find "$mnt/small/frames" -mindepth 1 -maxdepth 1 | wc -l)
  [ "$frames" -ge 2 ] || fail "only $frames frames were written before the file system was full"
  last=$(printf 'frame-%05d.png' $((frames - 1)))
  [ "$(head -c 8 "$mnt/small/frames/$last" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "the frame before the failure is no PNG"
  # Now full: a new snapshot folder there cannot take a file.
  head -c 100000 /dev/zero >"$mnt/small/filler" 2>/dev/null || true
  expect_startup_refusal SLIDERCRANK_SNAPSHOTS "$mnt/small/frames"
  expect_startup_refusal SLIDERCRANK_TRACE "$mnt/small/trace"
else
  echo "note: tmpfs cannot be mounted here; the full file system part is skipped"
fi
if mount --bind "$mnt/ro-source" "$mnt/ro" 2>/dev/null; then
  cleanup_steps+=("umount '$mnt/ro'")
  if mount -o remount,bind,ro "$mnt/ro" 2>/dev/null; then
    expect_startup_refusal SLIDERCRANK_SNAPSHOTS "$mnt/ro"
    expect_startup_refusal SLIDERCRANK_SNAPSHOTS "$mnt/ro/new"
    expect_startup_refusal SLIDERCRANK_TRACE "$mnt/ro/trace"
    [ -z "$(ls -A "$mnt/ro-source")" ] || fail "files were left in the read-only folder"
  fi
else
  echo "note: bind mounts are not allowed here; the read-only part is skipped"
fi
echo "ok"
