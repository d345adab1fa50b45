/*
 * Lays out slidercrank reports as A4 pages of monospace text, adds a page of plots after a report
 * with whole steps, and writes it all as a PDF. OpenFont and Start must both have run before the
 * first Item. Item holds its lines back as pending, and the next Item or ReportEnd puts them on a
 * page through Canvas, which collects the page's operators. EndPage hands these to PdfFile as soon
 * as the page is full. What depends on the whole run waits for Finish: heads and feet with their
 * totals, the font cut down to the characters shown, the page tree and the title.
 */
#include "printout/pdf.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/cp866.h"
#include "printout/pdf_file.h"
#include "printout/plot_points.h"
#include "printout/plot_layout.h"
#include "printout/truetype.h"

namespace {

// A4 in points, and the frame the text stays in; y counts from the top.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kLeft = 42;
constexpr double kRight = kPageWidth - 42;
constexpr double kTop = 58;       // first baseline of the page's text
constexpr double kBottom = kPageHeight - 50;  // no baseline below it
constexpr double kFontSize = 9;   // 94 characters to the line: a block line with typical values
constexpr double kLineHeight = 11;
constexpr double kSmallSize = 7.5;
constexpr double kNoteGrey = 0.45;
constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The language of the converter's own words (headings, notes, plots): the
// document's.
constexpr const char* kTextsLanguage = "en";

constexpr std::string_view kCutNote = "[the printout of this report ends here: it was cut short]";
constexpr std::string_view kGoesOnNote = "[continued on the next page]";
constexpr std::string_view kGoneOnNote = "[continued from the previous page]";
constexpr std::string_view kNoStepsNote =
    "[this report has no time steps: its printout is the legend alone, so there is nothing to plot]";

// --- the font -----------------------------------------------------------------

// The monospace font, with the glyph and width of every code page 866 byte;
// the text of the pages is those bytes.
struct Font {
  // Shared by pointer with each Canvas, whose Text marks the bytes it shows in `used`; WriteFont
  // embeds just those glyphs.
  TrueTypeFont file;
  // Indexed by code page 866 byte; 0 is the font's glyph for missing characters, and the control
  // codes below 0x20 get it too.
  std::array<uint16_t, 256> glyph{};
  std::array<double, 256> width{};  // thousandths of the font size
  std::array<bool, 256> used{};
  std::string name;  // the PostScript name, without blanks
};

// The font's file, by fontconfig or at its Debian path; "" when missing.
std::string FindFont(int& index) {
  std::string path;
  index = 0;
  if (FcInit()) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(kFontFamily));
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, want, &result);
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    // Fontconfig answers with the nearest font it has, so the family must be compared: a
    // substitute could have other widths or lack the Cyrillic glyphs.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), kFontFamily) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(want);
    // Fontconfig's configuration goes, so that a leak checker sees none of it.
    FcFini();
  }
  if (path.empty()) {
    // Opening the file just tests that it can be read. The index is still 0 here, because it is
    // set only along with a path.
    if (std::FILE* f = std::fopen(kFontPath, "rb")) {
      std::fclose(f);
      path = kFontPath;
    }
  }
  return path;
}

// Fills the tables of `font` byte by byte and stops with a message in `error` at the first glyph
// that cannot be used; `font` may then be half filled.
bool OpenFont(Font& font, std::string& error) {
  int index = 0;
  const std::string path = FindFont(index);
  if (path.empty()) {
    error = std::string("the font ") + kFontFamily + " is missing (Debian package fonts-dejavu-core)";
    return false;
  }
  if (!ReadTrueType(path, index, font.file, error)) return false;
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = Cp866ToUnicode(static_cast<uint8_t>(b));
    font.glyph[b] = b < 0x20 ? 0 : TrueTypeGlyph(font.file, cp);
    const int advance = TrueTypeAdvance(font.file, font.glyph[b]);
    // Every character the pages may show takes room, and has ink unless blank.
    char damage[64] = "";
    // Control codes are exempt from both checks. A character the font lacks has glyph 0, which
    // must have a width but is not asked for an outline; the blank and the no-break space (0xA0)
    // have no ink by nature.
    if (b >= 0x20 && advance <= 0) {
      std::snprintf(damage, sizeof damage, "the glyph of U+%04X has no width", static_cast<unsigned>(cp));
    } else if (b >= 0x20 && font.glyph[b] != 0 && cp != U' ' && cp != 0xA0 &&
               !TrueTypeHasOutline(font.file, font.glyph[b])) {
      std::snprintf(damage, sizeof damage, "the glyph of U+%04X has no outline", static_cast<unsigned>(cp));
    }
    if (damage[0] != '\0') {
      error = "the font " + path + " is damaged: " + damage;
      return false;
    }
    // Font units become thousandths of the font size, the unit of PDF widths: an advance of 1233
    // at 2048 units to the em gives about 602.
    font.width[b] = advance * 1000.0 / font.file.unitsPerEm;
  }
  for (const char* c = kFontFamily; *c != '\0'; ++c) {
    if (*c != ' ') font.name += *c;
  }
  return true;
}

