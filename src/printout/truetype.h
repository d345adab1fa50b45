// A TrueType font file, read through FreeType for embedding in a PDF: its
// metrics, the glyph of a character, and a subset of its glyphs as a font
// file of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

struct FreeTypeRelease {
  void operator()(FT_LibraryRec_* library) const;
  void operator()(FT_FaceRec_* face) const;
};

struct TrueTypeFont {
  std::unique_ptr<FT_LibraryRec_, FreeTypeRelease> library;
  std::unique_ptr<FT_FaceRec_, FreeTypeRelease> face;  // released before the library
  // The tables a subset copies or rebuilds, as FreeType reads them.
  std::string head, hhea, maxp, hmtx, loca, glyf, os2, cvt, fpgm, prep;
  int unitsPerEm = 1000;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int ascent = 0, descent = 0, capHeight = 0;
  int glyphs = 0;
  bool longLoca = false;
};

// Reads the font at `index` of a font file (a collection holds several).
// False, with the reason naming the file, when it is not a TrueType font
// with outlines or FreeType finds it damaged (a table it had to refuse).
bool ReadTrueType(const std::string& path, int index, TrueTypeFont& font, std::string& error);

// The glyph of a character; 0 (the missing glyph) when the font has none.
uint16_t TrueTypeGlyph(const TrueTypeFont& font, char32_t cp);
// A glyph's advance in font units (0 when it cannot be read).
int TrueTypeAdvance(const TrueTypeFont& font, uint16_t glyph);
// True when the glyph has an outline that a subset carries: FreeType loads
// it with contours or components, and its bytes lie within the glyf table.
bool TrueTypeHasOutline(const TrueTypeFont& font, uint16_t glyph);

// A font file of the same glyph numbers that holds the outlines of `glyphs`
// (and of the glyphs they are made of) only.
std::string TrueTypeSubset(const TrueTypeFont& font, const std::vector<uint16_t>& glyphs);
