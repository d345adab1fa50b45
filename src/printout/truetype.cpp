#include "printout/truetype.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

uint32_t Tag(const char* s) {
  return (uint32_t{static_cast<uint8_t>(s[0])} << 24) | (uint32_t{static_cast<uint8_t>(s[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(s[2])} << 8) | static_cast<uint8_t>(s[3]);
}

// Big-endian reads that give 0 outside the file.
uint32_t U8(std::string_view d, size_t at) { return at < d.size() ? static_cast<uint8_t>(d[at]) : 0; }
uint32_t U16(std::string_view d, size_t at) { return (U8(d, at) << 8) | U8(d, at + 1); }
int S16(std::string_view d, size_t at) { return static_cast<int16_t>(static_cast<uint16_t>(U16(d, at))); }
uint32_t U32(std::string_view d, size_t at) { return (U16(d, at) << 16) | U16(d, at + 2); }

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}

uint32_t CheckSum(std::string_view d) {
  uint32_t sum = 0;
  for (size_t i = 0; i < d.size(); i += 4) sum += U32(d, i);
  return sum;
}

std::string_view TableData(const TrueTypeFont& f, const TrueTypeFont::Table& t) {
  return std::string_view(f.file).substr(t.offset, t.length);
}

// Where glyph g's outline stands in glyf: [begin, end).
bool GlyphRange(const TrueTypeFont& f, int g, uint32_t& begin, uint32_t& end) {
  std::string_view loca = TableData(f, f.loca);
  if (f.longLoca) {
    begin = U32(loca, 4 * static_cast<size_t>(g));
    end = U32(loca, 4 * static_cast<size_t>(g) + 4);
  } else {
    begin = 2 * U16(loca, 2 * static_cast<size_t>(g));
    end = 2 * U16(loca, 2 * static_cast<size_t>(g) + 2);
  }
  return begin <= end && end <= f.glyf.length;
}

// The glyphs a composite glyph is made of.
void Components(const TrueTypeFont& f, int g, std::vector<uint16_t>& out) {
  uint32_t begin, end;
  if (!GlyphRange(f, g, begin, end) || end - begin < 10) return;
  std::string_view glyph = TableData(f, f.glyf).substr(begin, end - begin);
  if (S16(glyph, 0) >= 0) return;  // a simple glyph
  size_t p = 10;
  while (p + 4 <= glyph.size()) {
    const uint32_t flags = U16(glyph, p);
    out.push_back(static_cast<uint16_t>(U16(glyph, p + 2)));
    p += 4 + ((flags & 0x0001) ? 4 : 2);  // the arguments: words or bytes
    if (flags & 0x0008) {
      p += 2;  // one scale
    } else if (flags & 0x0040) {
      p += 4;  // x and y scales
    } else if (flags & 0x0080) {
      p += 8;  // a two by two matrix
    }
    if (!(flags & 0x0020)) break;  // no more components
  }
}

}  // namespace

