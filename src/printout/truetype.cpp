/*
 * Loads a TrueType font through FreeType and writes a smaller font file that holds only chosen
 * outlines. ReadTrueType must succeed first: it fills a TrueTypeFont with the open face, raw
 * copies of its tables and the metrics, and the other functions work from that. Questions about
 * characters, advances and components go to the face, while outline bytes are cut straight out of
 * the glyf copy at the offsets in loca. TrueTypeSubset keeps every glyph number, so numbers from
 * TrueTypeGlyph hold in the subset too. Loading a glyph overwrites the face's one glyph slot, even
 * though the font is passed as const.
 */
#include "printout/truetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <map>
#include <string_view>

void FreeTypeRelease::operator()(FT_LibraryRec_* library) const { FT_Done_FreeType(library); }
void FreeTypeRelease::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

namespace {

// Packs the first four characters with the first one highest, so that tags compare as numbers in
// the order of their letters. A shorter name needs its blank, as in "cvt ".
uint32_t Tag(const char* s) {
  return (uint32_t{static_cast<uint8_t>(s[0])} << 24) | (uint32_t{static_cast<uint8_t>(s[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(s[2])} << 8) | static_cast<uint8_t>(s[3]);
}

// Big-endian reads that give 0 outside the file.
uint32_t U8(std::string_view d, size_t at) { return at < d.size() ? static_cast<uint8_t>(d[at]) : 0; }
uint32_t U16(std::string_view d, size_t at) { return (U8(d, at) << 8) | U8(d, at + 1); }
uint32_t U32(std::string_view d, size_t at) { return (U16(d, at) << 16) | U16(d, at + 2); }

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}

// Sums big-endian 32-bit words modulo 2^32. A tail of one to three bytes counts as if padded with
// zeros, since U32 gives 0 past the end, so the sum matches the padded table in the file.
uint32_t CheckSum(std::string_view d) {
  uint32_t sum = 0;
  for (size_t i = 0; i < d.size(); i += 4) sum += U32(d, i);
  return sum;
}

// Where glyph g's outline stands in glyf: [begin, end).
bool GlyphRange(const TrueTypeFont& f, int g, uint32_t& begin, uint32_t& end) {
  std::string_view loca = f.loca;
  if (f.longLoca) {
    begin = U32(loca, 4 * static_cast<size_t>(g));
    end = U32(loca, 4 * static_cast<size_t>(g) + 4);
  } else {
    // Short offsets are stored halved: an entry of 288 means byte 576.
    begin = 2 * U16(loca, 2 * static_cast<size_t>(g));
    end = 2 * U16(loca, 2 * static_cast<size_t>(g) + 2);
  }
  // An empty range passes: begin equals end for a glyph without an outline.
  return begin <= end && end <= f.glyf.size();
}

// The glyphs a composite glyph is made of, as FreeType reads them.
void Components(const TrueTypeFont& f, int g, std::vector<uint16_t>& out) {
  FT_Face face = f.face.get();
  // Without recursion FreeType leaves a composite unresolved and lists its direct parts; deeper
  // ones are found when the caller visits those parts in turn.
  if (FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_RECURSE) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE)
    return;
  for (FT_UInt i = 0; i < face->glyph->num_subglyphs; ++i) {
    FT_Int index, arg1, arg2;
    FT_UInt flags;
    FT_Matrix transform;
    if (FT_Get_SubGlyph_Info(face->glyph, i, &index, &flags, &arg1, &arg2, &transform) == 0)
      out.push_back(static_cast<uint16_t>(index));
  }
}

// A table of the font as FreeType reads it (bounded by the table's length);
// empty when the font has none.
std::string SfntTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  // A length of 0 asks only for the table's size; the second call reads the bytes.
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return "";
  std::string table(length, '\0');
  if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(table.data()), &length) != 0) return "";
  return table;
}

}  // namespace

