#!/usr/bin/env bash
# slidercrank-printout and damaged copies of its font, found through
# fontconfig: a format-12 character map that claims 0xFFFFFFFF groups, a
# zeroed hmtx (every glyph without width) and a glyf table cut short (glyphs
# without outlines) each end the converter at once with status 2 and one
# line naming the font, nothing written; the undamaged copy converts.
# Usage: bash printout_fonts.sh PROGRAM (slidercrank-printout is beside it)
set -euo pipefail

program=$(realpath "$1")
# shellcheck source=tests/e2e/lib/headless.sh
source "$(dirname "$0")/lib/headless.sh"
printout=$(dirname "$program")/slidercrank-printout
[ -x "$printout" ] || fail "no $printout"
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
[ -r "$font" ] || fail "no $font (scripts/install-deps installs fonts-dejavu-core)"
command -v python3 >/dev/null || fail "python3 is missing (scripts/install-deps installs it)"
input=$(dirname "$0")/../fixtures/report_short.prn

# damage KIND OUT: a copy of the font with one kind of damage.
damage() {
  python3 - "$font" "$1" "$2" <<'PY'
import struct, sys
src, kind, out = sys.argv[1:]
d = bytearray(open(src, 'rb').read())
tables = {}
for i in range(struct.unpack('>H', d[4:6])[0]):
    record = 12 + 16 * i
    tag, _, offset, length = struct.unpack('>4sIII', d[record:record + 16])
    tables[tag.decode()] = (record, offset, length)
if kind == 'cmap-bomb':  # every format-12 subtable claims 0xFFFFFFFF groups
    _, cmap, _ = tables['cmap']
    for i in range(struct.unpack('>H', d[cmap + 2:cmap + 4])[0]):
        sub = cmap + struct.unpack('>I', d[cmap + 8 + 8 * i:cmap + 12 + 8 * i])[0]
        if struct.unpack('>H', d[sub:sub + 2])[0] == 12:
            d[sub + 12:sub + 16] = b'\xff\xff\xff\xff'
elif kind == 'zeroed-hmtx':
    _, offset, length = tables['hmtx']
    d[offset:offset + length] = bytes(length)
elif kind == 'short-glyf':  # the directory gives glyf 4 KiB of its 250
    record, _, _ = tables['glyf']
    d[record + 12:record + 16] = struct.pack('>I', 4096)
open(out, 'wb').write(d)
PY
}

for kind in intact cmap-bomb zeroed-hmtx short-glyf; do
  dir=$work/$kind
  mkdir -p "$dir/fonts" "$dir/out"
  if [ "$kind" = intact ]; then cp "$font" "$dir/fonts/DejaVuSansMono.ttf"; else damage "$kind" "$dir/fonts/DejaVuSansMono.ttf"; fi
  cat >"$dir/fonts.conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$dir/fonts</dir><cachedir>$dir/cache</cachedir></fontconfig>
XML
  status=0
  FONTCONFIG_FILE=$dir/fonts.conf timeout 20 "$printout" --pdf "$dir/out/report.pdf" --text "$dir/out/report.txt" \
    "$input" 2>"$work/err" || status=$?
  err=$(cat "$work/err")
  if [ "$kind" = intact ]; then
    { [ "$status" -eq 0 ] && pdfinfo "$dir/out/report.pdf" >/dev/null; } || fail "the intact copy: status $status: $err"
    continue
  fi
  [ "$status" -eq 2 ] || fail "$kind: status $status, not 2 (124: it hung): $err"
  expect_one_line_naming "the font $dir/fonts/DejaVuSansMono.ttf is damaged"
  [ -z "$(ls -A "$dir/out")" ] || fail "$kind: written: $(ls -A "$dir/out")"
done
echo "PASS: slidercrank-printout: damaged fonts refused with status 2, nothing written"