// Adds up the widths in thousandths and scales once: 10 characters of 602 at size 9 take 6020 * 9
// / 1000 = 54.18 points.
double TextWidth(const Font& font, std::string_view text, double size) {
  double w = 0;
  for (char c : text) w += font.width[static_cast<uint8_t>(c)];
  return w * size / 1000;
}

// --- drawing ------------------------------------------------------------------

// The content of one page: text and lines at points from the top left.
struct Canvas {
  Font* font = nullptr;
  std::string ops;
  bool inText = false;
  double size = 0;
  // No real colour has a red of -1, so the first Fill and Stroke after a reset are sure to be
  // written.
  Rgb fill{-1, 0, 0};
  Rgb stroke{-1, 0, 0};

  void Begin() {
    ops.clear();
    // The page's content stands between q and the Q of End, so the head and foot, a second stream
    // of the same page, start from the default graphics state.
    ops += "q\n";
    inText = false;
    size = 0;
    fill = stroke = {-1, 0, 0};
  }
  void End() {
    EndText();
    ops += "Q\n";
  }
  void Num(double v) {
    AppendPdfNumber(ops, v);
    ops += ' ';
  }
  void Point(double x, double y) {
    Num(x);
    // PDF measures y from the bottom edge, so it is turned over here and callers keep counting
    // from the top: y = 58 becomes 783.89.
    Num(kPageHeight - y);
  }
  void EndText() {
    if (inText) ops += "ET\n";
    inText = false;
  }
  // Leaves an open text object open, since PDF allows a colour change inside one; paths are not
  // allowed there, which is why the path methods call EndText first.
  void Fill(Rgb c) {
    if (c == fill) return;
    fill = c;
    Num(c.r), Num(c.g), Num(c.b);
    ops += "rg\n";
  }
  void Stroke(Rgb c) {
    if (c == stroke) return;
    stroke = c;
    EndText();
    Num(c.r), Num(c.g), Num(c.b);
    ops += "RG\n";
  }
  // Text from (x, y) on its baseline; upward when `up`; marked as being in
  // the language `lang` when it is not the document's.
  void Text(double x, double y, double textSize, std::string_view text, bool up = false, const char* lang = nullptr) {
    if (!inText) ops += "BT\n";
    inText = true;
    // The font and its size outlast ET, so Tf is needed only when the size changes. Begin resets
    // `size` because a new page starts without a font.
    if (textSize != size) {
      size = textSize;
      ops += "/F1 ";
      Num(textSize);
      ops += "Tf\n";
    }
    // The first matrix turns the baseline a quarter to run up the page. Tm sets the position
    // absolutely, so one text does not depend on where the last one ended.
    ops += up ? "0 1 -1 0 " : "1 0 0 1 ";
    Point(x, y);
    ops += "Tm ";
    if (lang != nullptr) ops += std::string("/Span << /Lang (") + lang + ") >> BDC ";
    AppendPdfString(ops, text);
    ops += lang != nullptr ? " Tj EMC\n" : " Tj\n";
    // WriteFont embeds glyphs by these marks, so all text must be drawn before it runs.
    for (char c : text) font->used[static_cast<uint8_t>(c)] = true;
  }
  void Op(const char* op) {
    EndText();
    ops += op;
    ops += '\n';
  }
  void MoveTo(double x, double y) {
    EndText();
    Point(x, y);
    ops += "m\n";
  }
  // Continues the path begun by MoveTo, which has already closed any text object.
  void LineTo(double x, double y) {
    Point(x, y);
    ops += "l\n";
  }
  void Line(double x0, double y0, double x1, double y1) {
    MoveTo(x0, y0);
    LineTo(x1, y1);
    ops += "S\n";
  }
  // Takes the top left corner, while `re` wants the lower left one, hence y + h. It only builds
  // the path; the caller paints it with S or clips with W n.
  void Rectangle(double x, double y, double w, double h) {
    EndText();
    Point(x, y + h);
    Num(w), Num(h);
    ops += "re\n";
  }
  void LineWidth(double w) {
    EndText();
    Num(w);
    ops += "w\n";
  }
  // An empty list gives `[] 0 d`, a solid line.
  void Dash(const std::vector<double>& dashes) {
    EndText();
    ops += '[';
    for (double d : dashes) Num(d);
    ops += "] 0 d\n";
  }
  void Disc(double x, double y, double r) {  // four Bezier quarters
    EndText();
    // With control points at this share of the radius a cubic Bezier stays very close to a quarter
    // circle; for r = 1.8 they lie about 0.99 from the quarter's ends.
    constexpr double k = 0.5523;
    MoveTo(x + r, y);
    const double q[4][6] = {{x + r, y - k * r, x + k * r, y - r, x, y - r},
                            {x - k * r, y - r, x - r, y - k * r, x - r, y},
                            {x - r, y + k * r, x - k * r, y + r, x, y + r},
                            {x + k * r, y + r, x + r, y + k * r, x + r, y}};
    for (const auto& c : q) {
      Point(c[0], c[1]);
      Point(c[2], c[3]);
      Point(c[4], c[5]);
      ops += "c\n";
    }
    ops += "f\n";
  }
  void Save() { Op("q"); }
  // Q brings back the colours from before Save, which are not tracked, so both are forgotten and
  // get written anew. `size` is kept, so the text size must not change between Save and Restore.
  void Restore() {
    Op("Q");
    fill = stroke = {-1, 0, 0};
  }
};

