#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary DESTDIR runs a
# whole headless pass; the desktop entry validates; the manual pages render
# without warnings; the software centres' listing (AppStream) validates with
# its desktop entry; the Debian package built from the same tree declares its
# SDL2, libpng and font dependencies, holds hardened binaries (the checks of
# hardening-check and the options the compiler recorded), passes lintian
# without an error, and its extracted files run a whole pass.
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
for tool in cmake cpack desktop-file-validate appstreamcli mandoc dpkg-deb dpkg-shlibdeps lintian readelf hardening-check; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: ${missing[*]} not available (scripts/install-deps installs them)"
  exit 0
fi
{ [ -f "$build/cmake_install.cmake" ] && [ -f "$build/CPackConfig.cmake" ]; } || fail "$build is not a configured build tree"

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

# The files every installation holds, under ROOT; the software centres'
# listing validates against them (its desktop entry, its fields).
metainfo=usr/share/metainfo/org.example.slidercrank.metainfo.xml
check_files() {
  local root=$1 what=$2 size
  for f in usr/bin/slidercrank usr/bin/slidercrank-printout usr/share/applications/slidercrank.desktop "$metainfo" \
           usr/share/man/man1/slidercrank.1.gz usr/share/man/man1/slidercrank-printout.1.gz \
           usr/share/doc/slidercrank/README.md usr/share/doc/slidercrank/copyright \
           usr/share/doc/slidercrank/changelog.gz usr/share/doc/slidercrank/docs/print-question.png \
           usr/share/doc/slidercrank/docs/example-frame.png; do
    [ -f "$root/$f" ] || fail "$what: $f is missing"
  done
  for f in usr/share/man/man1/slidercrank.1.gz usr/share/man/man1/slidercrank-printout.1.gz \
           usr/share/doc/slidercrank/changelog.gz; do
    gzip -t "$root/$f" || fail "$what: $f is not gzip data"
  done
  for size in 16 22 24 32 48 64 128 256; do
    local icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/slidercrank.png"
    [ -f "$icon" ] || fail "$what: no ${size}px icon"
    file -b "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "$what: the ${size}px icon is $(file -b "$icon")"
  done
  appstreamcli validate-tree --no-net --pedantic "$root" >"$work/appstream" 2>&1 ||
    fail "$what: the metainfo: $(cat "$work/appstream")"
}

