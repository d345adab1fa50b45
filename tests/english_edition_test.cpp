// The English edition against the Russian one, on a table of runs: the same
// statuses, output, CSV, numbers and timing; every English screen line in
// the cells, row, column and colours of the Russian line it replaces, read
// back from the text snapshots and the pictures; no Cyrillic letter left on
// a screen or in the printout; the converter's reader takes both printouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "font8x8.h"
#include "platform/cp866.h"
#include "printout/printout.h"
#include "test_support.h"
#include "texts/texts.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kValues = {"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "1", "0.5", "0.1"};

// A run in both languages, with every output.
struct Edition {
  ProgramResult result;
  std::string dir;
  std::string File(const std::string& name) const { return ReadFile(dir + "/" + name); }
};

Edition RunIn(const char* language, const std::string& keys) {
  Edition e;
  e.dir = MakeTempDir();
  e.result = RunSlidercrank({keys,
                             {{"SLIDERCRANK_LANGUAGE", language},
                              {"SLIDERCRANK_SNAPSHOTS", e.dir + "/shots"},
                              {"SLIDERCRANK_FRAMES", e.dir + "/frames"},
                              {"SLIDERCRANK_PRINTER", e.dir + "/printout"},
                              {"SLIDERCRANK_CSV", e.dir + "/data.csv"},
                              {"SLIDERCRANK_TRACE", e.dir + "/trace"}}});
  return e;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) rows.push_back(text.substr(at, end - at));
  return rows;
}

// The trace with the byte counts of the print statements left out: the
// legend's lines differ in length between the languages.
std::string WithoutPrintSizes(const std::string& trace) {
  std::string out;
  for (const TraceLine& line : TraceLines(trace))
    out += std::to_string(line.time) + " " + (line.event.starts_with("print ") ? "print" : line.event) + "\n";
  return out;
}

// --- text screens -------------------------------------------------------------

// An English text screen against the Russian one at the same moment: each
// English character stands within the cells of the Russian row's text, in
// its colour; what was typed after a label stands where it stood; nothing
// but ASCII.
void ExpectTextScreenFits(const std::string& name, const std::string& ruText, const std::string& ruAttr,
                          const std::string& enText, const std::string& enAttr) {
  const std::vector<std::string> ruRows = Rows(Cp866(ruText)), enRows = Rows(enText);
  const std::vector<std::string> ruColours = Rows(ruAttr), enColours = Rows(enAttr);
  ASSERT_EQ(ruRows.size(), 25u) << name;
  ASSERT_EQ(enRows.size(), 25u) << name;
  for (size_t r = 0; r < 25; ++r) {
    const std::string& ru = ruRows[r];
    const std::string& en = enRows[r];
    const std::string where = name + " row " + std::to_string(r + 1) + ": " + en;
    for (unsigned char c : en) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << where;
    const size_t first = ru.find_first_not_of(' ');
    for (size_t c = 0; c < en.size(); ++c) {
      if (en[c] == ' ') continue;
      ASSERT_TRUE(first != std::string::npos && c >= first && c < ru.size()) << where << " (column " << c + 1 << ")";
      EXPECT_EQ(enColours[r][c], ruColours[r][c]) << where << " (column " << c + 1 << ")";
    }
    // The value typed behind a label (colour 13): the same text in the same
    // cells.
    const size_t eq = ru.rfind('=');
    if (eq != std::string::npos && ruColours[r][eq] == 'D') {
      EXPECT_EQ(en.substr(std::min(eq, en.size())), ru.substr(eq)) << where;
      EXPECT_EQ(enColours[r].substr(eq), ruColours[r].substr(eq)) << where;
    }
  }
}

// --- graphics screens ---------------------------------------------------------

// A text line of a graphics screen: the row of the texts table, where it
// stands (its top-left corner, or its centre), its size and colour.
struct GraphicsLine {
  TextId id;
  int x, y, size;
  bool centred;
  int colour;
};
const GraphicsLine kTitleLines[] = {
    {"title-name", 319, 39, 4, true, 9},       {"title-motto", 319, 76, 4, true, 9},
    {"title-product", 319, 129, 2, true, 15},  {"title-program", 319, 151, 1, true, 15},
    {"title-computing", 319, 161, 1, true, 15}, {"title-mechanism", 319, 171, 1, true, 15},
    {"title-maker", 319, 189, 1, true, 15},    {"title-group", 319, 199, 1, true, 15},
    {"title-name", 319, 209, 1, true, 15},     {"title-author", 319, 219, 1, true, 15},
    {"title-year", 319, 229, 1, true, 15},
};
const GraphicsLine kFrameLines[] = {
    {"scene-title", 100, 5, 2, false, 10},
    {"strip-vb", 10, 340, 1, false, 2},   {"strip-wb", 82, 340, 1, false, 2},   {"strip-vm", 162, 340, 1, false, 2},
    {"strip-wm", 242, 340, 1, false, 2},  {"strip-wmt", 322, 340, 1, false, 2}, {"strip-wmn", 402, 340, 1, false, 2},
};
const GraphicsLine kQuestionLines[] = {
    {"print-the-results", 20, 40, 1, false, 14},
    {"on-the-printer", 20, 55, 1, false, 14},
    {"print-keys", 20, 70, 1, false, 14},
};

constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The cells of a line in a language.
struct Cells {
  int left, top, width, height;
  bool Holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};
Cells CellsOf(const GraphicsLine& line, Language language) {
  const int w = static_cast<int>(TextIn(line.id, language).size()) * 8 * line.size, h = 8 * line.size;
  return line.centred ? Cells{line.x - w / 2, line.y - h / 2, w, h} : Cells{line.x, line.y, w, h};
}

// Whether a line's text in a language has a dot at a pixel.
bool Dot(const GraphicsLine& line, Language language, int x, int y) {
  const Cells cells = CellsOf(line, language);
  if (!cells.Holds(x, y)) return false;
  const int col = (x - cells.left) / line.size, row = (y - cells.top) / line.size;
  const auto c = static_cast<uint8_t>(TextIn(line.id, language)[static_cast<size_t>(col / 8)]);
  return (kFont8x8[c][row] & (0x80 >> (col % 8))) != 0;
}

// Each picture of a pair shows its own language's text of a line: in the
// Russian line's cells, which hold the English ones, a pixel is in the
// line's colour where the text has a dot and in another colour elsewhere;
// except where something drawn after the line covers it the same way in
// both pictures. (A Cyrillic letter drawn like a Latin one shows as that
// Latin letter.) Returns the pixels that break this, in the first picture.
int Misdrawn(const Image& picture, Language language, const Image& other, Language otherLanguage,
             const GraphicsLine& line) {
  const Cells cells = CellsOf(line, Language::Russian);
  int wrong = 0;
  for (int y = cells.top; y < cells.top + cells.height; ++y)
    for (int x = cells.left; x < cells.left + cells.width; ++x) {
      const bool coloured = picture.At(x, y) == kPalette[line.colour];
      const bool same = picture.At(x, y) == other.At(x, y);
      if (Dot(line, language, x, y)) {
        wrong += !coloured && !same;
      } else {
        wrong += coloured && !(same && !Dot(line, otherLanguage, x, y));
      }
    }
  return wrong;
}

// A picture in both languages: each shows its own language's lines, and the
// two differ only inside the Russian lines' cells.
void ExpectPictureFits(const std::string& name, const Image& ru, const Image& en,
                       const std::vector<GraphicsLine>& lines) {
  ASSERT_EQ(ru.width, en.width) << name;
  ASSERT_EQ(ru.height, en.height) << name;
  for (const GraphicsLine& line : lines) {
    const std::string key(kTextTable[line.id.RowIndex()].key);
    EXPECT_EQ(Misdrawn(ru, Language::Russian, en, Language::English, line), 0) << name << ": " << key << " in Russian";
    EXPECT_EQ(Misdrawn(en, Language::English, ru, Language::Russian, line), 0) << name << ": " << key << " in English";
  }
  int outside = 0;
  for (int y = 0; y < ru.height; ++y)
    for (int x = 0; x < ru.width; ++x)
      if (ru.At(x, y) != en.At(x, y) && std::none_of(lines.begin(), lines.end(), [&](const GraphicsLine& l) {
            return CellsOf(l, Language::Russian).Holds(x, y);
          }))
        ++outside;
  EXPECT_EQ(outside, 0) << name << ": pixels that differ outside the Russian lines' cells";
}

// --- the runs -----------------------------------------------------------------

struct EditionRun {
  const char* what;
  std::string keys;
};
void PrintTo(const EditionRun& run, std::ostream* out) { *out << run.what; }

class EnglishEdition : public ::testing::TestWithParam<EditionRun> {};