// --- plots --------------------------------------------------------------------

constexpr int kTimeValue = PrintedValueIndex("t");

// Columns per point of a plot's width: each curve gets at most its lowest
// and highest value in each (and its first and last).
constexpr double kColumnsPerPoint = 4;

void SetStyle(Canvas& cv, const CurveStyle& s, double width) {
  cv.Stroke(s.colour);
  cv.LineWidth(width);
  cv.Dash(s.dashes);
}

// Draws one panel between `top` and `bottom`: title and key above the box, tick labels and the `t`
// below it, values to its left. Later strokes cover earlier ones, so the grid comes first, then
// the frame, then the curves.
void DrawPlot(Canvas& cv, const PlotPanel& plot, const PlotPoints& points, double top, double bottom) {
  const Font& font = *cv.font;
  const double boxLeft = kLeft + 46;
  const double boxRight = kRight - 4;
  const double boxTop = top + 16;
  const double boxBottom = bottom - 26;

  const PanelAxes axes = PlotAxes(plot, points);
  const AxisTicks& xt = axes.t;
  const AxisTicks& yt = axes.v;
  // X and Y map values linearly to the box and divide by the length of the axis, so PlotAxes must
  // give axes whose ends differ. Y subtracts because larger values lie higher, at a smaller y.
  auto X = [&](double t) { return boxLeft + (t - xt.first) / (xt.last - xt.first) * (boxRight - boxLeft); };
  auto Y = [&](double v) { return boxBottom - (v - yt.first) / (yt.last - yt.first) * (boxBottom - boxTop); };
  const Rgb black{0, 0, 0};

  // Title and key.
  cv.Fill(black);
  cv.Text(kLeft, top + 8, kFontSize, plot.title);
  double x = boxRight;
  // The key is set from the right edge leftwards, last curve first, so it ends flush with the box
  // and still reads in the curves' order. Each entry is a line sample of 20 points, a gap of 3 and
  // the name, with 12 between entries.
  for (size_t i = plot.curves.size(); i-- > 0;) {
    std::string_view name = kPlotCurveNames[plot.curves[i]];
    x -= TextWidth(font, name, kSmallSize);
    cv.Fill(black);
    cv.Text(x, top + 8, kSmallSize, name);
    x -= 3 + 20;
    SetStyle(cv, kCurveStyles[i], 1.4);
    cv.Line(x, top + 5.5, x + 20, top + 5.5);
    x -= 12;
  }
  // The last key sample may have left a dash pattern in force; grid and frame need solid lines.
  cv.Dash({});

  // Grid, ticks and their labels.
  cv.LineWidth(0.4);
  // The bound of 1000 keeps the loop finite in practice whatever number of intervals the axis
  // reports.
  for (int i = 0, nx = xt.Intervals(); i <= nx && i <= 1000; ++i) {
    double t = xt.Tick(i);
    cv.Stroke(kGridGrey);
    cv.Line(X(t), boxTop, X(t), boxBottom);
    cv.Stroke(black);
    cv.Line(X(t), boxBottom, X(t), boxBottom + 3);
    std::string label = TickLabel(t, xt);
    cv.Fill(black);
    cv.Text(X(t) - TextWidth(font, label, kSmallSize) / 2, boxBottom + 11, kSmallSize, label);
  }
  for (int i = 0, ny = yt.Intervals(); i <= ny && i <= 1000; ++i) {
    double v = yt.Tick(i);
    cv.Stroke(yt.Zero(v) ? kZeroGrey : kGridGrey);
    cv.Line(boxLeft, Y(v), boxRight, Y(v));
    cv.Stroke(black);
    cv.Line(boxLeft - 3, Y(v), boxLeft, Y(v));
    std::string label = TickLabel(v, yt);
    cv.Fill(black);
    cv.Text(boxLeft - 5 - TextWidth(font, label, kSmallSize), Y(v) + 2.6, kSmallSize, label);
  }
  cv.LineWidth(0.8);
  cv.Stroke(black);
  cv.Rectangle(boxLeft, boxTop, boxRight - boxLeft, boxBottom - boxTop);
  cv.Op("S");

  // Axis names.
  cv.Fill(black);
  cv.Text((boxLeft + boxRight) / 2 - TextWidth(font, "t", kFontSize) / 2, boxBottom + 22, kFontSize, "t");
  // The text runs upward from its start, so it begins half its length below the middle of the box.
  cv.Text(kLeft + 6, (boxTop + boxBottom) / 2 + TextWidth(font, plot.yLabel, kFontSize) / 2, kFontSize,
          plot.yLabel, true);

  // The curves, with a mark at each step when there are few; the ticks
  // enclose every value, so the clip only keeps stray ends of wide lines
  // in and lets the marks of values on the frame show whole.
  cv.Save();
  cv.Rectangle(boxLeft - 2.5, boxTop - 2.5, boxRight - boxLeft + 5, boxBottom - boxTop + 5);
  // W makes the rectangle the clip and n ends the path without painting it.
  cv.Op("W n");
  // Round joins: a mitred join would shoot out past the value at a sharp peak.
  cv.Op("1 j");
  for (size_t i = 0; i < plot.curves.size(); ++i) {
    const int c = plot.curves[i];
    SetStyle(cv, kCurveStyles[i], 1.2);
    // The box is 461.28 points wide, which at 4 columns a point gives 1845 columns and so bounds
    // the size of a curve however many steps the report has.
    const auto columns = static_cast<size_t>(std::round((boxRight - boxLeft) * kColumnsPerPoint));
    const std::vector<PlotPoint> curve = points.Curve(c, xt.first, xt.last, columns);
    // Taking the first point relies on PlotsPage, which draws no panel for a report without steps.
    cv.MoveTo(X(curve[0].t), Y(curve[0].v));
    for (size_t k = 1; k < curve.size(); ++k) cv.LineTo(X(curve[k].t), Y(curve[k].v));
    cv.Op("S");
    if (points.Steps() <= kMarkedSteps) {
      cv.Dash({});
      cv.Fill(kCurveStyles[i].colour);
      for (PlotPoint p : points.StepPoints(c)) cv.Disc(X(p.t), Y(p.v), 1.8);
    }
  }
  // Ends the clip and the round joins, so the next panel starts without them.
  cv.Restore();
}