bool ReadTrueType(const std::string& path, int index, TrueTypeFont& font, std::string& error) {
  font = TrueTypeFont{};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = "cannot read the font " + path;
    return false;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) font.file.append(buffer, n);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) {
    error = "cannot read the font " + path;
    return false;
  }
  const std::string_view d = font.file;
  size_t dir = 0;
  if (U32(d, 0) == Tag("ttcf")) {
    if (index < 0 || static_cast<uint32_t>(index) >= U32(d, 8)) index = 0;
    dir = U32(d, 12 + 4 * static_cast<size_t>(index));
  }
  const uint32_t version = U32(d, dir);
  if (version != 0x00010000 && version != Tag("true")) {
    error = "the font " + path + " has no TrueType outlines";
    return false;
  }
  const uint32_t tables = U16(d, dir + 4);
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = dir + 12 + 16 * static_cast<size_t>(i);
    const uint32_t tag = U32(d, record);
    TrueTypeFont::Table t{U32(d, record + 8), U32(d, record + 12)};
    if (t.offset > d.size() || t.length > d.size() - t.offset) continue;
    for (auto [name, table] : {std::pair{"head", &font.head}, {"hhea", &font.hhea}, {"maxp", &font.maxp},
                               {"hmtx", &font.hmtx}, {"loca", &font.loca}, {"glyf", &font.glyf},
                               {"cmap", &font.cmap}, {"OS/2", &font.os2}, {"cvt ", &font.cvt},
                               {"fpgm", &font.fpgm}, {"prep", &font.prep}}) {
      if (tag == Tag(name)) *table = t;
    }
  }
  if (font.head.length < 54 || font.hhea.length < 36 || font.maxp.length < 6 || font.hmtx.length == 0 ||
      font.loca.length == 0 || font.glyf.length == 0 || font.cmap.length == 0) {
    error = "the font " + path + " lacks tables that a PDF needs";
    return false;
  }
  const std::string_view head = TableData(font, font.head), hhea = TableData(font, font.hhea);
  font.unitsPerEm = static_cast<int>(U16(head, 18));
  font.xMin = S16(head, 36);
  font.yMin = S16(head, 38);
  font.xMax = S16(head, 40);
  font.yMax = S16(head, 42);
  font.longLoca = S16(head, 50) == 1;
  font.ascent = S16(hhea, 4);
  font.descent = S16(hhea, 6);
  font.longHorMetrics = static_cast<int>(U16(hhea, 34));
  font.glyphs = static_cast<int>(U16(TableData(font, font.maxp), 4));
  font.capHeight = font.os2.length >= 90 && U16(TableData(font, font.os2), 0) >= 2
                       ? S16(TableData(font, font.os2), 88)
                       : font.ascent;
  const size_t locaEntries = font.loca.length / (font.longLoca ? 4 : 2);
  if (font.unitsPerEm == 0 || font.glyphs == 0 || font.longHorMetrics == 0 ||
      locaEntries < static_cast<size_t>(font.glyphs) + 1 ||
      font.hmtx.length < 4 * static_cast<size_t>(font.longHorMetrics)) {
    error = "the font " + path + " cannot be read";
    return false;
  }
  return true;
}

uint16_t TrueTypeGlyph(const TrueTypeFont& font, char32_t cp) {
  const std::string_view cmap = TableData(font, font.cmap);
  // The Unicode subtables: full range (format 12) before the basic plane (format 4).
  size_t format4 = 0, format12 = 0;
  const uint32_t count = U16(cmap, 2);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 4 + 8 * static_cast<size_t>(i);
    const uint32_t platform = U16(cmap, record), encoding = U16(cmap, record + 2);
    const uint32_t offset = U32(cmap, record + 4);
    if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
    const uint32_t format = U16(cmap, offset);
    if (format == 12 && format12 == 0) format12 = offset;
    if (format == 4 && format4 == 0) format4 = offset;
  }
  uint32_t glyph = 0;
  if (format12 != 0) {
    const uint32_t groups = U32(cmap, format12 + 12);
    for (uint32_t i = 0; i < groups; ++i) {
      const size_t g = format12 + 16 + 12 * static_cast<size_t>(i);
      if (cp >= U32(cmap, g) && cp <= U32(cmap, g + 4)) {
        glyph = U32(cmap, g + 8) + (cp - U32(cmap, g));
        break;
      }
    }
  } else if (format4 != 0 && cp <= 0xFFFF) {
    const size_t segments = U16(cmap, format4 + 6) / 2;
    const size_t ends = format4 + 14, starts = ends + 2 * segments + 2;
    const size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    for (size_t i = 0; i < segments; ++i) {
      if (cp > U16(cmap, ends + 2 * i)) continue;
      const uint32_t start = U16(cmap, starts + 2 * i);
      if (cp < start) break;
      const uint32_t delta = U16(cmap, deltas + 2 * i), range = U16(cmap, ranges + 2 * i);
      if (range == 0) {
        glyph = (cp + delta) & 0xFFFF;
      } else {
        const uint32_t g = U16(cmap, ranges + 2 * i + range + 2 * (cp - start));
        glyph = g == 0 ? 0 : (g + delta) & 0xFFFF;
      }
      break;
    }
  }
  return glyph < static_cast<uint32_t>(font.glyphs) ? static_cast<uint16_t>(glyph) : 0;
}

