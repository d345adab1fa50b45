#include "printout/pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A4 in points, and the frame the text stays in.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kLeft = 42;
constexpr double kRight = kPageWidth - 42;
constexpr double kTop = 58;       // first baseline of the page's text
constexpr double kBottom = kPageHeight - 50;
constexpr double kFontSize = 9;   // 94 characters to the line: a block line with typical values
constexpr double kLineHeight = 11;
constexpr double kSmallSize = 7.5;
constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct PageLine {
  double y = 0;
  std::string text;
  bool note = false;  // drawn in grey: not part of the printout
};

struct Page {
  size_t report = 0;
  bool plots = false;
  std::vector<PageLine> lines;
};

// Byte offsets where the UTF-8 characters of s begin.
std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  return starts;
}

// A line longer than `width` characters goes on over further lines, indented
// by two blanks, broken before a blank where there is one.
std::vector<std::string> Wrap(std::string_view line, size_t width) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> out;
  std::string indent;
  while (true) {
    std::vector<size_t> starts = CharStarts(line);
    size_t room = width - indent.size();
    if (starts.size() <= room) {
      out.push_back(indent + std::string(line));
      return out;
    }
    size_t cut = room;
    while (cut > room / 2 && line[starts[cut]] != ' ') --cut;
    if (line[starts[cut]] != ' ') cut = room;
    out.push_back(indent + std::string(line.substr(0, starts[cut])));
    line.remove_prefix(starts[cut] + (line[starts[cut]] == ' ' ? 1 : 0));
    indent = "  ";
  }
}

// Lays the reports out on pages: a block or a legend is never split, and
// each report's table is followed by a page of its plots.
std::vector<Page> LayOut(const Printout& printout, size_t width) {
  std::vector<Page> pages;
  for (size_t r = 0; r < printout.reports.size(); ++r) {
    const PrintedReport& report = printout.reports[r];
    std::vector<std::vector<PageLine>> items;
    for (const PrintedBlock& block : report.blocks) {
      std::vector<PageLine>& item = items.emplace_back();
      for (const std::string& line : BlockText(block)) {
        for (std::string& part : Wrap(line, width)) item.push_back({0, std::move(part), false});
      }
    }
    std::vector<std::string> legend = LegendText(report);
    if (!legend.empty()) {
      std::vector<PageLine>& item = items.emplace_back();
      for (const std::string& line : legend) {
        for (std::string& part : Wrap(line, width)) item.push_back({0, std::move(part), false});
      }
    }
    if (!report.Complete()) {
      if (items.empty()) items.emplace_back();
      items.back().push_back({0, "[the printout of this report ends here: it was cut short]", true});
    }
    pages.push_back({r, false, {}});
    double y = kTop;
    for (std::vector<PageLine>& item : items) {
      double height = static_cast<double>(item.size() - 1) * kLineHeight;
      if (y + height > kBottom && !pages.back().lines.empty()) {
        pages.push_back({r, false, {}});
        y = kTop;
      }
      for (PageLine& line : item) {
        line.y = y;
        y += kLineHeight;
        pages.back().lines.push_back(std::move(line));
      }
    }
    bool anyWhole = std::any_of(report.blocks.begin(), report.blocks.end(),
                                [](const PrintedBlock& b) { return b.Whole(); });
    if (anyWhole) pages.push_back({r, true, {}});
  }
  return pages;
}

// --- plots --------------------------------------------------------------------

struct CurveStyle {
  double red, green, blue;
  std::vector<double> dashes;
};

struct PlotContent {
  const char* title;
  const char* yLabel;
  std::vector<const char*> labels;
};

const std::vector<PlotContent> kPlots = {
    {"Velocity and acceleration of B and M", "V, W", {"Vb", "Vm", "Wb", "Wm"}},
    {"Tangential and normal acceleration of M", "W", {"Wmt", "Wmn"}},
    {"Relative and absolute velocity of C", "V", {"Vrc", "Vc"}},
    {"Relative, Coriolis and absolute acceleration of C", "W", {"Wrc", "Wcor", "Wc"}},
};

// Colours and dashes told apart also in grey print.
const CurveStyle kStyles[] = {
    {0.05, 0.25, 0.80, {}},
    {0.85, 0.10, 0.10, {6, 3}},
    {0.00, 0.55, 0.20, {1.2, 2.4}},
    {0.90, 0.55, 0.00, {7, 2.5, 1.2, 2.5}},
};

std::string TickLabel(double v, const AxisTicks& ticks) {
  if (std::fabs(v) < ticks.step * 1e-6) v = 0;
  double magnitude = std::max(std::fabs(ticks.first), std::fabs(ticks.last));
  char text[64];
  if (magnitude >= 1e6 || ticks.step < 1e-4) {
    int digits = std::clamp(static_cast<int>(std::ceil(std::log10(magnitude / ticks.step))) + 1, 1, 15);
    std::snprintf(text, sizeof text, "%.*g", digits, v);
  } else {
    int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(ticks.step) - 1e-9)));
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
  }
  return text;
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