// --- layout -----------------------------------------------------------------

struct PageRecord {
  size_t report;
  bool plots;
  int furniture;  // the stream of its head and foot, written at the end
  int page;
};

// A position in pendingText rather than a view of it, since the string may move in memory while
// more lines are appended.
struct LineRef {
  size_t pos, size;
  bool note;
};

}  // namespace

// A report as the document's title names it: its first and last time as
// printed, and its steps.
struct ReportTimes {
  std::string first, last;
  size_t steps = 0;
};
// Bounds the length of the title, and with it how many reports have their times kept.
constexpr size_t kTitledReports = 3;

// What has to last between the calls of PrintoutPdf. Text goes from Wrap or AddNote into
// `pending`, from there by PlaceItem and PutLine onto the canvas, and by EndPage into the file; of
// a finished page only its PageRecord stays.
struct PrintoutPdfState {
  Font font;
  std::unique_ptr<PdfFile> file;
  std::string creator;
  time_t created = 0;
  std::vector<ReportTimes> titled;  // the first kTitledReports reports
  // Object numbers reserved in Start, so that pages can refer to objects whose contents are
  // written in Finish.
  int catalog = 0, pageTree = 0, info = 0, resources = 0, fontObject = 0;
  // OpenFont replaces this by what the font's real width allows.
  size_t width = 94;  // characters to the line
  std::vector<PageRecord> pages;
  size_t reports = 0;