TEST_P(EnglishEdition, SameRunOtherWordsInTheSameCells) {
  const EditionRun& run = GetParam();
  const Edition ru = RunIn("ru", run.keys), en = RunIn("en", run.keys);

  EXPECT_EQ(en.result.status, ru.result.status);
  EXPECT_EQ(MaskedLocations(en.result.out), MaskedLocations(ru.result.out));
  EXPECT_EQ(en.result.err, ru.result.err);
  EXPECT_EQ(en.File("data.csv"), ru.File("data.csv"));
  EXPECT_EQ(WithoutPrintSizes(en.File("trace")), WithoutPrintSizes(ru.File("trace")));

  // The printouts: the same blocks, each with its own legend, read by the
  // converter's reader; no Cyrillic byte in English.
  const std::string ruPrinted = ru.File("printout"), enPrinted = en.File("printout");
  for (unsigned char c : enPrinted) ASSERT_TRUE(c < 0x80) << "a byte " << int{c} << " in the English printout";
  const Printout ruOut = ParsePrintout(ruPrinted), enOut = ParsePrintout(enPrinted);
  EXPECT_EQ(ruPrinted.empty(), enPrinted.empty());
  if (!ruPrinted.empty()) {
    EXPECT_EQ(ruOut.error, "");
    EXPECT_EQ(enOut.error, "");
  }
  ASSERT_EQ(enOut.reports.size(), ruOut.reports.size());
  for (size_t i = 0; i < ruOut.reports.size(); ++i) {
    EXPECT_EQ(enOut.reports[i].blocks, ruOut.reports[i].blocks) << "report " << i + 1;
    EXPECT_TRUE(enOut.reports[i].Complete() && ruOut.reports[i].Complete()) << "report " << i + 1;
    EXPECT_EQ(enOut.reports[i].legendLanguage, Language::English);
    EXPECT_EQ(ruOut.reports[i].legendLanguage, Language::Russian);
  }

  // The screens, moment by moment.
  const std::vector<std::string> shots = Names(ru.dir + "/shots");
  ASSERT_EQ(Names(en.dir + "/shots"), shots);
  bool title = true;
  for (const std::string& shot : shots) {
    const std::string ruBase = ru.dir + "/shots/" + shot, enBase = en.dir + "/shots/" + shot;
    if (shot.ends_with(".txt")) {
      const std::string attr = shot.substr(0, shot.size() - 4) + ".attr";
      ExpectTextScreenFits(shot, ReadFile(ruBase), ReadFile(ru.dir + "/shots/" + attr), ReadFile(enBase),
                           ReadFile(en.dir + "/shots/" + attr));
    } else if (shot.ends_with(".png")) {
      Image ruImage, enImage;
      ASSERT_TRUE(ReadPng(ruBase, ruImage) && ReadPng(enBase, enImage)) << shot;
      // The first picture is the title; every later one is a print question
      // over the animation's last frame.
      std::vector<GraphicsLine> lines;
      if (title) {
        lines.assign(std::begin(kTitleLines), std::end(kTitleLines));
      } else {
        lines.assign(std::begin(kQuestionLines), std::end(kQuestionLines));
        lines.insert(lines.end(), std::begin(kFrameLines), std::end(kFrameLines));
      }
      title = false;
      ExpectPictureFits(shot, ruImage, enImage, lines);
    }
  }
  const std::vector<std::string> frames = Names(ru.dir + "/frames");
  ASSERT_EQ(Names(en.dir + "/frames"), frames);
  for (const std::string& frame : frames) {
    Image ruImage, enImage;
    ASSERT_TRUE(ReadPng(ru.dir + "/frames/" + frame, ruImage) && ReadPng(en.dir + "/frames/" + frame, enImage));
    // A frame shown after the print question was drawn (a Ctrl+C drawn on it) shows the question too.
    std::vector<GraphicsLine> lines(std::begin(kFrameLines), std::end(kFrameLines));
    if (Misdrawn(ruImage, Language::Russian, enImage, Language::English, kQuestionLines[0]) == 0)
      lines.insert(lines.end(), std::begin(kQuestionLines), std::end(kQuestionLines));
    ExpectPictureFits(frame, ruImage, enImage, lines);
  }
}

std::string Keys(std::vector<std::string> values, const std::string& after) {
  std::string keys;
  for (const std::string& v : values) keys += v + "\n";
  return keys + after;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EnglishEdition,
    ::testing::Values(
        // Both rules broken, then a set printed and the end.
        EditionRun{"rules", "\n" + Keys({"1", "1"}, "") + Keys({"1", "2", "0.2", "0.5", "-0.2", "2.5"}, "") +
                         Keys(kValues, "\n\n\x1b")},
        // Esc at the confirmation, a declined printout, two reports.
        EditionRun{"passes", "\n" + Keys(kValues, "\x1b") + Keys(kValues, "\nn") + Keys(kValues, "\n\ny") +
                          Keys({"1.2", "2.5", "0.3", "0.1", "0", "2.5", "0.2", "2", "0.3", "0.1"}, "\n\n\x1b")},
        // No step at all (E = 0): no frame, the legend alone.
        EditionRun{"still", "\n" + Keys({"1", "2", "0.2", "0.5", "-0.2", "1.5", "0.1", "0", "0.5", "0.1"}, "\n\n\x1b")},
        // A malformed number, and Ctrl+C at the print question.
        EditionRun{"fault", "\n1\n1,5\n"}, EditionRun{"break", "\n" + Keys(kValues, "\n\x03")}),
    [](const ::testing::TestParamInfo<EditionRun>& run) { return std::string(run.param.what); });

}  // namespace
