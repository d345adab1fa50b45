// psf2c: turns a PC screen font (PSF1 or PSF2, with its Unicode table) into a
// C++ table of 256 glyphs, one for each code page 866 byte.
//
//   psf2c FONT.psf NAME HEIGHT OUT.h OUT.cpp
//
// writes `extern const uint8_t NAME[256][HEIGHT];` into OUT.h and the data into
// OUT.cpp. Each glyph row is one byte, the leftmost pixel in the high bit; the
// font must be 8 pixels wide and HEIGHT rows high.
//
// A few characters of the code page are missing from the Cyrillic console
// fonts; they are made from glyphs the font does have (see kFallbacks). Any
// byte still without a glyph (the control codes 00-1F and 7F, and the square
// root sign) is left blank; a comment of OUT.cpp lists those bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

struct Font {
  int glyphCount = 0;
  int height = 0;
  int width = 0;
  int bytesPerGlyph = 0;
  std::vector<uint8_t> glyphs;
  std::map<char32_t, int> glyphOf;  // code point -> first glyph listing it
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "psf2c: %s\n", message.c_str());
  std::exit(1);
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 | uint32_t{d[at + 3]} << 24;
}

void Note(Font& font, char32_t cp, int glyph) { font.glyphOf.emplace(cp, glyph); }

// PSF1: 4-byte header; the table lists 16-bit code points per glyph, 0xFFFF
// ends a glyph's list, 0xFFFE starts its combining sequences (not used here).
Font ReadPsf1(const std::vector<uint8_t>& d) {
  Font font;
  const uint8_t mode = d[2];
  font.glyphCount = (mode & 0x01) ? 512 : 256;
  font.height = d[3];
  font.width = 8;
  font.bytesPerGlyph = font.height;
  const size_t dataEnd = 4 + size_t(font.glyphCount) * font.bytesPerGlyph;
  if (d.size() < dataEnd) Fail("truncated PSF1 glyph data");
  font.glyphs.assign(d.begin() + 4, d.begin() + static_cast<long>(dataEnd));
  if (!(mode & 0x06)) Fail("PSF1 font has no Unicode table");
  size_t at = dataEnd;
  for (int g = 0; g < font.glyphCount; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) Fail("truncated PSF1 Unicode table");
      const char32_t u = d[at] | d[at + 1] << 8;
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) {
        inSequence = true;
        continue;
      }
      if (!inSequence) Note(font, u, g);
    }
  }
  return font;
}

// PSF2: 32-byte header; the table is UTF-8, 0xFF ends a glyph's list and 0xFE
// starts its sequences.
Font ReadPsf2(const std::vector<uint8_t>& d) {
  if (d.size() < 32) Fail("truncated PSF2 header");
  Font font;
  const uint32_t headerSize = Le32(d, 8);
  const uint32_t flags = Le32(d, 12);
  font.glyphCount = static_cast<int>(Le32(d, 16));
  font.bytesPerGlyph = static_cast<int>(Le32(d, 20));
  font.height = static_cast<int>(Le32(d, 24));
  font.width = static_cast<int>(Le32(d, 28));
  const size_t dataEnd = headerSize + size_t(font.glyphCount) * font.bytesPerGlyph;
  if (d.size() < dataEnd) Fail("truncated PSF2 glyph data");
  font.glyphs.assign(d.begin() + headerSize, d.begin() + static_cast<long>(dataEnd));
  if (!(flags & 1)) Fail("PSF2 font has no Unicode table");
  size_t at = dataEnd;
  for (int g = 0; g < font.glyphCount; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at >= d.size()) Fail("truncated PSF2 Unicode table");
      const uint8_t c = d[at];
      if (c == 0xFF) {
        ++at;
        break;
      }
      if (c == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      const Utf8Char u = DecodeUtf8({reinterpret_cast<const char*>(d.data() + at), d.size() - at});
      if (u.status == Utf8Status::Cut) Fail("truncated UTF-8 in PSF2 Unicode table");
      if (u.status == Utf8Status::Malformed) Fail("malformed UTF-8 in PSF2 Unicode table");
      at += u.length;
      if (!inSequence) Note(font, u.cp, g);
    }
  }
  return font;
}