bool ReadTrueType(const std::string& path, int index, TrueTypeFont& font, std::string& error) {
  font = TrueTypeFont{};
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "cannot read the font " + path + ": FreeType does not start";
    return false;
  }
  // Owned from here on, so each later failure return releases it.
  font.library.reset(library);
  FT_Face face = nullptr;
  // When the font at a nonzero index cannot be opened, the first one in the file is taken instead.
  if (FT_New_Face(library, path.c_str(), index, &face) != 0 &&
      (index == 0 || FT_New_Face(library, path.c_str(), 0, &face) != 0)) {
    error = "cannot read the font " + path;
    return false;
  }
  font.face.reset(face);
  font.glyf = SfntTable(face, TTAG_glyf);
  font.loca = SfntTable(face, TTAG_loca);
  if (!FT_IS_SFNT(face) || font.glyf.empty() || font.loca.empty()) {
    error = "the font " + path + " has no TrueType outlines";
    return false;
  }
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  font.head = SfntTable(face, TTAG_head);
  font.hhea = SfntTable(face, TTAG_hhea);
  font.maxp = SfntTable(face, TTAG_maxp);
  font.hmtx = SfntTable(face, TTAG_hmtx);
  font.os2 = SfntTable(face, TTAG_OS2);
  font.cvt = SfntTable(face, TTAG_cvt);
  font.fpgm = SfntTable(face, TTAG_fpgm);
  font.prep = SfntTable(face, TTAG_prep);
  // TrueTypeSubset overwrites bytes 8 to 11 and 50 to 51 of head, which relies on this size check.
  if (head == nullptr || hhea == nullptr || font.head.size() < 54 || font.hhea.empty() || font.maxp.empty() ||
      font.hmtx.empty()) {
    error = "the font " + path + " lacks tables that a PDF needs";
    return false;
  }
  font.unitsPerEm = face->units_per_EM;
  font.xMin = head->xMin;
  font.yMin = head->yMin;
  font.xMax = head->xMax;
  font.yMax = head->yMax;
  font.longLoca = head->Index_To_Loc_Format == 1;
  font.ascent = hhea->Ascender;
  font.descent = hhea->Descender;
  // Only version 2 and later of OS/2 has a cap height, and FreeType marks an absent table with
  // version 0xFFFF; the ascent stands in otherwise.
  font.capHeight = os2 != nullptr && os2->version != 0xFFFF && os2->version >= 2 ? os2->sCapHeight : font.ascent;
  font.glyphs = static_cast<int>(face->num_glyphs);
  // FreeType drops a character map it finds damaged and reads on: such a
  // font is refused all the same.
  const std::string cmap = SfntTable(face, TTAG_cmap);
  // Bytes 2 and 3 of cmap hold its count of maps. Without a cmap the count reads as 0, and the
  // font is left to the Unicode check below.
  if (static_cast<uint32_t>(face->num_charmaps) < U16(cmap, 2)) {
    error = "the font " + path + " is damaged: a character map that FreeType refuses";
    return false;
  }
  // Glyph g ends where entry g + 1 begins, so loca needs one entry more than there are glyphs: 3
  // glyphs with long offsets take 16 bytes.
  const size_t locaEntries = font.loca.size() / (font.longLoca ? 4 : 2);
  if (font.unitsPerEm == 0 || font.glyphs == 0 || locaEntries < static_cast<size_t>(font.glyphs) + 1) {
    error = "the font " + path + " is damaged: its glyph table cannot be read";
    return false;
  }
  // The selection stays with the face, and TrueTypeGlyph depends on it to look characters up by
  // Unicode.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    error = "the font " + path + " has no Unicode character map";
    return false;
  }
  return true;
}

uint16_t TrueTypeGlyph(const TrueTypeFont& font, char32_t cp) {
  const FT_UInt glyph = FT_Get_Char_Index(font.face.get(), cp);
  return glyph < static_cast<FT_UInt>(font.glyphs) ? static_cast<uint16_t>(glyph) : 0;
}