  Canvas canvas;
  bool pageOpen = false;
  // Keeps PlaceItem from leaving a blank page behind when an item does not fit even on a fresh
  // one.
  bool pageHasLines = false;
  double y = kTop;

  // The report being read: its last item waits until it is known whether
  // the cut note goes after it.
  size_t report = 0;
  // False until the report's first item is placed: its first page is opened then, not at its
  // start, so a report without items gets no empty text page.
  bool reportOnPage = false;
  std::string pendingText;
  std::vector<LineRef> pending;
  PlotPoints points;

  // Does not touch the pending lines; ReportEnd has placed them before it moves on to the next
  // report.
  void StartReport(size_t r) {
    report = r;
    reportOnPage = false;
    points.Clear();
  }

  void NewPage(bool plots) {
    EndPage();
    pageOpen = true;
    pageHasLines = false;
    y = kTop;
    canvas.Begin();
    pages.push_back({report, plots, 0, 0});
  }

  // Does nothing when no page is open, so NewPage, ReportEnd and Finish can call it freely.
  void EndPage() {
    if (!pageOpen) return;
    pageOpen = false;
    canvas.End();
    PageRecord& record = pages.back();
    const int contents = file->Reserve();
    file->Stream(contents, "", canvas.ops);
    // Only the number is taken now, as the foot names the total of pages; WriteFurniture writes
    // the stream under it.
    record.furniture = file->Reserve();
    record.page = file->Reserve();
    // The two content streams are read one after the other as one. The MediaBox is written out in
    // digits and must be kept equal to kPageWidth and kPageHeight.
    file->Object(record.page, "<< /Type /Page /Parent " + std::to_string(pageTree) +
                                  " 0 R /MediaBox [0 0 595.28 841.89] /Resources " + std::to_string(resources) +
                                  " 0 R /Contents [" + std::to_string(contents) + " 0 R " +
                                  std::to_string(record.furniture) + " 0 R] >>");
  }

  // Puts the line at `y` and moves down without checking for room; PlaceItem has done that.
  void PutLine(std::string_view text, bool note) {
    const double grey = note ? kNoteGrey : 0;
    canvas.Fill({grey, grey, grey});
    // The printout's words are Russian where they are not Latin (its legend).
    const bool russian = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
    canvas.Text(kLeft, y, kFontSize, text, false, russian ? "ru" : nullptr);
    y += kLineHeight;
    pageHasLines = true;
  }

  // A line longer than `width` characters goes on over further lines,
  // indented by two blanks, broken before a blank where there is one.
  void Wrap(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t indent = 0;
    while (true) {
      const size_t room = width - indent;
      const size_t pos = pendingText.size();
      pendingText.append(indent, ' ');
      if (line.size() <= room) {
        pendingText.append(line);
        pending.push_back({pos, pendingText.size() - pos, false});
        return;
      }
      // The search for a blank goes back no further than half the line, then the line is broken at
      // full width. With 94 characters of room, a line of 100 and its last blank at 90, the first
      // part gets 90 characters, the blank is dropped and the other 9 follow after the indent.
      size_t cut = room;
      while (cut > room / 2 && line[cut] != ' ') --cut;
      if (line[cut] != ' ') cut = room;
      pendingText.append(line.substr(0, cut));
      pending.push_back({pos, pendingText.size() - pos, false});
      line.remove_prefix(cut + (line[cut] == ' ' ? 1 : 0));
      indent = 2;
    }
  }