# 1. cmake --install honours the prefix and DESTDIR.
DESTDIR="$work/destdir" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
check_files "$work/destdir" "install"
[ -z "$(find "$work/destdir" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "install: files outside the prefix /usr"
whole_pass "$work/destdir" "install"

# 2. The desktop entry, the listing's fields and the manual pages.
entry="$work/destdir/usr/share/applications/slidercrank.desktop"
desktop-file-validate "$entry" >"$work/validate" 2>&1 || fail "desktop entry: $(cat "$work/validate")"
[ ! -s "$work/validate" ] || fail "desktop entry: $(cat "$work/validate")"
grep -qx 'Exec=slidercrank --desktop' "$entry" || fail "desktop entry: not started with --desktop"
grep -qx 'Icon=slidercrank' "$entry" || fail "desktop entry: not the hicolor icon"
listing="$work/destdir/$metainfo"
for field in '<launchable type="desktop-id">slidercrank.desktop</launchable>' '<category>Education</category>' \
             '<category>Science</category>' '<content_rating type="oars-1.1"/>' '<name>Slider-crank mechanism</name>'; do
  grep -qF -- "$field" "$listing" || fail "the metainfo lacks $field"
done
shots=$(grep -c '<image>https://.*/docs/[a-z-]*\.png</image>' "$listing")
[ "$shots" -ge 2 ] || fail "the metainfo shows $shots screenshots"
while read -r shot; do
  [ -f "$(dirname "$0")/../../docs/$shot" ] || fail "the metainfo's screenshot $shot is not in docs/"
done < <(sed -n 's#.*<image>https://.*/docs/\([a-z-]*\.png\)</image>.*#\1#p' "$listing")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$listing" || fail "the metainfo has no release $version"
pages=("$work"/destdir/usr/share/man/man1/*.1.gz)
{ [ ${#pages[@]} -eq 2 ] && [ -f "${pages[0]}" ]; } || fail "not the two manual pages: ${pages[*]}"
for page in "${pages[@]}"; do
  gzip -dc "$page" >"$work/page.1"
  mandoc -T lint -W warning "$work/page.1" >"$work/lint" 2>&1 || fail "$(basename "$page"): $(cat "$work/lint")"
  [ ! -s "$work/lint" ] || fail "$(basename "$page"): $(cat "$work/lint")"
  mandoc -T utf8 "$work/page.1" | sed 's/.\x08//g' >"$work/page.txt"
  grep -q '^NAME' "$work/page.txt" || fail "$(basename "$page") does not render"
done

# 3. The Debian package, packed from the same build tree.
cpack --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/pack/slidercrank_*_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "cpack made no single .deb: $(ls "$work/pack")"
deb=${debs[0]}
info=$(dpkg-deb --info "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
grep -q 'libsdl2-2\.0-0' <<<"$depends" || fail "the package does not depend on SDL2: '$depends'"
grep -q 'libpng16-16' <<<"$depends" || fail "the package does not depend on libpng: '$depends'"
grep -q 'fonts-dejavu-core' <<<"$depends" || fail "the package does not depend on the PDF's font: '$depends'"
maintainer=$(sed -n 's/^ Maintainer: //p' <<<"$info")
cached=$(sed -n 's/^SC_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
{ [ -n "$maintainer" ] && [ "$maintainer" = "$cached" ]; } ||
  fail "the maintainer '$maintainer' is not SC_MAINTAINER '$cached'"
grep -q '^ Section: science$' <<<"$info" || fail "the package has no section science"
grep -q '^ Version: [0-9]' <<<"$info" || fail "the package has no version"
dpkg-deb -x "$deb" "$work/extracted"
check_files "$work/extracted" "package"
zcat "$work/extracted/usr/share/doc/slidercrank/changelog.gz" | grep -q "^ -- $maintainer  " ||
  fail "the changelog's entry is not signed by the maintainer"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/extracted/usr/share/doc/slidercrank/copyright" || fail "the copyright file is not in Debian's format"

# Hardened binaries, when the tree was built with SC_HARDEN (the release
# preset): hardening-check's verdicts on the packaged programs. It tells
# stack-clash probes only by the loop of frames of many pages (these
# programs' largest frames take one probe: "unknown"), and the control-flow
# mark of the ELF file survives the link only when the C library's start
# files carry it too (Debian 12's do not): for both, every unit compiled into
# the programs records the option (the build's unstripped binaries).
if grep -q '^SC_HARDEN:BOOL=ON' "$build/CMakeCache.txt" && grep -q '^CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$build/CMakeCache.txt"; then
  options=()
  grep -q '^SC_HAS_fstack_clash_protection:INTERNAL=1' "$build/CMakeCache.txt" && options+=(-fstack-clash-protection)
  grep -q '^SC_HAS_fcf_protection:INTERNAL=1' "$build/CMakeCache.txt" && options+=(-fcf-protection)
  start_files=$(readelf -n "$(${CXX:-c++} -print-file-name=Scrt1.o)" 2>/dev/null || true)
  for p in slidercrank slidercrank-printout; do
    verdicts=$(hardening-check "$work/extracted/usr/bin/$p" || true)
    for item in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
                'Read-only relocations' 'Immediate binding'; do
      grep -q "^ $item: yes" <<<"$verdicts" || fail "$p: $(grep "^ $item" <<<"$verdicts" || echo "no verdict on $item")"
    done
    grep -qE '^ Stack clash protection: (yes|unknown)' <<<"$verdicts" ||
      fail "$p: $(grep '^ Stack clash' <<<"$verdicts")"
    if [[ " ${options[*]} " == *" -fcf-protection "* ]] && grep -q 'x86 feature: IBT, SHSTK' <<<"$start_files"; then
      grep -q '^ Control flow integrity: yes' <<<"$verdicts" || fail "$p: $(grep '^ Control flow' <<<"$verdicts")"
    fi
    producers=$(readelf --debug-dump=info "$build/$p" | sed -nE 's/.*DW_AT_producer +: (\(indirect[^)]*\): )?//p' | sort -u)
    [ -n "$producers" ] || fail "$p: the build's binary records no compiler options"
    for option in "${options[@]}"; do
      without=$(grep -v -- " $option" <<<"$producers" || true)
      [ -z "$without" ] || fail "$p has code compiled without $option: $without"
    done
  done
fi

# lintian: an error fails the test; warnings and infos are shown.
set +e
lintian --info --display-info --fail-on error "$deb" >"$work/lintian" 2>&1
status=$?
set -e
grep -v 'running with root privileges' "$work/lintian" || true
[ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"
whole_pass "$work/extracted" "package"

echo "PASS: installed and packaged program run a whole pass; entry and manual pages are clean"
