// A TrueType font file, read for embedding in a PDF: its metrics, the glyph
// of a character, and a subset of its glyphs as a font file of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TrueTypeFont {
  std::string file;  // the whole file
  struct Table {
    uint32_t offset = 0, length = 0;
  };
  Table head, hhea, maxp, hmtx, loca, glyf, cmap, os2, cvt, fpgm, prep;
  int unitsPerEm = 1000;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int ascent = 0, descent = 0, capHeight = 0;
  int glyphs = 0;
  int longHorMetrics = 0;
  bool longLoca = false;
};

// Reads the font at `index` of a font file (a collection holds several).
// False, with the reason, when it is not a TrueType font with outlines.
bool ReadTrueType(const std::string& path, int index, TrueTypeFont& font, std::string& error);

// The glyph of a character; 0 (the missing glyph) when the font has none.
uint16_t TrueTypeGlyph(const TrueTypeFont& font, char32_t cp);
// A glyph's advance in font units.
int TrueTypeAdvance(const TrueTypeFont& font, uint16_t glyph);

// A font file of the same glyph numbers that holds the outlines of `glyphs`
// (and of the glyphs they are made of) only.
std::string TrueTypeSubset(const TrueTypeFont& font, const std::vector<uint16_t>& glyphs);