  // The waiting item goes on the page, on the next when it does not fit; one
  // taller than a page goes on over pages, with a note where it breaks.
  void PlaceItem() {
    if (pending.empty()) return;
    if (!reportOnPage) {
      NewPage(false);
      reportOnPage = true;
    }
    auto text = [this](const LineRef& l) { return std::string_view(pendingText).substr(l.pos, l.size); };
    // Measured from the first baseline to the last, so one line has height 0.
    const double height = static_cast<double>(pending.size() - 1) * kLineHeight;
    if (y + height > kBottom && pageHasLines) NewPage(false);
    size_t i = 0;
    while (i < pending.size()) {
      // Lines that still fit, counting the one at `y` itself: on a fresh page (791.89 - 58) / 11 =
      // 66.7, so 66 + 1 = 67. The tiny addend keeps a rounding error from losing a line that fits
      // exactly, and max gives 0 once `y` is well past the bottom.
      const size_t room = static_cast<size_t>(std::max(0.0, std::floor((kBottom - y) / kLineHeight + 1e-9) + 1));
      if (pending.size() - i <= room) {
        for (; i < pending.size(); ++i) PutLine(text(pending[i]), pending[i].note);
        break;
      }
      // The last line of the page goes to the note. An item of 100 lines puts 66 and the note on
      // its first page, then the other note and the remaining 34 on the second.
      if (room >= 2) {
        for (size_t k = 0; k + 1 < room; ++k, ++i) PutLine(text(pending[i]), pending[i].note);
        PutLine(kGoesOnNote, true);
      }
      NewPage(false);
      if (i > 0) PutLine(kGoneOnNote, true);
    }
    pending.clear();
    pendingText.clear();
  }

  // The note joins the waiting item and counts in its height, so it is placed together with the
  // item's last lines. It is not wrapped and must fit the line as it is.
  void AddNote(std::string_view note) {
    const size_t pos = pendingText.size();
    pendingText.append(note);
    pending.push_back({pos, note.size(), true});
  }

  void PlotsPage() {
    NewPage(true);
    if (points.Steps() == 0) {
      PutLine(kNoStepsNote, true);
      return;
    }
    // Panels share the height evenly, starting 10 points above the first baseline; 8 points at the
    // foot of each slot part it from the next.
    double slot = (kBottom - (kTop - 10)) / static_cast<double>(kPlotPanels.size());
    for (size_t i = 0; i < kPlotPanels.size(); ++i) {
      double top = kTop - 10 + static_cast<double>(i) * slot;
      DrawPlot(canvas, kPlotPanels[i], points, top, top + slot - 8);
    }
  }

  // "slidercrank printout: t=0.10 to 0.50, 5 steps"; with more reports each
  // of the first few so, then how many more there are.
  std::string Title() const {
    std::string title = "slidercrank printout";
    if (reports != 1) title += ", " + std::to_string(reports) + " reports";
    for (size_t r = 0; r < std::min(reports, kTitledReports); ++r) {
      title += r == 0 ? ": " : "; ";
      // `titled` reaches only as far as the last report with a whole block, so a report beyond its
      // end has had no steps.
      const ReportTimes times = r < titled.size() ? titled[r] : ReportTimes{};
      if (times.steps == 0) {
        title += "no time steps";
      } else {
        title += "t=" + times.first + " to " + times.last + ", " + std::to_string(times.steps) +
                 (times.steps == 1 ? " step" : " steps");
      }
    }
    if (reports > kTitledReports) title += "; and " + std::to_string(reports - kTitledReports) + " more";
    return title;
  }

  // The head and foot of every page, once the numbers of pages and reports are known.
  void WriteFurniture() {
    for (size_t p = 0; p < pages.size(); ++p) {
      const PageRecord& page = pages[p];
      Canvas cv;
      cv.font = &font;
      cv.Fill({0.4, 0.4, 0.4});
      std::string head = "slidercrank printout, report " + std::to_string(page.report + 1) + " of " +
                         std::to_string(reports) + (page.plots ? ": plots against t" : "");
      cv.Text(kLeft, 32, kSmallSize, head);
      std::string foot = "page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
      cv.Text((kPageWidth - TextWidth(font, foot, kSmallSize)) / 2, kPageHeight - 26, kSmallSize, foot);
      cv.EndText();
      file->Stream(page.furniture, "", cv.ops, false);
    }
  }