void ShowText(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void SetStyle(cairo_t* cr, const CurveStyle& s, double width) {
  cairo_set_source_rgb(cr, s.red, s.green, s.blue);
  cairo_set_line_width(cr, width);
  cairo_set_dash(cr, s.dashes.data(), static_cast<int>(s.dashes.size()), 0);
}

void DrawPlot(cairo_t* cr, const PlotContent& plot, const std::vector<const PrintedBlock*>& blocks, double top,
              double bottom) {
  const double boxLeft = kLeft + 46;
  const double boxRight = kRight - 4;
  const double boxTop = top + 16;
  const double boxBottom = bottom - 26;

  double tLo = blocks.front()->values[0].value, tHi = tLo;
  double vLo = blocks.front()->Value(plot.labels[0]), vHi = vLo;
  for (const PrintedBlock* b : blocks) {
    tLo = std::min(tLo, b->values[0].value);
    tHi = std::max(tHi, b->values[0].value);
    for (const char* label : plot.labels) {
      vLo = std::min(vLo, b->Value(label));
      vHi = std::max(vHi, b->Value(label));
    }
  }
  // A little room above and below, so that no curve runs along the frame.
  double room = (vHi - vLo) * 0.04;
  AxisTicks xt = NiceTicks(tLo, tHi, 8);
  AxisTicks yt = NiceTicks(vLo - room, vHi + room, 5);
  auto X = [&](double t) { return boxLeft + (t - xt.first) / (xt.last - xt.first) * (boxRight - boxLeft); };
  auto Y = [&](double v) { return boxBottom - (v - yt.first) / (yt.last - yt.first) * (boxBottom - boxTop); };

  // Title and key.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, kFontSize);
  ShowText(cr, kLeft, top + 8, plot.title);
  cairo_set_font_size(cr, kSmallSize);
  double x = boxRight;
  for (size_t i = plot.labels.size(); i-- > 0;) {
    std::string name = plot.labels[i];
    x -= TextWidth(cr, name);
    cairo_set_source_rgb(cr, 0, 0, 0);
    ShowText(cr, x, top + 8, name);
    x -= 3 + 20;
    SetStyle(cr, kStyles[i], 1.4);
    cairo_move_to(cr, x, top + 5.5);
    cairo_line_to(cr, x + 20, top + 5.5);
    cairo_stroke(cr);
    x -= 12;
  }
  cairo_set_dash(cr, nullptr, 0, 0);

  // Grid, ticks and their labels.
  cairo_set_line_width(cr, 0.4);
  int nx = static_cast<int>(std::lround((xt.last - xt.first) / xt.step));
  int ny = static_cast<int>(std::lround((yt.last - yt.first) / yt.step));
  for (int i = 0; i <= nx; ++i) {
    double t = xt.first + i * xt.step;
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_move_to(cr, X(t), boxTop);
    cairo_line_to(cr, X(t), boxBottom);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, X(t), boxBottom);
    cairo_line_to(cr, X(t), boxBottom + 3);
    cairo_stroke(cr);
    std::string label = TickLabel(t, xt);
    ShowText(cr, X(t) - TextWidth(cr, label) / 2, boxBottom + 11, label);
  }
  for (int i = 0; i <= ny; ++i) {
    double v = yt.first + i * yt.step;
    bool zero = std::fabs(v) < yt.step * 1e-6;
    cairo_set_source_rgb(cr, zero ? 0.55 : 0.85, zero ? 0.55 : 0.85, zero ? 0.55 : 0.85);
    cairo_move_to(cr, boxLeft, Y(v));
    cairo_line_to(cr, boxRight, Y(v));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, boxLeft - 3, Y(v));
    cairo_line_to(cr, boxLeft, Y(v));
    cairo_stroke(cr);
    std::string label = TickLabel(v, yt);
    ShowText(cr, boxLeft - 5 - TextWidth(cr, label), Y(v) + 2.6, label);
  }
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, boxLeft, boxTop, boxRight - boxLeft, boxBottom - boxTop);
  cairo_stroke(cr);

  // Axis names.
  cairo_set_font_size(cr, kFontSize);
  ShowText(cr, (boxLeft + boxRight) / 2 - TextWidth(cr, "t") / 2, boxBottom + 22, "t");
  cairo_save(cr);
  cairo_translate(cr, kLeft + 6, (boxTop + boxBottom) / 2 + TextWidth(cr, plot.yLabel) / 2);
  cairo_rotate(cr, -M_PI / 2);
  ShowText(cr, 0, 0, plot.yLabel);
  cairo_restore(cr);

  // The curves, with a mark at each step when there are few; the ticks
  // enclose every value, so the clip only keeps stray ends of wide lines
  // in and lets the marks of values on the frame show whole.
  cairo_save(cr);
  cairo_rectangle(cr, boxLeft - 2.5, boxTop - 2.5, boxRight - boxLeft + 5, boxBottom - boxTop + 5);
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (size_t i = 0; i < plot.labels.size(); ++i) {
    SetStyle(cr, kStyles[i], 1.2);
    for (size_t k = 0; k < blocks.size(); ++k) {
      double px = X(blocks[k]->values[0].value), py = Y(blocks[k]->Value(plot.labels[i]));
      if (k == 0) {
        cairo_move_to(cr, px, py);
      } else {
        cairo_line_to(cr, px, py);
      }
    }
    cairo_stroke(cr);
    if (blocks.size() <= 40) {
      cairo_set_dash(cr, nullptr, 0, 0);
      for (const PrintedBlock* b : blocks) {
        cairo_arc(cr, X(b->values[0].value), Y(b->Value(plot.labels[i])), 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    }
  }
  cairo_restore(cr);
}

void DrawPlots(cairo_t* cr, const PrintedReport& report) {
  std::vector<const PrintedBlock*> blocks;
  for (const PrintedBlock& b : report.blocks) {
    if (b.Whole()) blocks.push_back(&b);
  }
  double slot = (kBottom - (kTop - 10)) / static_cast<double>(kPlots.size());
  for (size_t i = 0; i < kPlots.size(); ++i) {
    double top = kTop - 10 + static_cast<double>(i) * slot;
    DrawPlot(cr, kPlots[i], blocks, top, top + slot - 8);
  }
}

// --- font and file ----------------------------------------------------------

// The monospace font, by fontconfig or at its Debian path.
cairo_font_face_t* OpenFont(std::string& error) {
  cairo_font_face_t* face = nullptr;
  if (FcInit()) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(kFontFamily));
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, want, &result);
    FcChar8* family = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), kFontFamily) == 0) {
      face = cairo_ft_font_face_create_for_pattern(match);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(want);
    if (face == nullptr) {
      if (std::FILE* f = std::fopen(kFontPath, "rb")) {
        std::fclose(f);
        FcPattern* file = FcPatternBuild(nullptr, FC_FILE, FcTypeString, kFontPath, FC_INDEX, FcTypeInteger, 0,
                                         static_cast<char*>(nullptr));
        face = cairo_ft_font_face_create_for_pattern(file);
        FcPatternDestroy(file);
      }
    }
  }
  if (face == nullptr || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    if (face != nullptr) cairo_font_face_destroy(face);
    error = std::string("the font ") + kFontFamily + " is missing (Debian package fonts-dejavu-core)";
    return nullptr;
  }
  return face;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                  : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