int TrueTypeAdvance(const TrueTypeFont& font, uint16_t glyph) {
  FT_Fixed advance = 0;
  // Unscaled advances come in whole font units, not 16.16 fixed point, so a plain cast is enough.
  if (FT_Get_Advance(font.face.get(), glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return static_cast<int>(advance);
}

bool TrueTypeHasOutline(const TrueTypeFont& font, uint16_t glyph) {
  FT_Face face = font.face.get();
  uint32_t begin, end;
  if (!GlyphRange(font, glyph, begin, end) || begin == end) return false;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_RECURSE) != 0) return false;
  return face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE ? face->glyph->num_subglyphs > 0
                                                          : face->glyph->outline.n_contours > 0;
}

std::string TrueTypeSubset(const TrueTypeFont& font, const std::vector<uint16_t>& glyphs) {
  std::vector<bool> keep(static_cast<size_t>(font.glyphs), false);
  std::vector<uint16_t> todo = glyphs;
  // Glyph 0, the missing glyph, is kept whatever the caller asks for.
  todo.push_back(0);
  while (!todo.empty()) {
    const uint16_t g = todo.back();
    todo.pop_back();
    // Skipping glyphs already kept also ends the loop when composites refer to each other.
    if (g >= keep.size() || keep[g]) continue;
    keep[g] = true;
    Components(font, g, todo);
  }
  // The outlines of the kept glyphs, the others empty; long offsets.
  std::string glyf, loca;
  const std::string_view allGlyf = font.glyf;
  for (int g = 0; g < font.glyphs; ++g) {
    // Dropped glyphs get an offset too, equal to the next one, which marks them empty and leaves
    // the numbering intact.
    Put32(loca, static_cast<uint32_t>(glyf.size()));
    uint32_t begin, end;
    if (keep[static_cast<size_t>(g)] && GlyphRange(font, g, begin, end)) {
      glyf.append(allGlyf.substr(begin, end - begin));
      glyf.resize((glyf.size() + 3) & ~size_t{3}, '\0');
    }
  }
  Put32(loca, static_cast<uint32_t>(glyf.size()));
  std::string head = font.head;
  head[8] = head[9] = head[10] = head[11] = '\0';  // checkSumAdjustment, set below
  head[50] = '\0';
  head[51] = '\1';  // long offsets in loca

  std::map<uint32_t, std::string> tables;  // by tag, in the order of the directory
  tables[Tag("glyf")] = std::move(glyf);
  tables[Tag("loca")] = std::move(loca);
  tables[Tag("head")] = head;
  // These tables can be copied unchanged because the glyph count and numbers stay the same. There
  // is no cmap among them, so the subset is addressed by glyph number.
  for (auto [name, table] : {std::pair{"hhea", &font.hhea}, {"maxp", &font.maxp}, {"hmtx", &font.hmtx},
                             {"OS/2", &font.os2}, {"cvt ", &font.cvt}, {"fpgm", &font.fpgm},
                             {"prep", &font.prep}}) {
    if (!table->empty()) tables[Tag(name)] = *table;
  }
  const uint32_t count = static_cast<uint32_t>(tables.size());
  // The largest power of two within the count, and its logarithm, for the directory's search
  // fields: 10 tables give 8 and 3, written as 128, 3 and 32.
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
    // The directory records the unpadded length, while offsets advance by the padded one. The loop
    // that writes the data must keep the same order and padding.
    Put32(out, static_cast<uint32_t>(data.size()));
    if (tag == Tag("head")) headOffset = offset;
    offset += static_cast<uint32_t>((data.size() + 3) & ~size_t{3});
  }
  for (auto& [tag, data] : tables) {
    out += data;
    out.resize((out.size() + 3) & ~size_t{3}, '\0');
  }
  // Taken while the field in head is still zero. The field lies on a four-byte boundary, so
  // storing the difference there brings the sum of the whole file to 0xB1B0AFBA.
  const uint32_t adjustment = 0xB1B0AFBAu - CheckSum(out);
  for (int i = 0; i < 4; ++i) out[headOffset + 8 + i] = static_cast<char>((adjustment >> (24 - 8 * i)) & 0xFF);
  return out;
}