  // Writes the font as a composite one whose codes are the code page 866 bytes: the encoding turns
  // a byte into the equal CID, the CID map turns that into a glyph, and the ToUnicode map lets a
  // viewer search and copy the text.
  void WriteFont() {
    std::vector<int> codes;
    std::vector<uint16_t> glyphs;
    uint32_t hash = 2166136261u;
    for (int b = 0; b < 256; ++b) {
      if (!font.used[b]) continue;
      codes.push_back(b);
      glyphs.push_back(font.glyph[b]);
      hash = (hash ^ static_cast<uint32_t>(b)) * 16777619u;
    }
    std::string tag;
    // PDF wants six capital letters and a plus before the name of a subset font. Made from an
    // FNV-1a hash of the used bytes, they are the same whenever the same characters are used.
    for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    const std::string name = "/" + tag + "+" + font.name;
    const TrueTypeFont& f = font.file;
    auto units = [&f](int v) { return std::to_string(static_cast<long>(std::lround(v * 1000.0 / f.unitsPerEm))); };

    const std::string subset = TrueTypeSubset(f, glyphs);
    const int fontFile = file->Reserve();
    file->Stream(fontFile, "/Length1 " + std::to_string(subset.size()), subset);
    const int descriptor = file->Reserve();
    file->Object(descriptor, "<< /Type /FontDescriptor /FontName " + name + " /Flags 5 /FontBBox [" +
                                 units(f.xMin) + " " + units(f.yMin) + " " + units(f.xMax) + " " + units(f.yMax) +
                                 "] /ItalicAngle 0 /Ascent " + units(f.ascent) + " /Descent " + units(f.descent) +
                                 " /CapHeight " + units(f.capHeight) + " /StemV 80 /FontFile2 " +
                                 std::to_string(fontFile) + " 0 R >>");
    // Character codes are the bytes; the font's glyph of each.
    std::string map(512, '\0');
    std::string widths;
    for (int b : codes) {
      // Two bytes per code, high byte first: glyph 0x0123 for byte 0x41 puts 0x01 at 130 and 0x23
      // at 131. Unused codes keep glyph 0.
      map[2 * b] = static_cast<char>(font.glyph[b] >> 8);
      map[2 * b + 1] = static_cast<char>(font.glyph[b] & 0xFF);
      widths += std::to_string(b) + " [" + std::to_string(std::lround(font.width[b])) + "] ";
    }
    const int cidMap = file->Reserve();
    file->Stream(cidMap, "", map);
    const std::string system = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
    const int cidFont = file->Reserve();
    file->Object(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name + " " + system +
                              " /FontDescriptor " + std::to_string(descriptor) + " 0 R /DW " +
                              std::to_string(std::lround(font.width['0'])) + " /W [" + widths + "] /CIDToGIDMap " +
                              std::to_string(cidMap) + " 0 R >>");
    // An encoding of its own is needed because the predefined Identity-H reads two bytes per
    // character, and the pages' strings have one.
    const int encoding = file->Reserve();
    file->Stream(encoding, "/Type /CMap /CMapName /OneByteIdentity " + system,
                 "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n" + system.substr(1) +
                     " def\n/CMapName /OneByteIdentity def\n/CMapType 1 def\n1 begincodespacerange\n<00> <FF>\n"
                     "endcodespacerange\n1 begincidrange\n<00> <FF> 0\nendcidrange\nendcmap\n"
                     "CMapName currentdict /CMap defineresource pop\nend\nend\n");
    std::string unicode =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    // A bfchar section may hold at most 100 entries, so 230 codes make sections of 100, 100 and
    // 30.
    for (size_t i = 0; i < codes.size(); i += 100) {
      const size_t n = std::min<size_t>(100, codes.size() - i);
      unicode += std::to_string(n) + " beginbfchar\n";
      for (size_t k = i; k < i + n; ++k) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", codes[k],
                      static_cast<unsigned>(Cp866ToUnicode(static_cast<uint8_t>(codes[k]))));
        unicode += entry;
      }
      unicode += "endbfchar\n";
    }
    unicode += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int toUnicode = file->Reserve();
    file->Stream(toUnicode, "", unicode);
    // Written under the number from Start, to which the resources' /F1 points.
    file->Object(fontObject, "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding " +
                                 std::to_string(encoding) + " 0 R /DescendantFonts [" + std::to_string(cidFont) +
                                 " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
  }
};

PrintoutPdf::PrintoutPdf() : state_(std::make_unique<PrintoutPdfState>()) {}
PrintoutPdf::~PrintoutPdf() = default;

