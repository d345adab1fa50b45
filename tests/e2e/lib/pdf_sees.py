#!/usr/bin/env python3
"""A PDF page as a reader sees it.

pdf_sees.py glyphs TRACE FONT EXPECTED
    TRACE is `mutool trace` of one page. The characters it draws, in order,
    must be the text of the file EXPECTED (UTF-8, line ends left out), and
    each must be drawn with the glyph that FreeType maps it to in FONT.
pdf_sees.py ink PGM DPI BBOX
    PGM is the page rendered in grey at DPI (pdftoppm -gray), BBOX its words
    (pdftotext -bbox): every word's box must hold dark pixels.
"""
import ctypes
import html
import re
import sys


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)  # quiet when all is well


def freetype_map(font):
    ft = ctypes.CDLL("libfreetype.so.6")
    library, face = ctypes.c_void_p(), ctypes.c_void_p()
    if ft.FT_Init_FreeType(ctypes.byref(library)) != 0:
        fail("FreeType does not start")
    ft.FT_New_Face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_long, ctypes.c_void_p]
    if ft.FT_New_Face(library, font.encode(), 0, ctypes.byref(face)) != 0:
        fail(f"FreeType cannot read {font}")
    ft.FT_Get_Char_Index.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    ft.FT_Get_Char_Index.restype = ctypes.c_uint
    return lambda ch: ft.FT_Get_Char_Index(face, ord(ch))


def glyphs(trace, font, expected):
    drawn = [(html.unescape(u), int(g)) for u, g in re.findall(r'<g unicode="([^"]*)" glyph="(\d+)"', open(trace).read())]
    text = "".join(u for u, _ in drawn)
    want = open(expected, encoding="utf-8").read().replace("\n", "")
    if text != want:
        fail(f"the page draws {text[:80]!r}..., not {want[:80]!r}...")
    glyph_of = freetype_map(font)
    wrong = sorted({(u, g, glyph_of(u)) for u, g in drawn if g != glyph_of(u)})
    if wrong:
        fail("characters drawn with other glyphs than the font's (char, drawn, font's): " + repr(wrong[:5]))


def ink(pgm, dpi, bbox):
    data = open(pgm, "rb").read()
    fields = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[fields.end():]
    scale = float(dpi) / 72
    words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                       open(bbox, encoding="utf-8").read())
    if not words:
        fail("no words on the page")
    blank = []
    for x0, y0, x1, y1, word in words:
        left, top = int(float(x0) * scale), int(float(y0) * scale)
        right, bottom = min(width, int(float(x1) * scale) + 1), min(height, int(float(y1) * scale) + 1)
        dark = sum(1 for y in range(top, bottom) for p in pixels[y * width + left:y * width + right] if p < 128)
        if dark == 0:
            blank.append(html.unescape(word))
    if blank:
        fail(f"{len(blank)} of {len(words)} words have no ink: {blank[:5]}")


if __name__ == "__main__":
    command, *args = sys.argv[1:]
    {"glyphs": glyphs, "ink": ink}[command](*args)
