#!/usr/bin/env bash
# slidercrank-printout on real printouts of the program, run headless: the
# text equals iconv's, the PDF gives back every block and the legend on the
# pages expected, the English edition's printout converts to the same text
# and PDF but for its legend, a report without steps is named, a printout cut short
# converts with a note, a line of a million characters goes on over pages,
# what is not a printout is refused with status 2; and the PDF as a reader
# sees it: qpdf finds it sound, a page of known text draws each character
# with the glyph that FreeType maps it to in the system's font, its words
# have ink where they stand, and its document information holds the
# reports' times, its creation date (SOURCE_DATE_EPOCH when set) and language.
# Usage: bash printout.sh PROGRAM (slidercrank-printout is beside it)
set -euo pipefail

program=$(realpath "$1")
printout=$(dirname "$program")/slidercrank-printout
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in iconv pdftotext pdfinfo pdftoppm qpdf mutool python3 fc-match; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
[ -x "$printout" ] || fail "no $printout"

# Keys for passes that each print their report: the title's Enter, then per
# pass the ten values, the confirmation, Enter at the print question, and a
# key at the final question (Enter: again; Esc after the last pass).
keys() {
  printf '\n'
  local pass n=$#
  for pass in "$@"; do
    local v
    for v in $pass; do printf '%s\n' "$v"; done
    printf '\n\n'
    n=$((n - 1))
    if [ "$n" -gt 0 ]; then printf '\n'; else printf '\033'; fi
  done
}
# Prints the passes' reports into the printer file $1 (appending).
print_passes() {
  local prn=$1
  shift
  local status=0
  keys "$@" | (cd "$work" && SLIDERCRANK_VIDEO=headless SLIDERCRANK_PRINTER="$prn" "$program" >/dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "slidercrank ended with $status, not 1 (Esc at the final question)"
}
iconv_lf() { iconv -f CP866 -t UTF-8 "$1" | sed 's/\r$//'; }

five="1 2 0.2 0.5 -0.2 1.5 0.1 1 0.5 0.1"     # steps t = 0.1 .. 0.5
twenty="1 2 0.2 0.5 -0.2 1.5 0.1 1 2 0.1"     # t = 0.1 .. 2
none="1 2 0.2 0.5 -0.2 1.5 0.1 0 1 0.1"       # E = 0: every step skipped, the legend alone

# (b) Three passes: the text equals iconv's, to a file and to standard output.
print_passes "$work/three.prn" "$five" "$none" "$twenty"
[ "$(grep -c $'^t=' "$work/three.prn")" -eq 25 ] || fail "the three passes did not print 25 blocks"
"$printout" --text "$work/three.txt" "$work/three.prn" 2>"$work/err" || fail "--text failed: $(cat "$work/err")"
# The pass with E = 0 printed no block: a note names its report, nothing else.
[ "$(cat "$work/err")" = "slidercrank-printout: note: $work/three.prn: report 2 has no time steps (its printout is the legend alone)" ] ||
  fail "not the one note of a report without steps: $(cat "$work/err")"
cmp -s "$work/three.txt" <(iconv_lf "$work/three.prn") || fail "--text differs from iconv"
"$printout" --text - "$work/three.prn" 2>/dev/null | cmp -s - "$work/three.txt" || fail "--text - differs from --text FILE"
[ "$(grep -c 'Краткая справка' "$work/three.txt")" -eq 3 ] || fail "not three legends in the text"
# In the PDF the pass without steps gets a page of plots that says so.
"$printout" --pdf "$work/three.pdf" "$work/three.prn" || fail "--pdf of three passes failed"
noted=()
for p in $(seq 1 "$(pdfinfo "$work/three.pdf" | sed -n 's/^Pages: *//p')"); do
  page=$(pdftotext -f "$p" -l "$p" "$work/three.pdf" -)
  if grep -q 'this report has no time steps' <<<"$page"; then
    grep -q 'report 2 of 3: plots against t' <<<"$page" || fail "the note of no time steps is on page $p: $page"
    noted+=("$p")
  fi
done
[ "${#noted[@]}" -eq 1 ] || fail "the note of no time steps is on ${#noted[@]} pages"

# (c) Two passes as a PDF: the legend and every block's values come back.
print_passes "$work/two.prn" "$five" "$twenty"
"$printout" --pdf "$work/two.pdf" --text "$work/two.txt" "$work/two.prn" 2>"$work/err" ||
  fail "--pdf failed: $(cat "$work/err")"
# 5 blocks and the legend fill one page, 20 blocks two (11 blocks to a page);
# each report's table is followed by one page of plots.
pages=$(pdfinfo "$work/two.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 5 ] || fail "the PDF has $pages pages, not 5"
pdftotext -layout "$work/two.pdf" "$work/pdf.txt"
sed 's/^ *//; s/ *$//' "$work/pdf.txt" >"$work/pdf-lines.txt"
missing=$(grep -v '^-*$' "$work/two.txt" | sort -u | grep -Fxv -f "$work/pdf-lines.txt" || true)
[ -z "$missing" ] || fail "lines of the printout missing from the PDF: $(head -3 <<<"$missing")"
[ "$(grep -c '^Краткая справка: Точка С движется по шатуну АВ; w1 угловая скорость шатуна ОА;$' "$work/pdf-lines.txt")" -eq 2 ] ||
  fail "the PDF does not hold the legend twice"
[ "$(grep -c '^t=' "$work/pdf-lines.txt")" -eq 25 ] || fail "the PDF does not hold 25 blocks"
# No block is split: every page that starts a block ends it.
for p in $(seq 1 "$pages"); do
  page=$(pdftotext -layout -f "$p" -l "$p" "$work/two.pdf" -)
  starts=$(grep -c '^ *t=' <<<"$page" || true)
  ends=$(grep -c '^ *Wcor=' <<<"$page" || true)
  [ "$starts" -eq "$ends" ] || fail "page $p: $starts blocks begin, $ends end"
  grep -q "page $p of $pages" <<<"$page" || fail "page $p has no page number"
done
for p in 2 5; do
  page=$(pdftotext -f "$p" -l "$p" "$work/two.pdf" -)
  for word in "Velocity and acceleration of B and M" "Coriolis" Vb Vm Wb Wm Wmt Wmn Vrc Vc Wrc Wcor Wc; do
    grep -qw -- "$word" <<<"$page" || fail "page $p has no plot with \"$word\""
  done
done

# (c') The same two passes in English (SLIDERCRANK_LANGUAGE=en): the text and
# the PDF are the Russian ones but for the legend's four lines of words, in
# English in each report.
SLIDERCRANK_LANGUAGE=en print_passes "$work/two-en.prn" "$five" "$twenty"
"$printout" --pdf "$work/two-en.pdf" --text "$work/two-en.txt" "$work/two-en.prn" 2>"$work/err" ||
  fail "the English printout failed: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "notes on the English printout: $(cat "$work/err")"
LC_ALL=C grep -q $'[\x80-\xff]' "$work/two-en.prn" && fail "a byte outside ASCII in the English printout"
english_lines() { diff "$work/two.txt" "$work/two-en.txt" | sed -n "s/^$1 //p" || true; }
english_legend=$(english_lines '>' | sort | uniq -c | sed 's/^ *//')
{ [ "$(wc -l <<<"$english_legend")" -eq 4 ] && ! grep -qv '^2 ' <<<"$english_legend" &&
  grep -q '^2 Notes: point C moves along connecting rod AB;' <<<"$english_legend"; } ||
  fail "the English text is not the Russian one with four English legend lines per report: $english_legend"
[ "$(english_lines '<' | wc -l)" -eq 8 ] || fail "more than the legends differ"
[ "$(pdfinfo "$work/two-en.pdf" | sed -n 's/^Pages: *//p')" = 5 ] || fail "the English PDF has other pages"
legend_words() { grep -v -e 'Краткая справка\|угловая скорость шатуна\|ускорение Кориолиса\|проекции вектора' -e '^Notes: \|^w2-angular \|^Src-path \|^Vcx1,Vcy1- x,y'; }
pdftotext -layout "$work/two-en.pdf" - | sed 's/^ *//; s/ *$//' >"$work/pdf-en-lines.txt"
cmp -s <(legend_words <"$work/pdf-lines.txt") <(legend_words <"$work/pdf-en-lines.txt") ||
  fail "the English PDF differs from the Russian one beyond the legend"
[ "$(grep -cxF -f <(english_lines '>') "$work/pdf-en-lines.txt")" -eq 8 ] ||
  fail "the English PDF does not hold the English legend twice"

# (d) A printout cut inside a block converts as far as it goes, with a note;
# so does one that a later run appended a report to.
size=$(stat -c %s "$work/two.prn")
head -c $((size / 3)) "$work/two.prn" >"$work/cut.prn"
"$printout" --text "$work/cut.txt" --pdf "$work/cut.pdf" "$work/cut.prn" 2>"$work/err" ||
  fail "the cut printout failed: $(cat "$work/err")"
{ [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'note: .*cut short (report 2 ends inside step block' "$work/err"; } ||
  fail "no one-line note for the cut printout: $(cat "$work/err")"
cmp -s "$work/cut.txt" <(iconv_lf "$work/cut.prn") || fail "the cut printout's text differs from iconv"
pdfinfo "$work/cut.pdf" >/dev/null || fail "the cut printout's PDF is unreadable"
grep -q 'cut short' <(pdftotext "$work/cut.pdf" -) || fail "the cut printout's PDF does not say it was cut"
print_passes "$work/cut.prn" "$five"
"$printout" --text "$work/cut2.txt" "$work/cut.prn" 2>"$work/err" || fail "cut + appended failed: $(cat "$work/err")"
grep -q 'report 2 ends inside step block' "$work/err" || fail "no note for cut + appended: $(cat "$work/err")"
cmp -s "$work/cut2.txt" <(iconv_lf "$work/cut.prn") || fail "the text of cut + appended differs from iconv"
[ "$(grep -c 'Краткая справка' "$work/cut2.txt")" -eq 2 ] || fail "cut + appended: not two legends"

# (e) A line of a million characters (a value of a million digits) goes on
# over pages in the PDF: every character is on a page, and nothing is
# drawn below the text frame but the page number.
LC_ALL=C awk -v n=1000000 'BEGIN { d = "7"; while (length(d) < n) d = d d; d = substr(d, 1, n) }
  NR == 2 { sub(/ fi1=[-0-9.]*/, " fi1=" d ".00") } { printf "%s\n", $0 }' "$here/../fixtures/report_short.prn" \
  >"$work/huge.prn"
[ "$(head -2 "$work/huge.prn" | tail -1 | wc -c)" -gt 1000000 ] || fail "no line of a million characters"
"$printout" --pdf "$work/huge.pdf" "$work/huge.prn" || fail "the PDF of a long line failed"
chars() { tr -d ' \r\n\f'; }
pages=$(pdfinfo "$work/huge.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -gt 100 ] || fail "the long line is not on over 100 pages"
# The pages of the table: all but the last, the plots.
pdftotext -layout -l $((pages - 1)) "$work/huge.pdf" - | tr -d '\f' | grep -v -e '^ *slidercrank printout, report 1 of 1$' -e '^ *page [0-9]* of [0-9]*$' \
  -e '^ *\[continued \(on the next\|from the previous\) page\]$' | chars >"$work/huge-pdf.txt"
iconv_lf "$work/huge.prn" | chars | cmp -s - "$work/huge-pdf.txt" || fail "the PDF lacks characters of the long line"
# Per page the words that reach below 800 pt from the top: the four of "page N of M".
low=$(pdftotext -bbox "$work/huge.pdf" - | awk '
  /<page / { if (n) print words; n++; words = 0 }
  /<word / { match($0, /yMax="[0-9.]*"/); if (substr($0, RSTART + 6, RLENGTH - 7) + 0 > 800) words++ }
  END { print words }' | sort -u | tr '\n' ' ')
[ "$low" = "4 " ] || fail "words below the text frame: $low per page"

# (f) The PDF as a reader sees it. Every PDF so far passes qpdf's check.
for f in three two cut huge; do
  qpdf --check "$work/$f.pdf" >"$work/qpdf" 2>&1 || fail "qpdf --check $f.pdf: $(tail -3 "$work/qpdf")"
done
# The first page of the short report is known text: the page's head, the
# report's lines and the page number. Each character drawn is the font's own
# glyph for it, as FreeType maps it in the font that fontconfig finds.
sees=$here/lib/pdf_sees.py
short=$here/../fixtures/report_short.prn
SOURCE_DATE_EPOCH=1767225600 "$printout" --pdf "$work/short.pdf" "$short" || fail "--pdf of the short report failed"
{ iconv_lf "$short"; echo "slidercrank printout, report 1 of 1"; echo "page 1 of 2"; } >"$work/short-page1.txt"
mutool trace "$work/short.pdf" 1 >"$work/short-trace.xml" 2>/dev/null || fail "mutool trace failed"
python3 "$sees" glyphs "$work/short-trace.xml" "$(fc-match -f '%{file}' 'DejaVu Sans Mono')" "$work/short-page1.txt"
# Rendered, every word of the known page and of a page of plots has ink in its box.
for p in 1 2; do
  pdftoppm -r 144 -gray -f "$p" -l "$p" "$work/short.pdf" "$work/page"
  pdftotext -bbox -f "$p" -l "$p" "$work/short.pdf" "$work/page-$p.html"
  python3 "$sees" ink "$work/page-$p.pgm" 144 "$work/page-$p.html"
done
# Document information: a title with the reports' times, the creation date
# from SOURCE_DATE_EPOCH (so that a conversion repeats byte for byte), the
# language, and an /ID in the trailer.
[ "$(pdfinfo "$work/two.pdf" | sed -n 's/^Title: *//p')" = \
  "slidercrank printout, 2 reports: t=0.10 to 0.50, 5 steps; t=0.10 to 2.00, 20 steps" ] ||
  fail "title: $(pdfinfo "$work/two.pdf" | grep Title)"
[ "$(pdfinfo -isodates "$work/short.pdf" | sed -n 's/^CreationDate: *//p')" = 2026-01-01T00:00:00Z ] ||
  fail "creation date: $(pdfinfo -isodates "$work/short.pdf" | grep CreationDate)"
SOURCE_DATE_EPOCH=1767225600 "$printout" --pdf "$work/short2.pdf" "$short"
cmp -s "$work/short.pdf" "$work/short2.pdf" || fail "the same SOURCE_DATE_EPOCH gives two different files"
[ "$(mutool show "$work/short.pdf" trailer/Root/Lang 2>/dev/null)" = "(en)" ] || fail "no /Lang (en)"
[[ "$(mutool show "$work/short.pdf" trailer/ID 2>/dev/null)" =~ ^\[\ *\<[0-9A-F]{32}\>\ *\<[0-9A-F]{32}\>\ *\]$ ]] ||
  fail "no trailer /ID: $(mutool show "$work/short.pdf" trailer/ID 2>&1)"

# Not a printout: status 2 and one line on standard error.
: >"$work/empty.prn"
printf 'hello\r\n' >"$work/hello.prn"
for f in empty.prn hello.prn two.pdf; do
  status=0
  "$printout" --text "$work/out.txt" "$work/$f" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$f: status $status, not 2"
  { [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'not a printout' "$work/err"; } || fail "$f: $(cat "$work/err")"
done

# Arguments: standard input, --help, --version, and what is wrong.
"$printout" --text - - <"$work/two.prn" | cmp -s - "$work/two.txt" || fail "standard input differs"
"$printout" --help | grep -q '^Usage: slidercrank-printout' || fail "--help"
version=$(sed -n 's/^project(slidercrank VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
[ "$("$printout" --version)" = "slidercrank-printout $version" ] || fail "--version: $("$printout" --version)"
for args in "" "--bogus x.prn" "--text" "--pdf a.pdf" "a.prn b.prn" "--text - --pdf - a.prn" "--text a --text b c"; do
  status=0
  # shellcheck disable=SC2086
  "$printout" $args >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "arguments '$args': status $status, not 2"
  grep -q 'slidercrank-printout' "$work/err" || fail "arguments '$args': no usage or message on standard error"
done
status=0
"$printout" "$work/no-such.prn" 2>"$work/err" || status=$?
{ [ "$status" -eq 2 ] && grep -q 'cannot read' "$work/err"; } || fail "a missing file: status $status"
echo "PASS: slidercrank-printout: text, PDF, cut and refused printouts"