AxisTicks NiceTicks(double lo, double hi, int target) {
  if (!(hi - lo > std::max(std::fabs(lo), std::fabs(hi)) * 1e-9)) {  // one value: a span around it
    double half = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= half;
    hi += half;
  }
  double raw = (hi - lo) / target;
  double power = std::pow(10, std::floor(std::log10(raw)));
  double f = raw / power;
  double step = (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * power;
  AxisTicks ticks;
  ticks.step = step;
  ticks.first = std::floor(lo / step + 1e-9) * step;
  ticks.last = std::ceil(hi / step - 1e-9) * step;
  return ticks;
}

bool WritePrintoutPdf(const Printout& printout, const std::string& path, const std::string& creator,
                      std::string& error) {
  cairo_font_face_t* face = OpenFont(error);
  if (face == nullptr) return false;
  std::FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    cairo_font_face_destroy(face);
    return false;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(WriteToFile, file, kPageWidth, kPageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "slidercrank printout");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, kFontSize);
  double advance = TextWidth(cr, "0");
  size_t width = static_cast<size_t>((kRight - kLeft) / advance);

  std::vector<Page> pages = LayOut(printout, width);
  for (size_t p = 0; p < pages.size(); ++p) {
    const Page& page = pages[p];
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_set_font_size(cr, kSmallSize);
    std::string head = "slidercrank printout, report " + std::to_string(page.report + 1) + " of " +
                       std::to_string(printout.reports.size()) + (page.plots ? ": plots against t" : "");
    ShowText(cr, kLeft, 32, head);
    std::string foot = "page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
    ShowText(cr, (kPageWidth - TextWidth(cr, foot)) / 2, kPageHeight - 26, foot);
    cairo_set_font_size(cr, kFontSize);
    for (const PageLine& line : page.lines) {
      double grey = line.note ? 0.45 : 0;
      cairo_set_source_rgb(cr, grey, grey, grey);
      ShowText(cr, kLeft, line.y, line.text);
    }
    if (page.plots) DrawPlots(cr, printout.reports[page.report]);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  cairo_font_face_destroy(face);
  // Cairo's font caches and fontconfig's configuration go too, so that a leak
  // checker sees none of the memory they keep for the process.
  cairo_debug_reset_static_data();
  FcFini();
  bool closed = file == stdout ? std::fflush(file) == 0 : std::fclose(file) == 0;
  if (status != CAIRO_STATUS_SUCCESS || !closed) {
    error = "cannot write " + path + (status != CAIRO_STATUS_SUCCESS ? std::string(": ") + cairo_status_to_string(status)
                                                                     : std::string());
    return false;
  }
  return true;
}
