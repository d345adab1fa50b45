#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary DESTDIR runs a
# whole headless pass; the desktop entry validates; the manual pages render
# without warnings; the Debian package built from the same tree declares its
# SDL2 and libpng dependencies, and its extracted files run a whole pass.
# Installing and packing share the build tree's install manifest, so both
# run here, one after the other.
# Usage: bash install_package.sh PROGRAM (in its build tree)
set -euo pipefail

program=$(realpath "$1")
build=$(dirname "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

missing=()
for tool in cmake cpack desktop-file-validate mandoc dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: ${missing[*]} not available (scripts/install-deps installs them)"
  exit 0
fi
[ -f "$build/cmake_install.cmake" ] && [ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured build tree"

# A whole pass of the program under ROOT: status 1 and a printout of blocks
# and the legend.
keys=$'\n1\n2\n0.2\n0.5\n-0.2\n1.5\n0.1\n1\n0.5\n0.1\n\n\n\x1b'
whole_pass() {
  local root=$1 what=$2 status
  mkdir -p "$work/run-$what"
  set +e
  (cd "$work/run-$what" && printf '%s' "$keys" |
    env SLIDERCRANK_VIDEO=headless "$root/usr/bin/slidercrank" >out 2>err)
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$what: the pass ended with status $status: $(cat "$work/run-$what/err")"
  local prn="$work/run-$what/LPT1.PRN"
  [ -s "$prn" ] || fail "$what: no printout LPT1.PRN"
  [ "$(grep -c '^t=' "$prn")" -eq 5 ] || fail "$what: the printout has not the five blocks of t = 0.1 .. 0.5"
  iconv -f CP866 -t UTF-8 "$prn" >"$work/printout.txt"
  grep -q 'Краткая справка' "$work/printout.txt" || fail "$what: the printout has no legend"
}

# The files every installation holds, under ROOT.
check_files() {
  local root=$1 what=$2 size
  for f in usr/bin/slidercrank usr/share/applications/slidercrank.desktop usr/share/man/man1/slidercrank.1 \
           usr/share/doc/slidercrank/README.md usr/share/doc/slidercrank/docs/print-question.png; do
    [ -f "$root/$f" ] || fail "$what: $f is missing"
  done
  for size in 16 22 24 32 48 64 128 256; do
    local icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/slidercrank.png"
    [ -f "$icon" ] || fail "$what: no ${size}px icon"
    file -b "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "$what: the ${size}px icon is $(file -b "$icon")"
  done
}

# 1. cmake --install honours the prefix and DESTDIR.
DESTDIR="$work/destdir" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
check_files "$work/destdir" "install"
[ -z "$(find "$work/destdir" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "install: files outside the prefix /usr"
whole_pass "$work/destdir" "install"

# 2. The desktop entry and the manual pages.
entry="$work/destdir/usr/share/applications/slidercrank.desktop"
desktop-file-validate "$entry" >"$work/validate" 2>&1 || fail "desktop entry: $(cat "$work/validate")"
[ ! -s "$work/validate" ] || fail "desktop entry: $(cat "$work/validate")"
grep -qx 'Exec=slidercrank --desktop' "$entry" || fail "desktop entry: not started with --desktop"
grep -qx 'Icon=slidercrank' "$entry" || fail "desktop entry: not the hicolor icon"
for page in "$work"/destdir/usr/share/man/man1/*.1; do
  mandoc -T lint -W warning "$page" >"$work/lint" 2>&1 || fail "$(basename "$page"): $(cat "$work/lint")"
  [ ! -s "$work/lint" ] || fail "$(basename "$page"): $(cat "$work/lint")"
  mandoc -T utf8 "$page" | sed 's/.\x08//g' >"$work/page.txt"
  grep -q '^NAME' "$work/page.txt" || fail "$(basename "$page") does not render"
done

# 3. The Debian package, packed from the same build tree.
cpack --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/pack/slidercrank_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: $(ls "$work/pack")"
deb=${debs[0]}
info=$(dpkg-deb --info "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
grep -q 'libsdl2-2\.0-0' <<<"$depends" || fail "the package does not depend on SDL2: '$depends'"
grep -q 'libpng16-16' <<<"$depends" || fail "the package does not depend on libpng: '$depends'"
grep -q '^ Section: science$' <<<"$info" || fail "the package has no section science"
grep -q '^ Version: [0-9]' <<<"$info" || fail "the package has no version"
dpkg-deb -x "$deb" "$work/extracted"
check_files "$work/extracted" "package"
whole_pass "$work/extracted" "package"

echo "PASS: installed and packaged program run a whole pass; entry and manual pages are clean"