bool PrintoutPdf::OpenFont(std::string& error) {
  PrintoutPdfState& s = *state_;
  if (!::OpenFont(s.font, error)) return false;
  s.canvas.font = &s.font;
  // The text frame is 511.28 points wide; at a width of 602 a character takes 5.418 points, so
  // 94.4 is cut to 94. The digit 0 stands for all characters because the font is monospaced.
  s.width = static_cast<size_t>((kRight - kLeft) / (s.font.width['0'] * kFontSize / 1000));
  return true;
}

void PrintoutPdf::Start(int fd, const std::string& creator, time_t created) {
  PrintoutPdfState& s = *state_;
  s.creator = creator;
  s.created = created;
  s.file = std::make_unique<PdfFile>(fd);
  s.catalog = s.file->Reserve();
  s.pageTree = s.file->Reserve();
  s.info = s.file->Reserve();
  s.resources = s.file->Reserve();
  s.fontObject = s.file->Reserve();
}

// Placing the previous item first leaves `pending` free for this one, which waits in turn, since
// the cut note may have to follow it.
void PrintoutPdf::Item(const PrintoutItem& item) {
  PrintoutPdfState& s = *state_;
  if (item.report != s.report) s.StartReport(item.report);
  s.PlaceItem();
  for (int i = 0; i < item.lines; ++i) s.Wrap(item.text[static_cast<size_t>(i)]);
  // A cut block shows the line it was cut in, even an empty one; a legend
  // only what there is of it.
  if (!item.Whole() && (!item.legend || !item.CutText().empty())) s.Wrap(item.CutText());
  // Only whole blocks count as steps, for the title and the plots alike; a cut one appears as text
  // alone.
  if (!item.legend && item.Whole()) {
    if (item.report < kTitledReports) {
      // Also makes empty entries for earlier reports that had no whole block, so the index stays
      // the report's number.
      s.titled.resize(std::max(s.titled.size(), item.report + 1));
      ReportTimes& times = s.titled[item.report];
      times.last = item.ValueText(kTimeValue);
      // The first block sets both times; later ones move only `last`.
      if (times.steps++ == 0) times.first = times.last;
    }
    AddPlotStep(s.points, item);
  }
}

// Closes a report: the last item with its cut note if there is one, then the plots, then the page.
// A cut report without any item still gets a page for the note.
void PrintoutPdf::ReportEnd(const PrintoutReportEnd& end) {
  PrintoutPdfState& s = *state_;
  if (end.report != s.report) s.StartReport(end.report);  // a report without items
  s.reports = end.report + 1;
  if (!end.complete) s.AddNote(kCutNote);
  s.PlaceItem();
  // The page saying that there are no steps is for complete reports without blocks; a report cut
  // before its first whole block gets no plots page.
  if (s.points.Steps() > 0 || (end.complete && end.blocks == 0)) s.PlotsPage();
  s.EndPage();
  s.StartReport(end.report + 1);
}

// The order matters: ending the last page gives it its object numbers, the heads and feet then
// mark their characters as used, and only after that can the font be written.
bool PrintoutPdf::Finish() {
  PrintoutPdfState& s = *state_;
  s.EndPage();
  s.WriteFurniture();
  s.WriteFont();
  PdfFile& f = *s.file;
  f.Object(s.resources, "<< /Font << /F1 " + std::to_string(s.fontObject) + " 0 R >> /ProcSet [/PDF /Text] >>");
  std::string kids;
  // The order of the kids is the order of the pages in a viewer.
  for (const PageRecord& page : s.pages) kids += std::to_string(page.page) + " 0 R ";
  f.Object(s.pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(s.pages.size()) + " >>");
  f.Object(s.catalog, "<< /Type /Catalog /Pages " + std::to_string(s.pageTree) + " 0 R /Lang (" + kTextsLanguage +
                          ") >>");
  std::string info = "<< /Title ";
  AppendPdfString(info, s.Title());
  info += " /Creator ";
  AppendPdfString(info, s.creator);
  info += " /Producer ";
  AppendPdfString(info, s.creator);
  struct tm utc {};
  char date[32] = "";
  // The time is UTC, which the Z states; if it cannot be converted, the date stays an empty
  // string.
  if (gmtime_r(&s.created, &utc) != nullptr) std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc);
  info += " /CreationDate ";
  AppendPdfString(info, date);
  info += " >>";
  f.Object(s.info, info);
  return f.Finish(s.catalog, s.info);
}

// Before Start there is no file yet, and the answer is 0.
int PrintoutPdf::WriteError() const { return state_->file ? state_->file->Error() : 0; }