// How a missing character is made from a glyph of the font.
enum class Derive { Same, Inverse, TopHalf, BottomHalf, LeftHalf, RightHalf };

struct Fallback {
  char32_t wanted;
  char32_t from;
  Derive how;
};

constexpr Fallback kFallbacks[] = {
    {0x2593, 0x2591, Derive::Inverse},     // dark shade: light shade inverted
    {0x2580, 0x2588, Derive::TopHalf},     // upper half block
    {0x2584, 0x2588, Derive::BottomHalf},  // lower half block
    {0x258C, 0x2588, Derive::LeftHalf},    // left half block
    {0x2590, 0x2588, Derive::RightHalf},   // right half block
    {0x2219, 0x00B7, Derive::Same},        // bullet operator: middle dot
};

// The glyph of a code point as `height` rows, or false when there is none.
bool GlyphFor(const Font& font, char32_t cp, int height, std::vector<uint8_t>& rows) {
  auto it = font.glyphOf.find(cp);
  if (it != font.glyphOf.end()) {
    const uint8_t* g = &font.glyphs[size_t(it->second) * font.bytesPerGlyph];
    rows.assign(g, g + height);
    return true;
  }
  for (const Fallback& f : kFallbacks) {
    if (f.wanted != cp || !GlyphFor(font, f.from, height, rows)) continue;
    for (int r = 0; r < height; ++r) {
      uint8_t& b = rows[size_t(r)];
      switch (f.how) {
        case Derive::Same: break;
        case Derive::Inverse: b = static_cast<uint8_t>(~b); break;
        case Derive::TopHalf: b = r < height / 2 ? b : 0; break;
        case Derive::BottomHalf: b = r >= height / 2 ? b : 0; break;
        case Derive::LeftHalf: b &= 0xF0; break;
        case Derive::RightHalf: b &= 0x0F; break;
      }
    }
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) Fail("usage: psf2c FONT.psf NAME HEIGHT OUT.h OUT.cpp");
  const std::string name = argv[2];
  const int height = std::atoi(argv[3]);

  std::ifstream in(argv[1], std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + argv[1]);
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  Font font;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    font = ReadPsf1(data);
  } else if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86) {
    font = ReadPsf2(data);
  } else {
    Fail("not a PSF font");
  }
  if (font.width != 8) Fail("font is not 8 pixels wide");
  if (font.height != height) Fail("font is " + std::to_string(font.height) + " rows high, not " + argv[3]);

  std::string missing;
  std::string body;
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = Cp866ToUnicode(static_cast<uint8_t>(b));
    std::vector<uint8_t> rows;
    const bool found = GlyphFor(font, cp, height, rows);
    if (!found) rows.assign(size_t(height), 0);
    char line[128];
    std::snprintf(line, sizeof line, "    /* %02X U+%04X */ {", b, static_cast<unsigned>(cp));
    body += line;
    for (int row = 0; row < height; ++row) {
      std::snprintf(line, sizeof line, "%s0x%02X", row ? ", " : "", unsigned{rows[size_t(row)]});
      body += line;
    }
    body += "},\n";
    if (!found) {
      std::snprintf(line, sizeof line, " %02X", b);
      missing += line;
    }
  }

  std::ofstream header(argv[4]);
  header << "// Generated by psf2c from " << argv[1] << ". Do not edit.\n"
         << "#pragma once\n\n#include <cstdint>\n\n"
         << "// One glyph per code page 866 byte, " << height << " rows; the leftmost pixel is the high bit.\n"
         << "extern const uint8_t " << name << "[256][" << height << "];\n";
  std::ofstream source(argv[5]);
  source << "// Generated by psf2c from " << argv[1] << ". Do not edit.\n"
         << "// Bytes without a glyph in the font (left blank):" << (missing.empty() ? " none" : missing) << "\n"
         << "#include <cstdint>\n\n"
         << "extern const uint8_t " << name << "[256][" << height << "];\n"
         << "const uint8_t " << name << "[256][" << height << "] = {\n"
         << body << "};\n";
  if (!header || !source) Fail("cannot write the output files");
  return 0;
}