int TrueTypeAdvance(const TrueTypeFont& font, uint16_t glyph) {
  const int metric = std::min<int>(glyph, font.longHorMetrics - 1);
  return static_cast<int>(U16(TableData(font, font.hmtx), 4 * static_cast<size_t>(metric)));
}

std::string TrueTypeSubset(const TrueTypeFont& font, const std::vector<uint16_t>& glyphs) {
  std::vector<bool> keep(static_cast<size_t>(font.glyphs), false);
  std::vector<uint16_t> todo = glyphs;
  todo.push_back(0);
  while (!todo.empty()) {
    const uint16_t g = todo.back();
    todo.pop_back();
    if (g >= keep.size() || keep[g]) continue;
    keep[g] = true;
    Components(font, g, todo);
  }
  // The outlines of the kept glyphs, the others empty; long offsets.
  std::string glyf, loca;
  const std::string_view allGlyf = TableData(font, font.glyf);
  for (int g = 0; g < font.glyphs; ++g) {
    Put32(loca, static_cast<uint32_t>(glyf.size()));
    uint32_t begin, end;
    if (keep[static_cast<size_t>(g)] && GlyphRange(font, g, begin, end)) {
      glyf.append(allGlyf.substr(begin, end - begin));
      glyf.resize((glyf.size() + 3) & ~size_t{3}, '\0');
    }
  }
  Put32(loca, static_cast<uint32_t>(glyf.size()));
  std::string head(TableData(font, font.head));
  head[8] = head[9] = head[10] = head[11] = '\0';  // checkSumAdjustment, set below
  head[50] = '\0';
  head[51] = '\1';  // long offsets in loca

  std::map<uint32_t, std::string> tables;  // by tag, in the order of the directory
  tables[Tag("glyf")] = std::move(glyf);
  tables[Tag("loca")] = std::move(loca);
  tables[Tag("head")] = head;
  for (auto [name, table] : {std::pair{"hhea", &font.hhea}, {"maxp", &font.maxp}, {"hmtx", &font.hmtx},
                             {"OS/2", &font.os2}, {"cvt ", &font.cvt}, {"fpgm", &font.fpgm},
                             {"prep", &font.prep}}) {
    if (table->length > 0) tables[Tag(name)] = std::string(TableData(font, *table));
  }
  const uint32_t count = static_cast<uint32_t>(tables.size());
  uint32_t power = 1, log = 0;
  while (power * 2 <= count) power *= 2, ++log;
  std::string out;
  Put32(out, 0x00010000);
  Put16(out, count);
  Put16(out, power * 16);
  Put16(out, log);
  Put16(out, count * 16 - power * 16);
  uint32_t offset = 12 + 16 * count;
  size_t headOffset = 0;
  for (auto& [tag, data] : tables) {
    Put32(out, tag);
    Put32(out, CheckSum(data));
    Put32(out, offset);
    Put32(out, static_cast<uint32_t>(data.size()));
    if (tag == Tag("head")) headOffset = offset;
    offset += static_cast<uint32_t>((data.size() + 3) & ~size_t{3});
  }
  for (auto& [tag, data] : tables) {
    out += data;
    out.resize((out.size() + 3) & ~size_t{3}, '\0');
  }
  const uint32_t adjustment = 0xB1B0AFBAu - CheckSum(out);
  for (int i = 0; i < 4; ++i) out[headOffset + 8 + i] = static_cast<char>((adjustment >> (24 - 8 * i)) & 0xFF);
  return out;
}
